#pragma once

#include "brenvo_plugins_opengl/analysis/LevelFollower.h"
#include "brenvo_plugins_opengl/analysis/RmsFollower.h"
#include "brenvo_plugins_opengl/analysis/VisualizersDSP.h"
#include "parameters/signals/Signal.h"

#include <array>

namespace BV
{
/** The level-meter analyser of the output.

    Per channel the audio thread takes the block peak and raises the clip signal the first time a
    sample reaches full scale; each analysis tick derives a ballistic peak, a held peak (1 s hold,
    then a fall towards the current peak), a smoothed RMS over the last 100 ms and an over flag.
    Results are atomics that any thread may read.

    The per-channel state has a fixed capacity and is never reallocated, so a host that prepares
    again (any channel count, at any time) cannot pull it from under the timer thread, the render
    thread or a connected clip indicator. Channels beyond the capacity are not analysed.

    A sample that is not finite counts as a full-scale sample, so it lights the clip indicator but
    cannot poison the ballistics. */
class DigitalMeterDSP : public VisualizersDSP
{
public:
    static constexpr int maxChannels = 8;

    explicit DigitalMeterDSP (Clock clock = {});
    ~DigitalMeterDSP() override;

    /** Clears the maximum peaks and the clip flags, then emits every channel's clip signal. Runs
        on the calling thread. */
    void resetMaxAndClip();

    float getPeak (int channel) const noexcept { return read (peakLevel, channel); }
    float getRms (int channel) const noexcept { return read (rmsLevel, channel); }
    float getHeldPeak (int channel) const noexcept { return read (heldPeak, channel); }
    float getHeldPeakDb (int channel) const noexcept;
    float getMaxPeak (int channel) const noexcept { return read (maxPeak, channel); }
    float getTickPeak (int channel) const noexcept { return read (tickPeak, channel); }
    bool isClipping (int channel) const noexcept;
    bool isOver (int channel) const noexcept;

    float getMaxOfPeaks() const noexcept { return maxOf (peakLevel); }
    float getMaxOfHeldPeaks() const noexcept { return maxOf (heldPeak); }
    float getMaxOfMaxPeaks() const noexcept { return maxOf (maxPeak); }

    juce::int64 getHoldTimeMs() const noexcept { return holdTimeMs; }
    float getFloorDb() const noexcept { return floorDb; }

    /** Emitted when the channel clips (on the audio thread) and when clips are reset. A receiver
        must only post work elsewhere. The signals never move. */
    std::array<Signal<>, maxChannels> clipSignals;

protected:
    void updateCoefficients() override;
    void resizeChannelState() override;
    void updateWindowLength() override;
    void reset() override;
    void pushBlock (const juce::dsp::AudioBlock<float>& block, float gain) noexcept override;
    void process() override;

private:
    using Levels = std::array<std::atomic<float>, maxChannels>;
    using Flags = std::array<std::atomic<bool>, maxChannels>;

    int analysedChannels() const noexcept { return std::clamp (getNumChannels(), 0, maxChannels); }
    float read (const Levels& levels, int channel) const noexcept;
    float maxOf (const Levels& levels) const noexcept;

    bool useAttack = false;
    bool rmsEnabled = true;
    bool infiniteHold = false;
    float overThresholdDb = 0.0f;
    int rmsWindowMs = 100;
    float floorDb = -300.0f;

    std::array<std::atomic<juce::int64>, maxChannels> holdStartMs;
    juce::int64 holdTimeMs = 1000;

    juce::SpinLock peakLock;
    std::array<bool, maxChannels> accumulatorFresh;
    std::array<float, maxChannels> peakAccumulator;

    Levels peakLevel, rmsLevel, heldPeak, heldPeakDb, maxPeak, tickPeak;
    Flags clipFlags, overFlags;

    LevelFollower peakFollower, holdFollower;
    RmsFollower rmsFollower;
};
} // namespace BV
