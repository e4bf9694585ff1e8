#include "dsp/convolution/PackedSpectrum.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace juce::vexa
{
void packSpectrum (float* data, size_t n) noexcept
{
    const auto h = n / 2;

    // Increasing k reads data[2k] at or ahead of the slot it writes, so this is safe in place.
    for (size_t k = 0; k < h; ++k)
        data[k] = data[2 * k];

    data[h] = 0.0f;

    // Bin k's imaginary part is taken from its mirror n - k, which the steps above have not touched.
    if (n >= 4)
        for (size_t k = 1; k < h; ++k)
            data[h + k] = -data[2 * (n - k) + 1];
}

void multiplyAccumulate (const float* in, const float* ir, float* acc, size_t n) noexcept
{
    const auto h = n / 2;
    const auto count = (int) h;

    FloatVectorOperations::addWithMultiply (acc, in, ir, count);
    FloatVectorOperations::subtractWithMultiply (acc, in + h, ir + h, count);
    FloatVectorOperations::addWithMultiply (acc + h, in, ir + h, count);
    FloatVectorOperations::addWithMultiply (acc + h, in + h, ir, count);

    acc[n] += in[n] * ir[n];
}

void unpackSpectrum (float* data, size_t n) noexcept
{
    const auto h = n / 2;

    for (size_t i = 1; i < h; ++i)
    {
        data[2 * (n - i)] = data[i];
        data[2 * (n - i) + 1] = -data[h + i];
    }

    data[1] = 0.0f;

    for (size_t i = 1; i < h; ++i)
    {
        data[2 * i] = data[2 * (n - i)];
        data[2 * i + 1] = -data[2 * (n - i) + 1];
    }
}
} // namespace juce::vexa
