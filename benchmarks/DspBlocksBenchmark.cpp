// The channel chain's filters, delay line and codec, each timed per frame against the yardstick of
// the same run, with the settings the chain uses them with.

#include "Yardstick.h"

#include "dsp/blocks/BypassableProcessor.h"
#include "dsp/blocks/FilterCascade.h"
#include "dsp/blocks/FractionalDelayLine.h"
#include "dsp/blocks/MidSideCodec.h"
#include "dsp/blocks/StateVariableFilter.h"

namespace
{
using BV::Bench::sampleRate;

// The fixed seed gives the same samples on every run, so figures stay comparable. Values lie
// between -0.25 and 0.25: a random 0.9 becomes 0.5 * (0.9 - 0.5) = 0.2.
juce::AudioBuffer<float> noiseBuffer (int channels, int blockSize)
{
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::Random random (3);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));
    return buffer;
}

/** Runs `process` over a block that is refilled from a fixed signal, so levels stay realistic. */
template <typename Process>
void runOnNoise (benchmark::State& state, int channels, Process&& process)
{
    const auto blockSize = (int) state.range (0);
    const auto signal = noiseBuffer (channels, blockSize);
    juce::AudioBuffer<float> buffer (channels, blockSize);

    // One timed step: refill, process in place, then mark the result as used so that the compiler
    // can't drop the work. The copy is timed too, equally for every processor measured with the
    // same channel count and block size.
    const auto once = [&]
    {
        buffer.makeCopyOf (signal, true);
        process (juce::dsp::AudioBlock<float> (buffer));
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    };

    // These untimed calls keep the first blocks after preparation, with cold caches and fresh
    // filter state, out of the figures.
    for (int i = 0; i < 100; ++i)
        once();

    BV::Bench::runAgainstYardstick (state, blockSize, once);
}

// Takes the block size from the same benchmark argument as runOnNoise, so a processor is prepared
// for exactly the blocks it is given. Pass the same channel count to both.
juce::dsp::ProcessSpec spec (const benchmark::State& state, int channels)
{
    return { sampleRate, (juce::uint32) state.range (0), (juce::uint32) channels };
}

// Times a 40 Hz high-pass of the given order. With gliding, the frequency gets a new target before
// each block, which adds the cost of following a moving frequency to that of filtering.
void cascade (benchmark::State& state, int channels, int order, bool gliding)
{
    FilterCascade filter;
    filter.setFilter (FilterCascade::highPassButterworth, 40.0f, 1.0f, 0.0f, order);
    filter.prepare (spec (state, channels));

    // Flipped before it is read, so the first block asks for 80 Hz, the second for 40 Hz, and so
    // on; no two neighbouring blocks ask for the same frequency.
    auto high = false;
    runOnNoise (state, channels,
                [&] (const juce::dsp::AudioBlock<float>& block)
                {
                    if (gliding)
                        filter.setFrequency ((high = !high) ? 80.0f : 40.0f);
                    filter.process (block);
                });
}

void stateVariableLowPass (benchmark::State& state)
{
    StateVariableFilter filter;
    filter.prepare (spec (state, 2));
    filter.setFilter (StateVariableFilter::lowPass, 120.0f, 0.70710677f, 1.0f);
    runOnNoise (state, 2, [&] (const juce::dsp::AudioBlock<float>& block) { filter.process (block); });
}

void bypassableAllPass (benchmark::State& state)
{
    BypassableProcessor<juce::dsp::FirstOrderTPTFilter<float>> allPass;
    allPass.get().setType (juce::dsp::FirstOrderTPTFilterType::allpass);
    // Setting the cutoff before prepare is fine here, because JUCE's filter works out its
    // coefficient again in prepare for the new sample rate.
    allPass.get().setCutoffFrequency (200.0f);
    allPass.get().prepare (spec (state, 2));
    // The wrapper has a prepare of its own besides that of the processor inside it, which is
    // reached through get(); both are called with the same spec.
    allPass.prepare (spec (state, 2), 0.05f);
    runOnNoise (state, 2, [&] (const juce::dsp::AudioBlock<float>& block) { allPass.process (block); });
}

void bypassableCascadeFading (benchmark::State& state)
{
    BypassableProcessor<FilterCascade> highPass;
    highPass.get().setFilter (FilterCascade::highPassButterworth, 40.0f, 1.0f, 0.0f, 4);
    highPass.get().prepare (spec (state, 2));
    highPass.prepare (spec (state, 2), 0.05f);

    auto on = true;
    runOnNoise (state, 2,
                [&] (const juce::dsp::AudioBlock<float>& block)
                {
                    // Flips the switch before each block, off first, so every timed block begins
                    // with a change of state instead of running in a settled one.
                    highPass.setEnabled (on = !on);
                    highPass.process (block);
                });
}

// Runs the line in place on one channel, with the same block as input and output. The two
// registered delays, 120 and 120.4 samples, differ in having a fractional part, so comparing them
// shows what the fraction costs.
void delayLine (benchmark::State& state, float delay)
{
    FractionalDelayLine line;
    // Room for one second of delay, far more than the delays timed here, requested before prepare.
    line.setMaximumDelayInSamples ((int) sampleRate);
    line.prepare (spec (state, 1));
    line.setDelay (delay);
    runOnNoise (state, 1, [&] (const juce::dsp::AudioBlock<float>& block) { line.process (block, block); });
}

// Encodes and decodes the same block in place, so the figure covers both conversions together, not
// one of them.
void midSideRoundTrip (benchmark::State& state)
{
    MidSideCodec codec;
    codec.prepare (spec (state, 2));
    runOnNoise (state, 2,
                [&] (const juce::dsp::AudioBlock<float>& block)
                {
                    codec.encode (block);
                    codec.decode (block);
                });
}
} // namespace

// The values after the name are the channel count, the order and whether the frequency glides; Arg
// is the block size that the body reads through state.range (0).
BENCHMARK_CAPTURE (cascade, high_pass_order_4_stereo, 2, 4, false)->Arg (512)->Arg (32)->UseManualTime();
BENCHMARK_CAPTURE (cascade, high_pass_order_3_mono, 1, 3, false)->Arg (512)->UseManualTime();
BENCHMARK_CAPTURE (cascade, high_pass_order_4_stereo_gliding, 2, 4, true)->Arg (512)->UseManualTime();
BENCHMARK (stateVariableLowPass)->Arg (512)->Arg (32)->UseManualTime();
BENCHMARK (bypassableAllPass)->Arg (512)->UseManualTime();
BENCHMARK (bypassableCascadeFading)->Arg (512)->UseManualTime();
BENCHMARK_CAPTURE (delayLine, whole_delay, 120.0f)->Arg (512)->UseManualTime();
BENCHMARK_CAPTURE (delayLine, fractional_delay, 120.4f)->Arg (512)->UseManualTime();
BENCHMARK (midSideRoundTrip)->Arg (512)->UseManualTime();
