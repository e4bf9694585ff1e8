/*
 * Drives the processor with simple signals and checks its gain laws, correlation, mid/side coding,
 * bass listening and mono layouts against values worked out by hand. The signal cases configure
 * and prepare a harness and then run blocks through it; the gain law and bus layout cases only
 * query the processor.
 */
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using BV::Test::ProcessorHarness;
constexpr double rate = 48000.0;
constexpr float centre = 0.5f;
} // namespace

TEST (ChannelChain, PanAndBalanceLawsGiveTheirCentreAndSideValues)
{
    ProcessorHarness h;
    auto& p = h.processor();

    struct Case
    {
        int law;
        float centreGain, fullGain;
    };

    // Centre values: sin (0.5^0.88925 pi/2), sin (pi/4), (sin (pi/4) + 0.5) / 2, 0.5.
    for (const auto& c :
         { Case{ 0, 0.75f, 1.0f }, Case{ 1, 0.70711f, 1.0f }, Case{ 2, 0.60355f, 1.0f }, Case{ 3, 0.5f, 1.0f } })
    {
        h.setChoice ("PAN_LAW", c.law);
        EXPECT_NEAR (p.getPanLawGain (0, centre), c.centreGain, 1.0e-4f) << "pan law " << c.law;
        EXPECT_NEAR (p.getPanLawGain (1, 1.0f), c.fullGain, 1.0e-5f);
        EXPECT_NEAR (p.getPanLawGain (1, 0.0f), 0.0f, 1.0e-6f);
    }

    // The full-side gains of laws 1 and 3 are the reciprocals of the matching pan laws' centre
    // gains: 1 / 0.70711 = 1.41421 and 1 / 0.5 = 2.
    for (const auto& c :
         { Case{ 0, 1.0f, 1.0f }, Case{ 1, 1.0f, 1.41421f }, Case{ 2, 0.99822f, 1.67880f }, Case{ 3, 1.0f, 2.0f } })
    {
        h.setChoice ("BALANCE_LAW", c.law);
        EXPECT_NEAR (p.getBalanceLawGain (0, centre), c.centreGain, 1.0e-4f) << "balance law " << c.law;
        EXPECT_NEAR (p.getBalanceLawGain (1, 1.0f), c.fullGain, 1.0e-4f);
    }

    h.setChoice ("PAN_LAW", 9); // outside the list: the default, "-3 dB"
    EXPECT_NEAR (p.getPanLawGain (0, centre), 0.70711f, 1.0e-4f);
}

TEST (ChannelChain, CorrelationIsTheMeanSignAgreementOfTheChannels)
{
    struct Case
    {
        std::vector<float> amplitudes;
        std::vector<double> phases;
        float expected;
    };

    // In phase the signs agree and give 1, opposed they give -1. A silent channel gives 0, and so
    // do two in-phase channels at 0.0004, too quiet to count.
    for (const auto& c :
         { Case{ { 0.5f, 0.5f }, { 0.0, 0.0 }, 1.0f },
           Case{ { 0.5f, 0.5f }, { 0.0, juce::MathConstants<double>::pi }, -1.0f },
           Case{ { 0.5f, 0.0f }, { 0.0, 0.0 }, 0.0f }, Case{ { 0.0004f, 0.0004f }, { 0.0, 0.0 }, 0.0f } })
    {
        ProcessorHarness h;
        h.prepare (rate, 512);
        h.processor().setCorrelationEnabled (true);
        // 187.5 Hz at 48 kHz has a period of 256 samples, so each 512-sample block holds two whole
        // cycles.
        h.run (BV::Test::sines (8192, rate, 187.5, c.amplitudes, c.phases), { 512 });
        EXPECT_NEAR (h.processor().getCorrelation(), c.expected, 0.01f);
    }
}

TEST (ChannelChain, MidSideEncodingAndDecodingUseSideAsRightMinusLeft)
{
    ProcessorHarness h;
    h.setChoice ("MID_SIDE_MODE", 1);
    h.prepare (rate, 64);

    juce::AudioBuffer<float> input (2, 64);
    for (int i = 0; i < 64; ++i)
    {
        input.setSample (0, i, 1.0f);
        input.setSample (1, i, 0.0f);
    }

    // Left 1 and right 0 give mid (1 + 0) / 2 = 0.5 and side (0 - 1) / 2 = -0.5.
    auto out = h.run (input, { 64 });
    EXPECT_FLOAT_EQ (out.getSample (0, 63), 0.5f);
    EXPECT_FLOAT_EQ (out.getSample (1, 63), -0.5f);

    // From here the mode changes without a new preparation, so the last sample of the single block
    // shows that the switch has completed.
    h.setChoice ("MID_SIDE_MODE", 2);
    out = h.run (input, { 64 }); // mid 1, side 0: both outputs 1
    EXPECT_FLOAT_EQ (out.getSample (0, 63), 1.0f);
    EXPECT_FLOAT_EQ (out.getSample (1, 63), 1.0f);

    h.setChoice ("MID_SIDE_MODE", 7); // outside the list: none
    out = h.run (input, { 64 });
    EXPECT_FLOAT_EQ (out.getSample (0, 63), 1.0f);
    EXPECT_FLOAT_EQ (out.getSample (1, 63), 0.0f);
}

TEST (ChannelChain, ListeningToTheBassPlaysTheLowPassWhateverBassMonoSays)
{
    for (const auto bassMonoOn : { 0.0f, 1.0f })
    {
        ProcessorHarness h;
        h.set ("BASS_MONO_FREQ", 100.0f);
        h.set ("BASS_MONO_ENABLED", bassMonoOn);
        h.prepare (rate, 512);
        h.processor().setBassMonoListen (true);

        // 2 kHz, an octave and more above the 100 Hz low-pass: about -52 dB.
        const auto out = h.run (BV::Test::sines (48000, rate, 2000.0, { 0.5f, 0.5f }, { 0.0, 0.0 }), { 512 });
        // Skips the first half second while the filter settles. A factor of 20 in frequency gives
        // about 1 / 400 at second order, so the peak is near 0.00125 against a limit of 0.002.
        EXPECT_LT (BV::Test::peak ({ out.getReadPointer (0, 24000), 24000 }), 0.5f * 0.004f);
    }
}

TEST (ChannelChain, MonoLayoutsProcessTheirChannelsOnly)
{
    struct Layout
    {
        int in, out;
    };

    for (const auto& l : { Layout{ 1, 1 }, Layout{ 1, 2 } })
    {
        ProcessorHarness h (l.in, l.out);
        h.set ("GAIN", -6.0f);
        h.set ("PHASE_INVERT_L", 1.0f);
        // Unlinked, with only the left set to invert: if the right kept its own polarity, the two
        // copies of a mono input would cancel in the mid.
        h.set ("PHASE_INVERT_LINK", 0.0f);
        h.setChoice ("MID_SIDE_MODE", 1); // needs two outputs; ignored for one
        // Prepared after the settings, because the comparison starts at sample 0 and leaves no
        // room for a ramp.
        h.prepare (rate, 128);

        const auto input = BV::Test::noise (1, 1024, 0.5f, 11);
        const auto out = h.run (input, { 128 });
        // Negative for the inverted polarity; -6 dB is a factor of 0.50119.
        const auto g = -std::pow (10.0f, -6.0f / 20.0f);

        // The right polarity follows the left for a mono input, so encoding leaves a pure mid.
        for (int i = 0; i < 1024; ++i)
        {
            ASSERT_NEAR (out.getSample (0, i), g * input.getSample (0, i), 1.0e-6f) << i;
            if (l.out == 2)
            {
                ASSERT_NEAR (out.getSample (1, i), 0.0f, 1.0e-6f) << i;
            }
        }
    }
}

TEST (PluginProcessor, RefusesEveryLayoutButMonoToMonoStereoToStereoAndMonoToStereo)
{
    // The question is put to an unprepared instance, whose own layout stays as it is.
    PluginProcessor p;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto none = juce::AudioChannelSet::disabled();

    struct Case
    {
        juce::AudioChannelSet in, out;
        bool accepted;
    };

    for (const auto& c : { Case{ mono, mono, true }, Case{ stereo, stereo, true }, Case{ mono, stereo, true },
                           Case{ stereo, mono, false }, Case{ none, stereo, false }, Case{ stereo, none, false },
                           Case{ none, none, false } })
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " to " << c.out.getDescription();
    }
}
