/*
 * Runs the live convolution on two sets of engines and moves from one to the other when a reload
 * is ready. The worker's pass in run reads, prepares and partitions the response into the standby
 * set, then raises mustInterpolate. From then on processSamples feeds both sets, first discarding
 * the new one's output, then cross-fading, and after a post-roll copies the standby state into the
 * active engines. While the flag is up it drains no commands, which keeps a new reload from
 * rewriting the set being faded in.
 */
#include "dsp/convolution/ConvolutionImpl.h"

#include "dsp/convolution/Partitions.h"

namespace juce::vexa
{
namespace
{
constexpr int queueCapacity = 4096;
} // namespace

Convolution::Impl::Impl (const Settings& settings)
    : Thread ("Convolution reload"), maximumTimeInSamples (jmax ((int64) 1, settings.maximumTimeInSamples)),
      postRollLength (settings.postRollLength), preRollLength (settings.preRollLength),
      rampSeconds (settings.rampSeconds), queue (queueCapacity), queuedTypes ((size_t) queueCapacity),
      queuedParameters ((size_t) queueCapacity), workingTypes ((size_t) maximumCommandsPerPass),
      workingParameters ((size_t) maximumCommandsPerPass), ramps{
          LogRamp (settings.rampShape, settings.rampProgressStart),
          LogRamp (settings.rampShape, settings.rampProgressStart),
          LogRamp (settings.rampShape, settings.rampProgressStart),
          LogRamp (settings.rampShape, settings.rampProgressStart)
      }
{
    const auto maxTime = (int) maximumTimeInSamples;

    for (auto* buffer : { &stagingBuffer, &loadedBuffer, &trimmedBuffer, &impulseResponse })
    {
        buffer->setSize (2, maxTime);
        buffer->clear();
    }

    info.buffer = &impulseResponse;

    // Indices 0 and 1 are the active engines of the two channels, 2 and 3 their standbys; the code
    // below relies on this ch + 2 pairing.
    for (int i = 0; i < 4; ++i)
    {
        headEngines.add (new ConvolutionEngine());
        tailEngines.add (new ConvolutionEngine());
    }

    const auto complexSize = (size_t) Partitions::nextPowerOfTwo (jmax ((int64) 32, maximumTimeInSamples));
    complexA.resize (complexSize);
    complexB.resize (complexSize);

    prepareBuffers (128);
}

Convolution::Impl::~Impl()
{
    // The worker uses every member below; it must be gone before any of them is.
    stopThread (1000);
}

void Convolution::Impl::prepareBuffers (int maximumBlockSize)
{
    const auto size = jmax (1, maximumBlockSize);
    scratchBuffer.setSize (1, size, false, false, true);
    tailBuffer.setSize (1, size, false, false, true);
}

// Copies the block under the lock that readSource also takes, so samples, length and channel count
// belong together. Channels past the second and samples past maximumTimeInSamples are dropped.
void Convolution::Impl::stageImpulseResponse (const dsp::AudioBlock<float>& block)
{
    const SpinLock::ScopedLockType lock (stagingLock);

    stagedNumChannels = block.getNumChannels() < 2 ? 1 : 2;
    stagedSize = jmin ((int64) block.getNumSamples(), maximumTimeInSamples);

    for (int ch = 0; ch < stagedNumChannels; ++ch)
        FloatVectorOperations::copy (stagingBuffer.getWritePointer (ch), block.getChannelPointer ((size_t) ch),
                                     (int) stagedSize);
}

void Convolution::Impl::run()
{
    // At level 1 loadedBuffer still holds the last source read, so only the later steps are
    // repeated.
    if (changeLevel == 2)
        readSource();

    if (threadShouldExit())
        return;

    prepareImpulseResponse();

    if (threadShouldExit())
        return;

    initialiseEngines();
}

void Convolution::Impl::buildEngines (OwnedArray<ConvolutionEngine>& engines)
{
    const bool direct = changeLevel == 3;

    for (int ch = 0; ch < 2; ++ch)
    {
        auto* engine = engines[direct ? ch : ch + 2];
        engine->initialise (info, ch);

        if (!direct)
        {
            engine->reset();

            // This leaves only buildEngines: initialiseEngines goes on to restore info and checks
            // again before it hands anything over.
            if (shouldStopWork())
                return;
        }
    }
}

void Convolution::Impl::initialiseEngines()
{
    if (info.maximumBlockSize == 0)
        return;

    // The head engines delay by their block, the maximum block rounded up to a power of two.
    const auto headLatency = zeroLatency ? (int64) 0 : Partitions::nextPowerOfTwo (info.maximumBlockSize);
    latency.store ((int) headLatency);

    if (!nonUniform)
    {
        info.startOffset = 0;
        buildEngines (headEngines);
    }
    else
    {
        const auto finalSize = info.finalSize, maximumBlock = info.maximumBlockSize;

        // Example with latency: block 512 and headSize 1024 give 1536, rounded up to 2048; minus
        // the head's 512 the split is 1536. Response sample 1536 then leaves the tail after 2048
        // samples, which is 512 + 1536.
        const auto tailMaximumBlock = zeroLatency ? (int64) headSize : maximumBlock + headSize;

        // The tail engines delay by their own block; starting the tail that much after the head's
        // latency puts each of its samples at its exact delay. With a power-of-two head size (and,
        // with latency, a block of the same size) that is the head size itself.
        const auto split = jmin (Partitions::nextPowerOfTwo (tailMaximumBlock) - headLatency, finalSize);

        info.startOffset = 0;
        info.finalSize = split;
        buildEngines (headEngines);

        // The tail takes split .. finalSize - 1, an empty span when the whole response fits in the
        // head.
        info.finalSize = finalSize;
        info.startOffset = split;
        info.maximumBlockSize = tailMaximumBlock;
        buildEngines (tailEngines);

        // Undoes the borrowing of info's fields. In the example above, 1536 would otherwise pass
        // for the maximum block at the next rebuild.
        info.maximumBlockSize = maximumBlock;
        info.startOffset = 0;
    }

    if (shouldStopWork())
        return;

    if (changeLevel == 3)
    {
        mustInterpolate = false;
        return;
    }

    for (int i = 0; i < 4; ++i)
    {
        // Ramps 0 and 1 take the old channels from 1 to 0, ramps 2 and 3 the new ones from 0 to 1.
        // The start value is set before reset, the end value after it.
        const auto from = i < 2 ? 1.0f : 0.0f;

        if (ramps[i].getTargetValue() != from)
            ramps[i].setTargetValue (from);

        ramps[i].reset (info.sampleRate, rampSeconds);

        if (ramps[i].getTargetValue() != 1.0f - from)
            ramps[i].setTargetValue (1.0f - from);
    }

    // Plain integers, so they are written before the atomic store below, after which the audio
    // thread uses them.
    postRollCount = 0;
    preRollCount = 0;
    mustInterpolate = true;
}

// Copies rather than exchanges, so engines 0 and 1 continue where the standbys stand and the
// indices keep their meaning. The uniform layout builds no tails, hence the condition.
void Convolution::Impl::swapInStandbyEngines()
{
    headEngines[0]->copyStateFrom (*headEngines[2]);
    headEngines[1]->copyStateFrom (*headEngines[3]);

    if (nonUniform)
    {
        tailEngines[0]->copyStateFrom (*tailEngines[2]);
        tailEngines[1]->copyStateFrom (*tailEngines[3]);
    }
}

void Convolution::Impl::reset()
{
    // A reload that has been handed over but not yet faded in would otherwise be lost.
    if (mustInterpolate.load())
        swapInStandbyEngines();

    // While the worker runs it owns the standby engines.
    const int numEngines = isThreadRunning() ? 2 : 4;

    for (int i = 0; i < numEngines; ++i)
    {
        headEngines[i]->reset();
        tailEngines[i]->reset();
    }

    mustInterpolate = false;
    processFifo();
}

// Adds one head engine and, if used, its tail. Despite the name, ch may be 2 or 3, which is how
// runNewSet reaches the standbys. The channels share tailBuffer and must run one after another.
void Convolution::Impl::runOldSet (int ch, const float* input, float* output, size_t numSamples) noexcept
{
    auto* tail = tailBuffer.getWritePointer (0);

    // The tail reads the input before the head may overwrite it in place.
    if (nonUniform)
        tailEngines[ch]->processWithLatency (input, tail, numSamples);

    if (zeroLatency)
        headEngines[ch]->processZeroLatency (input, output, numSamples);
    else
        headEngines[ch]->processWithLatency (input, output, numSamples);

    if (nonUniform)
        FloatVectorOperations::add (output, tail, (int) numSamples);
}

void Convolution::Impl::runNewSet (int ch, size_t numSamples) noexcept
{
    auto* scratch = scratchBuffer.getWritePointer (0);
    runOldSet (ch + 2, scratch, scratch, numSamples);
}

void Convolution::Impl::processSamples (const dsp::AudioBlock<float>& input, dsp::AudioBlock<float>& output) noexcept
{
    const auto numSamples =
        jmin (input.getNumSamples(), output.getNumSamples(), (size_t) scratchBuffer.getNumSamples());

    if (!mustInterpolate.load())
        processFifo();

    const auto numChannels =
        (int) jmin (input.getNumChannels(), output.getNumChannels(), (size_t) (info.stereo ? 2 : 1));
    auto* scratch = scratchBuffer.getWritePointer (0);
    const auto copyToScratch = [&] (int ch)
    { FloatVectorOperations::copy (scratch, input.getChannelPointer ((size_t) ch), (int) numSamples); };

    if (!mustInterpolate.load())
    {
        for (int ch = 0; ch < numChannels; ++ch)
            runOldSet (ch, input.getChannelPointer ((size_t) ch), output.getChannelPointer ((size_t) ch), numSamples);
    }
    else if (preRollCount < preRollLength)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            // Saved first because the old set overwrites the input when both blocks share memory.
            copyToScratch (ch);
            runOldSet (ch, input.getChannelPointer ((size_t) ch), output.getChannelPointer ((size_t) ch), numSamples);
            // The output is dropped; this run fills the standby engines' history so that the fade
            // starts with a developed tail.
            runNewSet (ch, numSamples);
        }

        // Counted once per block and tested at the start of the next: with a preRollLength of 1000
        // and blocks of 512, two blocks are pre-rolled.
        preRollCount += (int) numSamples;
    }
    else
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            auto* out = output.getChannelPointer ((size_t) ch);
            copyToScratch (ch);

            // Once this channel's fade-out has ended, the old set is no longer worth running.
            if (ramps[ch].isSmoothing())
                runOldSet (ch, input.getChannelPointer ((size_t) ch), out, numSamples);

            // Still needed once the old set is skipped: out then holds leftover samples, or the
            // dry input when in place, and the ramp's target of 0 silences them.
            ramps[ch].applyGain (out, (int) numSamples);

            runNewSet (ch, numSamples);
            ramps[ch + 2].applyGain (scratch, (int) numSamples);
            FloatVectorOperations::add (out, scratch, (int) numSamples);
        }

        // Keeps the second channel's ramps in step while only the first one runs.
        if (input.getNumChannels() > 1 && output.getNumChannels() > 1 && !info.stereo)
        {
            ramps[1].applyGain (output.getChannelPointer (1), (int) numSamples);
            ramps[3].applyGain (output.getChannelPointer (1), (int) numSamples);
        }

        if (!ramps[0].isSmoothing())
        {
            postRollCount += (int) numSamples;

            if (postRollCount >= postRollLength)
            {
                // With the flag down, the next call drains commands and a reload may rewrite
                // engines 2 and 3, so their state must be copied by then.
                swapInStandbyEngines();
                mustInterpolate = false;
            }
        }
    }

    if (input.getNumChannels() >= 2 && output.getNumChannels() >= 2 && !info.stereo)
        FloatVectorOperations::copy (output.getChannelPointer (1), output.getChannelPointer (0), (int) numSamples);
}
} // namespace juce::vexa
