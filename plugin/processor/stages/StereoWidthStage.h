#pragma once

#include "dsp/blocks/BypassableProcessor.h"
#include "dsp/blocks/FilterCascade.h"
#include "dsp/blocks/MidSideCodec.h"
#include "dsp/blocks/StateVariableFilter.h"

#include <juce_dsp/juce_dsp.h>

/** The stereo image after the timing stage, on two channels: the bass-mono listen low-pass, mono
    summing cross-faded against the width stage (mid and side gains, bass mono as a high-pass on the
    side signal).

    Audio thread, after prepare. */
class StereoWidthStage
{
public:
    struct Settings
    {
        bool mono = false;
        bool listen = false;
        bool bassMono = false;
        float bassMonoFrequency = 10.0f;
        float midGain = 1.0f, sideGain = 1.0f;
    };

    StereoWidthStage();

    /** Allocates; call while audio is stopped. */
    void prepare (const juce::dsp::ProcessSpec& stereoSpec);
    /** Snaps the mono and stereo gains to their targets. */
    void reset (double sampleRate) noexcept;

    void set (const Settings& settings) noexcept;
    void process (const juce::dsp::AudioBlock<float>& stereo) noexcept;

private:
    void processWidth (const juce::dsp::AudioBlock<float>& stereo) noexcept;

    BypassableProcessor<StateVariableFilter> listenFilter;
    BypassableProcessor<FilterCascade> bassMono;
    juce::SmoothedValue<float> monoGain{ 0.0f }, stereoGain{ 1.0f };
    bool monoFlag = false;
    MidSideCodec widthCodec;
    juce::dsp::Gain<float> midGain, sideGain;
    juce::AudioBuffer<float> scratch;
};
