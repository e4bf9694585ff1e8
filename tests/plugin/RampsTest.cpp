/*
 * Checks the processor while its parameters move. The first test plays a tone, changes one
 * parameter in the middle and compares the largest sample-to-sample jump around the change with
 * the tone's jumps before and long after it. The second changes random parameters before each
 * block of noise and counts the allocations made inside processBlock. Both repeat over several
 * block sizes, down to single samples, and use a new harness for each case, so no state leaks
 * between cases.
 */
#include "ProcessorHarness.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
using BV::Test::ProcessorHarness;
constexpr double rate = 48000.0;

/** Largest sample-to-sample change of either channel over [from, to). */
double largestStep (const juce::AudioBuffer<float>& out, int from, int to)
{
    // Starts one sample early so that the jump into the first sample of the range counts too; at 0
    // there is no earlier sample.
    from = std::max (0, from - 1);
    double worst = 0.0;
    for (int ch = 0; ch < out.getNumChannels(); ++ch)
        worst = std::max (worst, BV::Test::largestStep ({ out.getReadPointer (ch, from), (size_t) (to - from) }));
    return worst;
}

struct Change
{
    // Plain values: `setup` is applied first, then `before`, and `after` arrives during the run.
    const char* id;
    float before, after;
    std::vector<std::pair<const char*, float>> setup = {};
};
} // namespace

// Every change that is ramped glides: while it happens, no sample jumps further than the steady
// signal moves on either side of it. A step in the gain of a 100 Hz tone shows as a jump of the
// step's size, far above the tone's own slope of 2 pi 100 / 48000 of its amplitude per sample.
TEST (ChannelChain, RampedChangesAreFreeOfStepsAtEveryBlockSize)
{
    // The setup entries switch on the section or mode in which the changed parameter has an
    // effect; GAIN_L, for example, is used only with GAIN_MODE at 1.
    const Change changes[]{
        { "BYPASS", 0.0f, 1.0f, { { "GAIN", -12.0f } } },
        { "GAIN", 0.0f, -30.0f },
        { "GAIN", 0.0f, -60.0f },
        { "TRIM", 100.0f, 0.0f },
        { "PAN", 0.0f, -100.0f },
        { "GAIN_L", 0.0f, 12.0f, { { "GAIN_MODE", 1.0f } } },
        { "DUAL_PAN_L", -100.0f, 100.0f, { { "PAN_MODE", 1.0f } } },
        { "PAN_MODE", 0.0f, 1.0f },
        { "STEREO_MODE", 0.0f, 3.0f },
        { "STEREO_MODE", 0.0f, 1.0f },
        { "PHASE_INVERT_L", 0.0f, 1.0f },
        { "MONO_MODE", 0.0f, 1.0f },
        { "WIDTH", 100.0f, 0.0f },
        { "SIDE_GAIN", 100.0f, 400.0f, { { "WIDTH_MODE", 1.0f } } },
        { "WIDTH_ENABLED", 1.0f, 0.0f, { { "WIDTH", 300.0f } } },
        { "HP_ENABLED", 0.0f, 1.0f, { { "HP_FREQ", 80.0f } } },
        { "HP_FREQ", 20.0f, 200.0f, { { "HP_ENABLED", 1.0f } } },
        { "PHASE_SHIFT_ENABLED", 0.0f, 1.0f, { { "PHASE_SHIFT", 300.0f } } },
        { "BASS_MONO_ENABLED", 0.0f, 1.0f, { { "BASS_MONO_FREQ", 300.0f } } },
        { "BASS_MONO_FREQ", 20.0f, 500.0f, { { "BASS_MONO_ENABLED", 1.0f } } },
        { "TIMING_SAMPLES_L", 0.0f, 500.0f, { { "TIMING_ENABLED", 1.0f } } },
        { "TIMING_ENABLED", 0.0f, 1.0f, { { "TIMING_SAMPLES_L", 1000.0f } } },
        { "TIMING_MS_L", 0.0f, 7.3f, { { "TIMING_ENABLED", 1.0f }, { "TIMING_TYPE", 1.0f } } },
    };

    // The channels differ in level and phase, because with equal channels a swap or a mono sum
    // would change nothing and those cases would prove nothing.
    const auto input = BV::Test::sines ((int) rate, rate, 100.0, { 0.5f, 0.4f }, { 0.0, 1.0 });
    const auto changeAt = 12000;

    for (const auto blockSize : { 1, 32, 480, 512 })
        for (const auto& c : changes)
        {
            ProcessorHarness h;
            for (const auto& [id, value] : c.setup)
                h.set (id, value);
            h.set (c.id, c.before);
            h.prepare (rate, blockSize);

            const auto out = h.run (input, { blockSize },
                                    [&] (int start)
                                    {
                                        // True for exactly one block, the one that holds changeAt.
                                        // The change lands at that block's start, which can be
                                        // earlier: at blocks of 512 it comes at 11776, at 480
                                        // exactly at 12000.
                                        if (start <= changeAt && changeAt < start + blockSize)
                                            h.set (c.id, c.after);
                                    });

            // The larger slope of the two ends counts, since a change may raise the level: 12 dB
            // makes the tone about four times as steep. The second range starts half a second
            // after the change.
            const auto steady = std::max (largestStep (out, 2000, changeAt), largestStep (out, 36000, 48000));
            const auto during = largestStep (out, changeAt - blockSize, 36000);
            // For a tone of amplitude 0.5 the slope is about 0.0065, so the limit is about 0.0095,
            // while an unramped mute at the peak would jump by 0.5.
            EXPECT_LT (during, 1.3f * steady + 1.0e-3f)
                << c.id << " " << c.before << " -> " << c.after << " at blocks of " << blockSize;
        }
}

TEST (ChannelChain, ProcessBlockAllocatesNothingWhileEveryParameterIsAutomated)
{
    for (const auto blockSize : { 1, 32, 512 })
    {
        ProcessorHarness h;
        h.prepare (rate, blockSize);

        auto& state = h.processor().getValueTreeState();
        juce::Random random (3);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        std::size_t allocations = 0;

        // The extra 200 keeps the number of blocks, and so of parameter changes, high for large
        // blocks: 4200 blocks of 1, 325 of 32 and 207 of 512.
        for (int block = 0; block < 4000 / blockSize + 200; ++block)
        {
            for (auto* p : h.processor().getParameters())
                if (random.nextInt (4) == 0)
                    p->setValueNotifyingHost (random.nextFloat());

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);

            // Created after the parameter changes and the noise, so that only processBlock is
            // measured.
            BV::Test::AllocationCounter counter;
            h.processor().processBlock (buffer, midi);
            allocations += counter.count();
        }

        EXPECT_EQ (allocations, 0u) << "blocks of " << blockSize;
        juce::ignoreUnused (state);
    }
}
