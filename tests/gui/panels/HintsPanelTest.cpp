/*
 * Checks which title and help text the hints panel shows for the component under the mouse, how
 * components are registered, how the panel lays out and paints itself, and what the embedded help
 * document holds. The mouse tests build an Editor, open a TestWindow on its root and move the
 * mouse; the panel then searches from the component that was hit up through its parents for a
 * registered one whose key has a text. It looks up a hint only while visible and only when the
 * mouse reaches another component, so the tests show the panel first and often move away before
 * moving back.
 */
#include "gui/panels/HintsPanel.h"
#include "BrenvoHints.h"
#include "gui/look_and_feel/LookAndFeel.h"
#include "presets/resources/ResourceIds.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <new>

namespace
{
// Parses the embedded document anew on each call and hands the tree to the caller. The result is
// null if the text is not valid XML.
std::unique_ptr<juce::XmlElement> productHints()
{
    return juce::XmlDocument::parse (juce::String::fromUTF8 (BV::Hints::Hints_xml, BV::Hints::Hints_xmlSize));
}

/** An editor stand-in: registered as "main", with controls above the panel along the bottom. */
struct Editor
{
    // The default argument is evaluated on each construction, so every panel owns its own
    // document. A null document is allowed and is used by one of the tests.
    explicit Editor (std::unique_ptr<juce::XmlElement> hints = productHints()) : panel (std::move (hints))
    {
        root.setBounds (0, 0, 600, 300);
        panel.setRatios (0.055f, 0.2f);

        for (auto* c : std::initializer_list<juce::Component*>{ &slider, &twice, &bypass })
            root.addAndMakeVisible (*c);

        slider.setBounds (10, 10, 100, 100);
        // The text box is a child component of the slider in its lowest 20 pixels, so a point at
        // (50, 100) hits the box and not the slider itself.
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 80, 20);
        twice.setBounds (120, 10, 60, 60);
        bypass.setBounds (200, 10, 100, 100);
        bypass.addAndMakeVisible (unknownChild);
        // In root coordinates this covers x from 210 to 240 and y from 20 to 50, so a point at
        // (225, 35) hits this child and not its parent.
        unknownChild.setBounds (10, 10, 30, 30);

        root.addAndMakeVisible (panel);
        panel.setBounds (0, 250, 600, 50);

        // The root is an ancestor of all the other components, so a search that finds no text on
        // its way ends here. The document has no element "main", so the background shows no hint.
        panel.registerComponent (root, "main", "main");
        panel.registerComponents (slider, { "HP_FREQ", "Highpass Freq" });
        // For a component that is registered twice the first entry wins, so "Gain L" is shown.
        panel.registerComponent (twice, "GAIN_L", "Gain L");
        panel.registerComponent (twice, "GAIN_R", "Gain R");
        panel.registerComponent (bypass, "BYPASS", "Bypass");
        panel.registerComponent (unknownChild, "NO_SUCH_KEY", "Nothing");
    }

    // Members are destroyed in reverse order, so the panel goes first and the root outlives its
    // children.
    juce::Component root;
    juce::Slider slider;
    juce::TextButton twice;
    juce::Component bypass, unknownChild;
    BV::HintsPanel panel;
};

// The key must exist, because getChildByName returns null for an unknown one. The parsed tree
// lives until the end of the statement, and the attribute is returned as a string of its own.
juce::String text (const char* key) { return productHints()->getChildByName (key)->getStringAttribute ("message"); }
} // namespace

TEST (HintsPanel, FollowsTheMouseUpToTheFirstRegisteredAncestorWithAText)
{
    Editor e;
    // Declared after the editor, so the window is gone before the root it shows is destroyed.
    BV::Test::TestWindow window (e.root, 600, 300);

    struct Case
    {
        const char* where;
        juce::Point<float> at;
        juce::String title, message;
    };

    // The button's bounds are relative to the panel, and the panel starts at y = 250 in the root.
    const auto closeCentre =
        e.panel.getCloseButton().getBoundsInParent().getCentre().toFloat() + juce::Point<float> (0, 250);

    // Each case lands on another component than the one before, because a move within the same
    // component would not look anything up. In the case of the child without a text, "NO_SUCH_KEY"
    // is passed over and the search goes on to the parent's "BYPASS".
    const Case cases[]{
        { "a registered control", { 50, 40 }, "Highpass Freq", text ("HP_FREQ") },
        { "a child of it (the text box)", { 50, 100 }, "Highpass Freq", text ("HP_FREQ") },
        { "the background", { 400, 200 }, "", "" },
        { "a control registered twice", { 150, 40 }, "Gain L", text ("GAIN_L") },
        { "a child whose key has no text", { 225, 35 }, "Bypass", text ("BYPASS") },
        { "the close button", closeCentre, "Close button", "Hide interactive help." },
    };

    e.panel.setVisible (true);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        window.move (c.at);
        EXPECT_EQ (e.panel.getTitle(), c.title);
        EXPECT_EQ (e.panel.getMessage(), c.message);
    }
}

TEST (HintsPanel, IgnoresTheMouseWhileHiddenAndWithinTheSameComponent)
{
    Editor e;
    BV::Test::TestWindow window (e.root, 600, 300);
    e.panel.setVisible (false);

    window.move ({ 50, 40 });
    EXPECT_EQ (e.panel.getTitle(), "");

    e.panel.setVisible (true);
    // The mouse is still over the slider, yet the hint appears now: the move made while the panel
    // was hidden did not count as having reached the slider.
    window.move ({ 52, 42 });
    EXPECT_EQ (e.panel.getTitle(), "Highpass Freq");

    // A move within the same component does not look the hint up again.
    e.panel.setMessage ("kept");
    // A new lookup would replace the marker with the slider's help text.
    window.move ({ 55, 45 });
    EXPECT_EQ (e.panel.getMessage(), "kept");

    // Hiding leaves the last hint in place.
    e.panel.setVisible (false);
    window.move ({ 150, 40 });
    EXPECT_EQ (e.panel.getTitle(), "Highpass Freq");
}

TEST (HintsPanel, ADeadControlsRegistrationNeverMatchesItsSuccessor)
{
    Editor e;
    BV::Test::TestWindow window (e.root, 600, 300);
    e.panel.setVisible (true);

    // The successor is built in the very storage of the dead control, so it has its address.
    alignas (juce::Component) std::byte storage[sizeof (juce::Component)];
    // Placement new puts the component at a known address, so a second one can be built at exactly
    // the same place. Nothing frees such an object, so each destructor is called by hand.
    auto* dead = new (storage) juce::Component();
    e.root.addAndMakeVisible (*dead);
    dead->setBounds (320, 10, 80, 80);
    e.panel.registerComponent (*dead, "HP_FREQ", "Highpass Freq");
    dead->~Component();
    // The entry stays in the list, but its pointer to the component turns null when the component
    // dies. A stored raw address would match the successor.
    EXPECT_EQ (e.panel.getEntries().back().component.getComponent(), nullptr);

    auto* successor = new (storage) juce::Component();
    // If the addresses differed, the rest of the test would prove nothing, so it stops here.
    ASSERT_EQ ((void*) successor, (void*) dead);
    e.root.addAndMakeVisible (*successor);
    successor->setBounds (320, 10, 80, 80);

    // Going over the slider first fills the title, so the empty title afterwards shows that the
    // lookup for the successor really ran.
    window.move ({ 50, 40 });
    window.move ({ 350, 40 });
    EXPECT_EQ (e.panel.getTitle(), ""); // only "main", which has no text
    EXPECT_EQ (e.panel.getMessage(), "");

    // The destructor also takes the component out of the root, which must happen while the storage
    // still exists.
    successor->~Component();
}

TEST (HintsPanel, ShrinksATitleThatIsWiderThanItsCell)
{
    Editor e;
    BV::Test::TestWindow window (e.root, 600, 300);
    e.panel.setBounds (0, 250, 200, 50); // title cell: 0.2 x 0.9725 x 200 = 38.9 pixels
    e.panel.setVisible (true);

    window.move ({ 50, 40 });
    const auto font = e.panel.getTitleLabel().getFont();
    // The font shrinks just far enough for the text to fill the cell, to within half a pixel.
    EXPECT_NEAR (font.getStringWidthFloat ("Highpass Freq"), e.panel.getTitleArea().getWidth(), 0.5);

    e.panel.setBounds (0, 250, 600, 50);
    // Moving to the background first makes the next move reach a new component. The title cell is
    // now 0.2 x 0.9725 x 600 = 116.7 pixels wide, and the smaller font of the earlier title must
    // not be kept.
    window.move ({ 400, 200 });
    window.move ({ 150, 40 }); // "Gain L" fits: the label's own height stays
    EXPECT_LT (e.panel.getTitleLabel().getFont().getStringWidthFloat ("Gain L"), e.panel.getTitleArea().getWidth());
    EXPECT_FLOAT_EQ (e.panel.getTitleLabel().getFont().getHeight(), juce::Label().getFont().getHeight());
}

TEST (HintsPanel, TheHintsFontSetsTheTitlesHeightAboveAnyLookAndFeelFont)
{
    Editor e;
    BV::LookAndFeel lookAndFeel;
    // 30 differs from both sizes set below, so a title that took the look-and-feel's font would be
    // noticed.
    lookAndFeel.setFont (BV::Ids::Label::font, juce::Font (30.0f));
    e.root.setLookAndFeel (&lookAndFeel);
    BV::Test::TestWindow window (e.root, 600, 300);
    e.panel.setVisible (true);

    // Reads the button afresh on each call, because every setHintsFont changes its size.
    const auto closeSide = [&e]
    {
        return e.panel.getCloseButton()
            .getBoundsInParent()
            .toFloat()
            .transformedBy (e.panel.getCloseButton().getTransform())
            .getWidth();
    };

    e.panel.setHintsFont (juce::Font (22.0f));
    // The close button follows the font at once, while the title's font is read only after a move
    // has set a title.
    EXPECT_NEAR (closeSide(), 22.0f, 0.01f);
    window.move ({ 150, 40 });
    EXPECT_FLOAT_EQ (e.panel.getTitleLabel().getFont().getHeight(), 22.0f);

    // A later size: the title and the close button follow; a long title still shrinks to fit.
    e.panel.setHintsFont (juce::Font (28.0f));
    EXPECT_NEAR (closeSide(), 28.0f, 0.01f);
    // The title cell is about 38.9 pixels wide again, so the size of 28 acts as an upper limit and
    // the long title still shrinks below it.
    e.panel.setBounds (0, 250, 200, 50);
    window.move ({ 400, 200 });
    window.move ({ 50, 40 });
    const auto font = e.panel.getTitleLabel().getFont();
    EXPECT_LT (font.getHeight(), 28.0f);
    EXPECT_NEAR (font.getStringWidthFloat ("Highpass Freq"), e.panel.getTitleArea().getWidth(), 0.5);

    // lookAndFeel was declared after the editor and is destroyed before it, so the root must let
    // go of it here.
    e.root.setLookAndFeel (nullptr);
}

TEST (HintsPanel, SharesItsWidthBetweenCloseButtonTitleAndText)
{
    BV::HintsPanel panel (productHints());
    panel.setRatios (0.055f, 0.2f);
    panel.setBounds (0, 0, 1000, 40);

    // The row covers 97.25 % of the width: 5.5 %, 20 % and 74.5 % of 972.5 pixels.
    const auto area = panel.getTitleArea();
    // 0.055 x 972.5 = 53.4875 is the close button's cell, where the title starts, and 0.2 x 972.5
    // = 194.5 is the title's width. The cells are not rounded to whole pixels.
    EXPECT_NEAR (area.getX(), 53.4875f, 0.01f);
    EXPECT_NEAR (area.getWidth(), 194.5f, 0.01f);
    EXPECT_EQ (area.getHeight(), 40.0f);

    // The close button is a square of the title font's height in the middle of its cell.
    const auto side = juce::Label().getFont().getHeight();
    const auto close =
        panel.getCloseButton().getBoundsInParent().toFloat().transformedBy (panel.getCloseButton().getTransform());
    // Component bounds are whole pixels in JUCE, so a size or centre with a fraction can only come
    // from the button's transform.
    EXPECT_NEAR (close.getWidth(), side, 0.01f);
    EXPECT_NEAR (close.getCentreX(), 53.4875f / 2.0f, 0.01f);
    EXPECT_NEAR (close.getCentreY(), 20.0f, 0.01f);
}

TEST (HintsPanel, DrawsTheSeparatorOnlyBesideAText)
{
    BV::HintsPanel panel (productHints());
    panel.setBounds (0, 0, 500, 40);
    // The separator is one pixel wide and ends at the right edge of the title cell, so half a
    // pixel back from that edge lies in its column. No ratios are set here, so the position is
    // taken from the panel.
    const auto x = juce::roundToInt (panel.getTitleArea().getRight() - 0.5f);

    auto image = BV::Test::paintToImage (panel);
    // Without a message nothing is painted at this point, and the image stays transparent.
    EXPECT_EQ (image.getPixelAt (x, 2).getAlpha(), 0);

    panel.setMessage ("Some help");
    image = BV::Test::paintToImage (panel);
    EXPECT_EQ (image.getPixelAt (x, 2).getARGB(), 0xff666666u);

    panel.setBackgroundColour (juce::Colours::red);
    EXPECT_EQ (BV::Test::paintToImage (panel).getPixelAt (300, 2), juce::Colours::red);
}

TEST (HintsPanel, RegistersKeyAndTitleFromAnArray)
{
    BV::HintsPanel panel (productHints());
    juce::Component a, b, c;
    // The array holds the key first and the title second. Whatever is missing becomes an empty
    // string, and even an empty array adds an entry.
    panel.registerComponents (a, { "HP_FREQ", "Highpass Freq" });
    panel.registerComponents (b, juce::StringArray ("ONLY_KEY"));
    panel.registerComponents (c, juce::StringArray());

    const auto& entries = panel.getEntries(); // the close button comes first
    ASSERT_EQ (entries.size(), 4u);
    EXPECT_EQ (entries[0].hintKey, "HINTSCLOSE");
    EXPECT_EQ (entries[1].hintKey, "HP_FREQ");
    EXPECT_EQ (entries[1].title, "Highpass Freq");
    EXPECT_EQ (entries[2].hintKey, "ONLY_KEY");
    EXPECT_EQ (entries[2].title, "");
    EXPECT_EQ (entries[3].hintKey, "");
    EXPECT_EQ (entries[3].title, "");
}

TEST (HintsPanel, TheCloseButtonRunsOnClose)
{
    BV::HintsPanel panel (productHints());
    panel.getCloseButton().triggerClick(); // without onClose: nothing
    // The click arrives as a message. If it were left in the queue, it would run after onClose is
    // set below and the count would be 2.
    BV::Test::pumpMessages();

    int closes = 0;
    panel.onClose = [&] { ++closes; };
    panel.getCloseButton().triggerClick();
    BV::Test::pumpMessages();
    EXPECT_EQ (closes, 1);
}

TEST (HintsPanel, WithoutADocumentShowsNoHints)
{
    Editor e (nullptr);
    BV::Test::TestWindow window (e.root, 600, 300);
    e.panel.setVisible (true);
    // The slider is registered with the title "Highpass Freq", but a title is shown only together
    // with a text, and without a document no key has one.
    window.move ({ 50, 40 });
    EXPECT_EQ (e.panel.getTitle(), "");
    EXPECT_EQ (e.panel.getMessage(), "");
}

TEST (HintsDocument, HoldsEveryHelpTextInOrder)
{
    const auto hints = productHints();
    // Stops the test if parsing failed, since the tree is dereferenced from here on.
    ASSERT_NE (hints, nullptr);
    EXPECT_EQ (hints->getTagName(), "Parameters");

    const juce::StringArray keys{ "PRESETS",
                                  "BYPASS",
                                  "SETTINGS",
                                  "HINTSCLOSE",
                                  "PHASE_INVERT",
                                  "PHASE_INVERT_LINK",
                                  "STEREO_MODE",
                                  "PHASE_SHIFT",
                                  "PHASE_SHIFT_ENABLED",
                                  "HP_FREQ",
                                  "HP_ENABLED",
                                  "HP_SLOPE",
                                  "TIME_DELAY",
                                  "TIMING_ENABLED",
                                  "TIMING_LINK",
                                  "TIMING_TYPE",
                                  "MONO_MODE",
                                  "WIDTH",
                                  "MID_GAIN",
                                  "SIDE_GAIN",
                                  "WIDTH_ENABLED",
                                  "WIDTH_MODE",
                                  "BASS_MONO_FREQ",
                                  "BASS_MONO_ENABLED",
                                  "GAIN",
                                  "GAIN_L",
                                  "GAIN_R",
                                  "GAIN_MODE",
                                  "TRIM",
                                  "PAN",
                                  "DUAL_PAN_L",
                                  "DUAL_PAN_R",
                                  "PAN_MODE",
                                  "MID_SIDE_MODE",
                                  "BASS_MONO_LISTEN",
                                  "CORRELATION_METER" };
    // With equal counts no index in the loop can miss its element, and an additional element in
    // the document is noticed as well.
    ASSERT_EQ (hints->getNumChildElements(), keys.size());

    for (int i = 0; i < keys.size(); ++i)
    {
        const auto* element = hints->getChildElement (i);
        // Names are compared position by position, so two swapped elements fail even though both
        // are present.
        EXPECT_EQ (element->getTagName(), keys[i]);
        EXPECT_EQ (element->getAttributeName (0), "message");
    }

    // These two texts are compared in full, so a change to either in the document has to be
    // repeated here.
    EXPECT_EQ (text ("GAIN_MODE"), "Allow to adjust the the left and right gains independently.");
    EXPECT_EQ (text ("CORRELATION_METER"), "Displays the phase correlation between the left and right channels. +1 "
                                           "means completely in phase; -1 means completely out of phase.");
    // The empty hint over the background depends on this: an element with that name would give the
    // editor's root a text.
    EXPECT_EQ (hints->getChildByName ("main"), nullptr);
}
