#include "ManualAnalyser.h"

#include "brenvo_plugins_opengl/analysis/VUMeterDSP.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace BV::Test;
using BV::VUMeterDSP;

namespace
{
ManualAnalyser<VUMeterDSP> makeMeter (int intervalMs)
{
    return ManualAnalyser<VUMeterDSP> ({ 48000.0, 512, 2 }, intervalMs, [] (VUMeterDSP&) {});
}

/** Pushes `seconds` of a signal in blocks of 512, ticking after each. */
void run (ManualAnalyser<VUMeterDSP>& meter, double seconds, const std::function<float (int)>& signal)
{
    TestBlock block (2, 512);
    for (int start = 0; start < (int) (seconds * 48000.0); start += 512)
    {
        for (int i = 0; i < 512; ++i)
            for (int ch = 0; ch < 2; ++ch)
                block.set (ch, i, signal (start + i));

        meter.push (block);
        meter.tick();
    }
}
} // namespace

TEST (VUMeterDSP, SettlesOnTheCalibratedTwoThirdsOfTheRectifiedMean)
{
    // In the steady state the second stage equals the first, f = mean |x| - f / 2, so the
    // reading is 1.5018759 x 2/3 of the rectified mean.
    struct Case
    {
        const char* name;
        std::function<float (int)> signal;
        double rectifiedMean;
    };
    const auto pi = juce::MathConstants<double>::pi;
    const Case cases[]{
        { "dc", [] (int) { return -0.5f; }, 0.5 },
        { "sine", [pi] (int n) { return 0.8f * (float) std::sin (2.0 * pi * 1000.0 * n / 48000.0); }, 0.8 * 2.0 / pi },
        { "square", [] (int n) { return (n / 24) % 2 ? 0.3f : -0.3f; }, 0.3 },
    };

    for (const auto& c : cases)
    {
        auto meter = makeMeter (16);
        run (meter, 3.0, c.signal);
        const auto expected = 1.5018759 * 2.0 / 3.0 * c.rectifiedMean;
        EXPECT_NEAR (meter.dsp->getTarget (0), expected, 0.01 * expected) << c.name;
        EXPECT_NEAR (meter.dsp->getDisplay (1), expected, 0.01 * expected) << c.name;
    }
}

TEST (VUMeterDSP, RisesAtOnceAndFallsByOnePointFivePercentPerMillisecond)
{
    auto meter = makeMeter (16);
    run (meter, 0.05, [] (int) { return 0.5f; });
    const auto risen = meter.dsp->getDisplay (0);
    EXPECT_GT (risen, 0.0f);
    EXPECT_FLOAT_EQ (risen, meter.dsp->getTarget (0)) << "the display rises with the target";

    // Fewer than four samples leave the averagers alone but mark the peak taken: the target is 0.
    TestBlock tiny (2, 3, 0.5f);
    meter.push (tiny);
    EXPECT_EQ (meter.dsp->getTarget (0), 0.0f);

    auto expected = (double) risen;
    for (int k = 0; k < 5; ++k)
    {
        meter.tick();
        expected *= 1.0 - 0.24;
        EXPECT_NEAR (meter.dsp->getDisplay (0), expected, 1e-6) << "tick " << k;
    }
}

TEST (VUMeterDSP, ALongIntervalFallsOntoTheTargetNotPastIt)
{
    // Intervals below the analyser's 200 ms idle timeout, which would reset it first.
    for (const auto interval : { 70, 100, 150 })
    {
        auto meter = makeMeter (interval);
        run (meter, 0.5, [] (int) { return 0.5f; });
        ASSERT_GT (meter.dsp->getDisplay (0), 0.1f);

        TestBlock tiny (2, 2, 0.5f);
        meter.push (tiny);
        meter.tick();
        EXPECT_GE (meter.dsp->getDisplay (0), 0.0f) << interval << " ms";
        EXPECT_LE (meter.dsp->getDisplay (0), 0.02f) << interval << " ms";
    }
}
