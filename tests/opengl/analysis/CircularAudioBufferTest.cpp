/*
 * Checks the ring buffer against plain vectors that hold what was written to it. Small helpers
 * make numbered blocks, wrap them as the views that write() takes, and copy the newest samples of
 * a channel out for comparison. The tests cover wrapping and oversized blocks, gains, reads longer
 * than the ring, clearing and rewinding, and channel counts that do not match.
 */
#include "brenvo_plugins_opengl/analysis/CircularAudioBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Everything ever written to one channel, in order: the ring must give back its tail.
using History = std::vector<float>;

// The counter runs on from block to block, so a lost, repeated or misplaced sample shows up as a
// wrong number. From a counter of 3, two samples give 4, 5 on channel 0 and 1004, 1005 on channel
// 1. Whole numbers this small are exact in a float, so the tests can compare with ==.
std::vector<std::vector<float>> makeBlock (int channels, int samples, float& counter)
{
    std::vector<std::vector<float>> data ((size_t) channels, std::vector<float> ((size_t) samples));
    for (int i = 0; i < samples; ++i)
    {
        counter += 1.0f;
        for (int ch = 0; ch < channels; ++ch)
            data[(size_t) ch][(size_t) i] = counter + 1000.0f * (float) ch;
    }
    return data;
}

// The view owns nothing: it refers to both the samples and the pointer list, so the caller keeps
// the two alive and unchanged while using it.
juce::dsp::AudioBlock<float> viewOf (std::vector<std::vector<float>>& data, std::vector<float*>& pointers)
{
    pointers.clear();
    for (auto& channel : data)
        pointers.push_back (channel.data());
    return { pointers.data(), pointers.size(), data.empty() ? 0 : data[0].size() };
}

// Reads all channels of the ring and returns one. The destination is zeroed first, so samples that
// the ring does not fill come back as 0.
std::vector<float> readNewest (const BV::CircularAudioBuffer& ring, int channel, int count, float gain = 1.0f)
{
    juce::AudioBuffer<float> destination (ring.getNumChannels(), count);
    destination.clear();
    juce::dsp::AudioBlock<float> block (destination);
    ring.readLatest (block, gain);
    const auto* data = destination.getReadPointer (channel);
    return { data, data + count };
}
} // namespace

TEST (CircularAudioBuffer, GivesBackTheNewestSamplesInOrderWhateverTheBlockSizes)
{
    struct Case
    {
        int length;
        std::vector<int> blocks;
        int readCount;
    };

    const Case cases[]{
        { 8, { 3, 3, 3, 3 }, 8 },   // wraps in the middle of a block
        { 8, { 8, 8 }, 8 },         // exact multiples
        { 8, { 5, 13 }, 8 },        // a block longer than the ring keeps its newest samples
        { 8, { 2, 20, 1 }, 5 },     // a short read after an oversized block
        { 10, { 7, 7, 7 }, 3 },     // length not a multiple of 4
        { 4, { 1, 1, 1, 1, 1 }, 4 } // single samples
    };

    for (const auto& c : cases)
    {
        BV::CircularAudioBuffer ring;
        ring.setSize (2, c.length);

        History history[2];
        float counter = 0.0f;

        for (const auto blockLength : c.blocks)
        {
            auto data = makeBlock (2, blockLength, counter);
            for (int ch = 0; ch < 2; ++ch)
                history[ch].insert (history[ch].end(), data[(size_t) ch].begin(), data[(size_t) ch].end());

            std::vector<float*> pointers;
            ring.write (viewOf (data, pointers), 1.0f);
        }

        for (int ch = 0; ch < 2; ++ch)
        {
            // For length 8 and blocks of 5 and 13, samples 1 to 18 were written and 11 to 18 must
            // come back, or 1011 to 1018 on channel 1.
            const History expected (history[ch].end() - c.readCount, history[ch].end());
            EXPECT_EQ (readNewest (ring, ch, c.readCount), expected) << "length " << c.length << " channel " << ch;
        }

        int total = 0;
        for (const auto b : c.blocks)
            total += b;
        // The position moves by the full length of a block, even one longer than the ring: 5 + 13
        // = 18 samples in a ring of 8 leave it at 2.
        EXPECT_EQ (ring.getWritePosition(), total % c.length);
    }
}

TEST (CircularAudioBuffer, AppliesTheGainOnWriteAndOnRead)
{
    BV::CircularAudioBuffer ring;
    ring.setSize (1, 4);

    std::vector<std::vector<float>> data{ { 1.0f, -2.0f } };
    std::vector<float*> pointers;
    ring.write (viewOf (data, pointers), 0.5f);
    EXPECT_EQ (readNewest (ring, 0, 2), (std::vector<float>{ 0.5f, -1.0f }));
    // The read gain scales the copy alone; the stored 0.5 and -1 turn up unchanged in the last
    // check below.
    EXPECT_EQ (readNewest (ring, 0, 2, 4.0f), (std::vector<float>{ 2.0f, -4.0f }));

    // A gain of 0 writes zeros, even over samples that are not finite.
    std::vector<std::vector<float>> bad{ { std::numeric_limits<float>::quiet_NaN(), 3.0f } };
    // NaN times 0 is still NaN, so the ring has to store zeros here rather than multiply.
    ring.write (viewOf (bad, pointers), 0.0f);
    EXPECT_EQ (readNewest (ring, 0, 4), (std::vector<float>{ 0.5f, -1.0f, 0.0f, 0.0f }));
}

TEST (CircularAudioBuffer, ReadingMoreThanTheRingFillsOnlyTheFirstSamples)
{
    BV::CircularAudioBuffer ring;
    ring.setSize (1, 3);

    std::vector<std::vector<float>> data{ { 1.0f, 2.0f, 3.0f, 4.0f } };
    std::vector<float*> pointers;
    ring.write (viewOf (data, pointers), 1.0f);

    juce::AudioBuffer<float> destination (1, 5);
    destination.clear();
    // A marker past the ring's three samples, to show that the rest of the destination is left as
    // it was.
    destination.setSample (0, 4, 9.0f);
    ring.readLatest (destination, 1.0f);

    const auto* out = destination.getReadPointer (0);
    // Sample 1 was overwritten by the fourth one; the remaining three land at the start, oldest
    // first, not at the end.
    EXPECT_EQ ((std::vector<float> (out, out + 5)), (std::vector<float>{ 2.0f, 3.0f, 4.0f, 0.0f, 9.0f }));
}

TEST (CircularAudioBuffer, SetSizeAlwaysClearsAndRewindsAndFillRewinds)
{
    BV::CircularAudioBuffer ring;
    ring.setSize (2, 6);

    std::vector<std::vector<float>> data{ { 1.0f, 2.0f, 3.0f }, { 4.0f, 5.0f, 6.0f } };
    std::vector<float*> pointers;
    ring.write (viewOf (data, pointers), 1.0f);
    ASSERT_EQ (ring.getWritePosition(), 3);

    // An unchanged shape must still clear: without that, channel 1 would give back 4, 5 and 6.
    ring.setSize (2, 6); // same shape
    EXPECT_EQ (ring.getWritePosition(), 0);
    EXPECT_EQ (readNewest (ring, 1, 6), std::vector<float> (6, 0.0f));

    ring.write (viewOf (data, pointers), 1.0f);
    // The write just before left the position at 3, so the 0 below shows that fill() rewinds.
    ring.fill (0.25f);
    EXPECT_EQ (ring.getWritePosition(), 0);
    EXPECT_EQ (readNewest (ring, 0, 6), std::vector<float> (6, 0.25f));

    ring.setSize (1, 9);
    EXPECT_EQ (ring.getNumChannels(), 1);
    EXPECT_EQ (ring.getLength(), 9);
}

TEST (CircularAudioBuffer, IgnoresChannelsItDoesNotHaveAndAnEmptyShape)
{
    // A mono ring fed a stereo block (a layout change racing a push) must not write past its end.
    BV::CircularAudioBuffer ring;
    ring.setSize (1, 4);

    std::vector<std::vector<float>> data{ { 1.0f, 2.0f }, { 7.0f, 8.0f } };
    std::vector<float*> pointers;
    ring.write (viewOf (data, pointers), 1.0f);
    EXPECT_EQ (readNewest (ring, 0, 2), (std::vector<float>{ 1.0f, 2.0f }));

    // The opposite mismatch: three channels read from a mono ring. Channel 0 is filled, and the 5
    // on channel 2 must survive.
    juce::AudioBuffer<float> wide (3, 2);
    wide.clear();
    wide.setSample (2, 0, 5.0f);
    ring.readLatest (wide, 1.0f);
    EXPECT_EQ (wide.getSample (0, 1), 2.0f);
    EXPECT_EQ (wide.getSample (2, 0), 5.0f);

    // Without setSize() the ring has no length to wrap at, so writing and reading must both do
    // nothing.
    BV::CircularAudioBuffer empty;
    empty.write (viewOf (data, pointers), 1.0f);
    juce::AudioBuffer<float> out (1, 2);
    out.clear();
    empty.readLatest (out, 1.0f);
    EXPECT_EQ (empty.getWritePosition(), 0);
    EXPECT_EQ (out.getSample (0, 0), 0.0f);
}
