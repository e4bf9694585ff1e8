#pragma once

#include "brenvo_plugins_opengl/analysis/VisualizersDSP.h"

#include <array>

namespace BV
{
/** An averaging (VU-style) level meter.

    The audio thread runs a two-stage rectifying averager over every sample and keeps the largest
    average of each block, scaled by a fixed calibration; each tick the display rises to it at once
    or falls towards it by 1.5 % of the gap per millisecond of the analysis interval.

    Threads: the averager states belong to the audio thread, which also carries out the resets
    that other threads ask for; target and display are atomics. The state has a fixed capacity of
    channels and needs no scratch memory, so preparing again cannot pull anything from under the
    audio thread. */
class VUMeterDSP : public VisualizersDSP
{
public:
    static constexpr int maxChannels = 8;
    static constexpr float calibration = 1.5018759f;

    explicit VUMeterDSP (Clock clock = {});
    ~VUMeterDSP() override;

    float getTarget (int channel) const noexcept { return read (target, channel); }
    float getDisplay (int channel) const noexcept { return read (display, channel); }

    /** Audio thread: marks the channel's block peak as taken and returns it calibrated. */
    float takePeak (int channel) noexcept;

    void reset() override;

protected:
    void resizeChannelState() override;
    void updateWindowLength() override { windowLength = 0; }
    void pushBlock (const juce::dsp::AudioBlock<float>& block, float gain) noexcept override;
    void process() override;

private:
    using Levels = std::array<std::atomic<float>, maxChannels>;

    int meteredChannels() const noexcept { return std::clamp (getNumChannels(), 0, maxChannels); }
    float read (const Levels& levels, int channel) const noexcept;
    void averageChannel (int channel, const float* samples, int count, float gain) noexcept;
    void applyPendingReset() noexcept;

    std::array<float, maxChannels> stage1{}, stage2{}, blockPeak{};
    std::array<bool, maxChannels> peakTaken{};
    std::atomic<bool> resetPending{ false };
    std::atomic<float> coefficient{ 0.0f };
    Levels target, display;
};
} // namespace BV
