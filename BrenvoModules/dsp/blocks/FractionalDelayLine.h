#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

/** Delays audio by a number of samples that need not be whole. Blocks are written into a ring
    twice as long as the maximum delay and read back with the interpolation chosen by the public
    field `interpolation`.

    Besides process, a user may write a block with pushBlock and then read single samples with
    readLinear at a read position it advances itself, e.g. to read two delays per sample.

    Not thread-safe: size and prepare while audio is stopped, the rest on the audio thread. */
class FractionalDelayLine
{
public:
    enum Interpolation : int
    {
        none = 0,
        linear = 1,
        lagrange3rd = 2,
        thiran = 3
    };

    /** Read by process on every call. */
    int interpolation = linear;

    FractionalDelayLine() = default;

    /** Allocates unless the ring is already long enough; clears the history. */
    void setMaximumDelayInSamples (int maximumDelay);
    /** Allocates; clears the history. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    /** Limited to [0, maximum delay]. Applies to whole blocks from the next read on. */
    void setDelay (double newDelay) noexcept;
    float getDelay() const noexcept { return (float) delay; }
    int getMaximumDelayInSamples() const noexcept { return maximumDelay; }
    int getTotalSize() const noexcept { return totalSize; }

    /** Writes a block at the write position. Reads stay within data not yet overwritten while blocks
        are at most the maximum delay long; of a block longer than the ring only the newest samples
        are kept. */
    void pushBlock (const juce::dsp::AudioBlock<const float>& block) noexcept;

    /** pushBlock of the input, then reads the output at the current delay; blocks longer than the
        maximum delay go through in pieces. The two blocks may be the same. */
    void process (const juce::dsp::AudioBlock<const float>& input, const juce::dsp::AudioBlock<float>& output) noexcept;

    /** One linearly interpolated sample at the current delay for a read position. */
    float readLinear (int channel, int readIndex) const noexcept;

    int getReadPosition (int channel) const noexcept { return readPositions[(size_t) channel]; }
    /** Moves a read position on, wrapping at the ring's end. */
    void advanceReadPosition (int channel, int steps = 1) noexcept;

private:
    void readWhole (const juce::dsp::AudioBlock<float>& output) noexcept;
    void readLinearBlock (const juce::dsp::AudioBlock<float>& output) noexcept;
    void readLagrange (const juce::dsp::AudioBlock<float>& output) noexcept;
    void readThiran (const juce::dsp::AudioBlock<float>& output) noexcept;
    void advanceReadPositions (size_t numChannels, int steps) noexcept;

    double sampleRate = 44100.0;
    juce::AudioBuffer<float> ring{ 0, 16 };
    std::vector<float> allPassStates;
    std::vector<int> writePositions, readPositions;

    // Double, so that a long delay keeps a fine fraction: a float of 7680 samples has steps of
    // 1/2048 sample.
    double delay = 0.0;
    float fraction = 0.0f, lagrangeFraction = 0.0f, thiranFraction = 0.0f;
    int wholeDelay = 0, lagrangeWholeDelay = 0, thiranWholeDelay = 0;
    // Twice the maximum delay from the start, so that a line used without setMaximumDelayInSamples
    // never reads outside its ring.
    int totalSize = 16;
    int maximumDelay = 8;
    float thiranCoefficient = 0.0f;
};
