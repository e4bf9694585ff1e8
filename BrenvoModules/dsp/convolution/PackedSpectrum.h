#pragma once

#include <cstddef>

namespace juce::vexa
{
// The form in which the convolution engines store and multiply spectra of real signals.
//
// For a transform of size n (h = n/2): floats 0..h-1 hold the real parts of bins 0..h-1, float h
// holds 0 (bin 0's imaginary part), floats h+1..n-1 the imaginary parts of bins 1..h-1 and float n
// the real part of bin h. Floats n+1..2n-1 are scratch. Products of packed spectra are four
// whole-array vector passes instead of a complex loop.

/** data holds a real forward transform with all frequencies; packs it in place. */
void packSpectrum (float* data, size_t fftSize) noexcept;

/** acc += in * ir, all three packed. */
void multiplyAccumulate (const float* in, const float* ir, float* acc, size_t fftSize) noexcept;

/** Turns a packed spectrum back into a full interleaved one, ready for the real inverse transform. */
void unpackSpectrum (float* data, size_t fftSize) noexcept;
} // namespace juce::vexa
