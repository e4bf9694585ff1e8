#pragma once

#include "dsp/fft/FFT.h"

namespace juce::vexa
{
/** The portable engine: an in-place radix-2x2 decimation-in-frequency transform (real transforms
    run at half size with a separating pass) that computes its twiddle factors while it runs, so an
    instance holds nothing but its order and instances of any size can coexist.

    Serves every order. Keeps no mutable state: any number of threads may run transforms on one
    instance at once, each on its own buffers. After a real inverse transform data[n] still holds
    the real part of bin n/2, the imaginary parts of bins n/2..n-1 stand there negated and the rest
    of the upper half is as the caller left it.
*/
class OouraFFT : public FFT::Instance
{
public:
    static constexpr int priority = 2;

    explicit OouraFFT (int fftOrder) noexcept : order (fftOrder) {}

    void perform (const float* input, float* output, bool inverse) const noexcept override;
    void performRealOnlyForwardTransform (float* data,
                                          bool onlyCalculateNonNegativeFrequencies) const noexcept override;
    void performRealOnlyInverseTransform (float* data) const noexcept override;

private:
    int64 order;
};
} // namespace juce::vexa
