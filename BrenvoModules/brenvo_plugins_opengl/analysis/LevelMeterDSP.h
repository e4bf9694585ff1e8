#pragma once

#include "brenvo_plugins_opengl/analysis/VisualizersDSP.h"

#include <array>
#include <memory>

namespace BV
{
/** A per-channel level meter of either audio or gain factors.

    For audio it follows the block peak; in inverted mode the samples are gain factors and it
    follows the gain reduction (1 - the smallest factor of each block), showing 1 - the filtered
    reduction. Each tick runs a ballistic filter and a held value with a hold time.

    Threads: the audio thread pushes under the short accumulator lock; the timer thread ticks; any
    thread reads the atomics. The per-channel state has a fixed capacity, so preparing again never
    pulls it from under the other threads; channels beyond it are not metered. */
class LevelMeterDSP : public VisualizersDSP
{
public:
    static constexpr int maxChannels = 8;

    explicit LevelMeterDSP (Clock clock = {});
    ~LevelMeterDSP() override;

    /** Message thread, before prepare. */
    void setInverted (bool shouldInvert) { inverted = shouldInvert; }
    void setHoldTimeMs (juce::int64 ms) { holdTimeMs = ms; }
    bool isInverted() const noexcept { return inverted; }

    /** Audio thread: folds one value into the channel's accumulator for the next tick. */
    void pushValue (int channel, float value) noexcept;

    float getLevel (int channel) const noexcept { return read (level, channel); }
    float getHeld (int channel) const noexcept { return read (held, channel); }
    float getMinLevel() const noexcept { return extreme (level, false); }
    float getMaxLevel() const noexcept { return extreme (level, true); }
    float getMinHeld() const noexcept { return extreme (held, false); }
    float getMaxHeld() const noexcept { return extreme (held, true); }

    /** The level or the held value of a channel, or with channel -1 the smallest or the largest
        over all channels. */
    float getValue (int channel, bool heldValue, bool smallest) const noexcept
    {
        const auto& values = heldValue ? held : level;
        return channel >= 0 ? read (values, channel) : extreme (values, !smallest);
    }

    void reset() override;

protected:
    using Levels = std::array<std::atomic<float>, maxChannels>;

    void updateCoefficients() override;
    void resizeChannelState() override;
    void updateWindowLength() override { windowLength = 0; }
    void pushBlock (const juce::dsp::AudioBlock<float>& block, float gain) noexcept override;
    void process() override;

    int meteredChannels() const noexcept { return std::clamp (getNumChannels(), 0, maxChannels); }
    float read (const Levels& levels, int channel) const noexcept;
    float extreme (const Levels& levels, bool largest) const noexcept;

    Levels level, held;

private:
    /** The part of the reset that is guarded or atomic, so any thread may do it. */
    void resetSharedState();

    juce::dsp::BallisticsFilter<float> levelFilter, holdFilter;
    int filterChannels = 0;

    juce::CriticalSection accumulatorLock;
    std::array<juce::int64, maxChannels> holdStartMs{};
    juce::int64 holdTimeMs = 1000;
    bool inverted = false;

    std::array<bool, maxChannels> accumulatorFresh{};
    std::array<float, maxChannels> accumulator{}, tickValue{}, heldInternal{};
};

/** A level meter that also passes its displayed level through a second-order low-pass per
    channel, run at the analysis rate. */
class FilteredLevelMeterDSP : public LevelMeterDSP
{
public:
    explicit FilteredLevelMeterDSP (Clock clock = {});
    ~FilteredLevelMeterDSP() override;

    /** Message thread, before prepare. The cutoff must lie below half the analysis rate. */
    void setFilter (float newCutoffHz, float newQ)
    {
        cutoffHz = newCutoffHz;
        q = newQ;
    }

    float getFilteredLevel (int channel) const noexcept { return read (filteredLevel, channel); }

protected:
    void updateCoefficients() override;
    void resizeChannelState() override;
    void process() override;

private:
    float cutoffHz = 5.0f, q = 0.70710678f;
    std::array<juce::dsp::IIR::Filter<float>, maxChannels> filters;
    Levels filteredLevel;
};
} // namespace BV
