#pragma once

#include <juce_dsp/juce_dsp.h>

namespace BV
{
/** Mixes wet and dry into output under a linear ramp, one step per output sample:
    output = g * wet + (1 - g) * dry. At rest it copies the wet block when the gain is exactly 1
    and the dry block otherwise. The output may share the wet block's storage. */
void crossfadeBlocks (juce::SmoothedValue<float>& crossfade, const juce::dsp::AudioBlock<float>& wet,
                      const juce::dsp::AudioBlock<float>& dry, const juce::dsp::AudioBlock<float>& output) noexcept;
} // namespace BV
