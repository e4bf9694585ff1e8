#pragma once

// The six vector-library calls of the platform FFT engine. On macOS they are the system's own;
// elsewhere a small portable stand-in with the same contracts lets the engine build and be tested.

#if JUCE_MAC
#include <Accelerate/Accelerate.h>
#else
namespace juce::vexa
{
using vDSP_Length = unsigned long;
using vDSP_Stride = long;
using FFTDirection = int;
using FFTRadix = int;

constexpr FFTDirection kFFTDirection_Forward = 1;
constexpr FFTDirection kFFTDirection_Inverse = -1;
constexpr FFTRadix kFFTRadix2 = 0;

struct DSPSplitComplex
{
    float* realp;
    float* imagp;
};

struct VectorLibrarySetup;
using FFTSetup = VectorLibrarySetup*;

/** A setup good for transforms of up to 2^log2n points, or null when that cannot be had. */
FFTSetup vDSP_create_fftsetup (vDSP_Length log2n, FFTRadix radix);
void vDSP_destroy_fftsetup (FFTSetup setup);

/** Out of place, unscaled; direction +1 uses the exponent -2*pi*i*jk/n, -1 the exponent +2*pi*i*jk/n. */
void vDSP_fft_zop (FFTSetup setup, const DSPSplitComplex* input, vDSP_Stride inputStride, const DSPSplitComplex* output,
                   vDSP_Stride outputStride, vDSP_Length log2n, FFTDirection direction);

/** In place, on n real samples read as n/2 complex values. Forward: twice the spectrum, packed with
    bin 0's real part first and bin n/2's real part in the first imaginary slot. Inverse: takes that
    packed layout and returns the unscaled inverse sum, that is n times the samples of a spectrum. */
void vDSP_fft_zrip (FFTSetup setup, const DSPSplitComplex* data, vDSP_Stride stride, vDSP_Length log2n,
                    FFTDirection direction);

void vDSP_vsmul (const float* input, vDSP_Stride inputStride, const float* factor, float* output,
                 vDSP_Stride outputStride, vDSP_Length count);
void vDSP_vclr (float* output, vDSP_Stride stride, vDSP_Length count);
} // namespace juce::vexa
#endif
