/*
 * Drives the two companions of a slider, its caption and its floating text box, with simulated
 * mouse, wheel and key input and with parameter changes from the host. One fixture places a slider
 * and its caption in a test window, and a second one adds the floating box to it. The end of the
 * hold time is triggered by a direct call, so no test waits for it. Fades, host changes and key
 * results arrive through the message loop, which is pumped before they are read.
 */
#include "gui/widgets/LabelForSlider.h"
#include "gui/look_and_feel/LookAndFeel.h"
#include "presets/resources/ResourceIds.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace Ids = BV::Ids;

juce::AudioProcessorValueTreeState::ParameterLayout layout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout l;
    // The value text is a bare whole number and the unit is the label, so the companions have to
    // add "%" themselves. The way back uses getFloatValue, which reads a leading number and
    // ignores what follows.
    l.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID ("WIDTH", 1), "Width", juce::NormalisableRange<float> (0.0f, 200.0f, 1.0f), 100.0f,
        juce::AudioParameterFloatAttributes()
            .withLabel ("%")
            .withStringFromValueFunction ([] (float v, int) { return juce::String (juce::roundToInt (v)); })
            .withValueFromStringFunction ([] (const juce::String& t) { return t.getFloatValue(); })));
    return l;
}

/** Makes the widget set's look-and-feel the default before any widget is built. */
struct DefaultLook
{
    DefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel (&lf); }
    ~DefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    BV::LookAndFeel lf;
};

// The members depend on each other in the order of their declaration: the look-and-feel comes
// before any widget, the host before the slider, and the slider before the caption that points at
// it. The slider covers y 0 to 100 and the caption y 110 to 130, which decides what a mouse
// position hits.
struct CaptionFixture : ::testing::Test
{
    CaptionFixture()
    {
        slider.setBounds (0, 0, 100, 100);
        caption.setBounds (0, 110, 100, 20);
        window.getHolder().addAndMakeVisible (slider);
        window.getHolder().addAndMakeVisible (caption);
    }
    // The window is the last member and so is destroyed first, while slider and caption still
    // exist; they are taken out of its holder before that.
    ~CaptionFixture() override { window.getHolder().removeAllChildren(); }

    bool showsValue()
    {
        // Both labels must be at the end of their fade; halfway through, the answer is false.
        return caption.getValueLabel().getAlpha() == 1.0f && caption.getNameLabel().getAlpha() == 0.0f;
    }

    DefaultLook look;
    BV::Test::ParameterHost host{ layout() };
    BV::Slider slider{ host.state, "WIDTH", juce::Slider::RotaryVerticalDrag };
    BV::LabelForSlider caption{ &slider, "Width", "WIDTH" };
    juce::Component dummy;
    BV::Test::TestWindow window{ dummy };
};

TEST_F (CaptionFixture, APressShowsTheValueWithItsSuffixUntilTheHoldTimeEndsAfterTheDrag)
{
    EXPECT_EQ (caption.getNameLabel().getText(), "WIDTH");
    EXPECT_FALSE (showsValue());

    window.press ({ 50, 50 });
    EXPECT_TRUE (showsValue());
    // The caption joins number and suffix without a space, whereas the floating box puts one
    // between them.
    EXPECT_EQ (caption.getValueLabel().getText(), "100%");
    EXPECT_TRUE (caption.isHolding());

    window.drag ({ 50, 30 });
    caption.holdTimeElapsed(); // still dragging: the value stays
    EXPECT_TRUE (showsValue());
    EXPECT_TRUE (caption.isHolding());

    window.release ({ 50, 30 });
    // With the button up, the same call ends the hold and the fade back starts. The fade needs the
    // message loop, so the test waits for the name to be fully opaque before it checks that the
    // value label is hidden.
    caption.holdTimeElapsed();
    EXPECT_FALSE (caption.isHolding());
    ASSERT_TRUE (BV::Test::pumpMessagesUntil ([&] { return caption.getNameLabel().getAlpha() == 1.0f; }, 3000));
    EXPECT_FALSE (caption.getValueLabel().isVisible());
}

TEST_F (CaptionFixture, TakesItsColoursFromItselfOrItsLookAndFeel)
{
    EXPECT_EQ (caption.getNameLabel().findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ (caption.getValueLabel().findColour (juce::Label::textColourId), juce::Colours::white);

    caption.setColour (Ids::LabelForSlider::valueColour, juce::Colours::orange);
    caption.setColour (Ids::LabelForSlider::nameBackground, juce::Colours::black);
    EXPECT_EQ (caption.getValueLabel().findColour (juce::Label::textColourId), juce::Colours::orange);
    EXPECT_EQ (caption.getNameLabel().findColour (juce::Label::textColourId), juce::Colours::white);
    // No background was set for the value, and it shows the one set for the name.
    EXPECT_EQ (caption.getValueLabel().findColour (juce::Label::backgroundColourId), juce::Colours::black);
}

TEST_F (CaptionFixture, AutomationDoesNotShowTheValue)
{
    // Takes the pointer off the slider, so that hovering cannot play a part in the result.
    window.move ({ 300, 250 });
    auto* parameter = host.state.getParameter ("WIDTH");
    // The parameter takes a normalised value: 0.25 of 0 to 200 is 50. The slider gets it through
    // the message loop.
    parameter->setValueNotifyingHost (0.25f);
    BV::Test::pumpMessagesUntil ([&] { return slider.getValue() == 50.0; });
    EXPECT_EQ (slider.getValue(), 50.0);
    EXPECT_FALSE (showsValue());
}

TEST_F (CaptionFixture, AWheelStepOverTheCaptionMovesTheSliderAndShowsTheValue)
{
    const auto before = slider.getValue();
    // At y 120 the pointer is over the caption and below the slider, so the slider can move only
    // if the caption passes the wheel on.
    window.wheel ({ 50, 120 }, 0.5f);
    EXPECT_GT (slider.getValue(), before);
    EXPECT_TRUE (showsValue());
}

TEST_F (CaptionFixture, AStayingValueShowsAtOnceAndNeverFades)
{
    caption.setValue (Ids::LabelForSlider::valueStays, true);
    // The bounds have not changed, so the layout that takes up the new setting is asked for
    // directly.
    caption.resized();
    EXPECT_TRUE (showsValue());
    EXPECT_FALSE (caption.isHolding());
}

TEST_F (CaptionFixture, AStayingValueFollowsAutomationWithoutFadingIn)
{
    caption.setValue (Ids::LabelForSlider::valueStays, true);
    caption.resized();
    window.move ({ 300, 250 });
    host.state.getParameter ("WIDTH")->setValueNotifyingHost (0.25f);
    BV::Test::pumpMessagesUntil ([&] { return slider.getValue() == 50.0; });

    EXPECT_EQ (caption.getValueLabel().getText(), "50%");
    // Checked right after the new value arrives, with no wait for a fade: the value must have
    // stayed fully opaque throughout.
    EXPECT_TRUE (showsValue());
    EXPECT_FALSE (caption.isHolding());
}

TEST_F (CaptionFixture, AValueTypedIntoTheCaptionSetsTheSlider)
{
    caption.showValue();
    // The editor opens on the value label, which showValue() has brought up first. Its text is the
    // number without the "%".
    caption.getValueLabel().showEditor();
    auto* editor = caption.getValueLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "100");
    EXPECT_FALSE (caption.isHolding()); // the hold stops while typing

    editor->setText ("150");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The editor reports Return through a posted message, so the slider has the value once the
    // messages are handled. The hold then starts again.
    BV::Test::pumpMessages();
    EXPECT_EQ (slider.getValue(), 150.0);
    EXPECT_TRUE (caption.isHolding());
}

//==================================================================================================
struct FloatingFixture : CaptionFixture
{
    FloatingFixture()
    {
        box.setBounds (200, 0, 120, 60);
        window.getHolder().addAndMakeVisible (box);
    }

    juce::TextEditor* openEditor()
    {
        box.getValueLabel().showEditor();
        BV::Test::pumpMessages(); // the focus settles before anyone can type
        return box.getValueLabel().getCurrentTextEditor();
    }

    /** Types without running the message loop in between, so that the editor reports its text
        once and the outcome does not depend on which window holds the keyboard focus. */
    void type (juce::TextEditor& editor, const juce::String& text)
    {
        for (const auto c : text)
            editor.keyPressed (juce::KeyPress (static_cast<int> (c), {}, c));
    }

    // As a member of the derived fixture, the box is destroyed before the slider it refers to.
    BV::Slider::FloatingTextBox box{ "Width", &slider };
};

TEST_F (FloatingFixture, ShowsTheValueAndSuffixAndFollowsTheSlider)
{
    EXPECT_EQ (box.getValueLabel().getText(), "100 %");
    slider.setValue (42.0, juce::sendNotificationSync);
    EXPECT_EQ (box.getValueLabel().getText(), "42 %");
    EXPECT_TRUE (box.getCaptionLabel().isVisible()); // the caption row is on by default
}

TEST_F (FloatingFixture, ReadsTheLeadingNumberOfTheTypedText)
{
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    // Set while the editor is open and cleared after Return, so that a popup holding this box does
    // not vanish during typing.
    EXPECT_TRUE (slider.keepPopupDisplay);

    type (*editor, "1.5 K"); // over the selected text
    EXPECT_EQ (editor->getText(), "1.5 K");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    BV::Test::pumpMessages();

    // The K is dropped and not taken as a factor: 1500 would have ended at the maximum of 200.
    EXPECT_EQ (slider.getValue(), 2.0); // 1.5 on a whole-number range
    EXPECT_FALSE (slider.keepPopupDisplay);
}

TEST_F (FloatingFixture, RefusesAnEleventhCharacterAndForeignOnes)
{
    auto* editor = openEditor();
    ASSERT_NE (editor, nullptr);
    // The x and the a are refused, although the K and the space of the test above are let in. The
    // ten digits 1234567890 then fill the box, and the last 1, 2 and 3 find no room.
    type (*editor, "12x3a4567890123");
    EXPECT_EQ (editor->getText(), "1234567890");
    // Passing true discards the typed text, so the slider keeps its value.
    box.getValueLabel().hideEditor (true);
}
} // namespace

namespace
{
// The opposite of the layout above: the unit is part of the value text and the parameter has no
// label.
juce::AudioProcessorValueTreeState::ParameterLayout unitInTextLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout l;
    l.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID ("FREQ", 1), "Frequency", juce::NormalisableRange<float> (0.0f, 20.0f, 0.01f), 1.5f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction ([] (float v, int)
                                                                           { return juce::String (v, 2) + " kHz"; })));
    return l;
}

TEST (ValueCompanions, ShowTheUnitOfTheValueTextOnce)
{
    DefaultLook look;
    BV::Test::ParameterHost host (unitInTextLayout());
    BV::Slider slider (host.state, "FREQ", juce::Slider::RotaryVerticalDrag);
    slider.setBounds (0, 0, 100, 100);
    ASSERT_EQ (slider.getTextValueSuffix(), "kHz"); // the unit label holds the letters

    BV::LabelForSlider caption (&slider, "Frequency", "FREQ");
    caption.showValue();
    // The slider's suffix is "kHz" here, yet it must not be added to a text that already ends with
    // it.
    EXPECT_EQ (caption.getValueLabel().getText(), "1.50 kHz");

    BV::Slider::FloatingTextBox box ("Frequency", &slider);
    EXPECT_EQ (box.getValueLabel().getText(), "1.50 kHz ");
}
} // namespace
