/*
 * On platforms other than the Mac, supplies the vDSP calls with plain C++ that keeps vDSP's data
 * layout and scaling. Both Fourier entry points copy the caller's float data into a freshly
 * allocated vector of double-precision complex values, run the shared in-place transform on it,
 * and write floats back. The transform never scales, so any scaling is visible in the entry
 * points. Strides count elements, not bytes.
 */
#include <juce_core/juce_core.h>

#if !JUCE_MAC

#include "dsp/platform/VectorLibrary.h"

#include <cmath>
#include <complex>
#include <vector>

namespace juce::vexa
{
struct VectorLibrarySetup
{
    vDSP_Length maximumLog2n;
};

namespace
{
using Complex = std::complex<double>;

// A plain radix-2 transform in double precision: the stand-in's job is to be right, not fast.
void transform (std::vector<Complex>& x, int sign)
{
    // The size must be a power of two, which the callers ensure by shifting 1 left by log2n.
    const auto n = x.size();

    // Puts x in bit-reversed order, with j as a counter that carries from the top bit down. For n
    // = 8, i = 1, 2, 3, 4 gives j = 4, 2, 6, 1.
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        auto bit = n >> 1;

        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;

        j |= bit;

        // Swapping only when i < j exchanges each pair once; without the test the second visit
        // would undo the first.
        if (i < j)
            std::swap (x[i], x[j]);
    }

    for (size_t length = 2; length <= n; length <<= 1)
    {
        const auto angle = sign * MathConstants<double>::twoPi / (double) length;

        for (size_t start = 0; start < n; start += length)
        {
            for (size_t k = 0; k < length / 2; ++k)
            {
                // Computing each factor directly from its angle keeps rounding errors from
                // building up over k.
                const auto w = std::polar (1.0, angle * (double) k);
                const auto a = x[start + k], b = x[start + k + length / 2] * w;
                x[start + k] = a + b;
                x[start + k + length / 2] = a - b;
            }
        }
    }
}
} // namespace

FFTSetup vDSP_create_fftsetup (vDSP_Length log2n, FFTRadix) { return new VectorLibrarySetup{ log2n }; }

void vDSP_destroy_fftsetup (FFTSetup setup) { delete setup; }

void vDSP_fft_zop (FFTSetup, const DSPSplitComplex* input, vDSP_Stride inputStride, const DSPSplitComplex* output,
                   vDSP_Stride outputStride, vDSP_Length log2n, FFTDirection direction)
{
    // All input is read before any output is written, so input and output may name the same
    // arrays.
    const auto n = (size_t) 1 << log2n;
    std::vector<Complex> x (n);

    for (size_t i = 0; i < n; ++i)
        x[i] = { input->realp[(vDSP_Stride) i * inputStride], input->imagp[(vDSP_Stride) i * inputStride] };

    // Direction +1 gives exponent sign -1, the sign the real transform below uses for forward.
    transform (x, -direction);

    for (size_t i = 0; i < n; ++i)
    {
        output->realp[(vDSP_Stride) i * outputStride] = (float) x[i].real();
        output->imagp[(vDSP_Stride) i * outputStride] = (float) x[i].imag();
    }
}

void vDSP_fft_zrip (FFTSetup, const DSPSplitComplex* data, vDSP_Stride stride, vDSP_Length log2n,
                    FFTDirection direction)
{
    if (log2n == 0)
        return;

    const auto n = (size_t) 1 << log2n, half = n / 2;
    const auto re = [&] (size_t i) -> float& { return data->realp[(vDSP_Stride) i * stride]; };
    const auto im = [&] (size_t i) -> float& { return data->imagp[(vDSP_Stride) i * stride]; };
    std::vector<Complex> x (n);

    if (direction == kFFTDirection_Forward)
    {
        // The n real samples arrive packed, the even ones in realp and the odd ones in imagp.
        for (size_t j = 0; j < half; ++j)
        {
            x[2 * j] = re (j);
            x[2 * j + 1] = im (j);
        }

        transform (x, -1);

        // Bins 0 and n/2 of a real signal have no imaginary part, so they share slot 0. Forward
        // results are doubled: samples 1, 2, 3, 4 sum to 10 and store 20 in re (0), and -4 in im
        // (0).
        re (0) = (float) (2.0 * x[0].real());
        im (0) = (float) (2.0 * x[half].real());

        for (size_t k = 1; k < half; ++k)
        {
            re (k) = (float) (2.0 * x[k].real());
            im (k) = (float) (2.0 * x[k].imag());
        }
    }
    else
    {
        x[0] = re (0);
        x[half] = im (0);

        for (size_t k = 1; k < half; ++k)
        {
            x[k] = { re (k), im (k) };
            // The upper half mirrors the lower as conjugates, which makes the inverse result real.
            // Nothing is divided here, so forward then inverse multiplies the samples by 2n, or 8
            // for n = 4.
            x[n - k] = std::conj (x[k]);
        }

        transform (x, 1);

        for (size_t j = 0; j < half; ++j)
        {
            re (j) = (float) x[2 * j].real();
            im (j) = (float) x[2 * j + 1].real();
        }
    }
}

void vDSP_vsmul (const float* input, vDSP_Stride inputStride, const float* factor, float* output,
                 vDSP_Stride outputStride, vDSP_Length count)
{
    for (vDSP_Length i = 0; i < count; ++i)
        output[(vDSP_Stride) i * outputStride] = input[(vDSP_Stride) i * inputStride] * *factor;
}

void vDSP_vclr (float* output, vDSP_Stride stride, vDSP_Length count)
{
    for (vDSP_Length i = 0; i < count; ++i)
        output[(vDSP_Stride) i * stride] = 0.0f;
}
} // namespace juce::vexa

#endif
