/*
 * Checks the slider widget bound to host parameters: how a value text is split into a number and a
 * unit label, how numbers are rounded, and how wheel, drag, typed input, linked partners and
 * popups behave. The base fixture owns the default look-and-feel and the parameter host; one
 * derived fixture adds a window for typing, another a pair of sliders for linking. User input goes
 * through a test window and host changes through the parameter, because the slider treats the two
 * differently. Changed display options take effect in resized(), and posted messages have to be
 * pumped before their results are read.
 */
#include "gui/widgets/Slider.h"
#include "gui/look_and_feel/LookAndFeel.h"
#include "gui/widgets/ComponentPlacement.h"
#include "presets/resources/ResourceIds.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace Ids = BV::Ids;

juce::AudioProcessorValueTreeState::ParameterLayout sliderLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // getFloatValue reads the leading number and ignores the rest, so "7.25 kHz" and "7.25" both
    // give 7.25.
    const auto asNumber = [] (const juce::String& text) { return text.getFloatValue(); };

    // The unit is part of the value text here, and there is no label: the slider has to cut "1.50
    // kHz" apart to fill its two labels.
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID ("FREQ", 1), "Frequency", juce::NormalisableRange<float> (0.0f, 20.0f, 0.01f), 1.5f,
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction ([] (float v, int) { return juce::String (v, 2) + " kHz"; })
            .withValueFromStringFunction (asNumber)));
    // The other arrangement: a bare number as text, with the unit as label. The negative default
    // puts a minus sign in front of the number, which the split does not match.
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID ("GAIN", 1), "Gain", juce::NormalisableRange<float> (-24.0f, 24.0f, 0.1f), -3.0f,
        juce::AudioParameterFloatAttributes()
            .withLabel ("dB")
            .withStringFromValueFunction ([] (float v, int) { return juce::String (v, 1); })
            .withValueFromStringFunction (asNumber)));

    // Two decimals in the text, over both signs: whole-number display must round what it reads.
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID ("SPREAD", 1), "Spread", juce::NormalisableRange<float> (-400.0f, 400.0f, 0.01f), 100.0f,
        juce::AudioParameterFloatAttributes()
            .withLabel (" %")
            .withStringFromValueFunction ([] (float v, int) { return juce::String (v, 2); })
            .withValueFromStringFunction (asNumber)));

    // These two have no step size, so values are not snapped and the sums of the linking tests
    // come out to within 1e-9. Both run from 0 to 10.
    for (const auto* id : { "LEFT", "RIGHT" })
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID (id, 1), id, juce::NormalisableRange<float> (0.0f, 10.0f), 5.0f,
            juce::AudioParameterFloatAttributes()
                .withStringFromValueFunction ([] (float v, int) { return juce::String (v, 2); })
                .withValueFromStringFunction (asNumber)));
    return layout;
}

struct SliderFixture : ::testing::Test
{
    SliderFixture() { juce::LookAndFeel::setDefaultLookAndFeel (&lf); }
    // By now the sliders of the test body and of the derived fixtures are gone, since derived
    // members are destroyed before this destructor runs.
    ~SliderFixture() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    std::unique_ptr<BV::Slider> make (const juce::String& id, juce::Slider::SliderStyle style,
                                      juce::Rectangle<int> bounds = { 0, 0, 100, 100 })
    {
        // The slider is bound to the fixture's parameter, so two sliders made with the same id
        // follow each other. It belongs to the caller and has no parent yet.
        auto slider = std::make_unique<BV::Slider> (host.state, id, style);
        slider->setBounds (bounds);
        return slider;
    }

    /** A gain knob in the window whose popup shows a floating box of 90 by 40 when pressed. */
    std::unique_ptr<BV::Slider> gainWithPopup (BV::Test::TestWindow& window)
    {
        auto gain = make ("GAIN", juce::Slider::RotaryVerticalDrag, { 50, 50, 100, 100 });
        // The holder does not take ownership: the returned pointer owns the knob, so the window
        // has to be created before it.
        window.getHolder().addAndMakeVisible (*gain);
        gain->setValue (Ids::FloatingBox::width, 90);
        gain->setValue (Ids::FloatingBox::height, 40);
        // The popup appears on a drag but not on hovering. With the holder as its parent it is an
        // ordinary child inside the test window and not a window of its own on the desktop.
        gain->setPopupDisplayEnabled (true, false, &window.getHolder());
        return gain;
    }

    BV::LookAndFeel lf;
    BV::Test::ParameterHost host{ sliderLayout() };
};

TEST_F (SliderFixture, TakesNameSuffixAndIdentifierFromItsParameter)
{
    auto slider = make ("GAIN", juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (slider->getName(), "Gain");
    EXPECT_EQ (slider->getComponentID(), "GAIN");
    EXPECT_EQ (slider->getTextValueSuffix(), "dB");
    EXPECT_FALSE (slider->getWantsKeyboardFocus());
    // The value label has to be the look-and-feel's own label class and not a plain juce::Label.
    EXPECT_NE (dynamic_cast<BV::Label*> (slider->getValueLabel()), nullptr);
}

TEST_F (SliderFixture, SplitsTheValueTextIntoNumberAndUnit)
{
    auto freq = make ("FREQ", juce::Slider::RotaryVerticalDrag);
    // The text "1.50 kHz" is cut into the number and the letters, and the space between them
    // belongs to neither.
    EXPECT_EQ (freq->getValueLabelText(), "1.50");
    EXPECT_EQ (freq->getUnitLabel().getText(), "kHz");

    // No match (the minus sign): the number label shows it whole, the unit only the suffix.
    auto gain = make ("GAIN", juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (gain->getValueLabelText(), "-3.0");
    EXPECT_EQ (gain->getUnitLabel().getText(), "dB");

    // Letters alone: an empty number.
    freq->textFromValueFunction = [] (double) { return juce::String ("kHz"); };
    // A new text function does not change the value, so the split has to be asked for again.
    freq->updateTextBox();
    EXPECT_EQ (freq->getValueLabelText(), "");
    EXPECT_EQ (freq->getUnitLabel().getText(), "kHz");
}

TEST_F (SliderFixture, FollowsHostChangesWithTheNumberAlone)
{
    auto freq = make ("FREQ", juce::Slider::RotaryVerticalDrag);
    auto* parameter = host.state.getParameter ("FREQ");
    // The parameter takes a normalised value: 12.25 of 0 to 20 is 0.6125. The slider follows
    // through the message loop, hence the wait below.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (12.25f));

    ASSERT_TRUE (BV::Test::pumpMessagesUntil ([&] { return freq->getValue() == 12.25; }));
    EXPECT_EQ (freq->getValueLabelText(), "12.25");
    EXPECT_EQ (freq->getUnitLabel().getText(), "kHz");
}

TEST_F (SliderFixture, DecimalPlacesReformatTheNumberPart)
{
    auto freq = make ("FREQ", juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (freq->getTextFromValue (1.5), "1.50 kHz"); // the framework's text until places are set

    freq->setNumDecimalPlacesToDisplay (3);
    // Once a number of places is set, the number is written anew and the unit follows directly:
    // the space of "1.50 kHz" is gone.
    EXPECT_EQ (freq->getTextFromValue (1.5), "1.500kHz");
    freq->setNumDecimalPlacesToDisplay (0);
    EXPECT_EQ (freq->getTextFromValue (1.5), "2kHz");
    // The visible number follows the setting at once, without a change of value.
    EXPECT_EQ (freq->getValueLabelText(), "2");
    // A negative count acts like zero places, so 7.9 becomes 8.
    freq->setNumDecimalPlacesToDisplay (-4);
    EXPECT_EQ (freq->getTextFromValue (7.9), "8kHz");
}

TEST_F (SliderFixture, WholeNumbersAreRoundedToTheNearestWithoutANegativeZero)
{
    auto spread = make ("SPREAD", juce::Slider::RotaryVerticalDrag);
    spread->setNumDecimalPlacesToDisplay (0);

    // Value and expected text. The cases cover a carry into a further digit (99.96 gives 100), a
    // value just below the half (99.49 stays 99, although rounding first to one place would make
    // it 99.5 and then 100), halves on both sides of zero (100.5 gives 101, -0.5 gives -1), and
    // small negative values that must show as "0" and not "-0".
    struct Case
    {
        double value;
        const char* shown;
    };
    // Halves go away from zero, as a person rounds.
    for (const auto [value, shown] :
         { Case{ 100.5, "101" }, Case{ 99.96, "100" }, Case{ 99.49, "99" }, Case{ 0.0, "0" }, Case{ -0.4, "0" },
           Case{ -0.01, "0" }, Case{ -0.5, "-1" }, Case{ -2.6, "-3" }, Case{ -99.5, "-100" }, Case{ 399.99, "400" } })
    {
        // Both ways to the text are checked, the label filled by a change of value and the direct
        // conversion. The unit label keeps the leading space of the parameter's label. The value
        // added to each check names the failing case.
        spread->setValue (value, juce::sendNotificationSync);
        EXPECT_EQ (spread->getValueLabelText(), shown) << value;
        EXPECT_EQ (spread->getTextFromValue (value), shown) << value;
        EXPECT_EQ (spread->getUnitLabel().getText(), " %") << value;
    }
}

TEST_F (SliderFixture, AReplacedTextBoxUpdateRunsInsteadOfTheSlidersOwn)
{
    auto freq = make ("FREQ", juce::Slider::RotaryVerticalDrag);
    int calls = 0;
    freq->onTextBoxUpdate = [&] { ++calls; };

    // The callback replaces the step that splits the text, so the unit stays in the number label.
    // The test asks for at least one call, because one change of value may refresh the text more
    // than once.
    freq->setValue (3.0, juce::sendNotificationSync);
    EXPECT_GE (calls, 1);
    EXPECT_EQ (freq->getValueLabelText(), "3.00 kHz"); // left as the framework set it
}

TEST_F (SliderFixture, WithoutATextFunctionTheValueIsPrintedWithItsDecimals)
{
    auto left = make ("LEFT", juce::Slider::RotaryVerticalDrag);
    // Removes the function that the binding had set, so the slider has to print the number itself.
    // 2.5 becomes 3, where rounding halves to the even neighbour would give 2, and -0.3 loses its
    // sign.
    left->textFromValueFunction = nullptr;
    left->setNumDecimalPlacesToDisplay (0);
    EXPECT_EQ (left->getTextFromValue (2.6), "3");
    EXPECT_EQ (left->getTextFromValue (2.5), "3"); // as the texts of bound sliders round
    EXPECT_EQ (left->getTextFromValue (-0.3), "0");
    left->setNumDecimalPlacesToDisplay (2);
    EXPECT_EQ (left->getTextFromValue (2.5), "2.50");
}

TEST_F (SliderFixture, PlacesTheUnitBesideOrBelowTheNumber)
{
    auto freq = make ("FREQ", juce::Slider::RotaryVerticalDrag, { 0, 0, 120, 100 });
    const auto* number = freq->getValueLabel();
    // Measured with the default juce::Font, so the expected width holds as long as the unit label
    // draws in that font.
    const auto unitWidth = juce::Font().getStringWidthFloat ("kHz");

    // Beside: at the number's right edge plus 5 % of the width, as wide as the unit's text.
    auto unit = BV::Utils::getBoundsFloat (freq->getUnitLabel());
    // 5 % of the width of 120 is 6 pixels. The unit's bounds are read as floats because its width
    // is that of a text and need not be a whole number of pixels.
    EXPECT_NEAR (unit.getX(), static_cast<float> (number->getRight()) + 0.05f * 120.0f, 1e-3f);
    EXPECT_NEAR (unit.getWidth(), unitWidth, 1e-3f);
    EXPECT_EQ (unit.getY(), static_cast<float> (number->getY()));
    // The number and unit together stand centred.
    EXPECT_NEAR ((static_cast<float> (number->getX()) + unit.getRight()) / 2.0f, 60.0f, 1.0f);

    // Below: centred under the number, 5 % of the height lower.
    freq->setValue (Ids::Rotary::unitBelow, true);
    // The slider keeps its size, so the new placement is worked out by a direct call.
    freq->resized();
    unit = BV::Utils::getBoundsFloat (freq->getUnitLabel());
    EXPECT_NEAR (unit.getCentreX(), 60.0f, 1e-3f);
    EXPECT_NEAR (unit.getY(), static_cast<float> (freq->getValueLabel()->getBottom()) + 0.05f * 100.0f, 1e-3f);
    EXPECT_TRUE (freq->getUnitLabel().isVisible());
}

TEST_F (SliderFixture, AHiddenLinearNumberHidesItsUnitToo)
{
    auto gain = make ("GAIN", juce::Slider::LinearHorizontal, { 0, 0, 200, 30 });
    // Makes sure that the unit is visible to begin with, or the check after hiding the number
    // would prove nothing.
    ASSERT_TRUE (gain->getUnitLabel().isVisible());
    gain->setValue (Ids::Linear::valueShown, false);
    gain->resized();
    EXPECT_FALSE (gain->getValueLabel()->isVisible());
    EXPECT_FALSE (gain->getUnitLabel().isVisible());

    auto knob = make ("GAIN", juce::Slider::RotaryVerticalDrag);
    knob->setValue (Ids::Rotary::valueShown, false);
    knob->resized();
    EXPECT_FALSE (knob->getValueLabel()->isVisible());
    EXPECT_TRUE (knob->getUnitLabel().isVisible()); // a rotary unit keeps its state
}

//==================================================================================================
TEST_F (SliderFixture, CoarseWheelStepsPassTheWheelThroughAndFineOnesScaleIt)
{
    auto freq = make ("FREQ", juce::Slider::RotaryVerticalDrag);
    juce::int64 now = 1000;
    // The slider reads its time from this function. It refers to the local variable, so a test
    // moves time on by assigning to it.
    freq->setClock ([&] { return now; });
    BV::Test::TestWindow window (*freq);

    // The framework slider on the same range is the reference for one wheel step.
    juce::Slider reference (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    // A wheel step depends on the length of the range and on the step size, so both must be equal
    // for the two sliders to be comparable.
    reference.setRange (0.0, 20.0, 0.01); // the parameter's range
    reference.setBounds (0, 0, 100, 100);
    BV::Test::TestWindow referenceWindow (reference);

    const auto stepOf = [] (BV::Test::TestWindow& w, juce::Slider& s, float delta, juce::ModifierKeys mods)
    {
        // Each step starts from 5.0, set without a notification, so the result is the effect of
        // the wheel alone.
        s.setValue (5.0, juce::dontSendNotification);
        w.wheel ({ 50, 50 }, delta, mods);
        return s.getValue() - 5.0;
    };

    EXPECT_DOUBLE_EQ (stepOf (window, *freq, 0.5f, {}), stepOf (referenceWindow, reference, 0.5f, {}));
    // With Ctrl the wheel movement counts a tenth: 0.5 must move the slider as far as 0.05 moves
    // the reference. The clock stands still, which does not matter for a single fine step.
    EXPECT_NEAR (stepOf (window, *freq, 0.5f, juce::ModifierKeys::ctrlModifier),
                 stepOf (referenceWindow, reference, 0.05f, {}), 1e-6);
}

TEST_F (SliderFixture, FineWheelStepsAreRateLimited)
{
    auto freq = make ("FREQ", juce::Slider::RotaryVerticalDrag);
    juce::int64 now = 1000;
    freq->setClock ([&] { return now; });
    BV::Test::TestWindow window (*freq);
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);

    // Sets the clock, turns the wheel once with Ctrl held, and tells whether the value moved.
    const auto step = [&] (juce::int64 at)
    {
        now = at;
        const auto before = freq->getValue();
        window.wheel ({ 50, 50 }, 0.5f, ctrl);
        return freq->getValue() != before;
    };

    EXPECT_TRUE (step (1000));
    EXPECT_FALSE (step (1050)); // exactly the interval: still too soon
    // The refused step at 1050 must not start the interval again: 1051 is 51 after the accepted
    // step at 1000 but just 1 after the refused one.
    EXPECT_TRUE (step (1051));

    // "Always fine" limits wheel steps without Ctrl too.
    freq->setValue (Ids::Slider::wheelAlwaysFine, true);
    // 9 after the last accepted step, and so too soon. No Ctrl is held below, so it is the option
    // that makes the limit apply.
    now = 1060;
    const auto before = freq->getValue();
    window.wheel ({ 50, 50 }, 0.5f);
    EXPECT_EQ (freq->getValue(), before);
}

TEST_F (SliderFixture, OnlyTheHitAreaReactsToTheMouse)
{
    auto freq = make ("FREQ", juce::Slider::LinearHorizontal, { 0, 0, 200, 40 });
    freq->setValue (Ids::Slider::hitWidth, 0.5);
    freq->setValue (Ids::Slider::hitHeight, 0.5);
    freq->resized();
    // Half of 200 by 40 is 100 by 20, and centring it leaves 50 on either side and 10 above and
    // below.
    EXPECT_EQ (freq->getHitArea(), juce::Rectangle<int> (50, 10, 100, 20));

    BV::Test::TestWindow window (*freq);
    const auto before = freq->getValue();
    // This point is inside the slider's bounds but outside the hit area: the press must neither
    // count as a button held on the slider nor move the value.
    window.press ({ 10, 5 });
    EXPECT_FALSE (freq->isMouseButtonDown());
    window.release ({ 10, 5 });
    EXPECT_EQ (freq->getValue(), before);

    window.press ({ 100, 20 });
    EXPECT_TRUE (freq->isMouseButtonDown());
    window.release ({ 100, 20 });
}

//==================================================================================================
struct EntryFixture : SliderFixture
{
    EntryFixture()
    {
        // The slider is made first because the window takes a reference to it. It is declared
        // first for the same reason: the window is then destroyed before it.
        freq = make ("FREQ", juce::Slider::RotaryVerticalDrag, { 0, 0, 120, 120 });
        window = std::make_unique<BV::Test::TestWindow> (*freq);
    }

    juce::TextEditor* openOnUnitLabel()
    {
        // The click lands on the unit, but the editor that opens belongs to the number label. The
        // result is nullptr if none opened, so tests assert on it before typing.
        window->doubleClick (freq->getUnitLabel().getBounds().getCentre().toFloat());
        return freq->getValueLabel()->getCurrentTextEditor();
    }

    std::unique_ptr<BV::Slider> freq;
    std::unique_ptr<BV::Test::TestWindow> window;
};

TEST_F (EntryFixture, ADoubleClickOnTheUnitOpensTheNumberEditorWithTheRoundedValue)
{
    freq->setValue (1.23456, juce::sendNotificationSync);
    int shown = 0;
    freq->editorShown.connect ([&] (juce::TextEditor*) { ++shown; });

    auto* editor = openOnUnitLabel();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "1.23"); // the slider snapped to 0.01; four digits of rounding keep it
    // The whole text is selected, so the first key typed replaces it.
    EXPECT_EQ (editor->getHighlightedRegion().getLength(), editor->getText().length());
    EXPECT_EQ (shown, 1);
    EXPECT_FALSE (freq->getUnitLabel().isVisible()); // the unit stands beside the number
}

TEST_F (EntryFixture, EscapeRestoresTheNumberOnlyDisplay)
{
    auto* editor = openOnUnitLabel();
    ASSERT_NE (editor, nullptr);
    int hidden = 0;
    freq->editorHidden.connect ([&] { ++hidden; });

    // The text is changed without a notification and then given up with Escape, so the 9 must not
    // reach the slider.
    editor->setText ("9", false);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    BV::Test::pumpMessages(); // the editor reports its keys through posted messages

    EXPECT_EQ (freq->getValue(), 1.5);
    EXPECT_EQ (freq->getValueLabelText(), "1.50");
    EXPECT_TRUE (freq->getUnitLabel().isVisible());
    EXPECT_EQ (hidden, 1);
}

TEST_F (EntryFixture, ReturnCommitsTheTypedValue)
{
    auto* editor = openOnUnitLabel();
    ASSERT_NE (editor, nullptr);

    // The keys arrive one by one as from a keyboard, and the first replaces the selected text.
    for (const auto c : juce::String ("7.25"))
        editor->keyPressed (juce::KeyPress (static_cast<int> (c), {}, c));
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    BV::Test::pumpMessages();

    EXPECT_EQ (freq->getValue(), 7.25);
    EXPECT_EQ (freq->getValueLabelText(), "7.25");
    EXPECT_EQ (freq->getUnitLabel().getText(), "kHz");
    // The commit must also reach the host. The parameter holds a normalised value, which is
    // converted back for the comparison.
    EXPECT_NEAR (host.state.getParameter ("FREQ")->convertFrom0to1 (host.state.getParameter ("FREQ")->getValue()),
                 7.25f, 1e-4f);
}

TEST_F (EntryFixture, CommittingTheUnchangedTextShowsTheNumberAlone)
{
    auto* editor = openOnUnitLabel();
    ASSERT_NE (editor, nullptr);
    // This is the slider's own text for 1.5, so committing it changes no value, and no change of
    // value can trigger the usual refresh. The label must still lose the unit that was typed into
    // it.
    editor->setText ("1.50 kHz");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    BV::Test::pumpMessages();
    EXPECT_EQ (freq->getValueLabelText(), "1.50");
}

TEST_F (EntryFixture, AWheelPassedUpFromTheOpenEditorStepsTheTypedValue)
{
    // The answer: the same wheel on the slider holding the typed value, with no editor open.
    freq->setValue (7.25, juce::sendNotificationSync);
    window->wheel (freq->getBounds().getCentre().toFloat(), 0.25f);
    const auto expected = freq->getValue();
    // A wheel step without effect would make the comparison at the end pass for the wrong reason.
    ASSERT_GT (expected, 7.25);
    // Back to the old value, so that 7.25 can come from the typed text alone.
    freq->setValue (1.5, juce::sendNotificationSync);

    auto* editor = openOnUnitLabel();
    ASSERT_NE (editor, nullptr);
    // Typed but not committed: there is no Return before the wheel.
    for (const auto c : juce::String ("7.25"))
        editor->keyPressed (juce::KeyPress (static_cast<int> (c), {}, c));

    // While the editor is open its label is modal, so the display's wheel stops short of the
    // slider; a wheel given to the editor itself goes up to the slider by JUCE's own handlers.
    const auto centre = editor->getLocalBounds().getCentre().toFloat();
    const auto time = juce::Time (1); // unlike the earlier wheel's, which JUCE would take for a repeat
    // Built by hand with the editor as both the component under the pointer and the origin, since
    // the test window's wheel would not get there.
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), centre, {},
                                  juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                  juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                  juce::MouseInputSource::defaultTiltY, editor, editor, time, centre, time, 0, false);
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 0.25f;
    editor->mouseWheelMove (event, wheel);

    EXPECT_EQ (freq->getValueLabel()->getCurrentTextEditor(), nullptr);
    // The result matches when the typed 7.25 is taken over first and the wheel then steps from
    // there. A step from the old 1.5, or a lost step, would end elsewhere.
    EXPECT_DOUBLE_EQ (freq->getValue(), expected);
    EXPECT_EQ (freq->getValueLabelText(), juce::String (expected, 2));
    EXPECT_EQ (freq->getUnitLabel().getText(), "kHz");
    EXPECT_TRUE (freq->getUnitLabel().isVisible());
    auto* parameter = host.state.getParameter ("FREQ");
    EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), static_cast<float> (expected), 1e-4f);
}

TEST_F (SliderFixture, ARotaryUnitBelowStaysVisibleAndCentredWhileEditing)
{
    // GAIN gets its unit from the label, so the unit text during editing is "dB".
    auto gain = make ("GAIN", juce::Slider::RotaryVerticalDrag, { 0, 0, 120, 120 });
    gain->setValue (Ids::Rotary::unitBelow, true);
    gain->resized();
    BV::Test::TestWindow window (*gain);

    window.doubleClick (gain->getValueLabel()->getBounds().getCentre().toFloat());
    ASSERT_NE (gain->getValueLabel()->getCurrentTextEditor(), nullptr);
    // Below the number the unit is not in the editor's way. A unit beside the number is hidden
    // while the editor is open.
    EXPECT_TRUE (gain->getUnitLabel().isVisible());
    EXPECT_EQ (gain->getUnitLabel().getText(), "dB");
    EXPECT_NEAR (gain->getUnitLabel().getBounds().toFloat().getCentreX(), 60.0f, 1.0f);
    // Closes the editor and discards its text before the window and the slider are destroyed.
    gain->getValueLabel()->hideEditor (true);
}

TEST_F (SliderFixture, ADoubleClickElsewhereResetsOnlyWhenThatIsEnabled)
{
    auto gain = make ("GAIN", juce::Slider::RotaryVerticalDrag, { 0, 0, 120, 120 });
    BV::Test::TestWindow window (*gain);
    gain->setValue (6.0, juce::sendNotificationSync);
    gain->setDoubleClickReturnValue (false, 0.0); // the host binding turns it on

    // A corner of the knob, away from both labels, so the click must not open the editor either.
    window.doubleClick ({ 10, 10 });
    EXPECT_EQ (gain->getValue(), 6.0);
    EXPECT_EQ (gain->getValueLabel()->getCurrentTextEditor(), nullptr);

    gain->setDoubleClickReturnValue (true, 0.0);
    window.doubleClick ({ 10, 10 });
    EXPECT_EQ (gain->getValue(), 0.0);
}

//==================================================================================================
struct LinkFixture : SliderFixture
{
    LinkFixture()
    {
        // The two sliders lie one above the other, at y 0 to 20 and y 40 to 60, so mouse input at
        // y 10 reaches the left one alone.
        left = make ("LEFT", juce::Slider::LinearHorizontal, { 0, 0, 200, 20 });
        right = make ("RIGHT", juce::Slider::LinearHorizontal, { 0, 40, 200, 20 });
        window.getHolder().addAndMakeVisible (*left);
        window.getHolder().addAndMakeVisible (*right);
        // No link exists yet, so the two values are set independently: 2 and 4, with the right
        // slider 2 above the left.
        left->setValue (2.0, juce::sendNotificationSync);
        right->setValue (4.0, juce::sendNotificationSync);
    }

    /** A drag along the left slider from x0 to x1. */
    void dragLeft (float x0, float x1, juce::ModifierKeys mods = {})
    {
        // Two drag events, at the midpoint and at the end, so a link has to hold over several
        // moves: from 100 to 150 the pointer stops at 125 on the way.
        window.press ({ x0, 10 }, mods);
        window.drag ({ (x0 + x1) / 2, 10 }, mods);
        window.drag ({ x1, 10 }, mods);
        window.release ({ x1, 10 }, mods);
    }

    juce::Component dummy;
    BV::Test::TestWindow window{ dummy };
    // Declared after the window and so destroyed before it; a JUCE component leaves its parent
    // when it is destroyed.
    std::unique_ptr<BV::Slider> left, right;
};

TEST_F (LinkFixture, ThePartnerFollowsUserMovesByAFixedOffset)
{
    left->setLinkedSlider (right.get(), false);
    int moved = 0;
    // Counts a signal only if it names the partner, so a signal that passed the moved slider
    // itself would leave the count at zero.
    left->linkedSliderMoved.connect ([&] (BV::Slider* s) { moved += s == right.get() ? 1 : 0; });

    dragLeft (100, 150);
    EXPECT_NE (left->getValue(), 2.0);
    // The distance of 2 from the start is kept wherever the drag ends: left at 7 would mean right
    // at 9.
    EXPECT_NEAR (right->getValue(), left->getValue() + 2.0, 1e-9);
    EXPECT_GT (moved, 0);
}

TEST_F (LinkFixture, AnInvertedPartnerMirrorsTheMove)
{
    left->setLinkedSlider (right.get(), true);
    dragLeft (100, 150);
    // The partner moves the same distance the other way: left from 2 to 5 would take right from 4
    // to 1.
    EXPECT_NEAR (right->getValue(), 4.0 - (left->getValue() - 2.0), 1e-9);
}

TEST_F (LinkFixture, ChangesThatAreNotTheUsersDoNotMoveThePartner)
{
    left->setLinkedSlider (right.get(), false);
    // With the pointer away from both sliders, a change of value in code cannot pass for a move by
    // the user.
    window.move ({ 300, 200 });
    left->setValue (8.0, juce::sendNotificationSync);
    EXPECT_EQ (right->getValue(), 4.0);

    // A host's change while the pointer rests on the slider is no move of the user's either.
    window.move ({ 100, 10 });
    // The pointer really is on the slider now, so the next check shows that hovering alone does
    // not make a change the user's.
    ASSERT_TRUE (left->isMouseOver());
    left->setValue (6.0, juce::sendNotificationSync);
    EXPECT_EQ (right->getValue(), 4.0);

    // The wheel under the user's hand is.
    window.wheel ({ 100, 10 }, 0.5f);
    ASSERT_NE (left->getValue(), 6.0);
    // The distance is the one that held just before this step, with left at 6 and right at 4. When
    // the link was made, right stood 2 above left; the changes in between have moved that to 2
    // below.
    EXPECT_NEAR (right->getValue(), left->getValue() - 2.0, 1e-9);
}

TEST_F (LinkFixture, TheLinkModifierSwitchesTheLinkForOneGesture)
{
    left->setLinkedSlider (right.get(), false);
    left->setLinkModifiers (juce::ModifierKeys::shiftModifier, true);

    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    window.press ({ 100, 10 }, shift);
    EXPECT_FALSE (left->isLinked()); // switched at the press
    // Read after the press, which may itself move the slider, so the comparison covers the drag
    // alone.
    const auto partnerAtPress = right->getValue();
    window.drag ({ 150, 10 }, shift);
    window.drag ({ 170, 10 }, shift);
    window.release ({ 170, 10 }, shift);

    EXPECT_EQ (right->getValue(), partnerAtPress); // the drag did not move the partner
    EXPECT_NE (left->getValue(), 2.0);
    EXPECT_TRUE (left->isLinked()); // and switched back when it ended
}

TEST_F (LinkFixture, KeepingThePairInRangeHoldsThisSliderBack)
{
    // 5 and 8 set a distance of 3 before the link is made, which leaves the partner just 2 of room
    // below its maximum of 10.
    left->setValue (5.0, juce::sendNotificationSync);
    right->setValue (8.0, juce::sendNotificationSync);
    left->setLinkedSlider (right.get(), false);
    left->setKeepLinkedInRange (true);

    // Set without a notification, so the pair is still uncorrected when the next line is called.
    // That call puts the partner on its maximum of 10 and this slider 3 below it, at 7.
    left->setValue (9.0, juce::dontSendNotification); // the partner would need 12 of its 10
    left->keepLinkedPairInRange();
    EXPECT_EQ (left->getValue(), 7.0);
    EXPECT_EQ (right->getValue(), 10.0);

    // A target on the maximum itself takes the correcting path, which leaves both where they are.
    left->keepLinkedPairInRange();
    EXPECT_EQ (left->getValue(), 7.0);
    EXPECT_EQ (right->getValue(), 10.0);
}

TEST_F (LinkFixture, ALinkParameterMirrorsTheLinkState)
{
    // The fixture's host has no parameter for a link, so this test builds its own. The layout is
    // moved into the host because it cannot be copied.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID ("LINK", 1), "Link", true));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("A", 1), "A",
                                                             juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
    BV::Test::ParameterHost linkHost (std::move (layout));
    BV::Slider a (linkHost.state, "A", juce::Slider::LinearHorizontal);
    auto* link = linkHost.state.getParameter ("LINK");
    a.setLinkParameter (link);

    // From slider to parameter first, then from parameter to slider. No messages are pumped in
    // between, so each direction has to work within the call itself. No partner is set: the link
    // state exists without one.
    a.toggleLinked();
    EXPECT_FALSE (a.isLinked());
    EXPECT_EQ (link->getValue(), 0.0f);

    link->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (a.isLinked());
}

//==================================================================================================
TEST_F (SliderFixture, DraggingInBothDirectionsAddsRightwardAndUpwardMovement)
{
    auto left = make ("LEFT", juce::Slider::LinearHorizontal, { 0, 0, 200, 20 });
    left->setDragInBothDirections (true);
    BV::Test::TestWindow window (*left);
    // The distance the thumb can travel: the width less one thumb radius at each end. This
    // distance corresponds to the whole range of 10.
    const auto extent = 200.0 - 2.0 * lf.getSliderThumbRadius (*left);

    window.press ({ 190, 10 }); // far from the thumb: the press does not jump there
    EXPECT_EQ (left->getValue(), 5.0);
    window.drag ({ 198, 2 }); // 8 right and 8 up
    window.release ({ 198, 2 });
    // 8 to the right and 8 up add up to 16 pixels. With a thumb radius of 10, for example, the
    // extent would be 180 and the value 5 + 160 / 180, about 5.89.
    EXPECT_NEAR (left->getValue(), 5.0 + 10.0 * 16.0 / extent, 1e-6);
}

//==================================================================================================
TEST_F (SliderFixture, ThePopupHostsTheFloatingBox)
{
    juce::Component dummy;
    BV::Test::TestWindow window (dummy);
    auto gain = gainWithPopup (window);
    gain->setValue (Ids::FloatingBox::caption, "Gain");

    // The centre of the knob, which lies at (50, 50) and is 100 wide and high.
    window.press ({ 100, 100 });
    auto* popup = gain->getCurrentPopupDisplay();
    ASSERT_NE (popup, nullptr);
    // The floating box is the popup's single child, in place of a text drawn by the popup itself.
    ASSERT_EQ (popup->getNumChildComponents(), 1);
    auto* box = dynamic_cast<BV::Slider::FloatingTextBox*> (popup->getChildComponent (0));
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getCaptionLabel().getText(), "Gain");
    EXPECT_EQ (box->getBounds().getWidth(), 90);

    // While a value is typed the popup stays, also when the mouse leaves.
    gain->keepPopupDisplay = true;
    window.release ({ 100, 100 });
    window.move ({ 390, 290 });
    EXPECT_EQ (gain->getCurrentPopupDisplay(), popup);
    gain->keepPopupDisplay = false;
}

TEST_F (SliderFixture, AHiddenPopupGoesWithItsSlider)
{
    juce::Component dummy;
    BV::Test::TestWindow window (dummy);
    auto gain = gainWithPopup (window);

    window.press ({ 100, 100 });
    // A safe pointer becomes null when its component is deleted, so the test can tell whether the
    // popup still exists after the slider has let go of it.
    const juce::Component::SafePointer<juce::Component> popup (gain->getCurrentPopupDisplay());
    ASSERT_NE (popup, nullptr);
    ASSERT_NE (dynamic_cast<BV::Slider::FloatingTextBox*> (popup->getChildComponent (0)), nullptr);
    window.release ({ 100, 100 });
    window.move ({ 390, 290 }); // the pointer leaves: the popup hides
    // The slider no longer names a current popup, but the hidden component may still wait for its
    // deletion.
    ASSERT_EQ (gain->getCurrentPopupDisplay(), nullptr);

    // The slider goes before the messages that would finish off its hidden popup are handled.
    gain.reset();
    // No messages have run since the reset, so the slider's own destruction must have deleted the
    // popup. Otherwise the box would be left listening to a slider that is gone.
    EXPECT_EQ (popup.getComponent(), nullptr) << "the popup, whose box listens to the slider, outlived it";
    // Lets the messages still in the queue run, which must cope with slider and popup both being
    // gone.
    BV::Test::pumpMessages();
}
//==================================================================================================
TEST_F (SliderFixture, TheBarLayoutCentresTheNumberOnABarSlider)
{
    auto bar = make ("LEFT", juce::Slider::LinearBar, { 0, 0, 160, 30 });
    const auto layout = lf.getBarSliderLayout (*bar);
    // The bar fills the whole component and the number lies on top of it, centred at 160 / 2 = 80
    // and 30 / 2 = 15. The tolerance of 1 allows for whole-pixel bounds.
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (0, 0, 160, 30));
    EXPECT_NEAR (layout.textBoxBounds.toFloat().getCentreX(), 80.0f, 1.0f);
    EXPECT_NEAR (layout.textBoxBounds.toFloat().getCentreY(), 15.0f, 1.0f);

    // Any other slider gets the regular layout.
    auto horizontal = make ("LEFT", juce::Slider::LinearHorizontal, { 0, 0, 160, 30 });
    // The bar layout can be asked for with a slider of another style, and then gives the same two
    // rectangles as the regular one.
    EXPECT_EQ (lf.getBarSliderLayout (*horizontal).textBoxBounds, lf.getSliderLayout (*horizontal).textBoxBounds);
    EXPECT_EQ (lf.getBarSliderLayout (*horizontal).sliderBounds, lf.getSliderLayout (*horizontal).sliderBounds);
}
} // namespace
