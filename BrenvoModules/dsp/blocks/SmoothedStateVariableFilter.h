#pragma once

#include "dsp/blocks/SmoothedFilterSettings.h"
#include "dsp/blocks/StateVariableFilter.h"

/** A StateVariableFilter whose frequency, Q and gain glide to new values, with a redesign every
    update interval while they move. Not thread-safe, as the filter itself. */
class SmoothedStateVariableFilter
{
public:
    explicit SmoothedStateVariableFilter (int updateIntervalSamples = 20, int rampLengthInUpdates = 10);

    /** The inner filter, for its type and switches. */
    StateVariableFilter& getFilter() noexcept { return filter; }
    const StateVariableFilter& getFilter() const noexcept { return filter; }

    /** Targets, reached in the ramp length of redesigns. */
    void setFrequency (float frequency) noexcept { settings.setFrequency (frequency); }
    void setQ (float q) noexcept { settings.setQ (q); }
    void setGain (float gain) noexcept { settings.setGain (gain); }
    /** Frequency, Q and gain with their targets. */
    const SmoothedFilterSettings& getSettings() const noexcept { return settings; }

    /** Prepares the inner filter, then reset. Allocates. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** Snaps the smoothed values to their targets and designs the filter for them. */
    void reset() noexcept;
    void process (const juce::dsp::AudioBlock<float>& block) noexcept;

private:
    /** Moves the inner filter to the settings' current values. */
    void redesign() noexcept;

    StateVariableFilter filter;
    SmoothedFilterSettings settings{ 1000.0f, 0.70710677f, 1.0f };
    int sampleCounter = 0;
    int updateInterval;
    int rampLength;
};
