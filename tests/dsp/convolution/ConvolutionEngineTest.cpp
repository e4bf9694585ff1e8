/*
 * Compares the partitioned FFT convolution with a direct one, in the zero-latency mode and in the
 * mode that delays by one block. `Response` packs an impulse response into the structure the
 * engine is initialised from, and `run` streams a signal through in calls of chosen sizes. The
 * engine keeps its input history between calls, so the split must not affect the result, and a
 * reused engine is reset first. The remaining tests cover the derived sizes, an empty response
 * span, copying the running state and use before initialisation.
 */
#include "dsp/convolution/ConvolutionEngine.h"
#include "ConvolutionTestSupport.h"

#include <gtest/gtest.h>

namespace juce::vexa
{
using namespace TestSupport;

namespace
{
// `info` points at this object's own `buffer`, so a copied or moved `Response` would still refer
// to the old one. Build it in place and keep it alive while `info` is in use.
struct Response
{
    explicit Response (const Signal& h, int64 maximumBlock, int64 startOffset = 0)
    {
        // Both channels carry the same response, so tests may initialise an engine with 0 or 1. At
        // least one sample is allocated even when `h` is empty.
        buffer.setSize (2, jmax (1, (int) h.size()));
        buffer.clear();
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, h.data(), (int) h.size());

        info.buffer = &buffer;
        info.finalSize = (int64) h.size();
        info.startOffset = startOffset;
        info.maximumBlockSize = maximumBlock;
    }

    AudioBuffer<float> buffer;
    Convolution::ImpulseInfo info;
};

// The entries of `calls` may add up to at most the length of `x`, as nothing here stops `position`
// from running past the end.
Signal run (ConvolutionEngine& engine, const Signal& x, const std::vector<size_t>& calls, bool zeroLatency)
{
    Signal y (x.size(), 0.0f);
    size_t position = 0;
    for (auto n : calls)
    {
        if (zeroLatency)
            engine.processZeroLatency (x.data() + position, y.data() + position, n);
        else
            engine.processWithLatency (x.data() + position, y.data() + position, n);
        position += n;
    }
    return y;
}
} // namespace

TEST (ConvolutionEngine, ChoosesBlockTransformAndSlotSizesFromTheMaximumBlock)
{
    struct Case
    {
        int64 maximumBlock;
        size_t responseLength, blockSize, fftSize, segments, inputSegments;
    };

    // The block rounds up to a power of two, so 129 gives 256. The transform is four blocks long
    // at 128 and two at 256. A segment covers fftSize - blockSize samples and the count is length
    // / that + 1: 384 / 384 + 1 = 2, but 383 gives 1. With the longer transform there are three
    // input slots per segment.
    for (const auto& c :
         { Case{ 128, 384, 128, 512, 2, 6 }, Case{ 128, 383, 128, 512, 1, 3 }, Case{ 129, 256, 256, 512, 2, 2 },
           Case{ 1, 10, 1, 4, 4, 12 }, Case{ 1000, 5000, 1024, 2048, 5, 5 } })
    {
        Response response (noise (c.responseLength, 1), c.maximumBlock);
        ConvolutionEngine engine;
        engine.initialise (response.info, 0);

        EXPECT_EQ (engine.getBlockSize(), c.blockSize) << c.maximumBlock;
        EXPECT_EQ (engine.getFFTSize(), c.fftSize) << c.maximumBlock;
        EXPECT_EQ (engine.getNumSegments(), c.segments) << c.maximumBlock << " " << c.responseLength;
        EXPECT_EQ (engine.getNumInputSegments(), c.inputSegments) << c.maximumBlock;
    }
}

TEST (ConvolutionEngine, MatchesDirectConvolutionInBothModesForAnySplitOfTheInput)
{
    struct Case
    {
        int64 maximumBlock;
        size_t responseLength;
        int64 startOffset;
    };

    for (const auto& c : { Case{ 64, 1, 0 }, Case{ 64, 1000, 0 }, Case{ 128, 3000, 0 }, Case{ 129, 700, 0 },
                           Case{ 512, 5000, 0 }, Case{ 256, 4000, 1500 }, Case{ 100, 2048, 0 } })
    {
        const auto h = decayingNoise (c.responseLength, 7);
        const auto x = noise (12000, 8);
        const Response response (h, c.maximumBlock, c.startOffset);
        // The engine should use just the part of the response from the offset on: 4000 samples
        // with an offset of 1500 leave 2500.
        const Signal span (h.begin() + c.startOffset, h.end());
        const auto expected = directConvolution (x, span, x.size());

        for (const bool zeroLatency : { true, false })
        {
            ConvolutionEngine engine;
            engine.initialise (response.info, 1);
            const auto delay = zeroLatency ? 0 : engine.getBlockSize();

            for (const auto& calls :
                 { irregularCallSizes (x.size(), (size_t) c.maximumBlock, 3), std::vector<size_t> (x.size(), 1) })
            {
                // Both call patterns share one engine, so history left from the first would
                // otherwise leak into the second.
                engine.reset();
                const auto y = run (engine, x, calls, zeroLatency);
                EXPECT_LT (errorDb (y, expected, delay), -100.0)
                    << "block " << c.maximumBlock << ", length " << c.responseLength << ", offset " << c.startOffset
                    << (zeroLatency ? ", zero latency" : ", latency") << ", calls of " << calls.size();

                if (!zeroLatency)
                {
                    // Until the first block is complete the output has to be exactly zero, not
                    // merely small.
                    for (size_t t = 0; t < delay; ++t)
                        ASSERT_EQ (y[t], 0.0f) << t;
                }
            }
        }
    }
}

TEST (ConvolutionEngine, AnEmptySpanPassesTheInputAtMinus180Decibels)
{
    // The offset equals the length, so no samples of the response remain.
    const Response response (noise (300, 2), 64, 300);
    ConvolutionEngine engine;
    engine.initialise (response.info, 0);

    const auto x = noise (1000, 3);
    const auto y = run (engine, x, irregularCallSizes (x.size(), 64, 1), true);

    for (size_t t = 0; t < x.size(); ++t)
        ASSERT_NEAR (y[t], 1.0e-9f * x[t], 1.0e-13f) << t;
}

TEST (ConvolutionEngine, ACopyContinuesTheOriginalSampleForSample)
{
    const auto h = decayingNoise (2000, 4);
    const auto x = noise (6000, 5);
    // Different maximum blocks give different transform sizes, so `copyStateFrom` has to replace
    // the copy's sizes and response as well as its history.
    const Response large (h, 256), small (h, 32);

    for (const bool zeroLatency : { true, false })
    {
        ConvolutionEngine original, reference, copy;
        original.initialise (large.info, 0);
        reference.initialise (large.info, 0);
        copy.initialise (small.info, 0);
        ASSERT_NE (copy.getFFTSize(), original.getFFTSize());

        const auto calls = irregularCallSizes (x.size(), 256, 9);
        const auto expected = run (reference, x, calls, zeroLatency);

        const auto process =
            zeroLatency ? &ConvolutionEngine::processZeroLatency : &ConvolutionEngine::processWithLatency;
        Signal y (x.size());
        size_t position = 0, call = 0;
        // `call` and `position` move on together after each call, and the loop stops at the first
        // call boundary at or past the middle. The second loop picks both up there, so the copy
        // receives exactly the calls the original has not had.
        for (; position < x.size() / 2; position += calls[call++])
            (original.*process) (x.data() + position, y.data() + position, calls[call]);

        copy.copyStateFrom (original);
        EXPECT_EQ (copy.getFFTSize(), original.getFFTSize());

        for (; call < calls.size(); position += calls[call++])
            (copy.*process) (x.data() + position, y.data() + position, calls[call]);

        for (size_t t = 0; t < x.size(); ++t)
            ASSERT_EQ (y[t], expected[t]) << t;
    }
}

TEST (ConvolutionEngine, WritesNothingBeforeItIsInitialised)
{
    ConvolutionEngine engine;
    const auto x = noise (100, 1);
    // 42 marks the output, so even writing zeros would show up.
    Signal y (100, 42.0f);
    engine.processZeroLatency (x.data(), y.data(), 100);
    engine.processWithLatency (x.data(), y.data(), 100);
    EXPECT_EQ (y, Signal (100, 42.0f));
}
} // namespace juce::vexa
