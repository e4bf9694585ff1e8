// The DSP module's transforms and convolution against JUCE's own, timed in alternating batches of
// one run, so that each ratio compares like with like on the same machine at the same moment.

#include "dsp/convolution/Convolution.h"
#include "dsp/convolution/ConvolutionImpl.h"
#include "dsp/fft/FFT.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <chrono>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

/** Times the two bodies in alternating batches and reports each one's time per call and the ratio
    ours / JUCE (below 1: ours is faster). */
template <typename Ours, typename Theirs>
void compare (benchmark::State& state, int callsPerBatch, Ours&& ours, Theirs&& theirs)
{
    // Both sums grow over the whole run, so the results are means over all batches, not medians.
    double oursSeconds = 0.0, theirsSeconds = 0.0;
    std::int64_t batches = 0;

    // Reads the clock only around a whole batch, so that its cost is spread over callsPerBatch
    // calls and hardly weighs on very short bodies.
    const auto time = [callsPerBatch] (auto& body)
    {
        const auto start = Clock::now();
        for (int i = 0; i < callsPerBatch; ++i)
            body();
        return std::chrono::duration<double> (Clock::now() - start).count();
    };

    // The library's own time for an iteration spans both batches, as no manual time is set. Read
    // the counters, not the time column, to compare the two.
    for (auto _ : state)
    {
        oursSeconds += time (ours);
        theirsSeconds += time (theirs);
        ++batches;
    }

    // For example, 10 batches of 64 calls make 640 calls; 0.00064 seconds in total is then 1000 ns
    // per call.
    const auto calls = (double) (batches * callsPerBatch);
    state.counters["ours_ns"] = 1.0e9 * oursSeconds / calls;
    state.counters["juce_ns"] = 1.0e9 * theirsSeconds / calls;
    state.counters["ours_over_juce"] = oursSeconds / theirsSeconds;
}

// Repeatable noise between -0.5 and 0.5: the seed is fixed, so every call with the same count
// returns the same values.
std::vector<float> noise (size_t count)
{
    juce::Random random (7);
    std::vector<float> v (count);
    for (auto& x : v)
        x = random.nextFloat() - 0.5f;
    return v;
}

// Input and output are separate buffers, so each call transforms the same untouched input. The
// batch shrinks as the size grows, to keep batches of similar length: order 8 has 256 points and
// 256 calls, order 14 has 16384 points and 4 calls.
void complexTransform (benchmark::State& state)
{
    const auto order = (int) state.range (0);
    const auto n = (size_t) 1 << order;
    const juce::vexa::FFT ours (order);
    const juce::dsp::FFT theirs (order);
    const auto input = noise (2 * n);
    std::vector<float> output (2 * n);
    std::vector<juce::dsp::Complex<float>> in (n), out (n);
    // Gives JUCE the same numbers as complex values that the other transform reads as interleaved
    // real and imaginary floats.
    for (size_t i = 0; i < n; ++i)
        in[i] = { input[2 * i], input[2 * i + 1] };

    compare (
        state, (int) std::max ((size_t) 1, 65536 / n),
        [&]
        {
            ours.perform (input.data(), output.data(), false);
            benchmark::DoNotOptimize (output.data());
        },
        [&]
        {
            theirs.perform (in.data(), out.data(), false);
            benchmark::DoNotOptimize (out.data());
        });
}

// Works in place, so the output of one round trip is the input of the next. Each side therefore
// has its own copy of the noise. The buffers hold 2 * n floats for n real samples, because the
// spectrum is written into the same memory and JUCE requires that size.
void realTransformRoundTrip (benchmark::State& state)
{
    const auto order = (int) state.range (0);
    const auto n = (size_t) 1 << order;
    const juce::vexa::FFT ours (order);
    const juce::dsp::FFT theirs (order);
    const auto input = noise (2 * n);
    auto oursData = input, theirsData = input;

    compare (
        state, (int) std::max ((size_t) 1, 65536 / n),
        [&]
        {
            ours.performRealOnlyForwardTransform (oursData.data(), true);
            ours.performRealOnlyInverseTransform (oursData.data());
            benchmark::DoNotOptimize (oursData.data());
        },
        [&]
        {
            theirs.performRealOnlyForwardTransform (theirsData.data(), true);
            theirs.performRealOnlyInverseTransform (theirsData.data());
            benchmark::DoNotOptimize (theirsData.data());
        });
}

/** One second of stereo response at 48 kHz, blocks of 512, no added latency in either. */
void stereoConvolution (benchmark::State& state)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512, length = 48000;
    const juce::dsp::ProcessSpec spec{ rate, (juce::uint32) block, 2 };

    juce::AudioBuffer<float> response (2, length);
    juce::Random random (3);
    // Noise that fades like a natural decay: the factor is 1 at the start, about 0.14 halfway and
    // about 0.02 at the end.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < length; ++i)
            response.setSample (ch, i, (random.nextFloat() - 0.5f) * std::exp (-4.0f * (float) i / (float) length));

    juce::vexa::Convolution ours;
    ours.prepare (spec);
    const int type = (int) juce::vexa::Convolution::CommandType::zeroLatency;
    const juce::var on (true);
    // One command, passed as a pointer to its type, a pointer to its value and a count of 1. It is
    // queued before the response is loaded.
    ours.queueCommands (&type, &on, 1);
    ours.reset();
    ours.loadImpulseResponseFromBlock (juce::dsp::AudioBlock<float> (response), rate, length);

    juce::dsp::Convolution theirs;
    theirs.prepare (spec);
    // Trimming has to stay off: the waiting loop below compares the loaded size with the full
    // length, which a trimmed response might never reach. The rate equals that of the spec, so
    // resampling doesn't change the length either. JUCE takes the buffer by move, hence the
    // temporary copy.
    theirs.loadImpulseResponse (juce::AudioBuffer<float> (response), rate, juce::dsp::Convolution::Stereo::yes,
                                juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);

    juce::AudioBuffer<float> oursBuffer (2, block), theirsBuffer (2, block);
    // Holds both channels one after the other: the left in samples 0 to 511, the right from 512.
    const auto signal = noise (2 * block);
    const auto refill = [&] (juce::AudioBuffer<float>& b)
    {
        for (int ch = 0; ch < 2; ++ch)
            b.copyFrom (ch, 0, signal.data() + ch * block, block);
    };

    // The refill is timed on both sides alike, so it adds the same small cost to each and draws
    // the ratio slightly towards 1.
    const auto runOurs = [&]
    {
        refill (oursBuffer);
        juce::dsp::AudioBlock<float> b (oursBuffer);
        ours.process (b, b);
        benchmark::DoNotOptimize (oursBuffer.getReadPointer (0));
    };
    const auto runTheirs = [&]
    {
        refill (theirsBuffer);
        juce::dsp::AudioBlock<float> b (theirsBuffer);
        theirs.process (juce::dsp::ProcessContextReplacing<float> (b));
        benchmark::DoNotOptimize (theirsBuffer.getReadPointer (0));
    };

    // Both load in the background; time only once each runs the full response.
    for (int i = 0; i < 20000
                    && (theirs.getCurrentIRSize() != length || ours.getCurrentIRSize() != length
                        || ours.getImpl().isReloading() || ours.getImpl().isInterpolating());
         ++i)
    {
        // Processing is part of the waiting: JUCE puts a newly loaded response into use from
        // within its process call, so sleeping alone would never finish the loop.
        runOurs();
        runTheirs();
        // Leaves time to the background loading, and with 20000 passes bounds the wait at a little
        // over 20 seconds at least.
        juce::Thread::sleep (1);
    }

    // The loop also ends when its passes run out. Without this check, a response that is absent or
    // of another length would be timed as if it were the full one.
    if (theirs.getCurrentIRSize() != length || ours.getCurrentIRSize() != length)
    {
        state.SkipWithError ("a response did not load");
        return;
    }

    compare (state, 20, runOurs, runTheirs);
}
} // namespace

// Orders 8 to 14 are transforms of 256 to 16384 points. The unit applies to the time column only;
// the counters are in nanoseconds throughout.
BENCHMARK (complexTransform)->DenseRange (8, 14)->Unit (benchmark::kMicrosecond);
BENCHMARK (realTransformRoundTrip)->DenseRange (8, 14)->Unit (benchmark::kMicrosecond);
BENCHMARK (stereoConvolution)->Unit (benchmark::kMillisecond);
