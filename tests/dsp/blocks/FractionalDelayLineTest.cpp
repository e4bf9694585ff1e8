/*
 * Feeds ramps, cubics and sines through the delay line and compares the output with the same
 * function evaluated at a shifted index, so fractional delays need no second implementation to
 * check against. Streaming tests go through `delayed`, which calls `process` in place. Others
 * drive the ring by hand with `pushBlock`, `readLinear` and `advanceReadPosition`, where writing
 * and reading advance separately. The line keeps its history and settings between calls, so a test
 * that needs a clean start builds a new one.
 */
#include "dsp/blocks/FractionalDelayLine.h"

#include "Measure.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>

using namespace BV::Test;

namespace
{
/** Runs `signal` (a function of the sample index) through the line in place, in blocks. */
std::vector<float> delayed (FractionalDelayLine& line, const std::function<double (double)>& signal, int length,
                            int blockSize)
{
    std::vector<float> output;
    juce::AudioBuffer<float> buffer (1, blockSize);

    for (int start = 0; start < length; start += blockSize)
    {
        // The last block may be short: 3000 samples in blocks of 7 leave 4, and the line must not
        // see the stale rest of the buffer.
        const auto n = std::min (blockSize, length - start);
        for (int i = 0; i < n; ++i)
            buffer.setSample (0, i, (float) signal (start + i));

        const auto block = juce::dsp::AudioBlock<float> (buffer).getSubBlock (0, (size_t) n);
        line.process (block, block);
        output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
    }
    return output;
}

void prepareLine (FractionalDelayLine& line, int maximumDelay, int interpolation)
{
    line.setMaximumDelayInSamples (maximumDelay);
    line.prepare ({ 48000, 512, 1 });
    line.interpolation = interpolation;
}

// Third-order Lagrange interpolation reproduces a cubic exactly, linear interpolation a ramp.
double cubic (double n) { return 1e-7 * (n - 20) * (n - 35) * (n + 5); }
// Runs from -1 at n = 0 to 0.99 at n = 199, so values stay near unit size and float rounding stays
// below the tolerances.
double ramp (double n) { return 0.01 * n - 1.0; }
} // namespace

TEST (FractionalDelayLine, InterpolationsDelayByTheirAmount)
{
    struct Case
    {
        int interpolation;
        float delay;
        double (*signal) (double);
        // Differs from `delay` where the mode truncates: without interpolation, 2.5 acts as 2.
        double expectedDelay;
    };

    const Case cases[]{
        { FractionalDelayLine::linear, 0.0f, ramp, 0.0 },
        { FractionalDelayLine::linear, 2.5f, ramp, 2.5 },
        { FractionalDelayLine::linear, 7.25f, ramp, 7.25 },
        { FractionalDelayLine::linear, 16.0f, ramp, 16.0 },
        { FractionalDelayLine::none, 2.5f, ramp, 2.0 },
        { FractionalDelayLine::none, 6.0f, cubic, 6.0 },
        { FractionalDelayLine::lagrange3rd, 1.5f, cubic, 1.5 },
        { FractionalDelayLine::lagrange3rd, 0.25f, cubic, 0.25 },
        { FractionalDelayLine::lagrange3rd, 5.7f, cubic, 5.7 },
    };

    for (const auto& c : cases)
    {
        // Blocks of 5 in a ring of 32 cross the ring's end at every position.
        FractionalDelayLine line;
        prepareLine (line, 16, c.interpolation);
        line.setDelay (c.delay);
        const auto output = delayed (line, c.signal, 200, 5);

        // Earlier outputs reach back before the signal began: with a delay of 16, output 15 would
        // need ramp (-1). Starting at 20 clears the longest delay.
        for (int n = 20; n < 200; ++n)
            ASSERT_NEAR (output[(size_t) n], c.signal (n - c.expectedDelay), 2e-6)
                << "interpolation " << c.interpolation << ", delay " << c.delay << ", sample " << n;
    }
}

TEST (FractionalDelayLine, WithoutInterpolationTheFractionIsDroppedForGood)
{
    FractionalDelayLine line;
    prepareLine (line, 16, FractionalDelayLine::none);
    line.setDelay (2.5f);
    delayed (line, ramp, 10, 5);
    EXPECT_EQ (line.getDelay(), 2.0f);

    line.interpolation = FractionalDelayLine::linear;
    const auto output = delayed (line, ramp, 10, 5);
    // The signal restarts at index 0 in this call, so output 9 is ramp (7) = -0.93. Had the half
    // sample come back with linear interpolation, it would be ramp (6.5) = -0.935, far outside the
    // tolerance.
    EXPECT_NEAR (output[9], ramp (7.0), 1e-6);
}

TEST (FractionalDelayLine, ThiranAllPassHasUnitGainAndItsPhaseDelay)
{
    // The steady output of a sine is the sine shifted by the whole delay and by the phase of
    // (a + e^-jw) / (1 + a e^-jw), a = (1 - d) / (1 + d), with the fraction d moved into [0.618, 1.618)
    // when there is a whole sample to take it from.
    struct Case
    {
        float delay;
        int whole;
        double fraction;
    };

    // 3.25 lends a whole sample to its fraction, giving 2 + 1.25 and a = -0.25 / 2.25 = -0.111.
    // 4.8 stays 4 + 0.8. 0.3 has no whole sample to lend and keeps a = 0.7 / 1.3 = 0.538.
    for (const auto c : { Case{ 3.25f, 2, 1.25 }, Case{ 4.8f, 4, 0.8 }, Case{ 0.3f, 0, 0.3 } })
        for (const auto w : { 0.05, 0.5, 2.0 })
        {
            FractionalDelayLine line;
            prepareLine (line, 16, FractionalDelayLine::thiran);
            line.setDelay (c.delay);
            const auto signal = [w] (double n) { return std::sin (w * n); };
            const auto output = delayed (line, signal, 3000, 7);

            const auto a = (1.0 - c.fraction) / (1.0 + c.fraction);
            const auto z = std::polar (1.0, -w);
            const auto phase = std::arg ((a + z) / (1.0 + a * z));

            // The start-up transient shrinks by |a| per sample, at most 0.538 here, so it is long
            // gone by sample 2900. Expecting a sine of amplitude one checks the gain along with
            // the phase.
            for (int n = 2900; n < 3000; ++n)
                ASSERT_NEAR (output[(size_t) n], std::sin (w * (n - c.whole) + phase), 1e-5)
                    << "delay " << c.delay << ", w " << w << ", sample " << n;
        }
}

TEST (FractionalDelayLine, UnknownInterpolationLeavesAnInPlaceBlockUndelayed)
{
    FractionalDelayLine line;
    prepareLine (line, 16, 7);
    line.setDelay (3.0f);
    const auto output = delayed (line, ramp, 20, 5);
    for (int n = 0; n < 20; ++n)
        EXPECT_FLOAT_EQ (output[(size_t) n], (float) ramp (n));
}

TEST (FractionalDelayLine, TwoDelaysAreReadPerSampleFromOnePushedBlock)
{
    // Write a block, then read two delays at every read position and move it on by hand.
    FractionalDelayLine line;
    prepareLine (line, 64, FractionalDelayLine::linear);
    juce::AudioBuffer<float> buffer (1, 24);

    for (int block = 0; block < 10; ++block)
    {
        for (int i = 0; i < 24; ++i)
            buffer.setSample (0, i, (float) ramp (block * 24 + i));
        // The whole block goes in before the first read, so the ring has to hold the 23 samples
        // ahead of the read position as well as the 31 behind it that a delay of 30.25 reaches.
        line.pushBlock (juce::dsp::AudioBlock<float> (buffer));

        for (int i = 0; i < 24; ++i)
        {
            const auto n = block * 24 + i;
            const auto position = line.getReadPosition (0);
            line.setDelay (3.5f);
            const auto a = line.readLinear (0, position);
            line.setDelay (30.25f);
            const auto b = line.readLinear (0, position);
            line.advanceReadPosition (0);

            // A delay of 30.25 interpolates between samples n - 30 and n - 31, so 31 is the first
            // n with both inside the signal.
            if (n >= 31)
            {
                ASSERT_NEAR (a, ramp (n - 3.5), 1e-5) << "sample " << n;
                ASSERT_NEAR (b, ramp (n - 30.25), 1e-5) << "sample " << n;
            }
        }
    }

    EXPECT_EQ (line.getReadPosition (0), 240 % line.getTotalSize());
}

TEST (FractionalDelayLine, DelaysAreLimitedToTheRange)
{
    FractionalDelayLine line;
    prepareLine (line, 10, FractionalDelayLine::linear);
    // The ring is twice as long as the maximum delay.
    EXPECT_EQ (line.getTotalSize(), 20);

    line.setDelay (-3.0f);
    EXPECT_EQ (line.getDelay(), 0.0f);
    line.setDelay (1.0e6f);
    EXPECT_EQ (line.getDelay(), 10.0f);

    const auto output = delayed (line, ramp, 60, 10);
    EXPECT_NEAR (output[59], ramp (49), 1e-6);
}

TEST (FractionalDelayLine, ALineUsedWithoutAMaximumDelayStaysInsideItsRing)
{
    FractionalDelayLine line;
    line.prepare ({ 48000, 512, 1 });
    line.setDelay (8.0f);
    const auto output = delayed (line, ramp, 40, 4);
    EXPECT_NEAR (output[39], ramp (31), 1e-6);
}

TEST (FractionalDelayLine, BlocksLongerThanTheRingAreDelayedInPiecesWithoutOverrun)
{
    // A ring of 16 samples (maximum delay 8) given blocks of up to 100 samples.
    for (int interpolation = FractionalDelayLine::none; interpolation <= FractionalDelayLine::thiran; ++interpolation)
        for (const int blockSize : { 9, 16, 17, 100 })
        {
            FractionalDelayLine line;
            prepareLine (line, 8, interpolation);
            // A whole delay lets one expectation serve all four modes. Thiran splits 6 into 5 + 1,
            // where a = 0 and the all-pass becomes a plain one-sample delay.
            line.setDelay (6.0f);
            const auto output = delayed (line, ramp, 300, blockSize);

            for (int n = 6; n < 300; ++n)
                ASSERT_NEAR (output[(size_t) n], ramp (n - 6), 1e-5) << interpolation << ", block " << blockSize;
        }

    // Written alone, a long block leaves the ring as if it had been written in pieces.
    FractionalDelayLine line;
    prepareLine (line, 8, FractionalDelayLine::linear);
    line.setDelay (3.0f);
    std::vector<float> samples (37);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (float) ramp ((double) i);
    const float* channel[]{ samples.data() };
    line.pushBlock (juce::dsp::AudioBlock<const float> (channel, 1, samples.size()));
    // The last of the 37 samples, index 36, sits at 36 % 16 = 4, and the one three before it is
    // ramp (33) = -0.67.
    EXPECT_NEAR (line.readLinear (0, 36 % line.getTotalSize()), ramp (33), 1e-6);
}

TEST (FractionalDelayLine, ProcessingDoesNotAllocate)
{
    FractionalDelayLine line;
    prepareLine (line, 48000, FractionalDelayLine::linear);
    juce::AudioBuffer<float> buffer (1, 512);
    buffer.clear();
    juce::dsp::AudioBlock<float> block (buffer);

    // Counting starts once the line and buffer have their memory. `delayed` would not do here,
    // because its output vector grows.
    BV::Test::AllocationCounter counter;
    for (int interpolation = 0; interpolation < 4; ++interpolation)
    {
        line.interpolation = interpolation;
        line.setDelay (100.3f * (float) interpolation);
        for (int i = 0; i < 200; ++i)
            line.process (block, block);
        line.pushBlock (block);
        (void) line.readLinear (0, line.getReadPosition (0));
        line.advanceReadPosition (0);
    }
    EXPECT_EQ (counter.count(), 0u);
}
