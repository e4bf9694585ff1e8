#pragma once

#include "dsp/fft/FFT.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace juce::vexa
{
/** Uniformly partitioned overlap-add convolution of one channel, with the work of one block cut
    into five stages that may run on separate calls, so that the cost of a long tail can be spread
    over several audio blocks:

    0 input and forward transform, 1 older partitions (partitionsPerCall of them from firstPartition,
    at the start of a block only), 2 newest partition, 3 inverse transform, 4 output and overlap.

    Run 0, 1 (until every older partition is in), 2, 3, 4 on a whole block, the stages give the same
    output as zero-latency processing. The caller's schedule sets the stage and the partition range
    and moves to the next block; `processStage` advances nothing, and the module holds no schedule
    of its own. Construction sizes everything; `reset` and `processStage` allocate nothing.
*/
class StagedConvolutionEngine
{
public:
    StagedConvolutionEngine (const float* samples, int length, int maximumBlock, bool staged);
    ~StagedConvolutionEngine();

    void reset() noexcept;

    /** Runs the current stage on numSamples samples at the current input position. */
    void processStage (const float* input, float* output, int numSamples) noexcept;

    // The schedule's controls.
    void setStage (int newStage) noexcept { stage = newStage; }
    void setPartitionRange (int first, int perCall) noexcept;
    void setInputPosition (int position) noexcept { inputDataPos = position; }
    /** currentSegment moves back by one slot, as when a block completes. */
    void moveToNextBlock() noexcept;

    int getBlockSize() const noexcept { return blockSize; }
    int getFFTSize() const noexcept { return fftSize; }
    int getNumSegments() const noexcept { return numSegments; }
    int getNumInputSegments() const noexcept { return numInputSegments; }
    int getStage() const noexcept { return stage; }
    int getFirstPartition() const noexcept { return firstPartition; }
    int getPartitionsPerCall() const noexcept { return partitionsPerCall; }
    bool isStaged() const noexcept { return stagedInputA.getNumSamples() > 0; }

private:
    void ensureSegments (int count, Array<AudioBuffer<float>>& list);

    int blockSize = 0, fftSize = 0;
    std::unique_ptr<FFT> fft;
    int numSegments = 0, numInputSegments = 0, currentSegment = 0, inputDataPos = 0;
    AudioBuffer<float> bufferInput, bufferOutput, bufferTempOutput, bufferOverlap;
    Array<AudioBuffer<float>> inputSegments, impulseSegments;
    int stageCursor = 0, stageBudget = 0, firstPartition = 1, partitionsPerCall = 1, stage = 0;
    AudioBuffer<float> stagedInputA, stagedInputB, stagedOutput;
    int outputCursor = 0;
};
} // namespace juce::vexa
