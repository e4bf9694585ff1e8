/*
 * Checks the codec on constant stereo buffers with hand-worked values, on random data for an exact
 * round trip, and during a fade of the encode amount. Encoding works in place: channel 0 turns
 * from left into mid and channel 1 from right into side, and decoding reverses this.
 */
#include "dsp/blocks/MidSideCodec.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
juce::AudioBuffer<float> stereo (float a, float b, int samples = 4)
{
    juce::AudioBuffer<float> buffer (2, samples);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), a, samples);
    juce::FloatVectorOperations::fill (buffer.getWritePointer (1), b, samples);
    return buffer;
}
} // namespace

TEST (MidSideCodec, EncodesAndDecodesWithSideAsRightMinusLeftOverTwo)
{
    struct Case
    {
        float left, right, mid, side;
    };

    MidSideCodec codec;
    codec.prepare ({ 48000, 512, 2 });

    for (const auto c : { Case{ 1, 0, 0.5f, -0.5f }, Case{ 0, 1, 0.5f, 0.5f }, Case{ 0.3f, 0.3f, 0.3f, 0 },
                          Case{ 0.25f, -0.75f, -0.25f, -0.5f } })
    {
        // For left 0.25 and right -0.75, mid is -0.5 / 2 = -0.25 and side is (-0.75 - 0.25) / 2 =
        // -0.5. Decoding takes left as mid - side = 0.25 and right as mid + side = -0.75.
        auto buffer = stereo (c.left, c.right);
        codec.encode (juce::dsp::AudioBlock<float> (buffer));
        EXPECT_FLOAT_EQ (buffer.getSample (0, 3), c.mid) << c.left << ", " << c.right;
        EXPECT_FLOAT_EQ (buffer.getSample (1, 3), c.side) << c.left << ", " << c.right;

        // Decoding starts from the table's values, not from the encoded buffer, so an error in
        // `encode` cannot cancel one in `decode`.
        auto coded = stereo (c.mid, c.side);
        codec.decode (juce::dsp::AudioBlock<float> (coded));
        EXPECT_FLOAT_EQ (coded.getSample (0, 3), c.left) << c.mid << ", " << c.side;
        EXPECT_FLOAT_EQ (coded.getSample (1, 3), c.right) << c.mid << ", " << c.side;
    }
}

TEST (MidSideCodec, EncodeThenDecodeGivesTheInputBackExactlyAndLeavesFurtherChannels)
{
    // Values on a grid of 1/1024 survive halving without rounding.
    std::mt19937 generator (3);
    std::uniform_int_distribution<int> grid (-1024, 1024);
    juce::AudioBuffer<float> input (3, 300);
    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 300; ++i)
            input.setSample (ch, i, (float) grid (generator) / 1024.0f);

    MidSideCodec codec;
    codec.prepare ({ 48000, 512, 2 });
    juce::AudioBuffer<float> buffer (input);

    BV::Test::AllocationCounter counter;
    codec.encode (juce::dsp::AudioBlock<float> (buffer));
    // Checked between the two calls, since `decode` could undo a change that `encode` made to the
    // third channel.
    EXPECT_EQ (buffer.getSample (2, 7), input.getSample (2, 7));
    codec.decode (juce::dsp::AudioBlock<float> (buffer));
    EXPECT_EQ (counter.count(), 0u);

    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), input.getSample (ch, i)) << "channel " << ch << ", sample " << i;
}

TEST (MidSideCodec, MovingTheEncodeAmountFadesBetweenCodedAndUncoded)
{
    MidSideCodec codec;
    codec.prepare ({ 48000, 4096, 2 });
    codec.setEncodeAmount (0.0f);
    auto buffer = stereo (1.0f, 0.0f, 4096);

    BV::Test::AllocationCounter counter;
    codec.encode (juce::dsp::AudioBlock<float> (buffer));
    EXPECT_EQ (counter.count(), 0u);

    // 2400 steps at 48 kHz, from the coded (0.5, -0.5) to the uncoded (1, 0).
    for (const auto i : { 0, 1199, 2399, 4095 })
    {
        // Sample i already has i + 1 steps applied: at i = 1199, g is 0.5 and the pair is (0.75,
        // -0.25). The clamp holds g at 0 once the fade has ended, as at 4095.
        const auto g = std::max (0.0f, 1.0f - (float) (i + 1) / 2400.0f);
        EXPECT_NEAR (buffer.getSample (0, i), g * 0.5f + (1 - g) * 1.0f, 1e-4f) << "sample " << i;
        EXPECT_NEAR (buffer.getSample (1, i), g * -0.5f, 1e-4f) << "sample " << i;
    }
}
