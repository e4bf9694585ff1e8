#include "EditorFixture.h"

using namespace EditorTest;
using R = Resources;

TEST (EditorInterplay, FollowsTheRulesOfEachBusLayout)
{
    struct Case
    {
        int inputs, outputs;
        bool stereoControls, stereoOutputControls;
    };
    for (const auto c : { Case{ 2, 2, true, true }, Case{ 1, 2, false, true }, Case{ 1, 1, false, false } })
    {
        EditorRig rig (c.inputs, c.outputs);
        auto& m = rig.main();
        const auto layout = juce::String (c.inputs) + " in, " + juce::String (c.outputs) + " out";
        rig.set (R::PHASE_INVERT_LINK, 0.0f);

        // The right invert button is the linked one whenever the input is mono.
        EXPECT_EQ (m.phaseInvertRButton.isVisible(), c.stereoControls) << layout;
        EXPECT_NE (m.phaseInvertLinkedButton.isVisible(), c.stereoControls) << layout;
        EXPECT_EQ (m.stereoModeBox.isEnabled(), c.stereoControls) << layout;
        EXPECT_EQ (m.phaseInvertLinkButton.isEnabled(), c.stereoControls) << layout;

        // Mono in, mono out disables what only two output channels can use.
        for (juce::Component* control : std::initializer_list<juce::Component*>{
                 m.timingRightSliders[0].get(), m.timingRightSliders[1].get(), &m.timingLinkButton, &m.widthButton,
                 &m.widthSlider, &m.widthPowerButton, &m.monoButton, &m.bassMonoListenButton, &m.bassMonoSlider,
                 &m.bassMonoButton, &m.bassMonoPowerButton, &m.panSlider, &m.dualPanLSlider, &m.dualPanRSlider,
                 &m.panModeButton, &m.widthModeButton, &m.gainModeButton })
            EXPECT_EQ (control->isEnabled(), c.stereoOutputControls) << layout;

        // The dual modes need two outputs; mono mode cannot enable what the layout disabled.
        rig.set (R::WIDTH_MODE, 1.0f);
        rig.set (R::PAN_MODE, 1.0f);
        rig.set (R::GAIN_MODE, 1.0f);
        rig.set (R::MONO_MODE, 0.0f);
        EXPECT_NE (m.widthSlider.isVisible(), c.stereoOutputControls) << layout;
        EXPECT_EQ (m.midGainSlider.isVisible(), c.stereoOutputControls) << layout;
        EXPECT_NE (m.panSlider.isVisible(), c.stereoOutputControls) << layout;
        EXPECT_EQ (m.dualPanLSlider.isVisible(), c.stereoOutputControls) << layout;
        EXPECT_NE (m.gainSection.getFader (0).isVisible(), c.stereoOutputControls) << layout;
        EXPECT_EQ (m.gainSection.getFader (1).isVisible(), c.stereoOutputControls) << layout;
        EXPECT_EQ (m.bassMonoSlider.isEnabled(), c.stereoOutputControls) << layout;

        // With one output both clip LEDs and both peak boxes watch channel 0.
        EXPECT_EQ (m.clipLeds[1]->getChannel(), c.outputs == 1 ? 0 : 1) << layout;
    }
}

TEST (EditorInterplay, LeftOrRightRoutingUnlinksAndDisablesTheInvertLink)
{
    EditorRig rig;
    auto& m = rig.main();
    rig.set (R::PHASE_INVERT_LINK, 1.0f);
    ASSERT_TRUE (m.phaseInvertLinkedButton.isVisible());

    m.stereoModeBox.setSelectedItemIndex (1, juce::sendNotificationSync);
    BV::Test::pumpMessages();
    EXPECT_EQ (rig.parameter (R::PHASE_INVERT_LINK).getValue(), 0.0f);
    EXPECT_FALSE (m.phaseInvertLinkButton.isEnabled());
    EXPECT_TRUE (m.phaseInvertRButton.isVisible());

    m.stereoModeBox.setSelectedItemIndex (0, juce::sendNotificationSync);
    BV::Test::pumpMessages();
    EXPECT_TRUE (m.phaseInvertLinkButton.isEnabled());
    EXPECT_EQ (rig.parameter (R::PHASE_INVERT_LINK).getValue(), 0.0f);
}

TEST (EditorInterplay, MonoModeEndsBassListening)
{
    EditorRig rig;
    auto& m = rig.main();
    m.bassMonoListenButton.triggerClick();
    BV::Test::pumpMessages();
    ASSERT_TRUE (m.bassMonoListenButton.getToggleState());

    rig.set (R::MONO_MODE, 1.0f);
    EXPECT_FALSE (m.bassMonoListenButton.getToggleState());
    EXPECT_FALSE (m.bassMonoSlider.isEnabled());
    EXPECT_FALSE (m.widthSlider.isEnabled());
}

TEST (EditorInterplay, EachDelayPositionShowsOneKnobInTheCurrentUnit)
{
    EditorRig rig;
    auto& m = rig.main();
    struct Case
    {
        float ms, linked;
        int left, right;
    };
    for (const auto c : { Case{ 0, 0, 0, 0 }, Case{ 1, 0, 1, 1 }, Case{ 0, 1, 0, 2 }, Case{ 1, 1, 1, 3 } })
    {
        rig.set (R::TIMING_TYPE, c.ms);
        rig.set (R::TIMING_LINK, c.linked);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ (m.timingLeftSliders[(size_t) i]->isVisible(), i == c.left) << c.ms << c.linked;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (m.timingRightSliders[(size_t) i]->isVisible(), i == c.right) << c.ms << c.linked;
    }
}

namespace
{
float delayValue (EditorRig& rig, R::ParamIndex index)
{
    auto& p = rig.parameter (index);
    return p.convertFrom0to1 (p.getValue());
}

void setDelay (EditorRig& rig, R::ParamIndex index, float value)
{
    auto& p = rig.parameter (index);
    rig.set (index, p.convertTo0to1 (value));
}
} // namespace

TEST (EditorInterplay, SwitchingTheDelayUnitKeepsTheDelay)
{
    EditorRig rig;
    auto& m = rig.main();

    // 480 and 96 samples at 48 kHz are 10 and 2 ms.
    setDelay (rig, R::TIMING_SAMPLES_L, 480.0f);
    setDelay (rig, R::TIMING_SAMPLES_R, 96.0f);
    m.timingTypeButton.triggerClick();
    BV::Test::pumpMessages();
    EXPECT_NEAR (delayValue (rig, R::TIMING_MS_L), 10.0f, 1e-3f);
    EXPECT_NEAR (delayValue (rig, R::TIMING_MS_R), 2.0f, 1e-3f);

    // 1000 ms at 48 kHz would be 48000 samples: the end of the sample range, 40000.
    setDelay (rig, R::TIMING_MS_L, 1000.0f);
    m.timingTypeButton.triggerClick();
    BV::Test::pumpMessages();
    EXPECT_NEAR (delayValue (rig, R::TIMING_SAMPLES_L), 40000.0f, 0.5f);
    EXPECT_NEAR (delayValue (rig, R::TIMING_SAMPLES_R), 96.0f, 0.5f);
}

TEST (EditorInterplay, SwitchingTheDelayUnitBeforePlaybackConvertsAtTheCommonRate)
{
    PluginProcessor processor; // never prepared: no sample rate
    setStoredWidth (750.0f);
    setHints (false);
    std::unique_ptr<PluginEditor> editor (static_cast<PluginEditor*> (processor.createEditor()));
    BV::Test::pumpMessages();
    auto& state = processor.getValueTreeState();
    auto& samplesL = *state.getParameter (R::id (R::TIMING_SAMPLES_L));
    auto& msL = *state.getParameter (R::id (R::TIMING_MS_L));

    samplesL.setValueNotifyingHost (samplesL.convertTo0to1 (441.0f));
    BV::Test::pumpMessages();
    editor->getMainSection()->timingTypeButton.triggerClick();
    BV::Test::pumpMessages();

    // 441 samples at 44.1 kHz: 10 ms, instead of the stale millisecond value taking over.
    EXPECT_NEAR (msL.convertFrom0to1 (msL.getValue()), 10.0f, 1e-3f);
}

TEST (EditorInterplay, TheSlopeMenuOpensWithoutBlocking)
{
    EditorRig rig;
    juce::Component host;
    host.setSize (800, 600);
    host.addToDesktop (0);
    host.setVisible (true);
    host.addAndMakeVisible (*rig.editor);
    BV::Test::pumpMessages();

    rig.main().showSlopeMenu(); // returns while the menu is open
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    BV::Test::pumpMessages();

    // Closing the editor with the menu open leaves nothing behind.
    rig.main().showSlopeMenu();
    BV::Test::pumpMessages();
    rig.editor.reset();
    BV::Test::pumpMessages();
    juce::PopupMenu::dismissAllActiveMenus();
    BV::Test::pumpMessages();
}

TEST (EditorInterplay, TheSlopeButtonShowsTheSlopeNumber)
{
    for (const auto& [index, text] :
         { std::pair{ 0, "6" }, { 1, "12" }, { 2, "18" }, { 3, "24" }, { 4, "" }, { -1, "" } })
        EXPECT_EQ (HighpassSlopeButton::slopeText (index), juce::String (text)) << index;
}

TEST (CorrelationBar, StartsWhereTheCorrelationPutsIt)
{
    EditorRig rig;
    auto& meter = rig.main().correlationMeter;

    // A 200-pixel meter: a 12-pixel bar at 182 for +1, 94 for 0 and 6 for -1.
    EXPECT_FLOAT_EQ (CorrelationMeter::barLeft (200.0f, 1.0f), 182.0f);
    EXPECT_FLOAT_EQ (CorrelationMeter::barLeft (200.0f, 0.0f), 94.0f);
    EXPECT_FLOAT_EQ (CorrelationMeter::barLeft (200.0f, -1.0f), 6.0f);

    meter.startSmoothing (1.0f);
    EXPECT_FLOAT_EQ (meter.advanceSmoothing (1.0f), 1.0f);
}

TEST (CorrelationBar, GlidesToANewValueInEighteenEqualFrames)
{
    EditorRig rig;
    auto& meter = rig.main().correlationMeter;
    meter.startSmoothing (0.0f);

    for (int frame = 1; frame <= 18; ++frame)
        EXPECT_NEAR (meter.advanceSmoothing (1.0f), (float) frame / 18.0f, 1e-5f) << frame;

    // A new value mid-ramp restarts it from where the bar is.
    meter.startSmoothing (0.0f);
    for (int frame = 0; frame < 9; ++frame)
        meter.advanceSmoothing (1.0f);
    EXPECT_NEAR (meter.advanceSmoothing (-1.0f), 0.5f + (-1.0f - 0.5f) / 18.0f, 1e-5f);
}
