#include "EditorFixture.h"

#include <array>
#include <cmath>
#include <thread>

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

namespace
{
/** The settled output, one value a channel, for a steady input: 0.5 on the right input only, or
    on the single input of a mono one. */
std::array<float, 2> outputForRightInput (EditorRig& rig, int inputs)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // Longer than the routing's ramp.
    for (int block = 0; block < 8; ++block)
    {
        buffer.clear();
        juce::FloatVectorOperations::fill (buffer.getWritePointer (inputs == 1 ? 0 : 1), 0.5f, 512);
        rig.processor.processBlock (buffer, midi);
    }
    return { buffer.getSample (0, 511), buffer.getSample (1, 511) };
}
} // namespace

// The button at the right channel's place is the one whose setting the processor applies to that
// channel, and wherever the right channel is heard it can be clicked and flips what is heard, also
// when a host left the link on with one-sided routing; the editor leaves the link as it was. A
// single output plays the left channel in every mode, and the right place then stands for it.
TEST (EditorInterplay, TheInvertButtonAtTheRightPlaceFlipsTheRightChannelWhereverItIsHeard)
{
    struct Mode
    {
        int index;
        const char* name;
        bool leftCarries, rightCarries; // which of two outputs carry the right channel
    };
    const Mode modes[]{ { 0, "Stereo", false, true },
                        { 1, "Left", false, false },
                        { 2, "Right", true, true },
                        { 3, "Swap", true, false } };
    struct Layout
    {
        int inputs, outputs;
    };

    for (const auto layout : { Layout{ 2, 2 }, Layout{ 1, 2 }, Layout{ 1, 1 } })
    {
        EditorRig rig (layout.inputs, layout.outputs);
        for (const auto& mode : modes)
            for (const auto link : { 0.0f, 1.0f })
            {
                const auto stereoOut = layout.outputs == 2;
                if (stereoOut && !mode.leftCarries && !mode.rightCarries)
                    continue;

                SCOPED_TRACE (juce::String (layout.inputs) + " in, " + juce::String (layout.outputs) + " out, "
                              + mode.name + (link != 0.0f ? ", linked" : ", unlinked"));
                // Set as a host does, with the editor closed; then it opens.
                rig.editor.reset();
                rig.set (R::PHASE_INVERT_L, 0.0f);
                rig.set (R::PHASE_INVERT_R, 0.0f);
                rig.set (R::PHASE_INVERT_LINK, link);
                rig.set (R::STEREO_MODE, (float) mode.index / 3.0f);
                rig.editor.reset (static_cast<PluginEditor*> (rig.processor.createEditor()));
                BV::Test::pumpMessages();
                auto& m = rig.main();

                // What a pointer at the right button's place would press.
                auto* under = m.getComponentAt (m.phaseInvertRButton.getBounds().getCentre());
                auto* button = dynamic_cast<juce::Button*> (under);
                if (button == nullptr && under != nullptr)
                    button = under->findParentComponentOfClass<juce::Button>();
                ASSERT_NE (button, nullptr);
                if (!button->isEnabled())
                {
                    ADD_FAILURE() << "the button at the right place is disabled";
                    continue;
                }

                const auto carries = [&] (size_t ch)
                {
                    if (!stereoOut)
                        return ch == 0;
                    return layout.inputs == 1 || (ch == 0 ? mode.leftCarries : mode.rightCarries);
                };
                const auto before = outputForRightInput (rig, layout.inputs);
                for (size_t ch = 0; ch < 2; ++ch)
                {
                    ASSERT_TRUE (std::isfinite (before[ch])) << ch;
                    EXPECT_EQ (std::abs (before[ch]) > 0.1f, carries (ch)) << "output " << ch << ": " << before[ch];
                }
                const auto shownBefore = button->getToggleState();

                button->triggerClick();
                BV::Test::pumpMessages();
                const auto after = outputForRightInput (rig, layout.inputs);

                for (size_t ch = 0; ch < 2; ++ch)
                {
                    ASSERT_TRUE (std::isfinite (after[ch])) << ch;
                    EXPECT_EQ (after[ch], -before[ch]) << "output " << ch;
                }
                // The button shows what is heard: lit while the channel plays inverted.
                const size_t heard = carries (1) ? 1 : 0;
                EXPECT_FALSE (shownBefore);
                EXPECT_EQ (button->getToggleState(), after[heard] < 0.0f);
                EXPECT_EQ (rig.parameter (R::PHASE_INVERT_LINK).getValue(), link) << "the editor wrote the link";
            }
    }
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

// Only the user's click on the unit converts: a host's automation, a preset or a restored project
// that switches the unit brings its own values of both units.
TEST (EditorInterplay, AHostsSwitchOfTheDelayUnitKeepsTheValuesOfBothUnits)
{
    for (const bool elsewhere : { false, true })
    {
        SCOPED_TRACE (elsewhere ? "from another thread" : "on the message thread");
        EditorRig rig;
        setDelay (rig, R::TIMING_SAMPLES_L, 480.0f);
        setDelay (rig, R::TIMING_MS_L, 7.0f);

        for (const float ms : { 1.0f, 0.0f })
        {
            if (elsewhere)
                std::thread ([&] { rig.parameter (R::TIMING_TYPE).setValueNotifyingHost (ms); }).join();
            else
                rig.parameter (R::TIMING_TYPE).setValueNotifyingHost (ms);
            BV::Test::pumpMessagesUntil ([&] { return rig.main().timingTypeButton.getToggleState() == (ms > 0.5f); });
            BV::Test::pumpMessagesUntil ([] { return false; }, 100);

            EXPECT_EQ (rig.main().timingTypeButton.getToggleState(), ms > 0.5f);
            EXPECT_NEAR (delayValue (rig, R::TIMING_SAMPLES_L), 480.0f, 0.5f);
            EXPECT_NEAR (delayValue (rig, R::TIMING_MS_L), 7.0f, 1e-3f);
        }
    }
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
