#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace BV::Test
{
inline constexpr double pi = juce::MathConstants<double>::pi;

inline double toDb (double magnitude) { return 20.0 * std::log10 (magnitude); }

/** Runs a unit impulse through `process` (called with blocks of every channel) and returns each
    channel's response. */
template <typename Process>
std::vector<std::vector<float>> impulseResponses (Process&& process, int channels, int length, int blockSize = 512)
{
    juce::AudioBuffer<float> buffer (channels, length);
    buffer.clear();
    for (int ch = 0; ch < channels; ++ch)
        buffer.setSample (ch, 0, 1.0f);

    juce::dsp::AudioBlock<float> all (buffer);
    for (int start = 0; start < length; start += blockSize)
        process (all.getSubBlock ((size_t) start, (size_t) std::min (blockSize, length - start)));

    std::vector<std::vector<float>> responses;
    for (int ch = 0; ch < channels; ++ch)
        responses.emplace_back (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + length);
    return responses;
}

/** The response's transfer function at a frequency, by a direct sum in double precision. */
inline std::complex<double> transferAt (const std::vector<float>& response, double frequency, double sampleRate)
{
    const auto w = 2.0 * pi * frequency / sampleRate;
    std::complex<double> sum = 0.0;
    for (size_t n = 0; n < response.size(); ++n)
        sum += (double) response[n] * std::polar (1.0, -w * (double) n);
    return sum;
}

inline double magnitudeAt (const std::vector<float>& response, double frequency, double sampleRate)
{
    return std::abs (transferAt (response, frequency, sampleRate));
}

/** The analog frequency, relative to the corner, that the bilinear transform warped to match at
    `corner` maps `frequency` to. */
inline double warpedRatio (double frequency, double corner, double sampleRate)
{
    return std::tan (pi * frequency / sampleRate) / std::tan (pi * corner / sampleRate);
}

inline std::vector<float> noise (int length, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
    std::vector<float> samples ((size_t) length);
    for (auto& s : samples)
        s = distribution (generator);
    return samples;
}
} // namespace BV::Test
