#include "dsp/platform/AppleFFT.h"

namespace juce::vexa
{
namespace
{
DSPSplitComplex splitView (const float* interleaved) noexcept
{
    auto* data = const_cast<float*> (interleaved);
    return { data, data + 1 };
}
} // namespace

AppleFFT::AppleFFT (int fftOrder)
    : order ((vDSP_Length) fftOrder), fftSetup (vDSP_create_fftsetup (order, kFFTRadix2)), forwardNormalisation (0.5f),
      inverseNormalisation (1.0f / (float) (1 << fftOrder))
{
}

AppleFFT::~AppleFFT()
{
    if (fftSetup != nullptr)
    {
        vDSP_destroy_fftsetup (fftSetup);
        fftSetup = nullptr;
    }
}

void AppleFFT::perform (const float* input, float* output, bool inverse) const noexcept
{
    const auto n = (vDSP_Length) 1 << order;
    auto in = splitView (input), out = splitView (output);

    vDSP_fft_zop (fftSetup, &in, 2, &out, 2, order, inverse ? kFFTDirection_Inverse : kFFTDirection_Forward);

    const float factor = inverse ? inverseNormalisation : 2.0f * forwardNormalisation;
    vDSP_vsmul (output, 1, &factor, output, 1, 2 * n);
}

void AppleFFT::performRealOnlyForwardTransform (float* data, bool onlyCalculateNonNegativeFrequencies) const noexcept
{
    // A single sample is its own spectrum; the library's packed format has no room for it.
    if (order == 0)
        return;

    const auto n = (vDSP_Length) 1 << order;
    auto view = splitView (data);

    vDSP_fft_zrip (fftSetup, &view, 2, order, kFFTDirection_Forward);
    vDSP_vsmul (data, 1, &forwardNormalisation, data, 1, 2 * n);

    data[n] = data[1];
    data[n + 1] = 0.0f;
    data[1] = 0.0f;

    if (!onlyCalculateNonNegativeFrequencies)
    {
        for (auto k = n / 2 + 1; k < n; ++k)
        {
            data[2 * k] = data[2 * (n - k)];
            data[2 * k + 1] = -data[2 * (n - k) + 1];
        }
    }
}

void AppleFFT::performRealOnlyInverseTransform (float* data) const noexcept
{
    if (order == 0)
        return;

    const auto n = (vDSP_Length) 1 << order;
    auto view = splitView (data);

    data[1] = data[n];
    vDSP_fft_zrip (fftSetup, &view, 2, order, kFFTDirection_Inverse);
    vDSP_vsmul (data, 1, &inverseNormalisation, data, 1, 2 * n);
    vDSP_vclr (data + n, 1, n);
}
} // namespace juce::vexa
