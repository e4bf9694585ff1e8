#include "ManualAnalyser.h"

#include "brenvo_plugins_opengl/analysis/SpectrumAnalyserDSP.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace BV::Test;
using BV::SpectrumAnalyserDSP;

namespace
{
constexpr double rate = 48000.0;

ManualAnalyser<SpectrumAnalyserDSP> makeAnalyser (int fftSize, int bands, float minHz, float maxHz)
{
    return ManualAnalyser<SpectrumAnalyserDSP> ({ rate, 512, 2 }, 16,
                                                [&] (SpectrumAnalyserDSP& a)
                                                {
                                                    a.configure (fftSize, bands, minHz, maxHz);
                                                    a.setAttackMs (0.0f);
                                                    a.setReleaseMs (100.0f);
                                                });
}

/** Fills the analysis window with a signal, then runs one tick. */
void analyse (ManualAnalyser<SpectrumAnalyserDSP>& analyser, int samples, const std::function<float (int)>& signal)
{
    TestBlock block (2, 512);
    for (int start = 0; start < samples; start += 512)
    {
        for (int i = 0; i < 512; ++i)
            for (int ch = 0; ch < 2; ++ch)
                block.set (ch, i, ch == 0 ? signal (start + i) : 0.0f);
        analyser.push (block);
    }
    analyser.tick();
}

/** A sine of amplitude 0.5 on the bin, through the analyser. */
void analyseSine (ManualAnalyser<SpectrumAnalyserDSP>& analyser, double bin, int fftSize, int samples)
{
    const auto frequency = bin * rate / fftSize;
    analyse (analyser, samples,
             [&] (int n)
             { return 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * frequency * n / rate); });
}

double db (double x) { return 20.0 * std::log10 (x); }
} // namespace

TEST (SpectrumAnalyserDSP, ASineOnABinShowsItsLevelInItsBandOnly)
{
    // Bands at 100 Hz, 1 kHz and 10 kHz, each a decade wide, so each reads its loudest bin.
    auto analyser = makeAnalyser (4096, 3, 100.0f, 10000.0f);
    analyseSine (analyser, 85.0, 4096, 4096); // about 996 Hz

    const auto levels = analyser.dsp->getBandLevels (0);
    ASSERT_EQ (levels.size(), 3u);
    EXPECT_NEAR (levels[1], db (0.5), 0.01) << "the normalised Hann window keeps a sine's amplitude";
    EXPECT_LT (levels[0], db (0.5) - 60.0);
    EXPECT_LT (levels[2], db (0.5) - 60.0);

    const auto silent = analyser.dsp->getBandLevels (1);
    ASSERT_EQ (silent.size(), 3u);
    EXPECT_NEAR (silent[1], -150.0, 1e-3) << "a silent channel reads the floor of the power spectrum";
    EXPECT_TRUE (analyser.dsp->getBandLevels (2).empty());
}

TEST (SpectrumAnalyserDSP, NarrowBandsInterpolateBetweenBins)
{
    // 2 kHz to 4 kHz in 101 bands of 256-point bins (187.5 Hz): every band spans at most one bin.
    // A sine on bin 16 (3 kHz) gives the Hann main lobe, -6.02 dB on bins 15 and 17 relative to 16,
    // and nothing beyond.
    auto analyser = makeAnalyser (256, 101, 2000.0f, 4000.0f);
    analyseSine (analyser, 16.0, 256, 512);

    const auto levels = analyser.dsp->getBandLevels (0);
    ASSERT_EQ (levels.size(), 101u);
    const auto ratio = std::pow (2.0, 1.0 / 100.0);
    for (size_t j = 0; j < levels.size(); ++j)
    {
        const auto bin = 2000.0 * std::pow (ratio, (double) j) * 256.0 / rate;
        if (std::abs (bin - 16.0) < 0.05)
        {
            EXPECT_NEAR (levels[j], db (0.5), 0.2) << "at the bin " << bin;
        }
        if (bin > 15.0 && bin < 17.0)
        {
            EXPECT_GE (levels[j], db (0.25) - 0.3) << "inside the main lobe " << bin;
        }
    }
}

TEST (SpectrumAnalyserDSP, BandsBeyondHalfTheSampleRateReadTheTopBin)
{
    // A tone at half the sample rate lands wholly in the top bin: (0.25 n)^2 x 4 / n^2 = 0.25.
    auto analyser = makeAnalyser (256, 200, 20000.0f, 40000.0f);
    analyse (analyser, 512, [] (int n) { return n % 2 ? -0.25f : 0.25f; });

    const auto levels = analyser.dsp->getBandLevels (0);
    ASSERT_EQ (levels.size(), 200u);
    const auto ratio = std::pow (2.0, 1.0 / 199.0);
    for (size_t j = 0; j < levels.size(); ++j)
    {
        ASSERT_TRUE (std::isfinite (levels[j])) << j;
        if (20000.0 * std::pow (ratio, (double) j) > rate / 2.0 + 200.0)
        {
            EXPECT_NEAR (levels[j], 10.0 * std::log10 (0.25), 1e-3) << "band " << j;
        }
    }
}

TEST (SpectrumAnalyserDSP, BandsFallWithTheirReleaseWhenTheAudioFallsSilentOrStops)
{
    // Silence pushed, or no audio for longer than the idle time-out (the history then becomes
    // silence): either way a band releases from where it stood rather than jumping to the floor.
    const std::pair<const char*, std::function<void (ManualAnalyser<SpectrumAnalyserDSP>&)>> cases[]{
        { "silence", [] (auto& a) { analyse (a, 1024, [] (int) { return 0.0f; }); } },
        { "no audio",
          [] (auto& a)
          {
              a.clock.advance (250);
              a.tick();
          } },
    };

    for (const auto& [name, fallSilent] : cases)
    {
        auto analyser = makeAnalyser (1024, 3, 100.0f, 10000.0f);
        analyseSine (analyser, 21.0, 1024, 1024);
        const auto loud = (double) analyser.dsp->getBandLevels (0)[1];

        fallSilent (analyser);
        const auto c = std::exp (-2.0 * juce::MathConstants<double>::pi * 1000.0 / (62.0 * 100.0));
        EXPECT_NEAR (analyser.dsp->getBandLevels (0)[1], -150.0 + c * (loud + 150.0), 1e-3) << name;
    }
}
