/*
 * Tests the single-channel engine, the multichannel engine built from it, and the loader that
 * turns files into engines. The engine tests drive the stages by hand through runStages and
 * compare the output with a direct convolution, allowing an error of -100 dB relative to the peak.
 * The loader tests write WAV files into a scratch folder, load them and look at three results: the
 * decoded response, the prepared one after rate and gain changes, and the engine that takeEngine
 * hands over.
 */
#include "dsp/convolution/ConvolutionLoader.h"
#include "ConvolutionTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <limits>

namespace juce::vexa
{
using namespace TestSupport;

namespace
{
/** Drives the five stages over whole blocks, spreading the older partitions over several stage-1
    calls, as a schedule would. */
Signal runStages (StagedConvolutionEngine& engine, const Signal& x, int partitionsPerCall)
{
    const auto block = (size_t) engine.getBlockSize();
    Signal y (x.size(), 0.0f);

    // A remainder shorter than a block is not processed and stays zero in y, so callers pass whole
    // multiples: 16384 samples are 256 blocks of 64 or 64 blocks of 256.
    for (size_t start = 0; start + block <= x.size(); start += block)
    {
        engine.setInputPosition (0);
        engine.setStage (0);
        engine.processStage (x.data() + start, nullptr, (int) block);

        engine.setStage (1);
        // Partition 0 is not part of stage 1, so the ranges start at 1 and a response of one
        // partition skips the loop. The last range may reach past the end: with 1000 per call, the
        // single call asks for partitions 1 to 1000 whatever the engine holds.
        for (int first = 1; first < engine.getNumSegments(); first += partitionsPerCall)
        {
            engine.setPartitionRange (first, partitionsPerCall);
            engine.processStage (nullptr, nullptr, (int) block);
        }

        for (int stage : { 2, 3, 4 })
        {
            engine.setStage (stage);
            engine.processStage (x.data() + start, y.data() + start, (int) block);
        }

        engine.moveToNextBlock();
    }
    return y;
}
} // namespace

TEST (StagedConvolutionEngine, UsesTheQuadrupleTransformOnlyForSmallBlocksWithLongResponses)
{
    struct Case
    {
        int maximumBlock, length, fftSize, slotsPerPartition;
    };

    // The first two cases sit on either side of the switch: at block 64, 8191 samples keep an FFT
    // of twice the block with one slot per partition, while 8192 samples move to four times the
    // block with three. The last two show block 256 staying at 512 however long the response is.
    for (const auto& c :
         { Case{ 64, 8191, 128, 1 }, Case{ 64, 8192, 256, 3 }, Case{ 256, 100, 512, 1 }, Case{ 256, 100000, 512, 1 } })
    {
        const auto h = noise ((size_t) c.length, 1);
        const StagedConvolutionEngine engine (h.data(), c.length, c.maximumBlock, false);
        EXPECT_EQ (engine.getFFTSize(), c.fftSize) << c.length;
        EXPECT_EQ (engine.getNumInputSegments(), c.slotsPerPartition * engine.getNumSegments()) << c.length;
    }
}

TEST (StagedConvolutionEngine, StagesOverWholeBlocksMatchDirectConvolution)
{
    // A single sample leaves stage 1 nothing to do, 9000 samples at block 64 lie beyond the 8192
    // where the larger transform starts, and 3000 at block 256 use the ordinary one.
    for (const auto& [block, length] : { std::pair{ 64, 1 }, std::pair{ 64, 9000 }, std::pair{ 256, 3000 } })
    {
        const auto h = decayingNoise ((size_t) length, 2);
        const auto x = noise (16384, 3);
        const auto expected = directConvolution (x, h, x.size());

        for (const int perCall : { 1, 1000 })
        {
            StagedConvolutionEngine engine (h.data(), length, block, false);
            EXPECT_LT (errorDb (runStages (engine, x, perCall), expected, 0), -100.0)
                << block << " " << length << " " << perCall;
        }
    }

    // The first partition's first sample is seeded with 1 before the copy: a unit response passes the input.
    const float unit = 1.0f;
    StagedConvolutionEngine engine (&unit, 1, 128, false);
    const auto x = noise (1024, 4);
    EXPECT_LT (errorDb (runStages (engine, x, 1), directConvolution (x, { 1.0f }, x.size()), 0), -100.0);
}

TEST (StagedConvolutionEngine, ResetAndStagesAllocateNothing)
{
    const auto h = decayingNoise (5000, 3);
    StagedConvolutionEngine engine (h.data(), (int) h.size(), 256, true);
    const auto x = noise (256, 4);
    Signal y (256);

    // Constructed after the engine and both signals, whose own allocations would otherwise be
    // counted.
    const BV::Test::AllocationCounter allocations;
    engine.reset();
    for (int stage = 0; stage <= 4; ++stage)
    {
        engine.setStage (stage);
        // Starting at 1 with the full partition count asks for one more than there is, so this
        // also covers a range that overshoots the end.
        engine.setPartitionRange (1, engine.getNumSegments());
        engine.processStage (x.data(), y.data(), 256);
    }
    EXPECT_EQ (allocations.count(), 0u);
}

TEST (MultichannelConvolutionEngine, SplitsAtTheHeadSizeAndStagesOnlyALongTail)
{
    AudioBuffer<float> shortResponse (1, 300), longResponse (2, 10000);
    shortResponse.clear();
    longResponse.clear();

    // 300 samples fit in a head of 512, so no tail is built. The mono response still yields two
    // head engines, one for each channel asked for.
    const MultichannelConvolutionEngine unsplit (shortResponse, 256, 256, 2, 512, 1);
    EXPECT_EQ (unsplit.getHead().size(), 2);
    EXPECT_EQ (unsplit.getTail().size(), 0);

    const MultichannelConvolutionEngine split (longResponse, 256, 256, 2, 2048, 1);
    EXPECT_TRUE (split.isTailStagingActive());
    ASSERT_EQ (split.getTail().size(), 2);
    EXPECT_EQ (split.getTail()[0]->getBlockSize(), 2048);
    EXPECT_TRUE (split.getTail()[0]->isStaged());
    EXPECT_FALSE (split.getHead()[0]->isStaged());

    // Block 1024 under a head of 2048 is a ratio of 2, where the case above has 2048 / 256 = 8; at
    // 2 the tail is not staged.
    const MultichannelConvolutionEngine noStaging (longResponse, 1024, 1024, 1, 2048, 1);
    EXPECT_FALSE (noStaging.isTailStagingActive());
}

TEST (MultichannelConvolutionEngine, TakesANegativeHeadSizeAsNoSplit)
{
    const auto h = decayingNoise (3000, 5);
    AudioBuffer<float> response (1, (int) h.size());
    response.copyFrom (0, 0, h.data(), (int) h.size());
    const auto x = noise (8192, 6);

    // -512 would be a plausible split if its sign were dropped, and the smallest int has no
    // positive counterpart, so negating it would overflow. The 3000-sample response is long enough
    // that a split at 512 would show up as a tail.
    for (const int headSize : { -512, -1, std::numeric_limits<int>::min() })
    {
        const MultichannelConvolutionEngine engine (response, 256, 256, 2, headSize, 1);
        EXPECT_EQ (engine.getTail().size(), 0) << headSize;
        EXPECT_FALSE (engine.isTailStagingActive()) << headSize;
        ASSERT_EQ (engine.getHead().size(), 2) << headSize;
        for (auto* head : engine.getHead())
            EXPECT_LT (errorDb (runStages (*head, x, 1000), directConvolution (x, h, x.size()), 0), -100.0) << headSize;
    }
}

TEST (ConvolutionLoader, DecodesFilesToAtMostTwoChannelsAndTheAskedLength)
{
    const TempFolder temp;
    const auto a = noise (1000, 1), b = noise (1000, 2), c = noise (1000, 3);
    const auto mono = writeWav (temp.folder.getChildFile ("mono.wav"), { a }, 44100);
    const auto three = writeWav (temp.folder.getChildFile ("three.wav"), { a, b, c }, 44100);

    ConvolutionLoader loader (44100, 256, 2);

    // After the file come the trim flag, the wanted length and the normalise flag. A length of 0
    // takes the whole file, 5000 does not pad a file of 1000 samples, and 600 cuts it.
    loader.loadImpulseResponse (mono, 0, 0, 0, 0);
    EXPECT_EQ (loader.getImpulseResponse().getNumChannels(), 1);
    EXPECT_EQ (loader.getImpulseResponse().getNumSamples(), 1000);
    const auto engine = loader.takeEngine();
    ASSERT_NE (engine, nullptr);
    EXPECT_EQ (engine->getHead().size(), 2);

    loader.loadImpulseResponse (three, 0, 5000, 0, 0);
    EXPECT_EQ (loader.getImpulseResponse().getNumChannels(), 2);
    EXPECT_EQ (loader.getImpulseResponse().getNumSamples(), 1000);
    // Channel 1 holds b, so the first two channels of the three are kept and c is dropped. Exact
    // equality works because the 32-bit WAV stores the floats unchanged.
    EXPECT_EQ (loader.getImpulseResponse().getSample (1, 10), b[10]);

    loader.loadImpulseResponse (three, 0, 600, 0, 0);
    EXPECT_EQ (loader.getImpulseResponse().getNumSamples(), 600);

    // 44.1 kHz into 44.1 kHz without normalisation: copied unchanged.
    EXPECT_EQ (
        Signal (loader.getPreparedResponse().getReadPointer (0), loader.getPreparedResponse().getReadPointer (0) + 600),
        Signal (a.begin(), a.begin() + 600));
}

TEST (ConvolutionLoader, TrimsSilenceFromBothEnds)
{
    const TempFolder temp;
    // The padding is quiet but not exactly zero: 0.00005 leads the left channel and -0.00009 ends
    // the right, so a trim that looked for exact zeros would keep all 500 samples. With 100
    // samples removed at each end, 300 remain.
    Signal left (100, 0.00005f), right (100, 0.0f);
    const auto body = noise (300, 5, 0.5f);
    left.insert (left.end(), body.begin(), body.end());
    right.insert (right.end(), body.begin(), body.end());
    left.resize (500, 0.0f);
    right.resize (500, -0.00009f);

    ConvolutionLoader loader (48000, 128, 2);
    loader.loadImpulseResponse (writeWav (temp.folder.getChildFile ("padded.wav"), { left, right }, 48000), 1, 0, 0, 0);

    // Fatal on purpose: reading sample 299 below needs all 300 samples to be there.
    ASSERT_EQ (loader.getImpulseResponse().getNumSamples(), 300);
    EXPECT_EQ (loader.getImpulseResponse().getSample (0, 0), body[0]);
    EXPECT_EQ (loader.getImpulseResponse().getSample (1, 299), body[299]);
}

TEST (ConvolutionLoader, ScalesByTheRateRatioOrNormalises)
{
    const TempFolder temp;
    // Smooth enough that interpolation keeps its shape: only the rate and the gain change.
    Signal response (2000);
    for (size_t i = 0; i < response.size(); ++i)
        response[i] =
            (float) (std::sin (MathConstants<double>::twoPi * (double) i / 100.0) * std::exp (-(double) i / 700.0));
    const auto file = writeWav (temp.folder.getChildFile ("r.wav"), { response }, 48000);

    double originalEnergy = 0.0;
    for (auto x : response)
        originalEnergy += (double) x * x;

    const auto energyOf = [] (const AudioBuffer<float>& buffer)
    {
        double e = 0.0;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            e += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
        return e;
    };

    ConvolutionLoader loader (96000, 256, 1);
    loader.loadImpulseResponse (file, 0, 0, 0, 0);
    EXPECT_EQ (loader.getPreparedResponse().getNumSamples(), 4000);
    // Twice the samples at half the gain: half the energy, the level of the same sound at twice the rate.
    EXPECT_NEAR (energyOf (loader.getPreparedResponse()) / originalEnergy, 0.5, 0.03);

    loader.loadImpulseResponse (file, 0, 0, 1, 0);
    // With normalisation the root of the summed squares becomes 0.125, so the energy is 0.015625
    // whatever the rate ratio is.
    EXPECT_NEAR (energyOf (loader.getPreparedResponse()), 0.125 * 0.125, 1.0e-5);
}

TEST (ConvolutionLoader, MakesMinimumPhase)
{
    Signal delayed (200, 0.0f);
    // A delayed impulse has the same flat magnitude as one at sample 0 and differs only in phase,
    // so the minimum-phase version must bring the 0.7 to the front and leave nothing at 50.
    delayed[50] = 0.7f;
    DecodedImpulseResponse decoded;
    decoded.buffer.setSize (1, 200);
    decoded.buffer.copyFrom (0, 0, delayed.data(), 200);
    decoded.sampleRate = 48000;

    ConvolutionLoader loader (48000, 128, 1);
    loader.setImpulseResponse (decoded, 0, 0, 1);
    EXPECT_NEAR (loader.getPreparedResponse().getSample (0, 0), 0.7f, 1.0e-4f);
    EXPECT_NEAR (loader.getPreparedResponse().getSample (0, 50), 0.0f, 1.0e-4f);
}

TEST (ConvolutionLoader, KeepsOnlyTheNewestEngineAndFallsBackOnBadInput)
{
    ConvolutionLoader loader (48000, 128, 2);

    const char junk[] = "certainly not audio";
    loader.loadImpulseResponse (junk, (int) sizeof (junk), 0, 0, 0, 0);
    ASSERT_EQ (loader.getImpulseResponse().getNumSamples(), 1);
    EXPECT_EQ (loader.getImpulseResponse().getSample (0, 0), 1.0f);
    // Nothing decoded keeps the unit impulse's gain instead of scaling it by a rate of 0.
    EXPECT_EQ (loader.getPreparedResponse().getSample (0, 0), 1.0f);

    const TempFolder temp;
    const auto file = writeWav (temp.folder.getChildFile ("r.wav"), { noise (700, 1) }, 48000);
    loader.loadImpulseResponse (file, 0, 0, 0, 0);

    // The engine built for the junk input was never taken. The 700 samples show that the later
    // load replaced it, and the second call returns null because taking the engine empties the
    // slot.
    auto engine = loader.takeEngine();
    ASSERT_NE (engine, nullptr);
    EXPECT_EQ (engine->getImpulseResponseSize(), 700);
    EXPECT_EQ (loader.takeEngine(), nullptr);

    // A header claiming about 2^29 frames is read only up to the loader's limit.
    const auto lying = withHugeLengthClaim (file);

    loader.loadImpulseResponse (lying.getData(), (int) lying.getSize(), 1, 0, 0, 0);
    EXPECT_LE (loader.getImpulseResponse().getNumSamples(), maximumLoadedImpulseResponseLength);
    EXPECT_EQ (loader.getImpulseResponse().getNumSamples(), 700); // trimmed back to what the file holds
}
} // namespace juce::vexa
