/*
 * Blends processed and dry audio sample by sample while a gain ramp runs, and falls back to a
 * plain copy, or none, once it rests.
 */
#include "parameters/processor/CrossfadeBlocks.h"

namespace BV
{
void crossfadeBlocks (juce::SmoothedValue<float>& crossfade, const juce::dsp::AudioBlock<float>& wet,
                      const juce::dsp::AudioBlock<float>& dry, const juce::dsp::AudioBlock<float>& output) noexcept
{
    if (!crossfade.isSmoothing())
    {
        if (crossfade.getCurrentValue() == 1.0f)
        {
            // When the output already is the wet block, there is nothing to copy.
            if (output.getNumChannels() > 0 && wet.getNumChannels() > 0
                && output.getChannelPointer (0) != wet.getChannelPointer (0))
                output.copyFrom (wet);
        }
        else if (&dry != &output)
        {
            output.copyFrom (dry);
        }
        return;
    }

    const auto channels = std::min ({ wet.getNumChannels(), dry.getNumChannels(), output.getNumChannels() });
    const auto samples = std::min ({ wet.getNumSamples(), dry.getNumSamples(), output.getNumSamples() });

    for (size_t i = 0; i < samples; ++i)
    {
        // Taken once per sample, outside the channel loop, so that the channels share one gain.
        // With g = 0.25, wet 0.8 and dry 0.4 give 0.2 + 0.3 = 0.5.
        const auto g = crossfade.getNextValue();

        for (size_t ch = 0; ch < channels; ++ch)
        {
            const auto w = wet.getSample ((int) ch, (int) i);
            const auto d = dry.getSample ((int) ch, (int) i);
            output.setSample ((int) ch, (int) i, g * w + (1.0f - g) * d);
        }
    }
}
} // namespace BV
