#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <span>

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

/** Where two signals differ most, and by how much. */
struct Difference
{
    double largest = 0.0; // infinite where either signal holds a NaN or an infinity
    int channel = 0, sample = 0;
};

/** The one measure by which the tests compare two signals: the largest |a (ch, i) - b (ch, i)|
    over `channels` channels of `samples` samples, where a and b give one sample of each signal (a
    float, a double or a complex value). A NaN or an infinity in either is wrong whatever the other
    holds: the difference is then infinite, so that no bound passes it, and a test failure says
    where it lies. */
template <typename A, typename B>
Difference largestDifference (int channels, int samples, A&& a, B&& b)
{
    const auto finite = [] (auto x)
    {
        if constexpr (requires { x.imag(); })
            return std::isfinite (x.real()) && std::isfinite (x.imag());
        else
            return std::isfinite (x);
    };
    const auto wide = [] (auto x)
    {
        if constexpr (requires { x.imag(); })
            return std::complex<double> (x);
        else
            return (double) x;
    };

    Difference result;
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
        {
            const auto x = a (ch, i);
            const auto y = b (ch, i);
            if (!finite (x) || !finite (y))
            {
                ADD_FAILURE() << (finite (x) ? "the second" : "the first") << " signal compared holds "
                              << (finite (x) ? y : x) << " at channel " << ch << ", sample " << i;
                return { std::numeric_limits<double>::infinity(), ch, i };
            }

            if (const auto d = std::abs (wide (x) - wide (y)); d > result.largest)
                result = { d, ch, i };
        }
    return result;
}

/** The same over one channel, where a and b take the sample's index alone. */
template <typename A, typename B>
double largestDifference (int samples, A&& a, B&& b)
{
    return largestDifference (
               1, samples, [&] (int, int i) { return a (i); }, [&] (int, int i) { return b (i); })
        .largest;
}

/** The same between two buffers of one size. */
inline float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    EXPECT_EQ (a.getNumChannels(), b.getNumChannels()) << "the signals compared differ in channels";
    EXPECT_EQ (a.getNumSamples(), b.getNumSamples()) << "the signals compared differ in length";
    return (float) largestDifference (
               std::min (a.getNumChannels(), b.getNumChannels()), std::min (a.getNumSamples(), b.getNumSamples()),
               [&] (int ch, int i) { return a.getSample (ch, i); }, [&] (int ch, int i) { return b.getSample (ch, i); })
        .largest;
}

/** The largest magnitude of a signal: its difference from silence. */
template <typename A>
double peak (int samples, A&& a)
{
    return largestDifference (samples, a, [] (int) { return 0.0; });
}

inline double peak (std::span<const float> x)
{
    return peak ((int) x.size(), [&] (int i) { return x[(size_t) i]; });
}

template <typename Sample>
double peak (const juce::AudioBuffer<Sample>& x)
{
    return largestDifference (
               x.getNumChannels(), x.getNumSamples(), [&] (int ch, int i) { return x.getSample (ch, i); },
               [] (int, int) { return 0.0; })
        .largest;
}

/** The largest change from one sample to the next. */
inline double largestStep (std::span<const float> x)
{
    return largestDifference ((int) x.size() - 1, [&] (int i) { return x[(size_t) i + 1]; },
                              [&] (int i) { return x[(size_t) i]; });
}
} // namespace BV::Test
