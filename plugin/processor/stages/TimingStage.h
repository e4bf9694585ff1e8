#pragma once

#include "dsp/blocks/FractionalDelayLine.h"

#include <juce_dsp/juce_dsp.h>

/** Delays one channel, and changes the delay by fading between two fixed taps, so that a change
    never bends the pitch or clicks. A read tap never moves: a new delay time is taken by the tap
    that is faded in, over 0.03 s.

    Audio thread, after prepare. */
class TimingStage
{
public:
    /** Allocates and clears the line; call while audio is stopped. */
    void prepare (const juce::dsp::ProcessSpec& monoSpec);

    /** Sets the ramps' lengths and snaps them to their targets; keeps the delay line's history. */
    void reset (double sampleRate) noexcept;

    /** In samples, in double precision so that long delays keep their fraction. Takes effect
        through a tap crossfade. */
    void setDelay (double samples) noexcept;
    double getTargetDelay() const noexcept { return delayRamp.getTargetValue(); }

    void process (const juce::dsp::AudioBlock<float>& channel) noexcept;

private:
    double activeTapDelay() const noexcept { return tapAActive ? tapADelay : tapBDelay; }

    FractionalDelayLine line;
    juce::SmoothedValue<double> delayRamp{ 0.0 };
    juce::SmoothedValue<float> tapCrossfade{ 0.0f }; // weight of tap A
    double tapADelay = 0.0, tapBDelay = 0.0;
    bool tapAActive = true;
    bool tracking = false;
};
