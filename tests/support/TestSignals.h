#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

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

/** The largest difference between two buffers, over the channels and samples both have. A NaN or
    an infinity anywhere in either buffer is wrong whatever the other holds: the difference is then
    infinite, so that no bound passes it, and a test failure says where it lies. */
inline float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (const auto* buffer : { &a, &b })
        for (int ch = 0; ch < buffer->getNumChannels(); ++ch)
            for (int i = 0; i < buffer->getNumSamples(); ++i)
                if (const auto x = buffer->getSample (ch, i); !std::isfinite (x))
                {
                    ADD_FAILURE() << (buffer == &a ? "the first" : "the second") << " signal compared holds " << x
                                  << " at channel " << ch << ", sample " << i;
                    return std::numeric_limits<float>::infinity();
                }

    float worst = 0.0f;
    for (int ch = 0; ch < std::min (a.getNumChannels(), b.getNumChannels()); ++ch)
        for (int i = 0; i < std::min (a.getNumSamples(), b.getNumSamples()); ++i)
            worst = std::max (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return worst;
}
} // namespace BV::Test
