#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A filter's frequency, Q and gain while they glide to new targets: the frequency
    multiplicatively, Q and gain linearly, all three one step per redesign of the filter. */
class SmoothedFilterSettings
{
public:
    SmoothedFilterSettings (float initialFrequency, float initialQ, float initialGain) noexcept
        : frequency (initialFrequency), q (initialQ), gain (initialGain)
    {
    }

    /** Targets; a target equal to the current one changes nothing. */
    void setFrequency (float target) noexcept { frequency.setTargetValue (target); }
    void setQ (float target) noexcept { q.setTargetValue (target); }
    void setGain (float target) noexcept { gain.setTargetValue (target); }

    float getFrequency() const noexcept { return frequency.getCurrentValue(); }
    float getQ() const noexcept { return q.getCurrentValue(); }
    float getGain() const noexcept { return gain.getCurrentValue(); }

    float getTargetFrequency() const noexcept { return frequency.getTargetValue(); }
    float getTargetQ() const noexcept { return q.getTargetValue(); }
    float getTargetGain() const noexcept { return gain.getTargetValue(); }

    bool isSmoothing() const noexcept { return frequency.isSmoothing() || q.isSmoothing() || gain.isSmoothing(); }

    /** Snaps all three to their targets; later changes take the given number of steps. */
    void reset (int steps) noexcept
    {
        frequency.reset (steps);
        q.reset (steps);
        gain.reset (steps);
    }

    /** Moves gain, Q and frequency on by one step each. */
    void advance() noexcept
    {
        gain.getNextValue();
        q.getNextValue();
        frequency.getNextValue();
    }

private:
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative> frequency;
    juce::SmoothedValue<float> q;
    juce::SmoothedValue<float> gain;
};
