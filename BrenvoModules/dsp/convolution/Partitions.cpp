#include "dsp/convolution/Partitions.h"

#include "dsp/convolution/PackedSpectrum.h"

#include <algorithm>

namespace juce::vexa::Partitions
{
void ensureSegments (Array<AudioBuffer<float>>& list, size_t count, size_t length)
{
    if (count != 0 && (size_t) list.size() == count && (size_t) list.getReference (0).getNumSamples() == length)
        return;

    list.clear();

    for (size_t i = 0; i < count; ++i)
    {
        list.add (AudioBuffer<float> (1, (int) length));
        list.getReference ((int) i).clear();
    }
}

void packResponse (Array<AudioBuffer<float>>& partitions, const FFT& fft, size_t fftSize, const float* samples,
                   size_t first, size_t end, size_t partitionLength, float placeholder) noexcept
{
    for (int p = 0; p < partitions.size(); ++p)
    {
        auto& partition = partitions.getReference (p);
        partition.clear();
        auto* data = partition.getWritePointer (0);

        if (p == 0)
            data[0] = placeholder;

        const auto offset = first + (size_t) p * partitionLength;
        const auto count = offset < end ? std::min (end - offset, partitionLength) : 0;
        std::copy (samples + offset, samples + offset + count, data);

        fft.performRealOnlyForwardTransform (data, false);
        packSpectrum (data, fftSize);
    }
}
} // namespace juce::vexa::Partitions
