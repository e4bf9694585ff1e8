#pragma once

#include "dsp/fft/FFT.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace juce::vexa
{
/** What both partitioned convolution engines do with their lists of spectrum slots. */
namespace Partitions
{
/** The smallest power of two at or above x; 1 for x below 2. */
constexpr int64 nextPowerOfTwo (int64 x) noexcept
{
    int64 v = 1;
    while (v < x)
        v <<= 1;
    return v;
}

/** Makes the list hold count cleared buffers of 1 channel x length samples; a list that already
    holds count (not 0) buffers of that length is kept as it is. Allocates only when it changes. */
void ensureSegments (Array<AudioBuffer<float>>& list, size_t count, size_t length);

/** Fills partition p of the list with samples[first + p * partitionLength ...] up to `end`, as a
    packed spectrum of size fftSize. The first partition starts from `placeholder` at sample 0,
    which the response's own first sample overwrites unless the span is empty. */
void packResponse (Array<AudioBuffer<float>>& partitions, const FFT& fft, size_t fftSize, const float* samples,
                   size_t first, size_t end, size_t partitionLength, float placeholder) noexcept;
} // namespace Partitions
} // namespace juce::vexa
