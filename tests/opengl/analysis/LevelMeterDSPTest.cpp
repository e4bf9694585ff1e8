/*
 * Checks a level meter that follows block peaks or, in inverted mode, gain reduction, and a
 * variant that low-passes the displayed level. Each test builds its meter with makeMeter, pushes
 * one or more blocks, ticks once and compares the readings with values computed from perTick or a
 * reference filter. The ballistics advance per tick and not per push, so the number of ticks sets
 * how far a level has moved.
 */
#include "ManualAnalyser.h"

#include "brenvo_plugins_opengl/analysis/LevelMeterDSP.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace BV::Test;
using BV::FilteredLevelMeterDSP;
using BV::LevelMeterDSP;

namespace
{
// The framework ballistics' constant, exp (-2 pi 1000 / (rate ms)), at 62 ticks a second.
double perTick (double ms) { return std::exp (-2.0 * juce::MathConstants<double>::pi * 1000.0 / (62.0 * ms)); }

template <typename DSP = LevelMeterDSP>
ManualAnalyser<DSP> makeMeter (bool inverted, float attackMs = 0.0f, float releaseMs = 300.0f,
                               juce::int64 holdMs = 1000)
{
    // The settings go in before the analyser is prepared, so its first tick already applies them.
    // The analyser owns its component and can be neither copied nor moved, so it has to be
    // returned as a fresh temporary.
    return ManualAnalyser<DSP> ({ 48000.0, 256, 2 }, 16,
                                [&] (DSP& m)
                                {
                                    m.setInverted (inverted);
                                    m.setHoldTimeMs (holdMs);
                                    m.setAttackMs (attackMs);
                                    m.setReleaseMs (releaseMs);
                                });
}
} // namespace

TEST (LevelMeterDSP, FollowsTheLoudestBlockPeakBetweenTicksWithItsBallistics)
{
    auto meter = makeMeter (false, 50.0f, 300.0f);
    TestBlock quiet (2, 256, 0.1f), loud (2, 256, 0.0f), silent (2, 256);
    loud.set (0, 17, -0.6f).set (1, 200, 0.3f);

    meter.push (quiet);
    meter.push (loud);
    meter.tick();
    // Here a is about 0.1318, so one step from zero takes channel 0 to 0.6 x 0.8682 = 0.521. The
    // quiet push alone would give 0.087.
    const auto a = perTick (50.0);
    EXPECT_NEAR (meter.dsp->getLevel (0), 0.6 * (1 - a), 1e-5) << "the larger of two pushes, one attack step";
    EXPECT_NEAR (meter.dsp->getLevel (1), 0.3 * (1 - a), 1e-5);
    EXPECT_FLOAT_EQ (meter.dsp->getMaxLevel(), meter.dsp->getLevel (0));
    EXPECT_FLOAT_EQ (meter.dsp->getMinLevel(), meter.dsp->getLevel (1));

    auto expected = 0.6 * (1 - a);
    for (int k = 0; k < 10; ++k)
    {
        meter.push (silent);
        meter.tick();
        expected *= perTick (300.0);
        EXPECT_NEAR (meter.dsp->getLevel (0), expected, 1e-5) << "release tick " << k;
    }
}

TEST (LevelMeterDSP, InvertedModeShowsOneMinusTheFilteredGainReduction)
{
    auto meter = makeMeter (true, 0.0f, 300.0f);
    TestBlock gains (2, 256, 0.9f), deeper (2, 256, 0.9f), unity (2, 256, 1.0f);
    // The blocks hold gain factors, so 1 means no reduction and the smallest magnitude in a block
    // counts.
    gains.set (0, 40, 0.5f).set (1, 3, 0.8f);
    deeper.set (0, 100, 0.25f);

    meter.push (gains);
    meter.tick();
    EXPECT_NEAR (meter.dsp->getLevel (0), 0.5, 1e-6) << "a reduction of 0.5";
    EXPECT_NEAR (meter.dsp->getLevel (1), 0.8, 1e-6);

    meter.push (unity);
    meter.push (deeper);
    meter.tick();
    EXPECT_NEAR (meter.dsp->getLevel (0), 0.25, 1e-6) << "the deeper of two pushes";

    meter.push (unity);
    meter.tick();
    // The reduction falls from 0.75 to 0.75 x 0.7133 = 0.535, so the level climbs to 0.465 and not
    // straight to 1.
    EXPECT_NEAR (meter.dsp->getLevel (0), 1.0 - 0.75 * perTick (300.0), 1e-5) << "the reduction releases";
    EXPECT_NEAR (meter.dsp->getHeld (0), 0.25, 1e-6) << "the held reduction stays";
    EXPECT_FLOAT_EQ (meter.dsp->getMinHeld(), 0.25f);

    // Factors of either sign: the reduction comes from the smallest magnitude, not from a zero
    // that no sample has.
    TestBlock signs (2, 256, 0.9f);
    // A signed minimum would pick -0.6 and give a reduction of 1.6. By magnitude it is 1 - 0.6 =
    // 0.4, which the 0 ms attack shows in one tick.
    signs.set (1, 10, -0.6f).set (1, 11, 0.7f);
    meter.push (signs);
    meter.tick();
    EXPECT_NEAR (meter.dsp->getLevel (1), 0.6, 1e-6);
}

TEST (LevelMeterDSP, HoldsItsValueForTheHoldTimeThenFollowsTheLevel)
{
    auto meter = makeMeter (false, 0.0f, 200.0f, 500);
    TestBlock peak (2, 256, 0.8f), low (2, 256, 0.2f);

    meter.push (peak);
    meter.tick();
    EXPECT_FLOAT_EQ (meter.dsp->getHeld (0), 0.8f);

    // 31 ticks of 16 ms reach 496 ms: still held while the level falls.
    for (int k = 0; k < 31; ++k)
    {
        meter.push (low);
        meter.tick();
        EXPECT_FLOAT_EQ (meter.dsp->getHeld (0), 0.8f) << "tick " << k;
    }
    EXPECT_LT (meter.dsp->getLevel (0), 0.3f);

    // Past the hold time the held value follows the level through the hold filter.
    meter.push (low);
    // This 32nd tick reaches 512 ms. The level has settled near 0.2, so the held value drops to
    // about 0.2 + 0.6025 x 0.6 = 0.5615.
    meter.tick();
    const auto level = meter.dsp->getLevel (0);
    EXPECT_NEAR (meter.dsp->getHeld (0), level + perTick (200.0) * (0.8 - level), 1e-5);
}

TEST (FilteredLevelMeterDSP, LowPassesTheDisplayedLevel)
{
    auto meter = makeMeter<FilteredLevelMeterDSP> (false);
    // The default 5 Hz Butterworth low-pass; the framework's own biquad of that design, run by hand.
    auto reference =
        juce::dsp::IIR::Filter<float> (juce::dsp::IIR::Coefficients<float>::makeLowPass (62.0, 5.0f, 0.70710678f));
    TestBlock step (2, 256, 0.5f);

    for (int k = 0; k < 40; ++k)
    {
        meter.push (step);
        meter.tick();
        // The reference filter keeps state of its own, so it must take exactly one sample per tick
        // to stay in step.
        EXPECT_NEAR (meter.dsp->getFilteredLevel (0), reference.processSample (meter.dsp->getLevel (0)), 1e-6) << k;
    }
    EXPECT_NEAR (meter.dsp->getFilteredLevel (0), 0.5, 0.01) << "settles on the level";
}
