#pragma once

#include "dsp/fft/FFT.h"

#include <complex>

namespace juce::vexa
{
/** Homomorphic (real-cepstrum) minimum-phase conversion: keeps the magnitude spectrum of a response
    and moves its energy to the start. */
namespace MinimumPhase
{
/** The transform size for a response of this length: the next power of two at or above
    min(limit, 80 * length), and at least 32. */
int getTransformSize (int64 length, int64 limit) noexcept;

/** Converts samples in place with a transform of fft.getSize() points; a and b hold at least
    that many values. Samples beyond the transform size, if any, are cleared. Allocates nothing. */
void convert (float* samples, int length, const FFT& fft, std::complex<float>* a, std::complex<float>* b) noexcept;
} // namespace MinimumPhase
} // namespace juce::vexa
