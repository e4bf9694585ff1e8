/*
 * Runs whole blocks through the inner filter at rest, and single samples while a parameter glides,
 * so that redesigns can fall inside a block. By default a glide takes 10 redesigns 20 samples
 * apart, 200 samples.
 */
#include "dsp/blocks/SmoothedStateVariableFilter.h"

#include <algorithm>

SmoothedStateVariableFilter::SmoothedStateVariableFilter (int updateIntervalSamples, int rampLengthInUpdates)
    : updateInterval (std::max (1, updateIntervalSamples)), rampLength (std::max (0, rampLengthInUpdates))
{
}

void SmoothedStateVariableFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    filter.prepare (spec);
    reset();
}

// Settings snap before the redesign reads them; the inner filter's audio state is not cleared.
void SmoothedStateVariableFilter::reset() noexcept
{
    settings.reset (rampLength);
    redesign();
    sampleCounter = 0;
}

// Type and specialisedPaths keep what was set through getFilter, but saturateStates is switched
// off.
void SmoothedStateVariableFilter::redesign() noexcept
{
    filter.frequency = settings.getFrequency();
    filter.q = settings.getQ();
    filter.gain = settings.getGain();
    filter.saturateStates = false;
    filter.update();
}

void SmoothedStateVariableFilter::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    if (!settings.isSmoothing())
    {
        filter.process (block);
        return;
    }

    const auto channels = std::min (block.getNumChannels(), filter.s1.size());

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        // The counter outlives the call, so the spacing also holds across blocks shorter than the
        // interval.
        if (++sampleCounter >= updateInterval)
        {
            sampleCounter = 0;
            settings.advance();
            redesign();
        }

        for (size_t ch = 0; ch < channels; ++ch)
        {
            auto* x = block.getChannelPointer (ch) + i;
            *x = filter.processSample ((int) ch, *x);
        }
    }
}
