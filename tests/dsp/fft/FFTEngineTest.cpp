/*
 * Runs the same checks over three FFT engines built from a table of factories, comparing their
 * output with transforms summed directly in double precision, with the original input and with one
 * another. Spectra are interleaved real and imaginary floats, so n points take 2n floats, also for
 * real data, whose n samples sit in the first half. The forward transform is unscaled and the
 * inverse divides by n, so one after the other restores the input. The last tests cover traits of
 * single engines: use from several threads, heap use, factor order and a cleared upper half.
 */
#include "dsp/fft/FFTFallback.h"
#include "dsp/fft/OouraFFT.h"
#include "dsp/platform/AppleFFT.h"
#include "support/AllocationCounter.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <random>
#include <thread>

namespace juce::vexa
{
namespace
{
using Spectrum = std::vector<std::complex<double>>;

// The name only labels failure messages. The factory hands the caller a new instance for the given
// order, so no state carries over from one order to the next.
struct EngineCase
{
    const char* name;
    std::function<std::unique_ptr<FFT::Instance> (int)> make;
};

// The order matters: EnginesAgreeWithEachOther takes entry 0 as its reference and uses the same
// index for this table and for its results.
const EngineCase engines[]{
    { "Ooura", [] (int order) { return std::make_unique<OouraFFT> (order); } },
    { "Fallback", [] (int order) { return std::make_unique<FFTFallback> (order); } },
    { "Platform", [] (int order) { return std::make_unique<AppleFFT> (order); } },
};

// The same seed gives the same values on every call, so a failure can be repeated. The tests
// derive the seed from the order plus an offset of their own, which gives each size different
// data.
std::vector<float> randomFloats (size_t count, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> v (count);
    for (auto& x : v)
        x = dist (rng);
    return v;
}

/** The defining sum, in double precision: X[k] = sum x[j] e^(sign 2 pi i jk / n). */
Spectrum directDFT (const std::vector<float>& interleaved, size_t n, int sign)
{
    Spectrum out (n);
    for (size_t k = 0; k < n; ++k)
    {
        std::complex<double> sum;
        // Taking j * k modulo n drops whole turns before the angle is formed, which keeps it below
        // one turn and precise. With n = 8, j = 3 and k = 5, 15 becomes 7, so the angle is 7/8 of
        // a turn.
        for (size_t j = 0; j < n; ++j)
            sum += std::complex<double> (interleaved[2 * j], interleaved[2 * j + 1])
                   * std::polar (1.0, sign * MathConstants<double>::twoPi * (double) ((j * k) % n) / (double) n);
        out[k] = sum;
    }
    return out;
}

/** The forward transform of real samples, by the defining sum. */
Spectrum directRealDFT (const std::vector<float>& samples)
{
    // The vector starts at zero, so the odd slots, the imaginary parts, need no writing.
    std::vector<float> asComplex (2 * samples.size());
    for (size_t j = 0; j < samples.size(); ++j)
        asComplex[2 * j] = samples[j];
    return directDFT (asComplex, samples.size(), -1);
}

/** Largest difference between the complex values of data (bins first..last) and the reference,
    relative to the reference's largest magnitude. */
double relativeError (const float* data, const Spectrum& reference, size_t first, size_t last, double scale = 1.0)
{
    // The peak covers the whole reference even when only some bins are compared, so half and full
    // spectra are judged on the same scale. The tiny floor prevents a division by zero for an
    // all-zero reference.
    const auto peak = std::max (
        1.0e-30, BV::Test::peak ((int) reference.size(), [&] (int k) { return reference[(size_t) k] * scale; }));
    // The last bin is included, hence the + 1: bins 0 to 4 make five comparisons, and order 0 with
    // first and last both 0 still makes one.
    const auto error = BV::Test::largestDifference (
        (int) (last + 1 - first),
        [&] (int i)
        { return std::complex<double> (data[2 * (first + (size_t) i)], data[2 * (first + (size_t) i) + 1]); },
        [&] (int i) { return reference[first + (size_t) i] * scale; });
    return error / peak;
}

// A share of the spectrum's peak, not of each bin, so bins that are small by cancellation do not
// fail on ordinary float rounding. It is about 42 times the float epsilon of 1.2e-7.
constexpr double tolerance = 5.0e-6;
} // namespace

TEST (FFTEngines, ComplexTransformsMatchTheDirectSumInBothDirections)
{
    for (const auto& engine : engines)
    {
        // The direct sum costs n * n steps, about 4.2 million per direction at order 11, which
        // limits how far this comparison can go. The round trip test covers larger orders without
        // it.
        for (int order = 0; order <= 11; ++order)
        {
            const auto n = (size_t) 1 << order;
            const auto instance = engine.make (order);
            const auto input = randomFloats (2 * n, (unsigned) order);
            std::vector<float> output (2 * n);

            instance->perform (input.data(), output.data(), false);
            EXPECT_LT (relativeError (output.data(), directDFT (input, n, -1), 0, n - 1), tolerance)
                << engine.name << " forward, order " << order;

            instance->perform (input.data(), output.data(), true);
            // The direct sum is unscaled in both directions, so the factor 1 / n is applied to the
            // reference here to match the engine's inverse.
            EXPECT_LT (relativeError (output.data(), directDFT (input, n, +1), 0, n - 1, 1.0 / (double) n), tolerance)
                << engine.name << " inverse, order " << order;
        }
    }
}

TEST (FFTEngines, RealForwardTransformGivesTheHalfSpectrumAndItsMirror)
{
    for (const auto& engine : engines)
    {
        for (int order = 1; order <= 11; ++order)
        {
            const auto n = (size_t) 1 << order;
            const auto instance = engine.make (order);
            const auto samples = randomFloats (n, 100u + (unsigned) order);

            const auto reference = directRealDFT (samples);

            for (const bool onlyNonNegative : { false, true })
            {
                auto data = samples;
                // The upper half holds a filler value that no engine should read as input. Any bin
                // left unwritten keeps 123 and shows up as a large error.
                data.resize (2 * n, 123.0f);
                instance->performRealOnlyForwardTransform (data.data(), onlyNonNegative);

                // A half spectrum has n / 2 + 1 bins. For n = 8 these are bins 0 to 4, floats 0 to
                // 9, so the transform writes past the first n floats even in this mode.
                const auto lastBin = onlyNonNegative ? n / 2 : n - 1;
                EXPECT_LT (relativeError (data.data(), reference, 0, lastBin), tolerance)
                    << engine.name << " order " << order << (onlyNonNegative ? " half" : " full");

                // Bins 0 and n / 2 of real input have no imaginary part, and those parts lie at
                // floats 1 and n + 1. Adding 1 keeps the bound above zero when the samples happen
                // to sum to nearly nothing.
                const auto peak = std::abs (reference[0]) + 1.0;
                EXPECT_NEAR (data[1], 0.0, 1.0e-5 * peak) << engine.name;
                EXPECT_NEAR (data[n + 1], 0.0, 1.0e-5 * peak) << engine.name;
            }
        }
    }
}

TEST (FFTEngines, RealInverseTransformRebuildsTheSamplesFromTheHalfSpectrum)
{
    for (const auto& engine : engines)
    {
        for (int order = 1; order <= 11; ++order)
        {
            const auto n = (size_t) 1 << order;
            const auto instance = engine.make (order);
            const auto samples = randomFloats (n, 200u + (unsigned) order);

            const auto reference = directRealDFT (samples);

            // Only bins 0 .. n/2 are input: the rest is garbage, and the imaginary parts of bins 0
            // and n/2 must be ignored.
            std::vector<float> data (2 * n, 77.0f);
            for (size_t k = 0; k <= n / 2; ++k)
            {
                data[2 * k] = (float) reference[k].real();
                data[2 * k + 1] = (float) reference[k].imag();
            }
            // These must follow the loop, which would otherwise overwrite them with the true
            // values, close to zero. For n = 8 they land in floats 1 and 9.
            data[1] = 5.0f;
            data[n + 1] = -3.0f;

            instance->performRealOnlyInverseTransform (data.data());

            const auto error = BV::Test::largestDifference ((int) n, [&] (int j) { return data[(size_t) j]; },
                                                            [&] (int j) { return samples[(size_t) j]; });
            // An absolute bound is enough, because the samples lie between -1 and 1.
            EXPECT_LT (error, 1.0e-5) << engine.name << " order " << order;
        }
    }
}

TEST (FFTEngines, RoundTripReturnsTheInputUpToOrderSixteen)
{
    for (const auto& engine : engines)
    {
        for (int order = 0; order <= 16; ++order)
        {
            const auto n = (size_t) 1 << order;
            const auto instance = engine.make (order);
            const auto input = randomFloats (2 * n, 300u + (unsigned) order);
            std::vector<float> spectrum (2 * n), back (2 * n);

            instance->perform (input.data(), spectrum.data(), false);
            instance->perform (spectrum.data(), back.data(), true);

            const auto complexError = BV::Test::largestDifference (
                (int) (2 * n), [&] (int i) { return back[(size_t) i]; }, [&] (int i) { return input[(size_t) i]; });

            // The first n floats act as the real samples, and the random rest is just the space
            // the transform needs. Only the first n floats are compared afterwards.
            auto real = input;
            instance->performRealOnlyForwardTransform (real.data(), true);
            instance->performRealOnlyInverseTransform (real.data());

            const auto realError = BV::Test::largestDifference ((int) n, [&] (int i) { return real[(size_t) i]; },
                                                                [&] (int i) { return input[(size_t) i]; });

            EXPECT_LT (complexError, 2.0e-5) << engine.name << " complex, order " << order;
            EXPECT_LT (realError, 2.0e-5) << engine.name << " real, order " << order;
        }
    }
}

TEST (FFTEngines, OrderZeroCopiesTheValueAndLeavesRealDataAlone)
{
    for (const auto& engine : engines)
    {
        const auto instance = engine.make (0);
        const float input[2]{ 0.75f, -0.5f };

        for (const bool inverse : { false, true })
        {
            float output[2]{};
            instance->perform (input, output, inverse);
            // Exact equality is fair here: both values are exact in binary, and a one-point
            // transform has nothing to add and a scale of 1.
            EXPECT_EQ (output[0], 0.75f) << engine.name;
            EXPECT_EQ (output[1], -0.5f) << engine.name;
        }

        float data[2]{ 0.25f, 9.0f };
        instance->performRealOnlyForwardTransform (data, false);
        instance->performRealOnlyInverseTransform (data);
        EXPECT_EQ (data[0], 0.25f) << engine.name;
        // For larger orders this slot would hold the imaginary part of bin 0, but at order 0 both
        // real transforms must leave it untouched.
        EXPECT_EQ (data[1], 9.0f) << engine.name;
    }
}

TEST (FFTEngines, EnginesAgreeWithEachOther)
{
    for (int order = 1; order <= 14; ++order)
    {
        const auto n = (size_t) 1 << order;
        const auto input = randomFloats (2 * n, 400u + (unsigned) order);
        std::vector<std::vector<float>> results;

        for (const auto& engine : engines)
        {
            const auto instance = engine.make (order);
            std::vector<float> complexOut (2 * n);
            instance->perform (input.data(), complexOut.data(), false);

            auto real = input;
            instance->performRealOnlyForwardTransform (real.data(), false);
            // Puts the real transform's 2n floats behind the complex transform's 2n, so that one
            // comparison below covers both. The peak used there is also taken over both.
            complexOut.insert (complexOut.end(), real.begin(), real.end());
            results.push_back (complexOut);
        }

        for (size_t e = 1; e < results.size(); ++e)
        {
            const auto error =
                BV::Test::largestDifference ((int) results[0].size(), [&] (int i) { return results[e][(size_t) i]; },
                                             [&] (int i) { return results[0][(size_t) i]; });
            EXPECT_LT (error / BV::Test::peak (results[0]), 1.0e-5)
                << engines[e].name << " against Ooura, order " << order;
        }
    }
}

TEST (OouraFFT, TransformsAllocateNothingAndMayRunOnOneInstanceFromSeveralThreads)
{
    const OouraFFT fft (12);
    const auto input = randomFloats (2 * 4096, 7);
    std::vector<float> expected (2 * 4096);
    fft.perform (input.data(), expected.data(), false);

    {
        // The buffers are created before the counter, so their own allocations stay out of the
        // count.
        std::vector<float> out (2 * 4096), real = input;
        const BV::Test::AllocationCounter allocations;
        fft.perform (input.data(), out.data(), false);
        fft.perform (out.data(), real.data(), true);
        fft.performRealOnlyForwardTransform (real.data(), false);
        fft.performRealOnlyInverseTransform (real.data());
        EXPECT_EQ (allocations.count(), 0u);
    }

    std::atomic<int> mismatches{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back (
            [&]
            {
                std::vector<float> out (2 * 4096);
                for (int i = 0; i < 50; ++i)
                {
                    // The threads share the instance, the input and the expected result, and each
                    // writes only to its own buffer. The comparison is exact, so scratch data
                    // shared between calls would show as a mismatch.
                    fft.perform (input.data(), out.data(), false);
                    if (out != expected)
                        ++mismatches;
                }
            });
    for (auto& t : threads)
        t.join();

    EXPECT_EQ (mismatches.load(), 0);
}

TEST (FFTFallback, FactorsPowersOfTwoIntoRadixFourThenOneRadixTwo)
{
    using Factors = std::vector<std::pair<int, int>>;
    // Each pair is a radix and the length left after dividing by it. For 32: 4 leaves 8, 4 leaves
    // 2, and 2 leaves 1.
    const std::pair<int, Factors> cases[]{
        { 2, { { 2, 1 } } },
        { 8, { { 4, 2 }, { 2, 1 } } },
        { 16, { { 4, 4 }, { 4, 1 } } },
        { 32, { { 4, 8 }, { 4, 2 }, { 2, 1 } } },
    };

    for (const auto& [size, expected] : cases)
    {
        const FFTFallback::Configuration configuration (size, false);
        const Factors leading (configuration.factors.begin(), configuration.factors.begin() + (long) expected.size());
        EXPECT_EQ (leading, expected) << size;
        // A pair of ones follows the last real factor, which also shows that no further factor was
        // produced.
        EXPECT_EQ (configuration.factors[expected.size()], std::make_pair (1, 1)) << size;
    }
}

TEST (FFTFallback, RealTransformsUseTheStackUpTo16384PointsAndTheHeapAbove)
{
    for (const auto& [order, expectAllocation] : { std::pair{ 14, false }, std::pair{ 15, true } })
    {
        const FFTFallback fft (order);
        // Room for 2n floats, 32768 at order 14. It and the instance exist before the counter
        // starts, so only allocations made during the transforms are counted.
        std::vector<float> data (2u << order, 0.0f);
        data[1] = 1.0f;

        const BV::Test::AllocationCounter allocations;
        fft.performRealOnlyForwardTransform (data.data(), true);
        // Taken between the two calls so that each direction is checked by itself; a single total
        // could hide one that did not allocate.
        const auto afterForward = allocations.count();
        fft.performRealOnlyInverseTransform (data.data());

        EXPECT_EQ (afterForward > 0, expectAllocation) << order;
        EXPECT_EQ (allocations.count() > afterForward, expectAllocation) << order;
    }
}

TEST (AppleFFT, RealInverseClearsTheUpperHalf)
{
    const AppleFFT fft (8);
    // Order 8 means 256 points in 512 floats. The full forward transform fills all of them, so
    // zeros in the upper half afterwards can only come from the inverse.
    auto data = randomFloats (512, 11);
    fft.performRealOnlyForwardTransform (data.data(), false);
    fft.performRealOnlyInverseTransform (data.data());

    for (size_t i = 256; i < 512; ++i)
        ASSERT_EQ (data[i], 0.0f) << i;
}
} // namespace juce::vexa
