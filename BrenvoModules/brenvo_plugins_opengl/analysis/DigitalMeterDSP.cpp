#include "brenvo_plugins_opengl/analysis/DigitalMeterDSP.h"

#include <bit>
#include <cmath>

namespace BV
{
namespace
{
// The largest magnitude in the samples, found on the bit patterns: with the sign cleared, the
// order of the patterns is the order of the magnitudes, and infinities and NaNs sort above every
// finite value. This vectorises and does not let a NaN slip through as a comparison would.
float blockPeak (const float* samples, size_t count, bool& notFinite) noexcept
{
    std::uint32_t largest = 0;

    for (size_t i = 0; i < count; ++i)
        largest = std::max (largest, std::bit_cast<std::uint32_t> (samples[i]) & 0x7fffffffu);

    notFinite = largest >= 0x7f800000u;
    return notFinite ? 1.0f : std::bit_cast<float> (largest);
}
} // namespace

DigitalMeterDSP::DigitalMeterDSP (Clock c) : VisualizersDSP (std::move (c))
{
    const auto start = now();

    for (int ch = 0; ch < maxChannels; ++ch)
    {
        holdStartMs[(size_t) ch] = start;
        accumulatorFresh[(size_t) ch] = true;
        peakAccumulator[(size_t) ch] = 0.0f;

        for (auto* levels : { &peakLevel, &rmsLevel, &heldPeak, &maxPeak, &tickPeak })
            (*levels)[(size_t) ch] = 0.0f;

        heldPeakDb[(size_t) ch] = floorDb;
        clipFlags[(size_t) ch] = false;
        overFlags[(size_t) ch] = false;
    }

    peakFollower.prepare (1.0, maxChannels);
    holdFollower.prepare (1.0, maxChannels);
    rmsFollower.prepare (1.0, maxChannels);

    startOnTheCurrentSpec();
    resetMaxAndClip();
}

DigitalMeterDSP::~DigitalMeterDSP() { detachFromTimer(); }

float DigitalMeterDSP::read (const Levels& levels, int channel) const noexcept
{
    return channel >= 0 && channel < maxChannels ? levels[(size_t) channel].load() : 0.0f;
}

float DigitalMeterDSP::maxOf (const Levels& levels) const noexcept
{
    auto result = 0.0f;
    for (int ch = 0; ch < analysedChannels(); ++ch)
        result = std::max (result, levels[(size_t) ch].load());
    return result;
}

float DigitalMeterDSP::getHeldPeakDb (int channel) const noexcept
{
    return channel >= 0 && channel < maxChannels ? heldPeakDb[(size_t) channel].load() : floorDb;
}

bool DigitalMeterDSP::isClipping (int channel) const noexcept
{
    return channel >= 0 && channel < maxChannels && clipFlags[(size_t) channel].load();
}

bool DigitalMeterDSP::isOver (int channel) const noexcept
{
    return channel >= 0 && channel < maxChannels && overFlags[(size_t) channel].load();
}

void DigitalMeterDSP::resetMaxAndClip()
{
    for (int ch = 0; ch < maxChannels; ++ch)
    {
        maxPeak[(size_t) ch] = 0.0f;
        clipFlags[(size_t) ch] = false;
        clipSignals[(size_t) ch].emit();
    }
}

void DigitalMeterDSP::resizeChannelState()
{
    // The state has its full capacity from construction: channels that come into use start clean.
    const auto start = now();
    const juce::SpinLock::ScopedLockType sl (peakLock);

    for (int ch = analysedChannels(); ch < maxChannels; ++ch)
    {
        holdStartMs[(size_t) ch] = start;
        peakAccumulator[(size_t) ch] = 0.0f;
        accumulatorFresh[(size_t) ch] = true;
    }
}

void DigitalMeterDSP::updateWindowLength()
{
    const auto rmsSamples = (int) std::ceil ((float) spec.sampleRate * (float) rmsWindowMs / 1000.0f);
    windowLength = std::max ((int) spec.maximumBlockSize, rmsSamples);
}

void DigitalMeterDSP::reset()
{
    VisualizersDSP::reset();

    // A peak that no tick has taken yet is kept for the next one, so a lone sample is never lost;
    // process() clears the accumulators after taking them while the analyser is idle.
    const juce::SpinLock::ScopedLockType sl (peakLock);
    for (int ch = 0; ch < maxChannels; ++ch)
        if (accumulatorFresh[(size_t) ch])
            peakAccumulator[(size_t) ch] = 0.0f;
}

void DigitalMeterDSP::pushBlock (const juce::dsp::AudioBlock<float>& block, float gain) noexcept
{
    const juce::ScopedLock sl (ringLock);

    const auto channels = std::min ((int) block.getNumChannels(), analysedChannels());

    for (int ch = 0; ch < channels; ++ch)
    {
        bool notFinite = false;
        const auto p = blockPeak (block.getChannelPointer ((size_t) ch), block.getNumSamples(), notFinite);
        const auto i = (size_t) ch;

        {
            const juce::SpinLock::ScopedLockType pl (peakLock);
            peakAccumulator[i] = accumulatorFresh[i] ? p : std::max (peakAccumulator[i], p);
            accumulatorFresh[i] = false;
        }

        if (p > maxPeak[i].load())
            maxPeak[i] = p;

        if (!clipFlags[i].load() && p >= 1.0f)
        {
            clipFlags[i] = true;
            clipSignals[i].emit();
        }
    }

    ring.write (block, gain);
}

void DigitalMeterDSP::updateCoefficients()
{
    const auto rate = (double) getRateHz();
    const auto attack = useAttack ? std::clamp (getAttackMs(), 0.001f, 10000.0f) : 0.001f;
    const auto release = std::clamp (getReleaseMs(), 10.0f, 500000.0f);

    for (auto* follower : { &peakFollower, &holdFollower })
    {
        follower->attackMs = attack;
        follower->releaseMs = release;
        follower->twoStage = false;
        follower->prepare (rate, maxChannels);
        follower->setAll (0.0f);
    }

    rmsFollower.setAttackMs (getAttackMs());
    rmsFollower.setReleaseMs (getReleaseMs());
    rmsFollower.sqrtOutput = true;
    rmsFollower.prepare (rate, maxChannels);

    const juce::SpinLock::ScopedLockType sl (peakLock);

    for (int ch = 0; ch < maxChannels; ++ch)
    {
        const auto i = (size_t) ch;

        for (auto* levels : { &tickPeak, &peakLevel, &rmsLevel, &heldPeak })
            (*levels)[i] = 0.0f;

        heldPeakDb[i] = floorDb;

        // A peak pushed since the reconfiguration but not yet taken is kept.
        if (accumulatorFresh[i])
            peakAccumulator[i] = 0.0f;
    }
}

void DigitalMeterDSP::process()
{
    const auto channels = analysedChannels();
    const auto clearAfterTaking = isIdle();

    {
        const juce::SpinLock::ScopedLockType sl (peakLock);

        for (int ch = 0; ch < channels; ++ch)
        {
            const auto i = (size_t) ch;
            tickPeak[i] = peakAccumulator[i];
            accumulatorFresh[i] = true;

            if (clearAfterTaking)
                peakAccumulator[i] = 0.0f;
        }
    }

    // Channels that a new layout no longer has fall silent instead of freezing at their last level.
    for (int ch = channels; ch < maxChannels; ++ch)
    {
        for (auto* levels : { &tickPeak, &peakLevel, &rmsLevel, &heldPeak })
            (*levels)[(size_t) ch] = 0.0f;

        heldPeakDb[(size_t) ch] = floorDb;
        overFlags[(size_t) ch] = false;
    }

    const auto time = now();
    const auto windowChannels = window.getNumChannels();
    const auto n = window.getNumSamples();

    for (int ch = 0; ch < channels; ++ch)
    {
        const auto i = (size_t) ch;
        const auto peak = tickPeak[i].load();
        const auto publishHeld = [&] (float held)
        {
            heldPeak[i] = held;
            const auto db = juce::Decibels::gainToDecibels (held, floorDb);
            heldPeakDb[i] = db;
            overFlags[i] = db > overThresholdDb;
        };

        if (peak > heldPeak[i].load())
        {
            publishHeld (holdFollower.process (ch, peak));
            holdStartMs[i] = time;
        }
        else if (!infiniteHold && time > holdStartMs[i].load() + holdTimeMs && heldPeakDb[i].load() > floorDb)
        {
            // The hold start is not renewed while the held value falls.
            publishHeld (holdFollower.process (ch, peak));
        }

        peakLevel[i] = peakFollower.process (ch, peak);

        if (rmsEnabled)
        {
            auto r = 0.0;

            if (ch < windowChannels && n > 0)
            {
                const auto* x = window.getReadPointer (ch);
                auto sum = 0.0;
                for (int s = 0; s < n; ++s)
                    sum += (double) x[s] * (double) x[s];

                // Samples that are not finite count as full scale, like in the peak.
                r = std::isfinite (sum) ? std::sqrt (sum / n) : 1.0;
            }

            rmsLevel[i] = rmsFollower.process (ch, (float) (r * r));
        }
    }
}
} // namespace BV
