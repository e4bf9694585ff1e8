/*
 * Checks the combo box with a real look-and-feel and real choice parameters: where text and arrow
 * go, which pixels get painted, whose colour and justification win, and which mouse press opens
 * the popup. In the tests that use a look-and-feel, it is a local declared ahead of the box, so
 * that it outlives it, and is detached before the test returns. Pixels come from a painted image,
 * and mouse input reaches the box through a test window built around it.
 */
#include "gui/widgets/ComboBox.h"
#include "gui/look_and_feel/LookAndFeel.h"
#include "gui/widgets/Label.h"
#include "presets/resources/ResourceIds.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace Ids = BV::Ids;

juce::AudioProcessorValueTreeState::ParameterLayout choiceLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID ("SLOPE", 1), "Slope", juce::StringArray{ "6 dB/oct", "12 dB/oct", "18 dB/oct" }, 0));
    return layout;
}

juce::Label* textLabelOf (juce::ComboBox& box)
{
    // Looks at direct children and returns the first label; a box without one gives nullptr, so
    // callers assert on the result before using it.
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

TEST (ComboBox, LaysOutTextAndArrowFromTheDefaults)
{
    BV::LookAndFeel lf;
    BV::ComboBox box ("box");
    box.setLookAndFeel (&lf);
    box.setBounds (0, 0, 100, 20);

    auto* label = textLabelOf (box);
    ASSERT_NE (dynamic_cast<BV::Label*> (label), nullptr); // the look-and-feel's text box
    // The text ends at 15 + 65 = 80, where the arrow begins, and the arrow ends at 85, which
    // leaves 15 on the right as on the left.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (15, 0, 65, 20));
    EXPECT_EQ (box.getArrowBounds(), juce::Rectangle<int> (80, 8, 5, 5));
    bool clicks = true, childClicks = true;
    label->getInterceptsMouseClicks (clicks, childClicks);
    // A press on the text has to fall through to the box, which is what opens the popup.
    EXPECT_FALSE (clicks);

    // Without the arrow the text takes the width less the margins.
    box.setValue (Ids::ComboBox::arrowShown, false);
    // The bounds stay the same, so setBounds would not lay the box out again; the direct call
    // does. The text now gets 100 - 15 - 15 = 70.
    box.resized();
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (15, 0, 70, 20));

    box.setLookAndFeel (nullptr);
}

TEST (ComboBox, DrawsTheDefaultArrowPointingDownInWhite)
{
    BV::LookAndFeel lf;
    BV::ComboBox box ("box");
    box.setLookAndFeel (&lf);
    box.setBounds (0, 0, 200, 40); // arrow box (160, 15, 10, 10)

    const auto image = BV::Test::paintToImage (box);
    // The arrow box runs from x 160 to 170 and from y 15 to 25. A triangle pointing down leaves
    // its lower left corner empty but still covers the middle near the tip, where smoothed edges
    // may give partial alpha, hence the check for some ink and not for white.
    EXPECT_EQ (image.getPixelAt (165, 16), juce::Colours::white); // wide at the top
    EXPECT_EQ (image.getPixelAt (161, 23).getAlpha(), 0);         // narrow at the bottom
    EXPECT_GT (image.getPixelAt (165, 23).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (100, 5).getAlpha(), 0); // transparent fill, no outline

    box.setLookAndFeel (nullptr);
}

TEST (ComboBox, AHoverColourCountsOnlyWhenSetOnTheBox)
{
    BV::LookAndFeel lf;
    BV::ComboBox box ("box");
    box.setLookAndFeel (&lf);
    box.setBounds (0, 0, 100, 20);
    BV::Test::TestWindow window (box);
    window.move ({ 5, 5 });
    ASSERT_TRUE (box.isMouseOver (true));

    // Painted under the same hovering pointer, the pixel stays empty for the look-and-feel's red
    // and turns red for the box's own.
    lf.setColour (Ids::ComboBox::overColour, juce::Colours::red);
    EXPECT_EQ (BV::Test::paintToImage (box).getPixelAt (3, 10).getAlpha(), 0);
    box.setColour (Ids::ComboBox::overColour, juce::Colours::red);
    EXPECT_EQ (BV::Test::paintToImage (box).getPixelAt (3, 10), juce::Colours::red);

    window.move ({ 300, 200 });
    EXPECT_EQ (BV::Test::paintToImage (box).getPixelAt (3, 10).getAlpha(), 0);

    box.setLookAndFeel (nullptr);
}

TEST (ComboBox, JustificationIsItsOwnValueOrTheLookAndFeels)
{
    BV::LookAndFeel lf;
    // The box built from a name answers centred in spite of this value; the one built from a
    // parameter takes it over.
    lf.setValue (Ids::ComboBox::justification, juce::Justification::centredLeft);

    BV::ComboBox named ("named");
    named.setLookAndFeel (&lf);
    EXPECT_EQ (named.getJustificationType(), juce::Justification (juce::Justification::centred));

    BV::Test::ParameterHost host (choiceLayout());
    BV::ComboBox bound (host.state, "SLOPE");
    bound.setLookAndFeel (&lf);
    EXPECT_EQ (bound.getJustificationType(), juce::Justification (juce::Justification::centredLeft));

    // The inner label draws with it.
    bound.setBounds (0, 0, 100, 20);
    auto* label = dynamic_cast<BV::Label*> (textLabelOf (bound));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centredLeft));

    named.setLookAndFeel (nullptr);
    bound.setLookAndFeel (nullptr);
}

TEST (ComboBox, BindsAHostChoiceParameter)
{
    BV::Test::ParameterHost host (choiceLayout());
    BV::ComboBox box (host.state, "SLOPE");

    EXPECT_EQ (box.getName(), "Slope");
    EXPECT_EQ (box.getComponentID(), "SLOPE");
    EXPECT_EQ (box.getNumItems(), 3);
    EXPECT_EQ (box.getItemText (2), "18 dB/oct");

    // Item ids count from 1 and choice indices from 0, so id 2 is index 1. The synchronous
    // notification lets the next line read the parameter without running the message loop.
    box.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (host.state.getRawParameterValue ("SLOPE")->load(), 1.0f);
}

TEST (ComboBox, BindsAnInternalChoiceParameter)
{
    // The starting index 1 shows as id 2, and choosing id 3 writes index 2 back.
    auto parameter = std::make_shared<BV::ChoiceParameter> ("LAW", "Law", juce::StringArray{ "a", "b", "c" }, 1);
    BV::ComboBox box (parameter);

    EXPECT_EQ (box.getName(), "Law");
    EXPECT_EQ (box.getSelectedId(), 2);
    box.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (parameter->getValue(), 2);
}

TEST (ComboBox, ARightButtonPressNeverOpensThePopup)
{
    BV::LookAndFeel lf;
    BV::ComboBox box ("box");
    box.setLookAndFeel (&lf);
    box.addItem ("one", 1);
    box.setBounds (0, 0, 100, 20);
    BV::Test::TestWindow window (box);

    window.press ({ 10, 10 }, juce::ModifierKeys::rightButtonModifier);
    window.release ({ 10, 10 });
    EXPECT_FALSE (box.isPopupActive());

    window.press ({ 10, 10 }, juce::ModifierKeys::ctrlModifier); // outside Pro Tools a Ctrl-press opens it
    EXPECT_TRUE (box.isPopupActive());
    // Closed before the release and before the look-and-feel is detached, so that no open popup is
    // left behind.
    box.hidePopup();
    window.release ({ 10, 10 });

    box.setLookAndFeel (nullptr);
}
} // namespace
