/*
 * Measures the filter against independent references: analog transfer functions, textbook levels,
 * its own generic path and a filter stepped by hand. Frequency responses come from an impulse run
 * through `process`, whose output is summed at single frequencies and compared with `prototype` at
 * the warped frequency. Other tests use `filtered` or `processSample`, which act on the same
 * per-channel state, so one can continue where the other stopped. The last test checks the
 * smoothed variant by redesigning a plain filter at the samples where a glide step is due.
 */
#include "dsp/blocks/StateVariableFilter.h"
#include "dsp/blocks/SmoothedStateVariableFilter.h"

#include "Measure.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <complex>

using namespace BV::Test;

namespace
{
constexpr double rate = 48000;

using Complex = std::complex<double>;

/** The analog prototype of each response at s (relative to the corner), with A = sqrt (gain). */
Complex prototype (int type, Complex s, double q, double gain)
{
    // `gain` is a linear amplitude, and A squared gives it back. The bell at s = j reduces to (A /
    // q) / (1 / (A q)) = A * A, so a gain of 4 peaks at +12 dB for any q. The low shelf reaches
    // the same value at s = 0.
    const auto A = std::sqrt (gain), rootA = std::sqrt (A);
    const auto d = s * s + s / q + 1.0;

    switch (type)
    {
        case StateVariableFilter::lowPass:
            return 1.0 / d;
        case StateVariableFilter::bandPass:
            return (s / q) / d;
        case StateVariableFilter::highPass:
            return s * s / d;
        case StateVariableFilter::bell:
            return (s * s + s * A / q + 1.0) / (s * s + s / (A * q) + 1.0);
        case StateVariableFilter::lowShelf:
            return A * (s * s + s * rootA / q + A) / (A * s * s + s * rootA / q + 1.0);
        case StateVariableFilter::highShelf:
            return A * (A * s * s + s * rootA / q + 1.0) / (s * s + s * rootA / q + A);
        case StateVariableFilter::notch:
            return (s * s + 1.0) / d;
        case StateVariableFilter::allPass:
            return (s * s - s / q + 1.0) / d;
        case StateVariableFilter::tilt:
            // Runs from 1 / gain at s = 0 to gain at high frequencies and has magnitude one at the
            // corner, so a gain of 4 spans -12 dB to +12 dB.
            return (A * A * s * s + s * A / q + 1.0) / (s * s + s * A / q + A * A);
        default:
            return 0.0;
    }
}

// `samples` is taken by value and filtered in place, so the caller's input stays as it was. The
// filter's state carries over from block to block and into the next call.
std::vector<float> filtered (StateVariableFilter& filter, std::vector<float> samples, int blockSize = 64)
{
    for (size_t start = 0; start < samples.size(); start += (size_t) blockSize)
    {
        float* channel[]{ samples.data() + start };
        filter.process (
            juce::dsp::AudioBlock<float> (channel, 1, std::min ((size_t) blockSize, samples.size() - start)));
    }
    return samples;
}
} // namespace

TEST (StateVariableFilter, EveryResponseFollowsItsAnalogPrototype)
{
    // The trapezoidal form is the bilinear transform of the analog state-variable filter, warped at
    // the corner. Each filter starts as a low-pass, so the change of type must redesign it.
    constexpr double fc = 1000;

    for (int type = StateVariableFilter::lowPass; type <= StateVariableFilter::tilt; ++type)
        for (const auto& [q, gain] : { std::pair{ 0.70710677, 4.0 }, std::pair{ 2.0, 0.5 } })
        {
            StateVariableFilter filter;
            // Q and gain are set before `prepare` and the type after it, so both orders have to
            // take effect. No frequency is set: the test relies on the filter starting at the 1000
            // Hz in `fc`.
            filter.setQ ((float) q);
            filter.setGain ((float) gain);
            filter.prepare ({ rate, 512, 2 });
            filter.setType (type);

            const auto responses =
                impulseResponses ([&] (const juce::dsp::AudioBlock<float>& b) { filter.process (b); }, 2, 16384, 100);
            EXPECT_EQ (responses[0], responses[1]);

            for (const auto f : { 0.0, 250.0, 1000.0, 4000.0, 15000.0 })
            {
                // The bilinear transform bends the frequency axis, so 4000 Hz is compared at tan
                // (pi / 12) / tan (pi / 48) = 4.09 times the corner, not 4.
                const auto expected = std::abs (prototype (type, Complex (0.0, warpedRatio (f, fc, rate)), q, gain));
                const auto measured = magnitudeAt (responses[0], f, rate);
                // Where the response vanishes, as for the notch at its corner or the high-pass at
                // 0 Hz, decibels run to minus infinity, so the magnitudes are compared directly.
                if (expected < 1e-3)
                    EXPECT_NEAR (measured, expected, 1e-4) << "type " << type << ", Q " << q << ", at " << f << " Hz";
                else
                    EXPECT_NEAR (toDb (measured), toDb (expected), 0.01)
                        << "type " << type << ", Q " << q << ", gain " << gain << ", at " << f << " Hz";
            }
        }
}

TEST (StateVariableFilter, KeyResponsesHaveTheirTextbookValues)
{
    struct Case
    {
        int type;
        double gain, at, expectedDb;
    };

    // Low-pass -3 dB at its corner; bell of gain 4 +12 dB at its centre and flat far from it.
    const Case cases[]{
        { StateVariableFilter::lowPass, 1, 1000, -3.0103 }, { StateVariableFilter::lowPass, 1, 0, 0 },
        { StateVariableFilter::bell, 4, 1000, 12.0412 },    { StateVariableFilter::bell, 4, 0, 0 },
        { StateVariableFilter::allPass, 1, 300, 0 },        { StateVariableFilter::allPass, 1, 9000, 0 },
    };

    for (const auto& c : cases)
    {
        StateVariableFilter filter;
        filter.prepare ({ rate, 512, 1 });
        filter.setFilter (c.type, 1000.0f, 0.70710677f, (float) c.gain);
        const auto response =
            impulseResponses ([&] (const juce::dsp::AudioBlock<float>& b) { filter.process (b); }, 1, 8192);
        EXPECT_NEAR (toDb (magnitudeAt (response[0], c.at, rate)), c.expectedDb, 0.01)
            << "type " << c.type << " at " << c.at;
    }
}

TEST (StateVariableFilter, SpecialisedPathsGiveTheGenericResult)
{
    const auto input = noise (1000, 7);

    for (int type = StateVariableFilter::lowPass; type <= StateVariableFilter::tilt; ++type)
    {
        // The three filters get equal settings but separate state, so each can process the input
        // from its first sample.
        StateVariableFilter specialised, generic, single;
        for (auto* f : { &specialised, &generic, &single })
        {
            f->prepare ({ rate, 512, 1 });
            f->setFilter (type, 700.0f, 1.3f, 2.0f);
        }
        generic.setSpecialisedPaths (false);

        // An odd block size exercises the remainder of the unrolled loop.
        const auto a = filtered (specialised, input, 61);
        const auto b = filtered (generic, input, 64);
        for (size_t i = 0; i < input.size(); ++i)
            ASSERT_NEAR (a[i], b[i], 1e-6f) << "type " << type << ", sample " << i;

        // processSample is the same step.
        for (size_t i = 0; i < 100; ++i)
            ASSERT_NEAR (single.processSample (0, input[i]), b[i], 1e-6f) << "type " << type << ", sample " << i;
    }
}

TEST (StateVariableFilter, SaturatedStatesStayBelowOneHoweverLoudTheInput)
{
    const std::vector<float> loud (500, 1.0e6f);

    StateVariableFilter filter;
    filter.prepare ({ rate, 512, 1 });
    filter.setSaturation (true);
    const auto out = filtered (filter, loud);
    EXPECT_TRUE (std::all_of (out.begin(), out.end(), [] (float v) { return std::isfinite (v); }));

    // With both states inside (-1, 1) the first output after the input stops is bounded by the
    // structure alone (about 1.08 here), not by the input's level.
    EXPECT_LT (std::abs (filter.processSample (0, 0.0f)), 1.1f);

    StateVariableFilter plain;
    plain.prepare ({ rate, 512, 1 });
    // The returned samples are dropped because the state left in `plain` is what the next line
    // reads.
    filtered (plain, loud);
    EXPECT_GT (std::abs (plain.processSample (0, 0.0f)), 1000.0f) << "without saturation the states follow the input";
}

TEST (StateVariableFilter, ABlockWithFewerChannelsLeavesTheOthersStateAlone)
{
    const auto first = noise (200, 1), second = noise (200, 2), last = noise (200, 3);

    StateVariableFilter filter, reference;
    filter.prepare ({ rate, 512, 2 });
    reference.prepare ({ rate, 512, 1 });

    std::vector<float> left = first, right = first;
    float* both[]{ left.data(), right.data() };
    filter.process (juce::dsp::AudioBlock<float> (both, 2, 200));

    auto onlyLeft = second;
    float* one[]{ onlyLeft.data() };
    filter.process (juce::dsp::AudioBlock<float> (one, 1, 200));

    left = last;
    // `both` still holds the pointers taken above, which relies on the vectors keeping their
    // storage when assigned data of equal length.
    right = last;
    filter.process (juce::dsp::AudioBlock<float> (both, 2, 200));

    // The reference never sees `second`. The right channel can match it exactly only if the
    // one-channel block neither cleared nor advanced that channel's state.
    filtered (reference, first, 200);
    const auto expected = filtered (reference, last, 200);
    for (size_t i = 0; i < 200; ++i)
        ASSERT_EQ (right[i], expected[i]) << "sample " << i;
}

TEST (StateVariableFilter, FrequenciesAtAndAboveHalfTheRateStayFinite)
{
    for (int type = StateVariableFilter::lowPass; type <= StateVariableFilter::tilt; ++type)
        for (const auto f : { 16000.0f, 20000.0f, 40000.0f })
        {
            // At a rate of 32 kHz the warping tan (pi f / rate) has its pole at 16 kHz and is
            // negative at 20 kHz (-2.41), so a corner used there without a limit could give
            // infinite or unstable coefficients.
            StateVariableFilter filter;
            filter.prepare ({ 32000, 512, 1 });
            filter.setFilter (type, f, 0.70710677f, 2.0f);
            const auto out = filtered (filter, noise (2000, 5));
            EXPECT_TRUE (std::all_of (out.begin(), out.end(),
                                      [] (float v) { return std::isfinite (v) && std::abs (v) < 100.0f; }))
                << "type " << type << ", " << f << " Hz";
        }
}

TEST (StateVariableFilter, ProcessingDoesNotAllocate)
{
    StateVariableFilter filter;
    filter.prepare ({ rate, 512, 2 });
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();

    BV::Test::AllocationCounter counter;
    for (int type = 0; type <= StateVariableFilter::tilt; ++type)
    {
        // The setters lie inside the counted span too, so changing the type or the saturation
        // between blocks must not allocate either.
        filter.setFilter (type, 300.0f, 1.0f, 2.0f);
        filter.setSaturation (type % 2 == 0);
        filter.process (juce::dsp::AudioBlock<float> (buffer));
        (void) filter.processSample (1, 0.5f);
    }
    EXPECT_EQ (counter.count(), 0u);
}

TEST (SmoothedStateVariableFilter, GlidesLikeAFilterRedesignedEveryTwentySamples)
{
    // The reference is a plain filter given the geometric steps by hand at samples 20, 40, ... 200.
    SmoothedStateVariableFilter smoothed (20, 10);
    // Set before `prepare`, 100 Hz is the glide's starting point. The 1000 Hz set after it is a
    // target, approached in 10 steps of 20 samples.
    smoothed.setFrequency (100.0f);
    smoothed.prepare ({ rate, 512, 1 });
    smoothed.setFrequency (1000.0f);

    StateVariableFilter reference;
    reference.prepare ({ rate, 512, 1 });
    reference.setFrequency (100.0f);

    const auto input = noise (300, 9);
    auto output = input;

    BV::Test::AllocationCounter counter;
    // Blocks of 30 do not line up with steps of 20, so some steps fall inside a block: the one at
    // sample 40 is the tenth sample of the second block.
    for (size_t start = 0; start < output.size(); start += 30)
    {
        float* channel[]{ output.data() + start };
        smoothed.process (juce::dsp::AudioBlock<float> (channel, 1, 30));
    }
    EXPECT_EQ (counter.count(), 0u);

    for (int k = 1; k <= 300; ++k)
    {
        // k counts from 1, and the new frequency already applies to sample k itself. Each step
        // multiplies by 10^0.1: 125.9 Hz at k = 20, 316.2 Hz at k = 100 and 1000 Hz at k = 200,
        // after which it holds.
        if (k % 20 == 0 && k <= 200)
            reference.setFrequency ((float) (100.0 * std::pow (10.0, (k / 20) / 10.0)));
        const auto expected = reference.processSample (0, input[(size_t) k - 1]);
        ASSERT_NEAR (output[(size_t) k - 1], expected, 1e-5f) << "sample " << k;
    }
}
