/*
 * Blends two buffers of constant samples under a smoothed gain and checks the result, once while
 * the gain moves and once while it rests.
 */
#include "parameters/processor/CrossfadeBlocks.h"

#include <gtest/gtest.h>

namespace
{
struct Blocks
{
    explicit Blocks (int samples) : wet (2, samples), dry (2, samples)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < samples; ++i)
            {
                wet.setSample (ch, i, 1.0f + (float) ch);
                dry.setSample (ch, i, -1.0f);
            }
    }

    juce::AudioBuffer<float> wet, dry;
};
} // namespace

TEST (CrossfadeBlocks, MovesLinearlyFromDryToWetOneStepPerSample)
{
    Blocks b (8);
    juce::SmoothedValue<float> fade (0.0f);
    fade.reset (4);
    fade.setTargetValue (1.0f);

    juce::dsp::AudioBlock<float> wet (b.wet), dry (b.dry);
    // Wet is also the output, so each sample must be read before it is overwritten.
    BV::crossfadeBlocks (fade, wet, dry, wet);

    for (int i = 0; i < 8; ++i)
    {
        // The gain steps before it is used: sample 0 has g = 0.25, giving 0.25 - 0.75 = -0.5 on
        // channel 0, and from sample 3 on it is wet alone.
        const auto g = std::min (1.0f, (float) (i + 1) / 4.0f);
        EXPECT_FLOAT_EQ (b.wet.getSample (0, i), g * 1.0f - (1.0f - g));
        EXPECT_FLOAT_EQ (b.wet.getSample (1, i), g * 2.0f - (1.0f - g));
    }
}

TEST (CrossfadeBlocks, AtRestCopiesWetAtUnityAndDryOtherwise)
{
    // A resting gain of 0.5 copies dry; a real mix would give 0.
    for (const auto& [gain, expected] : { std::pair{ 1.0f, 1.0f }, std::pair{ 0.0f, -1.0f }, std::pair{ 0.5f, -1.0f } })
    {
        Blocks b (4);
        juce::AudioBuffer<float> out (2, 4);
        out.clear();
        juce::SmoothedValue<float> fade (gain);
        juce::dsp::AudioBlock<float> wet (b.wet), dry (b.dry), output (out);
        BV::crossfadeBlocks (fade, wet, dry, output);
        EXPECT_EQ (out.getSample (0, 3), expected) << "gain " << gain;
    }
}
