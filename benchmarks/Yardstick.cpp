/*
 * Filters one block of noise in place on each call, a high-pass per channel, as a fixed amount of
 * work to time.
 */
#include "Yardstick.h"

namespace BV::Bench
{
Yardstick::Yardstick (int blockSize) : buffer (2, blockSize)
{
    for (auto& f : filters)
    {
        f.coefficients = juce::dsp::IIR::Coefficients<float>::makeHighPass (sampleRate, 80.0);
        f.prepare ({ sampleRate, (juce::uint32) blockSize, 1 });
    }

    // The fixed seed gives the same samples in each run, spread from -0.5 to 0.5.
    juce::Random random (1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
}

void Yardstick::processBlock() noexcept
{
    juce::dsp::AudioBlock<float> block (buffer);

    for (size_t ch = 0; ch < 2; ++ch)
    {
        auto channel = block.getSingleChannelBlock (ch);
        filters[ch].process (juce::dsp::ProcessContextReplacing<float> (channel));
    }

    // Makes the samples count as used, so the compiler cannot drop the filtering.
    benchmark::DoNotOptimize (buffer.getReadPointer (0));
    benchmark::ClobberMemory();
}
} // namespace BV::Bench
