#pragma once

#include "dsp/fft/FFT.h"
#include "dsp/platform/VectorLibrary.h"

namespace juce::vexa
{
/** The engine on the platform's vector library. Registered, above the portable engines, only on
    macOS; elsewhere it is built over a portable stand-in so that it can be tested.

    Hands the interleaved buffers to the library as stride-2 split-complex views, without copying.
    After a real inverse transform data[n..2n-1] are all zero. The instance changes nothing in itself
    after construction and takes no lock.
*/
class AppleFFT : public FFT::Instance
{
public:
    static constexpr int priority = 5;

    explicit AppleFFT (int order);
    ~AppleFFT() override;

    AppleFFT (const AppleFFT&) = delete;
    AppleFFT& operator= (const AppleFFT&) = delete;

    void perform (const float* input, float* output, bool inverse) const noexcept override;
    void performRealOnlyForwardTransform (float* data,
                                          bool onlyCalculateNonNegativeFrequencies) const noexcept override;
    void performRealOnlyInverseTransform (float* data) const noexcept override;

private:
    vDSP_Length order;
    FFTSetup fftSetup;
    float forwardNormalisation, inverseNormalisation;
};
} // namespace juce::vexa
