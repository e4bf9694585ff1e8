/*
 * Computes complex and real Fourier transforms by recursive decimation in time, with one prebuilt
 * table set per direction. The real transforms borrow scratch memory and go through the complex
 * perform, which takes the lock, picks the direction and scales inverse results by 1/n. Input and
 * output must not overlap, because the deepest recursion level copies samples in permuted order
 * while the output fills.
 */
#include "dsp/fft/FFTFallback.h"

#if JUCE_WINDOWS
#include <malloc.h>
#else
#include <alloca.h>
#endif
#include <cmath>

namespace juce::vexa
{
FFTFallback::Configuration::Configuration (int n, bool isInverse)
    : fftSize (n), inverse (isInverse), twiddles ((size_t) n)
{
    const double phaseStep = (inverse ? 2.0 : -2.0) * MathConstants<double>::pi / n;
    const auto direct = [phaseStep] (int k)
    { return Complex ((float) std::cos (k * phaseStep), (float) std::sin (k * phaseStep)); };

    // The symmetry scheme below needs n / 4 to be at least 1: with n = 2, entry 0 would be derived
    // from itself.
    if (n <= 4)
    {
        for (int k = 0; k < n; ++k)
            twiddles[(size_t) k] = direct (k);
    }
    else
    {
        const int quarter = n / 4, half = n / 2;

        for (int k = 0; k < quarter; ++k)
            twiddles[(size_t) k] = direct (k);

        for (int k = quarter; k < half; ++k)
        {
            const auto w = twiddles[(size_t) (k - quarter)];
            // A quarter turn is a multiplication by i for the inverse and by -i for the forward
            // direction, so no sine or cosine is needed.
            twiddles[(size_t) k] = inverse ? Complex (-w.imag(), w.real()) : Complex (w.imag(), -w.real());
        }

        twiddles[(size_t) half] = Complex (-1.0f, 0.0f);

        for (int k = half + 1; k < n; ++k)
            twiddles[(size_t) k] = std::conj (twiddles[(size_t) (n - k)]);
    }

    const auto root = (int) std::floor (std::sqrt ((double) n));
    int divisor = 4, remaining = n;

    // For n = 8 the entries are (4, 2) and (2, 1); once remaining is 1, the divisor falls back to
    // 1 and the rest of the list fills with (1, 1).
    for (auto& factor : factors)
    {
        while (remaining % divisor != 0)
        {
            divisor = divisor == 4 ? 2 : divisor == 2 ? 3 : divisor + 2;

            if (divisor > root)
                divisor = remaining;
        }

        remaining /= divisor;
        factor = { divisor, remaining };
    }
}

void FFTFallback::Configuration::perform (const Complex* input, Complex* output) const noexcept
{
    work (output, input, 1, factors.data());
}

void FFTFallback::Configuration::work (Complex* output, const Complex* input, int stride,
                                       const std::pair<int, int>* factor) const noexcept
{
    const auto [radix, m] = *factor;

    if (m == 1)
    {
        for (int q = 0; q < radix; ++q)
            output[q] = input[q * stride];
    }
    else
    {
        // Sub-transform q takes every radix-th sample from offset q. With n = 8 the first level
        // has radix 4 and m = 2, so q = 1 reads inputs 1 and 5 and fills output[2] and output[3].
        for (int q = 0; q < radix; ++q)
            work (output + q * m, input + q * stride, stride * radix, factor + 1);
    }

    // Powers of two factor into radix 4 and at most one radix 2.
    if (radix == 4)
        butterfly4 (output, stride, m);
    else if (radix == 2)
        butterfly2 (output, stride, m);
}

void FFTFallback::Configuration::butterfly2 (Complex* out, int stride, int m) const noexcept
{
    for (int i = 0; i < m; ++i)
    {
        const auto t1 = out[i + m] * twiddles[(size_t) (i * stride)];
        out[i + m] = out[i] - t1;
        out[i] += t1;
    }
}

void FFTFallback::Configuration::butterfly4 (Complex* out, int stride, int m) const noexcept
{
    // i * stride stays below n / 4, so even the index 3 * i * stride stays inside the table.
    for (int i = 0; i < m; ++i)
    {
        const auto t1 = out[i + m] * twiddles[(size_t) (i * stride)];
        const auto t2 = out[i + 2 * m] * twiddles[(size_t) (2 * i * stride)];
        const auto t3 = out[i + 3 * m] * twiddles[(size_t) (3 * i * stride)];
        const auto u = out[i] - t2, v = out[i] + t2, x = t1 + t3, y = t1 - t3;

        out[i + 2 * m] = v - x;
        out[i] = v + x;

        const Complex a (u.real() + y.imag(), u.imag() - y.real());
        const Complex b (u.real() - y.imag(), u.imag() + y.real());
        // The forward direction turns y by -i and the inverse by i, which swaps these two outputs.
        out[i + m] = inverse ? b : a;
        out[i + 3 * m] = inverse ? a : b;
    }
}

FFTFallback::FFTFallback (int order) : size (1 << order)
{
    forwardConfiguration = std::make_unique<Configuration> (size, false);
    inverseConfiguration = std::make_unique<Configuration> (size, true);
}

FFTFallback::~FFTFallback()
{
    inverseConfiguration.reset();
    forwardConfiguration.reset();
}

void FFTFallback::perform (const float* input, float* output, bool inverse) const noexcept
{
    const auto* in = reinterpret_cast<const Complex*> (input);
    auto* out = reinterpret_cast<Complex*> (output);

    if (size == 1)
    {
        out[0] = in[0];
        return;
    }

    const SpinLock::ScopedLockType lock (processLock);
    (inverse ? inverseConfiguration : forwardConfiguration)->perform (in, out);

    if (inverse)
        FloatVectorOperations::multiply (output, 1.0f / (float) size, 2 * size);
}

template <typename Function>
void FFTFallback::withScratch (Function&& function) const noexcept
{
    const auto bytes = 16 + 8 * (size_t) size;

    // 16384 points need 131088 bytes and use the stack; 32768 need 262160, just over the limit,
    // and use the heap. The stack block lives until this function returns, so the callback must
    // not keep the pointer.
    if (bytes < stackScratchLimit)
    {
        auto* scratch = static_cast<Complex*> (alloca (bytes));
        function (scratch);
    }
    else
    {
        const std::unique_ptr<Complex[]> heap (new Complex[bytes / sizeof (Complex)]);
        function (heap.get());
    }
}

void FFTFallback::performRealOnlyForwardTransform (float* data, bool) const noexcept
{
    if (size == 1)
        return;

    withScratch (
        [this, data] (Complex* scratch)
        {
            for (int k = 0; k < size; ++k)
                scratch[k] = Complex (data[k], 0.0f);

            perform (reinterpret_cast<const float*> (scratch), data, false);
        });
}

void FFTFallback::performRealOnlyInverseTransform (float* data) const noexcept
{
    if (size == 1)
        return;

    auto* bins = reinterpret_cast<Complex*> (data);

    // The middle bin is conjugated in place; later ones read only bins below it, which this loop
    // never writes. With size 8, bin 5 comes from bin 3.
    for (int k = size / 2; k < size; ++k)
        bins[k] = std::conj (bins[size - k]);

    withScratch (
        [this, data] (Complex* scratch)
        {
            perform (data, reinterpret_cast<float*> (scratch), true);

            for (int k = 0; k < size; ++k)
            {
                data[k] = scratch[k].real();
                data[size + k] = scratch[k].imag();
            }
        });
}
} // namespace juce::vexa
