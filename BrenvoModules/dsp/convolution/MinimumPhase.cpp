#include "dsp/convolution/MinimumPhase.h"

#include <cmath>

namespace juce::vexa::MinimumPhase
{
int getTransformSize (int64 length, int64 limit) noexcept
{
    const auto wanted = jmin (limit, 80 * jmax ((int64) 1, length));
    int size = 32;

    while ((int64) size < wanted && size < (1 << 30))
        size <<= 1;

    return size;
}

void convert (float* x, int length, const FFT& fft, std::complex<float>* a, std::complex<float>* b) noexcept
{
    using Complex = std::complex<float>;
    const int n = fft.getSize(), half = n / 2;
    const int used = jmin (length, n);
    auto* af = reinterpret_cast<float*> (a);
    auto* bf = reinterpret_cast<float*> (b);

    for (int k = 0; k < n; ++k)
        a[k] = k < used ? Complex (x[k], 0.0f) : Complex();

    fft.perform (af, bf, false);

    // Log magnitude, mirrored: the real cepstrum's spectrum is real and even.
    for (int k = 0; k <= half; ++k)
        b[k] = Complex (std::log (jmax (std::hypot (b[k].real(), b[k].imag()), 1.0e-12f)), 0.0f);

    for (int k = half + 1; k < n; ++k)
        b[k] = Complex (b[n - k].real(), 0.0f);

    fft.perform (bf, af, true);

    // Fold the cepstrum onto positive time: that makes its exponential causal.
    for (int k = 0; k <= half; ++k)
        a[k] = Complex (a[k].real(), 0.0f);

    for (int k = half + 1; k < n; ++k)
        a[k] = Complex();

    for (int k = 1; k < half; ++k)
        a[k] *= 2.0f;

    fft.perform (af, bf, false);

    for (int k = 0; k <= half; ++k)
        b[k] = std::exp (b[k].real()) * Complex (std::cos (b[k].imag()), std::sin (b[k].imag()));

    for (int k = half + 1; k < n; ++k)
        b[k] = std::conj (b[n - k]);

    fft.perform (bf, af, true);

    for (int k = 0; k < used; ++k)
        x[k] = a[k].real();

    for (int k = used; k < length; ++k)
        x[k] = 0.0f;
}
} // namespace juce::vexa::MinimumPhase
