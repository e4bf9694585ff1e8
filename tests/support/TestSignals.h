#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace BV::Test
{
/** Uniform noise in [-amplitude, amplitude] on every channel, the same for the same seed. */
inline juce::AudioBuffer<float> noise (int numChannels, int numSamples, float amplitude, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

/** The largest difference between two buffers, over the channels and samples both have; not a
    number when either holds one there, so that no bound passes it. */
inline float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;
    for (int ch = 0; ch < std::min (a.getNumChannels(), b.getNumChannels()); ++ch)
        for (int i = 0; i < std::min (a.getNumSamples(), b.getNumSamples()); ++i)
        {
            const auto difference = std::abs (a.getSample (ch, i) - b.getSample (ch, i));
            if (std::isnan (difference))
                return difference;
            worst = std::max (worst, difference);
        }
    return worst;
}
} // namespace BV::Test
