/*
 * Measures an averaged level on the audio thread and animates it on the timer thread. Each pushed
 * block goes through averageChannel, whose largest average becomes the channel's target; each tick
 * then moves display towards that target. Blocks bypass the base class's history, which is why the
 * window length is zero. A reset from another thread zeroes the targets directly but only flags
 * the averagers, which the audio thread clears itself.
 */
#include "brenvo_plugins_opengl/analysis/VUMeterDSP.h"

#include <cmath>

namespace BV
{
VUMeterDSP::VUMeterDSP (Clock clockToUse) : VisualizersDSP (std::move (clockToUse))
{
    for (auto* levels : { &target, &display })
        for (auto& v : *levels)
            v = 0.0f;

    peakTaken.fill (true);

    startOnTheCurrentSpec();
}

VUMeterDSP::~VUMeterDSP() { detachFromTimer(); }

float VUMeterDSP::read (const Levels& levels, int channel) const noexcept
{
    return juce::isPositiveAndBelow (channel, meteredChannels()) ? levels[(size_t) channel].load() : 0.0f;
}

void VUMeterDSP::resizeChannelState()
{
    coefficient = 11.3f / (float) spec.sampleRate;
    reset();
}

void VUMeterDSP::reset()
{
    VisualizersDSP::reset();

    // Only the targets drop at once; display falls to zero over the following ticks.
    for (auto& t : target)
        t = 0.0f;

    // The averagers belong to the audio thread, which clears them before its next block.
    resetPending = true;
}

void VUMeterDSP::applyPendingReset() noexcept
{
    // Testing and clearing in one step keeps a request that arrives during the loop below for the
    // next call.
    if (!resetPending.exchange (false))
        return;

    for (int ch = 0; ch < maxChannels; ++ch)
    {
        const auto c = (size_t) ch;
        blockPeak[c] = stage1[c] = stage2[c] = 0.0f;
        peakTaken[c] = true;
    }
}

void VUMeterDSP::pushBlock (const juce::dsp::AudioBlock<float>& block, float gain) noexcept
{
    applyPendingReset();

    const auto channels = std::min ((int) block.getNumChannels(), meteredChannels());

    for (int ch = 0; ch < channels; ++ch)
    {
        averageChannel (ch, block.getChannelPointer ((size_t) ch), (int) block.getNumSamples(), gain);
        peakTaken[(size_t) ch] = true;
        target[(size_t) ch] = blockPeak[(size_t) ch] * calibration;
    }
}

float VUMeterDSP::takePeak (int channel) noexcept
{
    if (!juce::isPositiveAndBelow (channel, maxChannels))
        return 0.0f;

    applyPendingReset();
    peakTaken[(size_t) channel] = true;
    return blockPeak[(size_t) channel] * calibration;
}

void VUMeterDSP::averageChannel (int channel, const float* samples, int count, float gain) noexcept
{
    const auto c = (size_t) channel;
    const auto h = coefficient.load();
    // An infinity left by an earlier block is cut to 30 here; a NaN passes the clamp and is
    // replaced by zero when the states are stored.
    auto f = std::clamp (stage1[c], -30.0f, 30.0f);
    auto g = std::clamp (stage2[c], -30.0f, 30.0f);
    auto e = peakTaken[c] ? 0.0f : blockPeak[c];
    peakTaken[c] = false;

    // The second stage runs once every four samples; a remainder of up to three is left out.
    for (int i = 0; i + 4 <= count; i += 4)
    {
        // The feedback of half the second stage makes a constant input settle at two thirds of its
        // size: 0.6 gives 0.4, which the calibration brings back to about 0.6.
        for (int k = 0; k < 4; ++k)
            f += (std::abs (samples[i + k] * gain) - g * 0.5f - f) * h;

        g += (f - g) * 4.0f * h;
        e = std::max (e, g);
    }

    stage1[c] = std::isnan (f) ? 0.0f : f;
    stage2[c] = (std::isnan (g) ? 0.0f : g) + 1.0e-10f;
    blockPeak[c] = e;
}

void VUMeterDSP::process()
{
    // The step never passes the target, however long the interval.
    const auto step = std::min (1.0f, 0.015f * (float) getTickIntervalMs());

    for (int ch = 0; ch < meteredChannels(); ++ch)
    {
        const auto c = (size_t) ch;
        const auto goal = target[c].load();
        const auto shown = display[c].load();
        // At an interval of 16 ms the step is 0.24, so a display of 1.0 with a goal of 0.5 falls
        // to 0.88.
        display[c] = shown > goal ? shown - (shown - goal) * step : goal;
    }
}
} // namespace BV
