/*
 * Checks a wrapper that switches a processing block on and off with a fade, using a doubling block
 * whose output shows the fade's gain directly, and real filters. The tests cover the fade's length
 * and shape, the rest state in which the wrapped block is no longer called, the unaltered sound
 * when on, and the absence of allocations. Each test prepares the wrapper before processing and
 * reaches the wrapped block through get().
 */
#include "dsp/blocks/BypassableProcessor.h"
#include "dsp/blocks/FilterCascade.h"
#include "dsp/blocks/StateVariableFilter.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
/** Doubles its input and counts the samples it was given. */
struct Doubler
{
    void process (const juce::dsp::AudioBlock<float>& block) noexcept
    {
        // With an input of 1 the dry path gives 1 and the wet path 2, so a mix with wet weight g
        // reads 1 + g.
        block.multiplyBy (2.0f);
        samplesSeen += block.getNumSamples();
    }

    size_t samplesSeen = 0;
};

juce::AudioBuffer<float> constant (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, samples);
    return buffer;
}
} // namespace

TEST (BypassableProcessor, SwitchingOnFadesLinearlyOverFloorOfFiftyMillisecondsTimesTheRate)
{
    // 0.05 as a float is slightly above 0.05, so 44100 Hz gives 2205 steps; 22050 Hz gives 1102.
    for (const auto& [rate, steps] :
         { std::pair{ 44100.0, 2205 }, std::pair{ 48000.0, 2400 }, std::pair{ 22050.0, 1102 } })
    {
        BypassableProcessor<Doubler> wrapper;
        wrapper.prepare ({ rate, 4096, 2 }, 0.05f);
        wrapper.setEnabled (false);
        // 4096 samples outlast the longest fade here, 2400, so the wrapper is at rest in the off
        // state before the count is cleared.
        auto settle = constant (2, 4096, 1.0f);
        wrapper.process (juce::dsp::AudioBlock<float> (settle));
        wrapper.get().samplesSeen = 0;

        wrapper.setEnabled (true);
        auto buffer = constant (2, 4096, 1.0f);
        wrapper.process (juce::dsp::AudioBlock<float> (buffer));

        EXPECT_EQ (wrapper.get().samplesSeen, 4096u) << "the wrapped block runs from the first sample";
        for (int i = 0; i < 4096; ++i)
        {
            // The gain has already moved one step on the first sample: at 44100 Hz it is 1/2205
            // for i = 0 and reaches 1 at i = 2204.
            const auto g = std::min (1.0f, (float) (i + 1) / (float) steps);
            ASSERT_NEAR (buffer.getSample (1, i), 1.0f + g, 1e-4f) << rate << " Hz, sample " << i;
        }
    }
}

TEST (BypassableProcessor, OffAndAtRestLeavesTheBlockAndTheWrappedBlockAlone)
{
    BypassableProcessor<Doubler> wrapper;
    wrapper.prepare ({ 48000, 512, 2 }, 0.05f);
    wrapper.setEnabled (false);

    // The fade takes 2400 samples at 48 kHz. Four blocks cover 2048, so it ends within the fifth,
    // which still goes to the wrapped block whole: 5 * 512 = 2560.
    for (int i = 0; i < 5; ++i)
    {
        auto buffer = constant (2, 512, 0.5f);
        wrapper.process (juce::dsp::AudioBlock<float> (buffer));
    }
    const auto seenWhileFading = wrapper.get().samplesSeen;
    EXPECT_EQ (seenWhileFading, 2560u) << "called for every block until the fade to off has ended";

    auto buffer = constant (2, 512, 0.5f);
    wrapper.process (juce::dsp::AudioBlock<float> (buffer));
    EXPECT_EQ (wrapper.get().samplesSeen, seenWhileFading);
    EXPECT_EQ (buffer.getSample (0, 0), 0.5f);
    EXPECT_EQ (buffer.getSample (1, 511), 0.5f);
}

TEST (BypassableProcessor, WrapsBlocksThatTakeAProcessContext)
{
    // The all-pass wrapped and on must sound exactly like the all-pass alone.
    juce::dsp::FirstOrderTPTFilter<float> alone;
    BypassableProcessor<juce::dsp::FirstOrderTPTFilter<float>> wrapped;
    const juce::dsp::ProcessSpec spec{ 48000, 256, 2 };

    for (auto* f : { &alone, &wrapped.get() })
    {
        f->setType (juce::dsp::FirstOrderTPTFilterType::allpass);
        f->setCutoffFrequency (500.0f);
        f->prepare (spec);
    }
    // The wrapper is left in its initial state, so the exact comparison below also requires that
    // it starts on, with no fade running.
    wrapped.prepare (spec, 0.05f);

    juce::AudioBuffer<float> a (2, 256);
    // Each channel gets its own frequency, so that mixed-up channels would show.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            a.setSample (ch, i, std::sin (0.05f * (float) (i * (ch + 1))));
    juce::AudioBuffer<float> b (a);

    juce::dsp::AudioBlock<float> blockA (a);
    alone.process (juce::dsp::ProcessContextReplacing<float> (blockA));
    wrapped.process (juce::dsp::AudioBlock<float> (b));

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
        {
            ASSERT_EQ (b.getSample (ch, i), a.getSample (ch, i));
            ASSERT_NE (b.getSample (ch, 200), std::sin (0.05f * (float) (200 * (ch + 1)))) << "the all-pass ran";
        }
}

TEST (BypassableProcessor, FadingDoesNotAllocate)
{
    BypassableProcessor<FilterCascade> cascade;
    BypassableProcessor<StateVariableFilter> svf;
    const juce::dsp::ProcessSpec spec{ 48000, 512, 2 };
    cascade.prepare (spec, 0.05f);
    cascade.get().prepare (spec);
    svf.prepare (spec, 0.05f);
    svf.get().prepare (spec);

    auto buffer = constant (2, 512, 0.25f);
    juce::dsp::AudioBlock<float> block (buffer);

    BV::Test::AllocationCounter counter;
    // Each pass gives the cascade 3072 samples, enough to finish a 2400-sample fade, but the other
    // filter just 600, so that one is switched back in mid-fade. The counter is created after the
    // set-up, whose allocations are therefore left out.
    for (const auto on : { false, true, false })
    {
        cascade.setEnabled (on);
        svf.setEnabled (on);
        for (int i = 0; i < 6; ++i)
        {
            cascade.process (block);
            svf.process (block.getSubBlock (0, 100));
        }
    }
    EXPECT_EQ (counter.count(), 0u);
}
