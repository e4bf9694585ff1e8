#pragma once

#include <juce_dsp/juce_dsp.h>

namespace BV
{
/** A whole-sample delay over a ring buffer that moves contiguous runs with block copies. It delays
    the processor's dry path by the reported latency.

    Not thread-safe: prepare and resize while audio is stopped, process on the audio thread. */
class BlockDelayLine
{
public:
    explicit BlockDelayLine (int maximumDelay = 0);

    /** Allocates. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** Allocates unless the ring is already large enough. Clears the history. */
    void setMaximumDelayInSamples (int maximumDelay);
    void reset() noexcept;

    /** Limited to [0, total size - 2]; only the whole part is used. */
    void setDelay (float newDelay) noexcept;
    float getDelay() const noexcept { return delay; }
    int getTotalSize() const noexcept { return totalSize; }

    /** Accepts in-place and input-to-output contexts; the bypass flag is not looked at. */
    template <typename Context>
    void process (const Context& context) noexcept
    {
        processBlocks (context.getInputBlock(), context.getOutputBlock());
    }

private:
    void processBlocks (const juce::dsp::AudioBlock<const float>& input,
                        const juce::dsp::AudioBlock<float>& output) noexcept;

    double sampleRate = 44100.0;
    juce::AudioBuffer<float> ring{ 0, 4 };
    std::vector<int> writePositions, readPositions;
    float delay = 0.0f, delayFraction = 0.0f;
    int wholeDelay = 0;
    int totalSize = 4;
};
} // namespace BV
