/*
 * Tests Convolution from the outside: commands and responses go into its queue, process calls pick
 * them up, a worker prepares the new engines, and a crossfade brings them in. Because loading is
 * asynchronous, most tests build a convolution, load a response and call settle before they feed a
 * test signal and compare it with a direct convolution delayed by the reported latency. Others
 * stop in mid-crossfade, overfill the queue, pass broken files or load from a second thread. The
 * test thread itself plays the audio thread.
 */
#include "ConvolutionTestSupport.h"
#include "dsp/convolution/ConvolutionImpl.h"
#include "dsp/convolution/MinimumPhase.h"
#include "support/AllocationCounter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <thread>

namespace juce::vexa
{
using namespace TestSupport;

namespace
{
using Type = Convolution::CommandType;

void post (Convolution& convolution, std::initializer_list<std::pair<Type, var>> commands)
{
    // One call per command, with pointers to locals that end with the iteration, so the queue must
    // hold its own copy when queueCommands returns.
    for (const auto& [type, value] : commands)
    {
        const int code = (int) type;
        convolution.queueCommands (&code, &value, 1);
    }
}

/** Runs the signal (one or two channels) through the convolution in blocks of the given sizes. */
std::vector<Signal> run (Convolution& convolution, std::vector<Signal> channels, const std::vector<size_t>& calls)
{
    // The channels are the function's own copy and are processed in place, with the same block as
    // input and output. The call sizes must not add up to more than the channel length, since the
    // pointers are advanced without a check.
    size_t position = 0;
    for (auto n : calls)
    {
        std::vector<float*> pointers;
        for (auto& channel : channels)
            pointers.push_back (channel.data() + position);
        dsp::AudioBlock<float> block (pointers.data(), pointers.size(), n);
        convolution.process (block, block);
        position += n;
    }
    return channels;
}

/** Processes blocks of a constant input until no reload or crossfade is pending, giving the worker
    time between blocks (ten seconds at most); appends the first channel's output when asked. */
void settle (Convolution& convolution, size_t block, float input = 0.0f, Signal* firstChannel = nullptr)
{
    // Both flags are needed: the reload flag covers the worker's preparation, and the
    // interpolation flag covers the fade that follows on the processing side.
    const auto pending = [&] { return convolution.getImpl().isReloading() || convolution.getImpl().isInterpolating(); };
    const auto step = [&]
    {
        const auto y = run (convolution, { Signal (block, input), Signal (block, input) }, { block });
        if (firstChannel != nullptr)
            firstChannel->insert (firstChannel->end(), y[0].begin(), y[0].end());
    };

    // Without this first block a freshly queued load would not have raised either flag yet, and
    // the loop below would end before it began.
    step(); // drains the queue
    const auto deadline = Time::getMillisecondCounter() + 10000;
    while (pending() && Time::getMillisecondCounter() < deadline)
    {
        step();
        // Sleeps only while the worker is busy. A crossfade advances by processed blocks, so
        // waiting would not help it.
        if (convolution.getImpl().isReloading())
            Thread::sleep (1);
    }
    // A fatal assertion in a helper leaves only the helper: the calling test records the failure
    // and carries on.
    ASSERT_FALSE (pending());
}

/** Processes silence until the worker has handed over a new response (ten seconds at most). */
void runUntilCrossfading (Convolution& convolution, size_t block)
{
    const auto deadline = Time::getMillisecondCounter() + 10000;
    // The flag is checked after each block, so this returns right behind the block that started
    // the fade, while most of the fade is still ahead. Tests that must act in mid-crossfade depend
    // on that.
    while (!convolution.getImpl().isInterpolating() && Time::getMillisecondCounter() < deadline)
        run (convolution, { Signal (block), Signal (block) }, { block });
    ASSERT_TRUE (convolution.getImpl().isInterpolating());
}

struct Format
{
    double sampleRate = 48000.0;
    int block = 256;
    bool zeroLatency = false;
    int headSize = 0;
};

std::unique_ptr<Convolution> makeConvolution (const Format& format, const Convolution::Settings& settings = {})
{
    auto convolution = std::make_unique<Convolution> (settings);
    convolution->prepare ({ format.sampleRate, (uint32) format.block, 2 });
    // These commands only wait in the queue until the reset below applies them, so the returned
    // object already has its latency mode and head size.
    post (*convolution, { { Type::zeroLatency, format.zeroLatency }, { Type::headSize, format.headSize } });
    convolution->reset();
    return convolution;
}

void load (Convolution& convolution, const Signal& left, const Signal& right, double rate)
{
    const float* channels[]{ left.data(), right.data() };
    // The block is built over the caller's vectors with the left length for both channels, so
    // right must be at least as long. Some callers pass temporaries, which means the samples have
    // to be copied before this call returns.
    convolution.loadImpulseResponseFromBlock (dsp::AudioBlock<float> (const_cast<float**> (channels), 2, left.size()),
                                              rate, (int64) left.size());
}

void loadFile (Convolution& convolution, const File& file, bool trim = false, bool normalise = false)
{
    // The four commands are posted without a process call between them, so one pass picks them up
    // together. The wanted size of 2^30 samples is far above any test file and leaves the limit to
    // the file or to the settings.
    post (convolution,
          { { Type::source, Array<var>{ (int) Convolution::SourceType::audioFile, file.getFullPathName() } },
            { Type::impulseResponseSize, (int64) 1 << 30 },
            { Type::trimming, trim },
            { Type::normalisation, normalise } });
}

Signal channelOf (const AudioBuffer<float>& buffer, int channel, int length)
{
    return Signal (buffer.getReadPointer (channel), buffer.getReadPointer (channel) + length);
}
} // namespace

TEST (Convolution, StartsWithAUnitImpulseAndDelaysByOneBlockWithLatency)
{
    // A sample rate of 0 is replaced by 44100. No response is loaded, so what is heard is the
    // built-in unit impulse of length 1, delayed by the block of 128.
    const auto convolution = makeConvolution ({ 0.0, 128, false, 0 });
    EXPECT_EQ (convolution->getImpl().getInfo().sampleRate, 44100.0);
    EXPECT_EQ (convolution->getImpl().getInfo().wantedSize, 1);
    EXPECT_EQ (convolution->getLatency(), 128);

    const auto x = noise (2000, 1);
    const auto y = run (*convolution, { x, x }, irregularCallSizes (x.size(), 128, 2));
    EXPECT_LT (errorDb (y[0], directConvolution (x, { 1.0f }, x.size()), 128), -100.0);
}

TEST (Convolution, MatchesDirectConvolutionInEveryProcessingFormat)
{
    // The formats mix blocks that are powers of two with others (100, 96), and heads that are
    // absent, equal to the block, larger, or not a power of two (160). Each response has the rate
    // of its format, so it is neither resampled nor rescaled and can be compared as it stands.
    for (const auto& format :
         { Format{ 48000, 256, false, 0 }, Format{ 48000, 100, true, 0 }, Format{ 44100, 128, true, 512 },
           Format{ 44100, 64, true, 64 }, Format{ 48000, 256, false, 256 }, Format{ 48000, 100, false, 0 },
           Format{ 44100, 96, true, 160 }, Format{ 48000, 100, false, 160 } })
    {
        const auto convolution = makeConvolution (format);
        const auto left = decayingNoise (3000, 3);
        auto right = decayingNoise (2500, 4);
        // load takes one length for both channels, so the shorter response is filled with zeros to
        // 3000.
        right.resize (left.size(), 0.0f);
        load (*convolution, left, right, format.sampleRate);
        settle (*convolution, (size_t) format.block);

        const auto x0 = noise (12000, 5), x1 = noise (12000, 6);
        const auto y = run (*convolution, { x0, x1 }, irregularCallSizes (x0.size(), (size_t) format.block, 7));
        // The reported latency is the delay: a host compensates by exactly this much.
        const auto delay = (size_t) convolution->getLatency();
        // With latency, the delay is the block rounded up to a power of two: 128 for a block of
        // 100, 256 for 256.
        EXPECT_EQ (delay, format.zeroLatency ? 0u : (size_t) nextPowerOfTwo (format.block));

        // The engines hold only the settling silence, so the comparison starts from the first input.
        EXPECT_LT (errorDb (y[0], directConvolution (x0, left, x0.size()), delay), -100.0)
            << format.block << " head " << format.headSize << (format.zeroLatency ? " zero latency" : "");
        EXPECT_LT (errorDb (y[1], directConvolution (x1, right, x1.size()), delay), -100.0)
            << format.block << " head " << format.headSize;
    }
}

TEST (Convolution, BlocksLongerThanPreparedAreProcessedInPieces)
{
    for (const auto zeroLatency : { false, true })
    {
        const auto convolution = makeConvolution ({ 48000, 128, zeroLatency, 0 });
        const auto h = decayingNoise (1500, 8);
        load (*convolution, h, h, 48000);
        settle (*convolution, 128);

        const auto x = noise (8000, 9);
        // The sizes add up to 8000. 1000 is seven blocks of 128 and a rest of 104, and the single
        // sample shifts the following calls against the block grid, so pieces start at uneven
        // positions.
        const auto y = run (*convolution, { x, x }, { 1000, 128, 3000, 1, 2999, 872 });
        EXPECT_LT (errorDb (y[0], directConvolution (x, h, x.size()), (size_t) convolution->getLatency()), -100.0)
            << (zeroLatency ? "zero latency" : "with latency");
    }
}

TEST (Convolution, HeadAndTailJoinExactlyAtAPowerOfTwoSplit)
{
    const auto convolution = makeConvolution ({ 48000, 128, true, 1024 });
    Signal response (3000, 0.0f);
    // One tap lies just before the split at 1024 and one well behind it. With the input impulse at
    // 10 they must appear at 1010 and 2010, with nothing elsewhere, so a tail that came in early,
    // late or twice would show.
    response[1000] = 1.0f;
    response[2000] = -0.5f;
    load (*convolution, response, response, 48000);
    settle (*convolution, 128);

    Signal x (4096, 0.0f);
    x[10] = 1.0f;
    const auto y = run (*convolution, { x, x }, irregularCallSizes (x.size(), 128, 1));

    for (size_t t = 0; t < x.size(); ++t)
    {
        const float expected = t == 1010 ? 1.0f : t == 2010 ? -0.5f : 0.0f;
        ASSERT_NEAR (y[0][t], expected, 1.0e-5f) << t;
    }
}

TEST (Convolution, ALoadDuringACrossfadeWaitsAndAResetKeepsTheNewResponse)
{
    const auto convolution = makeConvolution ({ 48000, 64, true, 0 });
    const auto impulse = [] (float gain) { return Signal{ gain }; };

    load (*convolution, impulse (0.5f), impulse (0.5f), 48000);
    runUntilCrossfading (*convolution, 64);

    load (*convolution, impulse (0.25f), impulse (0.25f), 48000); // held until the swap
    settle (*convolution, 64);
    // Settling once can end in the gap between the first swap and the start of the held load, when
    // neither flag is set. The second call drains that load and waits for it.
    settle (*convolution, 64);
    EXPECT_EQ (convolution->getImpl().getImpulseResponse().getSample (0, 0), 0.25f);

    // A reset in mid-crossfade finishes the swap rather than dropping the new response.
    load (*convolution, impulse (2.0f), impulse (2.0f), 48000);
    runUntilCrossfading (*convolution, 64);
    convolution->reset();

    const Signal ones (640, 1.0f);
    const auto y = run (*convolution, { ones, ones }, std::vector<size_t> (10, 64));
    EXPECT_NEAR (y[0].back(), 2.0f, 1.0e-5f);
}

TEST (Convolution, ANewResponseFadesInWithoutAStep)
{
    Convolution::Settings settings;
    // 0.02 s at 48 kHz is 960 samples, or 15 blocks of 64. Spread evenly, the drop from 1 to 0.25
    // moves by about 0.0008 per sample, well under the 0.01 allowed below, while a hard switch
    // would jump by 0.75.
    settings.rampSeconds = 0.02;
    const auto convolution = makeConvolution ({ 48000, 64, true, 0 }, settings);
    load (*convolution, { 1.0f }, { 1.0f }, 48000);
    settle (*convolution, 64);

    // A constant input turns a change of gain into a change of level; a step would be one jump.
    // The worker may take its time under load: the old response plays until the new one is ready.
    load (*convolution, { 0.25f }, { 0.25f }, 48000);
    Signal y;
    // Recording starts with the block that drains the queue, so y holds the old level, the wait
    // for the worker and the whole fade without a gap.
    settle (*convolution, 64, 1.0f, &y);
    const Signal ones (640, 1.0f);
    const auto after = run (*convolution, { ones, ones }, std::vector<size_t> (10, 64));
    y.insert (y.end(), after[0].begin(), after[0].end());

    EXPECT_NEAR (y.front(), 1.0f, 1.0e-5f);
    EXPECT_NEAR (y.back(), 0.25f, 1.0e-5f);
    EXPECT_GE (y.size(), (size_t) (0.02 * 48000)); // the fade took its whole length
    EXPECT_LT (BV::Test::largestStep (y), 0.01f);
}

TEST (Convolution, KeepsOnlyTheNewestCommandOfEachKindAndAtMost1024APass)
{
    const auto convolution = makeConvolution ({});
    post (*convolution,
          { { Type::impulseResponseSize, 10 }, { Type::impulseResponseSize, 20 }, { Type::stereo, false } });
    // Reset applies queued commands just as processing does, which lets the test read the result
    // without running audio. Of the two sizes, the later 20 wins over 10.
    convolution->reset();
    EXPECT_EQ (convolution->getImpl().getInfo().wantedSize, 20);
    EXPECT_FALSE (convolution->getImpl().getInfo().stereo);
    settle (*convolution, 256);

    // Even indices switch stereo on and odd ones off, up to 1023; the last six, 1024 to 1029, are
    // all on. Without the limit the first pass would end on index 1029 and report stereo as on.
    std::vector<int> types (1030, (int) Type::stereo);
    std::vector<var> values;
    for (int i = 0; i < 1030; ++i)
        values.push_back (i % 2 == 0 || i >= 1024);

    // The 1024th command (index 1023, off) wins the first pass; the six after it wait for the next.
    convolution->queueCommands (types.data(), values.data(), (int) types.size());
    convolution->reset();
    EXPECT_FALSE (convolution->getImpl().getInfo().stereo);
    convolution->reset();
    EXPECT_TRUE (convolution->getImpl().getInfo().stereo);
}

TEST (Convolution, WithStereoOffTheFirstChannelIsOutputTwice)
{
    const auto convolution = makeConvolution ({ 48000, 128, true, 0 });
    post (*convolution, { { Type::stereo, false } });
    // No reset follows the command, so the first process call has to apply it before it produces
    // output: the two channels are compared from sample 0.
    const auto y = run (*convolution, { noise (1000, 1), noise (1000, 2) }, { 128, 500, 372 });
    EXPECT_EQ (y[0], y[1]);
    EXPECT_LT (errorDb (y[0], directConvolution (noise (1000, 1), { 1.0f }, 1000), 0), -100.0);
}

TEST (Convolution, BypassLeavesOneBlockThenFadesFromDryToWet)
{
    const auto convolution = makeConvolution ({ 48000, 240, true, 0 });
    load (*convolution, { 0.5f }, { 0.5f }, 48000);
    settle (*convolution, 240);

    convolution->setBypassed (true);
    // Twelve blocks of 240 cover one dry block, ten blocks of fade and one block at the final
    // level. The flag is never set back here, so it acts once and the wet signal returns by
    // itself.
    const Signal ones (240 * 12, 1.0f);
    const auto y = run (*convolution, { ones, ones }, std::vector<size_t> (12, 240));

    for (size_t t = 0; t < 240; ++t)
        ASSERT_EQ (y[0][t], 1.0f);

    // 0.05 s at 48 kHz: a linear fade over 2400 samples from 1 to 0.5.
    for (size_t t = 240; t < y[0].size(); ++t)
    {
        // The first faded sample already has g = 1 / 2400, giving about 0.9998. At t = 2639 g
        // reaches 1 and the output stays at 0.5.
        const auto g = std::min (1.0, (double) (t - 240 + 1) / 2400.0);
        ASSERT_NEAR (y[0][t], 1.0 - 0.5 * g, 1.0e-4) << t;
    }
}

TEST (Convolution, ReadsWavFilesAndTrimsResamplesAndNormalisesThem)
{
    const TempFolder temp;
    const auto& folder = temp.folder;

    // 100 zeros, 500 samples of body and 50 zeros make a file of 650 samples, of which trimming
    // should leave 500.
    Signal body = decayingNoise (500, 9), padded (100, 0.0f);
    padded.insert (padded.end(), body.begin(), body.end());
    padded.resize (padded.size() + 50, 0.0f);
    const auto mono = writeWav (folder.getChildFile ("mono.wav"), { padded }, 48000);

    {
        // Same rate, trimmed: exactly the body, on both channels.
        const auto convolution = makeConvolution ({ 48000, 128, true, 0 });
        loadFile (*convolution, mono, true);
        settle (*convolution, 128);
        const auto& ir = convolution->getImpl().getImpulseResponse();
        ASSERT_EQ (convolution->getCurrentIRSize(), 500);
        EXPECT_EQ (channelOf (ir, 0, 500), body);
        EXPECT_EQ (channelOf (ir, 1, 500), body);
    }
    {
        // Twice the rate: twice the length.
        const auto convolution = makeConvolution ({ 96000, 128, true, 0 });
        loadFile (*convolution, mono, true);
        settle (*convolution, 128);
        EXPECT_EQ (convolution->getCurrentIRSize(), 1000);
    }
    {
        // Normalised stereo: one gain for both channels, from the louder one.
        const auto quiet = noise (400, 3, 0.1f), loud = noise (400, 4, 0.8f);
        const auto stereo = writeWav (folder.getChildFile ("stereo.wav"), { quiet, loud }, 48000);
        const auto convolution = makeConvolution ({ 48000, 128, true, 0 });
        loadFile (*convolution, stereo, false, true);
        settle (*convolution, 128);

        double energy = 0.0;
        for (auto x : loud)
            energy += (double) x * x;
        // The reference gain uses the loud channel alone. Normalising each channel by itself would
        // lift the quiet one to the same level and lose the balance of about 1 to 8 between them.
        const auto gain = 0.125 / std::sqrt (energy);
        const auto& ir = convolution->getImpl().getImpulseResponse();
        for (int i = 0; i < 400; ++i)
        {
            ASSERT_NEAR (ir.getSample (0, i), quiet[(size_t) i] * gain, 1.0e-6);
            ASSERT_NEAR (ir.getSample (1, i), loud[(size_t) i] * gain, 1.0e-6);
        }
    }
}

TEST (Convolution, BadSourcesFallBackWithoutOverrunOrHugeAllocation)
{
    const TempFolder temp;
    const auto& folder = temp.folder;
    const auto good = decayingNoise (300, 1);
    const auto wav = writeWav (folder.getChildFile ("good.wav"), { good }, 48000);

    // A header that claims about 2^29 frames.
    const auto lying = withHugeLengthClaim (wav);
    const auto liar = folder.getChildFile ("liar.wav");
    liar.replaceWithData (lying.getData(), lying.getSize());

    Convolution::Settings settings;
    // loadFile asks for 2^30 samples, so this cap is what limits the file with the false length.
    settings.maximumTimeInSamples = 4096;
    const auto convolution = makeConvolution ({ 48000, 128, true, 0 }, settings);

    loadFile (*convolution, wav);
    settle (*convolution, 128);
    ASSERT_EQ (convolution->getCurrentIRSize(), 300);

    // Unreadable file: the previous response stays.
    folder.getChildFile ("junk.wav").replaceWithText ("not audio");
    loadFile (*convolution, folder.getChildFile ("junk.wav"));
    settle (*convolution, 128);
    EXPECT_EQ (convolution->getCurrentIRSize(), 300);
    EXPECT_EQ (channelOf (convolution->getImpl().getImpulseResponse(), 0, 300), good);

    // The liar is read up to the cap, and no further.
    loadFile (*convolution, liar);
    settle (*convolution, 128);
    // Trimming is off, so the response keeps the full 4096 samples, and the 300 real ones stand
    // unchanged at its start.
    EXPECT_EQ (convolution->getCurrentIRSize(), 4096);
    EXPECT_EQ (channelOf (convolution->getImpl().getImpulseResponse(), 0, 300), good);
}

TEST (Convolution, AQueuedMemoryBlockStaysAliveUntilItHasBeenRead)
{
    const TempFolder temp;
    const auto& folder = temp.folder;
    const auto response = decayingNoise (200, 5);
    MemoryBlock data;
    writeWav (folder.getChildFile ("r.wav"), { response }, 48000).loadFileAsData (data);
    // With the file gone, the bytes in data are the one remaining source.
    folder.deleteRecursively();

    const auto convolution = makeConvolution ({ 48000, 128, true, 0 });
    {
        // The caller's copy is gone before the audio thread ever looks at the command.
        const var source (Array<var>{ (int) Convolution::SourceType::memoryBlock, var (data) });
        post (*convolution, { { Type::source, source }, { Type::impulseResponseSize, 1000 } });
        // Overwritten before being released, so a queue that kept a pointer to the caller's bytes
        // would read zeros instead of a WAV header.
        data.fillWith (0);
        data.reset();
    }
    settle (*convolution, 128);
    EXPECT_EQ (channelOf (convolution->getImpl().getImpulseResponse(), 0, 200), response);
}

TEST (Convolution, MinimumPhaseKeepsTheMagnitudeAndMovesTheEnergyForward)
{
    const int n = 1024;
    // Order 10 means 1024 points, which is why the two work arrays have n elements.
    const FFT fft (10);
    std::vector<std::complex<float>> a ((size_t) n), b ((size_t) n);

    Signal delayed (64, 0.0f);
    delayed[20] = 1.0f;
    MinimumPhase::convert (delayed.data(), 64, fft, a.data(), b.data());
    EXPECT_NEAR (delayed[0], 1.0f, 1.0e-4f);
    for (size_t i = 1; i < delayed.size(); ++i)
        EXPECT_NEAR (delayed[i], 0.0f, 1.0e-4f) << i;

    const auto original = decayingNoise (64, 8);
    auto converted = original;
    MinimumPhase::convert (converted.data(), 64, fft, a.data(), b.data());

    // A plain 64-point DFT in double precision, independent of the FFT under test. For a real
    // signal the bins 0 to 32 are enough, as the others mirror them.
    const auto magnitude = [] (const Signal& x, int bin)
    {
        std::complex<double> sum;
        for (size_t t = 0; t < x.size(); ++t)
            sum += (double) x[t] * std::polar (1.0, -MathConstants<double>::twoPi * bin * (double) t / 64.0);
        return std::abs (sum);
    };

    // The tolerance is absolute, 2 percent of the level at bin 0 plus 0.001, because a relative
    // one would be too strict in bins where the magnitude is almost zero.
    for (int bin = 0; bin <= 32; ++bin)
        EXPECT_NEAR (magnitude (converted, bin), magnitude (original, bin), 0.02 * magnitude (original, 0) + 1.0e-3)
            << bin;

    // Compares the energy in the first 8 of 64 samples. The original already decays, so the
    // conversion has to beat a response that is strong at the start.
    double earlyOriginal = 0.0, earlyConverted = 0.0;
    for (size_t t = 0; t < 8; ++t)
    {
        earlyOriginal += (double) original[t] * original[t];
        earlyConverted += (double) converted[t] * converted[t];
    }
    EXPECT_GT (earlyConverted, earlyOriginal);
}

TEST (Convolution, ProcessingAllocatesNothingOnceSettled)
{
    const auto convolution = makeConvolution ({ 48000, 256, false, 512 });
    load (*convolution, decayingNoise (4000, 1), decayingNoise (4000, 2), 48000);
    settle (*convolution, 256);

    Signal left = noise (256, 1), right = noise (256, 2);
    float* channels[]{ left.data(), right.data() };
    dsp::AudioBlock<float> block (channels, 2, 256);

    // Counting starts after settling, so loading and crossfading are left out. The 50 blocks make
    // 12800 samples, enough to pass the head of 512 many times and bring the tail in.
    const BV::Test::AllocationCounter allocations;
    for (int i = 0; i < 50; ++i)
        convolution->process (block, block);
    EXPECT_EQ (allocations.count(), 0u);

    // The counter itself sees the framework's buffers.
    if (BV::Test::AllocationCounter::countsMalloc())
    {
        // Guards against an empty result: a count of 0 above means little if the counter cannot
        // see an AudioBuffer, which takes its memory from malloc. Where malloc is not counted,
        // this is skipped.
        const BV::Test::AllocationCounter check;
        AudioBuffer<float> buffer (2, 64);
        EXPECT_GT (check.count(), 0u);
    }
}

TEST (Convolution, LoadsFromAnotherThreadWhileTheAudioThreadRuns)
{
    const auto convolution = makeConvolution ({ 48000, 128, false, 0 });
    std::atomic<bool> done{ false };

    std::thread producer (
        [&]
        {
            for (unsigned i = 0; i < 30; ++i)
            {
                // The lengths grow from 500 to 1950 samples, and 44.1 kHz into 48 kHz makes each
                // response need resampling, which keeps the worker busy while new loads arrive.
                const auto r = decayingNoise (500 + 50 * i, i);
                load (*convolution, r, r, 44100);
                Thread::sleep (2);
            }
            done = true;
        });

    Signal left (128), right (128);
    float* channels[]{ left.data(), right.data() };
    dsp::AudioBlock<float> block (channels, 2, 128);

    while (!done)
        convolution->process (block, block);

    // Joined before settling, so no further load can arrive while settle waits. A std::thread that
    // is still joinable when destroyed would also end the program.
    producer.join();
    settle (*convolution, 128);
    EXPECT_GT (convolution->getCurrentIRSize(), 0);
}
} // namespace juce::vexa
