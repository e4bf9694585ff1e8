/*
 * Turns the newest window of audio into a smoothed dB value per band and channel. The base class
 * drives it: a reconfiguration marks the coefficients dirty, the next tick calls
 * updateCoefficients to size the work areas, the FFT and the followers, and process then runs on
 * the window the base has just filled. The work areas stay on the timer thread and need no lock,
 * while bandLevels is shared with readers and changes only under outputLock. Settings made by
 * configure cross over as atomics.
 */
#include "brenvo_plugins_opengl/analysis/SpectrumAnalyserDSP.h"

#include <cmath>

namespace BV
{
SpectrumAnalyserDSP::SpectrumAnalyserDSP (Clock clockToUse) : VisualizersDSP (std::move (clockToUse))
{
    // Called here because a virtual call from the base constructor would not reach this class's
    // overrides. No component is linked yet, so by default this attaches to no timer.
    startOnTheCurrentSpec();
}

SpectrumAnalyserDSP::~SpectrumAnalyserDSP() { detachFromTimer(); }

void SpectrumAnalyserDSP::configure (int newFftSize, int newBandCount, float minHz, float maxHz)
{
    // A request for 3000 becomes 4096, 2048 stays as it is, and 0 becomes 4.
    fftSize = juce::nextPowerOfTwo (std::max (4, newFftSize));
    bandCount = std::max (1, newBandCount);
    minFrequency = minHz;
    maxFrequency = maxHz;
}

std::vector<float> SpectrumAnalyserDSP::getBandLevels (int channel) const
{
    // The range check needs the lock as well, since a tick may replace the whole vector when the
    // channel or band count changes.
    const juce::ScopedLock sl (outputLock);
    return juce::isPositiveAndBelow (channel, (int) bandLevels.size()) ? bandLevels[(size_t) channel]
                                                                       : std::vector<float>{};
}

void SpectrumAnalyserDSP::updateCoefficients()
{
    // Timer thread: the only thread that touches the work areas and the followers.
    const auto channels = std::max (1, getNumChannels());
    const auto size = getWindowLength();
    const auto bins = (size_t) size / 2 + 1;
    const auto bands = bandCount.load();

    // Two floats per sample: the real FFT works in place and leaves interleaved real and imaginary
    // parts.
    fftBuffer.setSize (channels, 2 * size, false, true, true);
    power.assign (bins, 0.0f);
    slopes.assign (bins, 0.0f);

    fft = std::make_unique<juce::dsp::FFT> ((int) std::lround (std::log2 ((double) size)));
    windowTable = std::make_unique<juce::dsp::WindowingFunction<float>> (
        (size_t) size, juce::dsp::WindowingFunction<float>::hann, true);

    if ((int) bandFollowers.size() != bands)
    {
        bandFollowers.assign ((size_t) bands, LevelFollower{});
        const juce::ScopedLock sl (outputLock);
        bandLevels.assign ((size_t) channels, std::vector<float> ((size_t) bands, -300.0f));
    }

    for (auto& follower : bandFollowers)
    {
        follower.attackMs = std::clamp (getAttackMs(), 0.001f, 10000.0f);
        follower.releaseMs = std::clamp (getReleaseMs(), 10.0f, 500000.0f);
        follower.prepare ((double) getRateHz(), channels);
        // The followers hold dB, where 0 would be full scale, so they start from the bottom
        // instead.
        follower.setAll (-300.0f);
    }

    const juce::ScopedLock sl (outputLock);
    if ((int) bandLevels.size() != channels)
        bandLevels.assign ((size_t) channels, std::vector<float> ((size_t) bands, -300.0f));

    for (auto& levels : bandLevels)
        std::fill (levels.begin(), levels.end(), -300.0f);
}

void SpectrumAnalyserDSP::process()
{
    if (fft == nullptr || windowTable == nullptr)
        return;

    const auto size = fft->getSize();
    const auto n = size / 2;
    const auto channels = std::min ({ window.getNumChannels(), fftBuffer.getNumChannels(), (int) bandLevels.size() });
    const auto copied = std::min (window.getNumSamples(), size);
    // The normalised Hann window leaves a full-scale sine on a bin centre with a magnitude of
    // about size / 2; squared and multiplied by 4 / size², that gives 1, or 0 dB.
    const auto scale = 4.0f / ((float) size * (float) size);
    const auto bands = (int) bandFollowers.size();
    const auto lowest = (double) minFrequency.load();
    const auto ratio =
        bands > 1 ? std::pow (10.0, std::log10 ((double) maxFrequency.load() / lowest) / (double) (bands - 1)) : 1.0;
    // Each band reaches half a step either way on the logarithmic scale. With 32 bands from 20 to
    // 20000 Hz the ratio is about 1.25 and halfStep about 1.118. A single band has a ratio of 1
    // and is read at the lowest frequency alone.
    const auto halfStep = std::sqrt (ratio);
    const auto rate = sampleRate.load();

    fftBuffer.clear();

    for (int i = 0; i < channels; ++i)
    {
        auto* data = fftBuffer.getWritePointer (i);
        juce::FloatVectorOperations::copy (data, window.getReadPointer (i), copied);
        windowTable->multiplyWithWindowingTable (data, (size_t) size);
        fft->performRealOnlyForwardTransform (data, true);

        auto& level = power;
        for (int k = 0; k <= n; ++k)
        {
            const auto re = data[2 * k], im = data[2 * k + 1];
            const auto p = (re * re + im * im) * scale;
            // p is already a power, so half of 20 log10 gives its dB: 0.01 becomes -40, then -20.
            // The maximum also catches the minus infinity of an empty bin.
            level[(size_t) k] = 0.5f * std::max (20.0f * std::log10 (p), -300.0f);
        }

        slopes[0] = slopes[(size_t) n] = 0.0f;
        for (int k = 1; k < n; ++k)
            slopes[(size_t) k] = (level[(size_t) k + 1] - level[(size_t) k - 1]) * 0.5f;

        // Band centre as a fractional bin: 20 Hz at size 2048 and 44100 Hz is 0.93, whose edges
        // 0.83 and 1.04 give lo 0 and hi 1, so the band is interpolated.
        auto b = lowest * size / rate;

        for (int j = 0; j < bands; ++j, b *= ratio)
        {
            const auto lo = (int) std::floor (b / halfStep);
            const auto hi = (int) std::floor (b * halfStep);
            auto value = -300.0f;

            if (hi == lo || hi == lo + 1)
            {
                // A band above the top bin reads the top bin; none reads a bin past it.
                const auto k = std::clamp (lo, 0, n - 1);
                const auto t = (float) (b > n ? 1.0 : b - k);
                const auto y0 = level[(size_t) k], y1 = level[(size_t) k + 1];
                const auto delta = y1 - y0, f = slopes[(size_t) k], g = slopes[(size_t) k + 1];
                // Cubic Hermite segment: it equals y0 at t = 0 and y1 at t = 1, with slopes f and
                // g there, so neighbouring segments join smoothly.
                value = (((f + g - 2.0f * delta) * t + (3.0f * delta - 2.0f * f - g)) * t + f) * t + y0;
            }
            else
            {
                for (int k = std::max (0, lo + 1); k <= std::min (hi, n); ++k)
                    value = std::max (value, level[(size_t) k]);
            }

            auto& follower = bandFollowers[(size_t) j];
            value = follower.process (i, value);
            follower.flushDenormals();

            const juce::ScopedLock sl (outputLock);
            bandLevels[(size_t) i][(size_t) j] = value;
        }
    }
}
} // namespace BV
