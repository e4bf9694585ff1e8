#include "processor/stages/TimingStage.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

/** Runs a 100 Hz tone through the stage in blocks, applying each (sample, delay) change at the
    start of the block that holds it; returns the largest sample-to-sample change. */
double largestStep (int blockSize, std::vector<std::pair<int, double>> changes, int length)
{
    TimingStage stage;
    stage.prepare ({ rate, (juce::uint32) blockSize, 1 });
    stage.reset (rate);

    std::vector<float> out;
    juce::AudioBuffer<float> buffer (1, blockSize);

    for (int start = 0; start < length; start += blockSize)
    {
        for (const auto& [at, delay] : changes)
            if (at >= start && at < start + blockSize)
                stage.setDelay (delay);

        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (
                0, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 100.0 * (start + i) / rate));

        juce::dsp::AudioBlock<float> block (buffer);
        stage.process (block);

        for (int i = 0; i < blockSize; ++i)
            out.push_back (buffer.getSample (0, i));
    }

    return BV::Test::largestStep (out);
}
} // namespace

// The tone moves by at most 2 pi 100 / 48000 * 0.5 = 0.0065 per sample, and a crossfade between
// two taps adds at most (1 / 1440) of their difference; a tap that jumped would show a step of up
// to the tone's whole swing.
TEST (TimingStage, NeverJumpsWhenAFadeEndsOnABlockEdgeOrTheDelayReturns)
{
    constexpr float toneSlope = 0.0075f;

    for (const auto blockSize : { 1, 32, 480, 512 })
    {
        // A fade of 1440 samples ends exactly on a block edge at blocks of 1, 32 and 480.
        EXPECT_LT (largestStep (blockSize, { { 0, 0.0 }, { 4800, 500.0 } }, 24000), toneSlope) << blockSize;
        // Back to the delay the idle tap still holds.
        EXPECT_LT (largestStep (blockSize, { { 4800, 500.0 }, { 12000, 0.0 } }, 24000), toneSlope) << blockSize;
        // A change that arrives while a fade runs.
        EXPECT_LT (largestStep (blockSize, { { 4800, 500.0 }, { 5000, 120.5 }, { 5100, 0.0 } }, 24000), toneSlope)
            << blockSize;
    }
}

TEST (TimingStage, SettlesOnTheNewDelayExactly)
{
    TimingStage stage;
    stage.prepare ({ rate, 64, 1 });
    stage.reset (rate);
    stage.setDelay (37.0);

    std::vector<float> in, out;
    juce::AudioBuffer<float> buffer (1, 64);
    juce::Random random (4);

    for (int block = 0; block < 100; ++block)
    {
        for (int i = 0; i < 64; ++i)
        {
            buffer.setSample (0, i, random.nextFloat());
            in.push_back (buffer.getSample (0, i));
        }
        juce::dsp::AudioBlock<float> view (buffer);
        stage.process (view);
        for (int i = 0; i < 64; ++i)
            out.push_back (buffer.getSample (0, i));
    }

    for (size_t i = out.size() - 1000; i < out.size(); ++i)
        ASSERT_EQ (out[i], in[i - 37]) << i;
}
