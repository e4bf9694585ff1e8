/*
 * Meters each channel in two steps that run on different threads. Pushed blocks are reduced to one
 * value and folded into an accumulator under a lock; each tick takes that value, smooths it,
 * updates the held value and publishes both as atomics. In inverted mode everything between
 * pushValue and publishing is a reduction, 1 - factor, so larger means more in both modes and the
 * same maximum and hold logic serves. The filtered variant adds a low-pass over the published
 * level.
 */
#include "brenvo_plugins_opengl/analysis/LevelMeterDSP.h"

namespace BV
{
LevelMeterDSP::LevelMeterDSP (Clock clockToUse) : VisualizersDSP (std::move (clockToUse))
{
    for (auto* levels : { &level, &held })
        for (auto& v : *levels)
            v = 0.0f;

    accumulatorFresh.fill (true);

    startOnTheCurrentSpec();
}

// Detaches here, before the filters and accumulators that process() uses are destroyed.
LevelMeterDSP::~LevelMeterDSP() { detachFromTimer(); }

float LevelMeterDSP::read (const Levels& levels, int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, meteredChannels()) ? levels[(size_t) channel].load() : 0.0f;
}

// Starts from channel 0 without checking the count, which the fixed capacity allows; with no
// metered channels the result is that channel's stored value.
float LevelMeterDSP::extreme (const Levels& levels, bool largest) const noexcept
{
    auto result = levels[0].load();

    for (int ch = 1; ch < meteredChannels(); ++ch)
        result =
            largest ? std::max (result, levels[(size_t) ch].load()) : std::min (result, levels[(size_t) ch].load());

    return result;
}

void LevelMeterDSP::pushBlock (const juce::dsp::AudioBlock<float>& block, float gain) noexcept
{
    const auto channels = std::min ((int) block.getNumChannels(), maxChannels);
    const auto samples = (int) block.getNumSamples();

    // The inverted branch reads x[0] before its loop, so an empty block must leave here.
    if (samples == 0)
        return;

    for (int ch = 0; ch < channels; ++ch)
    {
        float v;

        if (inverted)
        {
            // The deepest reduction is the gain factor of the smallest magnitude.
            const auto* x = block.getChannelPointer ((size_t) ch);
            auto smallest = std::abs (x[0]);
            for (int i = 1; i < samples; ++i)
                smallest = std::min (smallest, std::abs (x[i]));
            // Factors above 1 count as no reduction. Factors 0.9, 0.25 and 1.2 give 0.25, which at
            // unity gain pushValue turns into a reduction of 0.75.
            v = std::min (1.0f, smallest);
        }
        else
        {
            const auto range =
                juce::FloatVectorOperations::findMinAndMax (block.getChannelPointer ((size_t) ch), samples);
            v = std::max (std::abs (range.getStart()), std::abs (range.getEnd()));
        }

        pushValue (ch, v * gain);
    }
}

void LevelMeterDSP::pushValue (int channel, float value) noexcept
{
    if (!juce::isPositiveAndBelow (channel, maxChannels))
        return;

    const auto u = inverted ? 1.0f - value : value;
    const auto c = (size_t) channel;
    const juce::ScopedLock sl (accumulatorLock);

    // The first push after a tick replaces the old value and later ones keep the maximum. Since
    // process() does not clear the accumulator, a tick without a push sees the last value again:
    // after 0.3 and 0.7, two ticks both take 0.7, and then a push of 0.2 replaces it.
    if (accumulatorFresh[c])
    {
        accumulator[c] = u;
        accumulatorFresh[c] = false;
    }
    else
    {
        accumulator[c] = std::max (accumulator[c], u);
    }
}

void LevelMeterDSP::updateCoefficients()
{
    filterChannels = meteredChannels();
    // The filters advance one sample per tick, so their sample rate is the analysis rate. At least
    // one channel is prepared even when none is metered.
    const juce::dsp::ProcessSpec filterSpec{ (double) getRateHz(), 1, (juce::uint32) std::max (1, filterChannels) };

    for (auto* filter : { &levelFilter, &holdFilter })
    {
        filter->prepare (filterSpec);
        filter->setAttackTime (getAttackMs());
        filter->setReleaseTime (getReleaseMs());
    }

    reset();
}

// Runs on the thread that prepares, while the timer may tick: the timer's own state is left to
// the reset that the first tick after the reconfiguration does.
void LevelMeterDSP::resizeChannelState()
{
    // Called by its qualified name because the virtual reset() would also fill tickValue, which
    // process() uses on the timer thread.
    VisualizersDSP::reset();
    resetSharedState();
}

void LevelMeterDSP::reset()
{
    VisualizersDSP::reset();
    resetSharedState();
    tickValue.fill (resetValue);
}

void LevelMeterDSP::resetSharedState()
{
    const auto shown = inverted ? 1.0f - resetValue : resetValue;

    {
        const juce::ScopedLock sl (accumulatorLock);
        accumulator.fill (resetValue);
    }

    for (int ch = 0; ch < maxChannels; ++ch)
    {
        level[(size_t) ch] = shown;
        held[(size_t) ch] = shown;
    }
}

void LevelMeterDSP::process()
{
    // The channel count can change before the filters are prepared again, so the smaller count
    // keeps the filter calls within range.
    const auto channels = std::min (meteredChannels(), filterChannels);

    {
        const juce::ScopedLock sl (accumulatorLock);

        for (int ch = 0; ch < channels; ++ch)
        {
            tickValue[(size_t) ch] = accumulator[(size_t) ch];
            accumulatorFresh[(size_t) ch] = true;
        }
    }

    const auto t = now();

    for (int ch = 0; ch < channels; ++ch)
    {
        const auto c = (size_t) ch;
        const auto v = levelFilter.processSample (ch, tickValue[c]);

        // A rise restarts the hold; a fall does not. With a hold of 1000 ms and a last rise at
        // 5000, the held value stays put up to 6000 and falls on each later tick that brings no
        // new rise.
        if (v > heldInternal[c])
        {
            heldInternal[c] = holdFilter.processSample (ch, v);
            holdStartMs[c] = t;
        }
        else if (t > holdStartMs[c] + holdTimeMs)
        {
            heldInternal[c] = holdFilter.processSample (ch, v);
        }

        level[c] = inverted ? 1.0f - v : v;
        held[c] = inverted ? 1.0f - heldInternal[c] : heldInternal[c];
    }
}

FilteredLevelMeterDSP::FilteredLevelMeterDSP (Clock clockToUse) : LevelMeterDSP (std::move (clockToUse))
{
    for (auto& v : filteredLevel)
        v = 0.0f;
}

FilteredLevelMeterDSP::~FilteredLevelMeterDSP() { detachFromTimer(); }

void FilteredLevelMeterDSP::resizeChannelState() { LevelMeterDSP::resizeChannelState(); }

void FilteredLevelMeterDSP::updateCoefficients()
{
    LevelMeterDSP::updateCoefficients();

    const auto rate = (double) getRateHz();
    // Keeps the cutoff below half the analysis rate, as the low-pass design needs: at 60 Hz the
    // upper bound is 29.4 Hz.
    const auto cutoff = std::clamp ((double) cutoffHz, 0.01, 0.49 * rate);
    const auto coefficients = juce::dsp::IIR::Coefficients<float>::makeLowPass (rate, (float) cutoff, q);

    for (auto& filter : filters)
    {
        filter.coefficients = coefficients;
        filter.reset();
    }
}

void FilteredLevelMeterDSP::process()
{
    // Must come first, as the loop filters the levels that this call publishes.
    LevelMeterDSP::process();

    for (int ch = 0; ch < meteredChannels(); ++ch)
        filteredLevel[(size_t) ch] = filters[(size_t) ch].processSample (level[(size_t) ch].load());
}
} // namespace BV
