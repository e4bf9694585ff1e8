#pragma once

#include "dsp/convolution/Convolution.h"
#include "dsp/fft/FFT.h"

#include <memory>

namespace juce::vexa
{
/** Convolves one channel with one channel of an impulse response by uniformly partitioned
    overlap-add in the frequency domain, with a delay line of past input spectra.

    Two modes: zero latency, which transforms the partial block on every call, and one that delays
    the output by exactly blockSize samples and transforms once per block. Used by one thread at a
    time; processing allocates nothing, takes no lock and may run in place (input == output).
*/
class ConvolutionEngine
{
public:
    ConvolutionEngine();
    ~ConvolutionEngine();

    /** Rebuilds for the span startOffset .. finalSize - 1 of the given channel of info's buffer,
        then resets and becomes ready. Allocates only what changed size. */
    void initialise (const Convolution::ImpulseInfo& info, int channel);

    /** Clears the signal state; the partitions and the readiness stay. */
    void reset() noexcept;

    /** Makes this engine an exact continuation of the other, which must have been initialised. */
    void copyStateFrom (const ConvolutionEngine& other);

    /** Output sample t depends on input samples up to and including t. */
    void processZeroLatency (const float* input, float* output, size_t numSamples) noexcept;

    /** Output is the convolution delayed by blockSize samples. */
    void processWithLatency (const float* input, float* output, size_t numSamples) noexcept;

    size_t getBlockSize() const noexcept { return blockSize; }
    size_t getFFTSize() const noexcept { return fftSize; }
    size_t getNumSegments() const noexcept { return numSegments; }
    size_t getNumInputSegments() const noexcept { return numInputSegments; }

private:
    void accumulateOlderPartitions() noexcept;
    void transformBlockAndAddNewestPartition() noexcept;
    void finishBlock() noexcept;

    std::unique_ptr<FFT> fft;
    size_t fftSize = 0, currentSegment = 0, numInputSegments = 0, numSegments = 0, blockSize = 0, inputDataPos = 0;
    AudioBuffer<float> bufferInput, bufferOutput, bufferTempOutput, bufferOverlap;
    Array<AudioBuffer<float>> inputSegments, impulseSegments;
    bool ready = false;
};
} // namespace juce::vexa
