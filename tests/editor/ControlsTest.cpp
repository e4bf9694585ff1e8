/*
 * Checks that the main section's buttons, sliders and combo boxes are bound to the right
 * parameters, in both directions, and registered with the right hint. Two tables pair a control
 * with its parameter, and one loop for each table moves the control, reads the parameter, then
 * sets the parameter and reads the control. Messages are pumped between a change and its check,
 * because updates may travel through the message queue. Combo boxes and the knob that switches its
 * section on have tests of their own.
 */
#include "EditorFixture.h"

#include <functional>

using namespace EditorTest;
using R = Resources;

namespace
{
using ButtonOf = std::function<juce::Button&(MainSection&)>;
using SliderOf = std::function<juce::Slider&(MainSection&)>;

// The control is stored as a function, not a reference, because the table exists before any editor
// does and each case looks its button up in a new MainSection.
struct ButtonCase
{
    const char* name;
    ButtonOf control;
    R::ParamIndex parameter;
    juce::String hintKey; // the parameter's identifier when empty
};

struct SliderCase
{
    const char* name;
    SliderOf control;
    R::ParamIndex parameter;
    juce::String hintKey;
};

// Both the component's address and the key must match within one entry, so a control registered
// under another control's key is not accepted.
bool hasHint (PluginEditor& editor, juce::Component& component, const juce::String& key)
{
    for (const auto& entry : editor.getHintsPanel().getEntries())
        if (entry.component.getComponent() == &component && entry.hintKey == key)
            return true;
    return false;
}

// Several buttons may share a parameter: a power button and the named button beside it drive the
// same switch, and the linked invert button writes the left channel's parameter. The left, right
// and linked invert buttons also share one hint, so they name its key explicitly.
const ButtonCase buttonCases[]{
    { "phaseInvertL", [] (MainSection& m) -> juce::Button& { return m.phaseInvertLButton; }, R::PHASE_INVERT_L,
      "PHASE_INVERT" },
    { "phaseInvertR", [] (MainSection& m) -> juce::Button& { return m.phaseInvertRButton; }, R::PHASE_INVERT_R,
      "PHASE_INVERT" },
    { "phaseInvertLinked", [] (MainSection& m) -> juce::Button& { return m.phaseInvertLinkedButton; },
      R::PHASE_INVERT_L, "PHASE_INVERT" },
    { "phaseInvertLink",
      [] (MainSection& m) -> juce::Button& { return m.phaseInvertLinkButton; },
      R::PHASE_INVERT_LINK,
      {} },
    { "phaseShiftPower",
      [] (MainSection& m) -> juce::Button& { return m.phaseShiftPowerButton; },
      R::PHASE_SHIFT_ENABLED,
      {} },
    { "phaseShift", [] (MainSection& m) -> juce::Button& { return m.phaseShiftButton; }, R::PHASE_SHIFT_ENABLED, {} },
    { "highpassPower", [] (MainSection& m) -> juce::Button& { return m.highpassPowerButton; }, R::HP_ENABLED, {} },
    { "highpass", [] (MainSection& m) -> juce::Button& { return m.highpassButton; }, R::HP_ENABLED, {} },
    { "timingType", [] (MainSection& m) -> juce::Button& { return m.timingTypeButton; }, R::TIMING_TYPE, {} },
    { "timingLink", [] (MainSection& m) -> juce::Button& { return m.timingLinkButton; }, R::TIMING_LINK, {} },
    { "timingPower", [] (MainSection& m) -> juce::Button& { return m.timingPowerButton; }, R::TIMING_ENABLED, {} },
    { "timing", [] (MainSection& m) -> juce::Button& { return m.timingButton; }, R::TIMING_ENABLED, {} },
    { "mono", [] (MainSection& m) -> juce::Button& { return m.monoButton; }, R::MONO_MODE, {} },
    { "widthPower", [] (MainSection& m) -> juce::Button& { return m.widthPowerButton; }, R::WIDTH_ENABLED, {} },
    { "width", [] (MainSection& m) -> juce::Button& { return m.widthButton; }, R::WIDTH_ENABLED, {} },
    { "widthMode", [] (MainSection& m) -> juce::Button& { return m.widthModeButton; }, R::WIDTH_MODE, {} },
    { "bassMonoPower",
      [] (MainSection& m) -> juce::Button& { return m.bassMonoPowerButton; },
      R::BASS_MONO_ENABLED,
      {} },
    { "bassMono", [] (MainSection& m) -> juce::Button& { return m.bassMonoButton; }, R::BASS_MONO_ENABLED, {} },
    { "panMode", [] (MainSection& m) -> juce::Button& { return m.panModeButton; }, R::PAN_MODE, {} },
    { "gainMode", [] (MainSection& m) -> juce::Button& { return m.gainModeButton; }, R::GAIN_MODE, {} },
};

// The right delay position holds four sliders: 0 and 1 edit the right channel in samples and
// milliseconds, 2 and 3 edit the left channel's parameters for linked use. The gain faders are 0
// for the common gain, 1 for left and 2 for right.
const SliderCase sliderCases[]{
    { "phaseShift", [] (MainSection& m) -> juce::Slider& { return m.phaseShiftSlider; }, R::PHASE_SHIFT, {} },
    { "highpassFreq", [] (MainSection& m) -> juce::Slider& { return m.highpassFreqSlider; }, R::HP_FREQ, {} },
    { "timingSamplesL", [] (MainSection& m) -> juce::Slider& { return *m.timingLeftSliders[0]; }, R::TIMING_SAMPLES_L,
      "TIME_DELAY" },
    { "timingMsL", [] (MainSection& m) -> juce::Slider& { return *m.timingLeftSliders[1]; }, R::TIMING_MS_L,
      "TIME_DELAY" },
    { "timingSamplesR", [] (MainSection& m) -> juce::Slider& { return *m.timingRightSliders[0]; }, R::TIMING_SAMPLES_R,
      "TIME_DELAY" },
    { "timingMsR", [] (MainSection& m) -> juce::Slider& { return *m.timingRightSliders[1]; }, R::TIMING_MS_R,
      "TIME_DELAY" },
    { "timingSamplesLinked", [] (MainSection& m) -> juce::Slider& { return *m.timingRightSliders[2]; },
      R::TIMING_SAMPLES_L, "TIME_DELAY" },
    { "timingMsLinked", [] (MainSection& m) -> juce::Slider& { return *m.timingRightSliders[3]; }, R::TIMING_MS_L,
      "TIME_DELAY" },
    { "width", [] (MainSection& m) -> juce::Slider& { return m.widthSlider; }, R::WIDTH, {} },
    { "midGain", [] (MainSection& m) -> juce::Slider& { return m.midGainSlider; }, R::MID_GAIN, {} },
    { "sideGain", [] (MainSection& m) -> juce::Slider& { return m.sideGainSlider; }, R::SIDE_GAIN, {} },
    { "bassMonoFreq", [] (MainSection& m) -> juce::Slider& { return m.bassMonoSlider; }, R::BASS_MONO_FREQ, {} },
    { "pan", [] (MainSection& m) -> juce::Slider& { return m.panSlider; }, R::PAN, {} },
    { "dualPanL", [] (MainSection& m) -> juce::Slider& { return m.dualPanLSlider; }, R::DUAL_PAN_L, {} },
    { "dualPanR", [] (MainSection& m) -> juce::Slider& { return m.dualPanRSlider; }, R::DUAL_PAN_R, {} },
    { "trim", [] (MainSection& m) -> juce::Slider& { return m.trimSlider; }, R::TRIM, {} },
    { "gain", [] (MainSection& m) -> juce::Slider& { return m.gainSection.getFader (0); }, R::GAIN, {} },
    { "gainL", [] (MainSection& m) -> juce::Slider& { return m.gainSection.getFader (1); }, R::GAIN_L, {} },
    { "gainR", [] (MainSection& m) -> juce::Slider& { return m.gainSection.getFader (2); }, R::GAIN_R, {} },
};
} // namespace

TEST (EditorControls, EveryButtonMovesItsOwnParameterFollowsItAndHasItsHint)
{
    for (const auto& c : buttonCases)
    {
        // A fresh editor per control, so that the controls' interplay does not mask a binding.
        EditorRig rig;
        // This reference points into the rig's editor and must not outlive this pass of the loop.
        auto& button = c.control (rig.main());
        auto& parameter = rig.parameter (c.parameter);
        const auto key = c.hintKey.isEmpty() ? R::id (c.parameter) : c.hintKey;

        EXPECT_TRUE (hasHint (*rig.editor, button, key)) << c.name;

        const auto before = parameter.getValue() != 0.0f;
        // The target is the opposite of the parameter's state, so the check cannot pass on the
        // starting value. The notification is needed for the button's listeners to hear of the
        // change.
        button.setToggleState (!before, juce::sendNotificationSync);
        BV::Test::pumpMessages();
        EXPECT_EQ (parameter.getValue() != 0.0f, !before) << c.name << " does not move its parameter";

        // Puts the parameter back to its first state while the button still shows the opposite, so
        // the button has to move for the next check to pass.
        rig.set (c.parameter, before ? 1.0f : 0.0f);
        EXPECT_EQ (button.getToggleState(), before) << c.name << " does not follow its parameter";
    }
}

TEST (EditorControls, EverySliderMovesItsOwnParameterFollowsItAndHasItsHint)
{
    for (const auto& c : sliderCases)
    {
        EditorRig rig;
        auto& slider = c.control (rig.main());
        auto& parameter = rig.parameter (c.parameter);
        const auto key = c.hintKey.isEmpty() ? R::id (c.parameter) : c.hintKey;

        EXPECT_TRUE (hasHint (*rig.editor, slider, key)) << c.name;

        // A quarter of the way along the range, in the slider's own units.
        const auto target = parameter.convertFrom0to1 (0.25f);
        slider.setValue (target, juce::sendNotificationSync);
        BV::Test::pumpMessages();
        // The tolerance allows one step of the range, plus 0.1 % of the value and a small constant
        // for float error. A target of 100 with a step of 1 may be off by about 1.1; the constant
        // keeps the tolerance above zero for a target of 0 in a range without steps.
        EXPECT_NEAR (parameter.convertFrom0to1 (parameter.getValue()), target,
                     parameter.getNormalisableRange().interval + 1e-3f * std::abs (target) + 1e-4f)
            << c.name << " does not move its parameter";

        // Three quarters differs from the quarter set above, so a slider that ignores its
        // parameter stays behind and fails.
        rig.set (c.parameter, 0.75f);
        EXPECT_NEAR (slider.getValue(), parameter.convertFrom0to1 (0.75f),
                     parameter.getNormalisableRange().interval + 1e-3f * std::abs (slider.getValue()) + 1e-4f)
            << c.name << " does not follow its parameter";
    }
}

TEST (EditorControls, ComboBoxesFollowTheirChoices)
{
    EditorRig rig;
    auto& main = rig.main();
    EXPECT_TRUE (hasHint (*rig.editor, main.stereoModeBox, R::id (R::STEREO_MODE)));
    EXPECT_TRUE (hasHint (*rig.editor, main.midSideModeBox, R::id (R::MID_SIDE_MODE)));

    // The parameter holds a normalised value, so it is converted back and rounded before it is
    // compared with the item index.
    main.stereoModeBox.setSelectedItemIndex (3, juce::sendNotificationSync);
    BV::Test::pumpMessages();
    EXPECT_EQ (
        juce::roundToInt (rig.parameter (R::STEREO_MODE).convertFrom0to1 (rig.parameter (R::STEREO_MODE).getValue())),
        3);

    // This choice lives in the processor's hidden state, outside the value tree that rig.parameter
    // searches. Its getValue returns the index itself, with no conversion. The cast gives null if
    // the entry is missing or of another type, and the assertion then ends the test before it is
    // used.
    auto midSide = std::dynamic_pointer_cast<BV::ChoiceParameter> (
        rig.processor.getNotInPresetsHiddenState().getParameter (R::id (R::MID_SIDE_MODE)));
    ASSERT_NE (midSide, nullptr);
    main.midSideModeBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    BV::Test::pumpMessages();
    EXPECT_EQ (midSide->getValue(), 1);
    // The box stands at 1 by now, so only a real update from the parameter can bring it back to 0.
    midSide->setValue (0);
    BV::Test::pumpMessages();
    EXPECT_EQ (main.midSideModeBox.getSelectedItemIndex(), 0);
}

TEST (EditorControls, TouchingAnInactiveKnobSwitchesItsSectionOnInOneGesture)
{
    EditorRig rig;
    auto& knob = rig.main().phaseShiftSlider;
    // The section must start switched off, or the touch would have nothing to change and the
    // checks below would prove nothing.
    rig.set (R::PHASE_SHIFT_ENABLED, 0.0f);
    ASSERT_FALSE (knob.isActive());

    // Calls the knob's touch handling directly, so no mouse event has to be simulated.
    knob.enableSectionOnTouch();
    BV::Test::pumpMessages();
    EXPECT_EQ (rig.parameter (R::PHASE_SHIFT_ENABLED).getValue(), 1.0f);
    EXPECT_TRUE (knob.isActive());

    // A disabled knob is drawn inactive even while its section is on.
    knob.setEnabled (false);
    EXPECT_FALSE (knob.isActive());
    // Enabling the knob again is enough to make it active, since its section stayed on throughout.
    knob.setEnabled (true);
    EXPECT_TRUE (knob.isActive());
}
