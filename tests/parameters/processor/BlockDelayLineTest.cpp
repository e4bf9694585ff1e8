/*
 * Sends blocks through a delay line and compares the output sample by sample with the input, first
 * with an audible delay over many small blocks, then at the limits of the delay range. The line is
 * prepared before it processes.
 */
#include "parameters/processor/BlockDelayLine.h"

#include <gtest/gtest.h>

TEST (BlockDelayLine, DelaysByWholeSamplesAcrossBlocksAndRingWraps)
{
    // A ring of 5 samples: blocks of 2 wrap at its end every few calls.
    BV::BlockDelayLine line (3);
    line.prepare ({ 48000.0, 16, 2 });
    line.setDelay (3.0f);

    std::vector<float> heard;
    int next = 1;

    for (const auto blockSize : { 1, 2, 2, 2, 2, 2, 2, 2 })
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int i = 0; i < blockSize; ++i, ++next)
        {
            buffer.setSample (0, i, (float) next);
            // The mirrored channel shows that both channels are delayed equally and are not mixed
            // up.
            buffer.setSample (1, i, (float) -next);
        }

        juce::dsp::AudioBlock<float> block (buffer);
        line.process (juce::dsp::ProcessContextReplacing<float> (block));

        for (int i = 0; i < blockSize; ++i)
        {
            heard.push_back (buffer.getSample (0, i));
            EXPECT_EQ (buffer.getSample (1, i), -buffer.getSample (0, i));
        }
    }

    // Inputs count from 1, so a delay of 3 gives three zeros and then, at index 3, the value 3 - 2
    // = 1.
    for (size_t i = 0; i < heard.size(); ++i)
        EXPECT_EQ (heard[i], i < 3 ? 0.0f : (float) (i - 2)) << "sample " << i;
}

TEST (BlockDelayLine, LimitsTheDelayAndPassesInputAtZero)
{
    BV::BlockDelayLine line (10);
    line.prepare ({ 48000.0, 64, 1 });

    line.setDelay (-4.0f);
    EXPECT_EQ (line.getDelay(), 0.0f);
    // The upper limit is the 10 given to the constructor.
    line.setDelay (1000.0f);
    EXPECT_EQ (line.getDelay(), 10.0f);

    line.setDelay (0.0f);
    juce::AudioBuffer<float> in (1, 64), out (1, 64);
    for (int i = 0; i < 64; ++i)
        in.setSample (0, i, std::sin ((float) i));

    juce::dsp::AudioBlock<float> inBlock (in), outBlock (out);
    line.process (juce::dsp::ProcessContextNonReplacing<float> (inBlock, outBlock));

    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (out.getSample (0, i), in.getSample (0, i));
}
