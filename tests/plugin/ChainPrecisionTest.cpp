/*
 * Measures how exact the processor's single-precision output is, against a double-precision
 * reference chain given the same random settings, against the input itself at the defaults, and
 * against the closed-form Butterworth response for the high-pass. Settings go in before each
 * preparation. The first two comparisons are made sample by sample, the last by the level of a
 * settled sine.
 */
#include "ProcessorHarness.h"
#include "ReferenceChain.h"

#include <gtest/gtest.h>

namespace
{
using BV::Test::ProcessorHarness;

/** Largest difference from the reference, in dB relative to the reference's peak. */
double errorDb (const juce::AudioBuffer<float>& out, const juce::AudioBuffer<double>& ref)
{
    const auto peak = BV::Test::peak (ref);
    const auto error =
        BV::Test::largestDifference (
            ref.getNumChannels(), ref.getNumSamples(), [&] (int ch, int i) { return out.getSample (ch, i); },
            [&] (int ch, int i) { return ref.getSample (ch, i); })
            .largest;

    // A nearly silent reference gives no useful ratio, so the error is then judged on its own:
    // below 1e-9 it counts as perfect, and 1e-7 reads as -140 dB.
    if (peak < 1.0e-6)
        return error < 1.0e-9 ? -300.0 : 20 * std::log10 (error);

    // The floor keeps an exact match from taking the logarithm of zero. A peak of 0.5 with an
    // error of 1e-6 gives about -114 dB.
    return 20 * std::log10 (std::max (error, 1.0e-15) / peak);
}

/** Random settings of every parameter, each stage on about half the time. */
BV::Test::ReferenceChain randomSettings (ProcessorHarness& h, juce::Random& random)
{
    const auto pick = [&] (float lo, float hi) { return lo + (hi - lo) * random.nextFloat(); };
    // Spreads the draws evenly over octaves: between 10.1 and 1000, a draw of 0.5 gives 10.1 x
    // sqrt (99) = 100.5.
    const auto logPick = [&] (float lo, float hi) { return lo * std::pow (hi / lo, random.nextFloat()); };
    const auto coin = [&] { return random.nextBool() ? 1.0f : 0.0f; };

    // Braced initialisers are evaluated in order, so one seed repeats the same settings. Adding or
    // removing an entry shifts the draws after it, in later trials too.
    const std::pair<const char*, float> settings[]{
        { "PHASE_INVERT_L", coin() },
        { "PHASE_INVERT_R", coin() },
        { "PHASE_INVERT_LINK", coin() },
        { "STEREO_MODE", (float) random.nextInt (4) },
        { "PHASE_SHIFT", logPick (10.1f, 1000.0f) },
        { "PHASE_SHIFT_ENABLED", coin() },
        { "HP_FREQ", logPick (10.1f, 20000.0f) },
        { "HP_ENABLED", coin() },
        { "HP_SLOPE", (float) random.nextInt (4) },
        { "TIMING_ENABLED", coin() },
        { "TIMING_SAMPLES_L", pick (0.0f, 2000.0f) },
        { "TIMING_SAMPLES_R", pick (0.0f, 2000.0f) },
        { "TIMING_MS_L", pick (0.0f, 40.0f) },
        { "TIMING_MS_R", pick (0.0f, 40.0f) },
        { "TIMING_LINK", coin() },
        { "TIMING_TYPE", coin() },
        { "MONO_MODE", random.nextInt (4) == 0 ? 1.0f : 0.0f },
        { "WIDTH", pick (0.0f, 400.0f) },
        { "WIDTH_MODE", coin() },
        { "MID_GAIN", pick (0.0f, 400.0f) },
        { "SIDE_GAIN", pick (0.0f, 400.0f) },
        { "WIDTH_ENABLED", coin() },
        { "BASS_MONO_FREQ", logPick (10.1f, 1000.0f) },
        { "BASS_MONO_ENABLED", coin() },
        { "GAIN", pick (-59.0f, 24.0f) },
        { "GAIN_L", pick (-60.0f, 24.0f) },
        { "GAIN_R", pick (-60.0f, 24.0f) },
        { "TRIM", pick (1.0f, 100.0f) },
        { "PAN", pick (-100.0f, 100.0f) },
        { "DUAL_PAN_L", pick (-100.0f, 100.0f) },
        { "DUAL_PAN_R", pick (-100.0f, 100.0f) },
        { "PAN_MODE", coin() },
        { "GAIN_MODE", coin() },
    };

    BV::Test::ReferenceChain ref;
    for (const auto& [id, value] : settings)
    {
        h.set (id, value);
        // Read back, so the reference works from the value the parameter holds after any rounding
        // to its range.
        ref.values[id] = h.get (id);
    }

    ref.balanceLaw = random.nextInt (4);
    ref.panLaw = random.nextInt (4);
    ref.midSideMode = random.nextInt (3);
    h.setChoice ("BALANCE_LAW", ref.balanceLaw);
    h.setChoice ("PAN_LAW", ref.panLaw);
    h.setChoice ("MID_SIDE_MODE", ref.midSideMode);
    return ref;
}
} // namespace

TEST (ChannelChain, SettledMatchesADoublePrecisionCalculationForAnySetting)
{
    juce::Random random (20261229);

    struct Layout
    {
        int inputs, outputs;
    };

    for (const auto [inputs, outputs] : { Layout{ 2, 2 }, Layout{ 1, 1 }, Layout{ 1, 2 } })
        for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
            for (int trial = 0; trial < 12; ++trial)
            {
                const std::vector<int> blocks[]{ { 512 }, { 1 }, { 32 }, { 480 }, { 7, 300, 512, 64 } };
                const auto& blockSizes = blocks[(size_t) trial % std::size (blocks)];
                const auto maxBlock = *std::max_element (blockSizes.begin(), blockSizes.end());

                ProcessorHarness h (inputs, outputs);
                auto ref = randomSettings (h, random);
                ref.inputs = inputs;
                ref.outputs = outputs;
                // Preparing after the settings matters: the comparison starts at the first sample,
                // where a ramp still running would count as error.
                h.prepare (rate, maxBlock);

                const auto input = BV::Test::noise (2, (int) (rate / 4), 0.5f, 1000 + trial);
                const auto out = h.run (input, blockSizes);
                const auto expected = ref.process (input, rate);

                EXPECT_LT (errorDb (out, expected), -90.0)
                    << inputs << " in, " << outputs << " out, rate " << rate << " trial " << trial;
            }
}

TEST (ChannelChain, DefaultsAreTransparentToWithinRounding)
{
    ProcessorHarness h;
    h.prepare (48000.0, 512);
    const auto input = BV::Test::noise (2, 48000, 0.9f, 7);
    const auto out = h.run (input, { 512 });

    // Samples just below 0.9 are spaced 6e-8 apart in single precision, so the tolerance allows
    // about three steps.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_NEAR (out.getSample (ch, i), input.getSample (ch, i), 2.0e-7f) << ch << ", " << i;
}

TEST (ChannelChain, HighPassFollowsTheButterworthCurveAtLowCutoffsAndHighRates)
{
    // A sine well inside the pass band's skirt, at a cutoff where single precision used to fail.
    for (const auto rate : { 48000.0, 192000.0 })
    {
        ProcessorHarness h;
        h.set ("HP_ENABLED", 1.0f);
        h.set ("HP_FREQ", 10.1f);
        h.set ("HP_SLOPE", 3.0f);
        h.prepare (rate, 512);

        const auto frequency = 14.0;
        const auto input = BV::Test::sines ((int) rate * 4, rate, frequency, { 0.5f, 0.5f }, { 0.0, 0.0 });
        const auto out = h.run (input, { 512 });

        double sumSquares = 0;
        // The first two seconds are left for the filter to settle. The remaining two hold 28 whole
        // cycles of 14 Hz, so the mean square has no partial cycle in it.
        const auto start = (int) rate * 2;
        for (int i = start; i < out.getNumSamples(); ++i)
            sumSquares += (double) out.getSample (0, i) * out.getSample (0, i);

        // 0.125 is the mean square of a sine of amplitude 0.5, 0.5^2 / 2, so the input level reads
        // as 0 dB.
        const auto measuredDb = 10 * std::log10 (sumSquares / (out.getNumSamples() - start) / (0.125));
        // The frequency ratio is taken after the tangent warping of the bilinear transform. Here k
        // is about 14 / 10.1 = 1.386, and k^-8 = 0.073 gives about -0.31 dB.
        const auto k = std::tan (juce::MathConstants<double>::pi * frequency / rate)
                       / std::tan (juce::MathConstants<double>::pi * h.get ("HP_FREQ") / rate);
        EXPECT_NEAR (measuredDb, -10 * std::log10 (1 + std::pow (k, -8.0)), 0.01) << rate;
    }
}
