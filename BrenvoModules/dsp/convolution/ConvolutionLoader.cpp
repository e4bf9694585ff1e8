/*
 * Turns a file, a memory block or decoded samples into a finished engine and leaves it in a
 * one-place slot. Both load functions decode first and then go through setImpulseResponse, which
 * stores the response, has makeEngine resample, convert and scale a copy of it, and publishes the
 * result. loadLock covers the stored response and the work arrays for that whole stretch, while
 * engineLock covers just the slot, so takeEngine does not wait for a build.
 */
#include "dsp/convolution/ConvolutionLoader.h"

#include "dsp/convolution/MinimumPhase.h"

namespace juce::vexa
{
namespace
{
constexpr int64 minimumPhaseTransformLimit = 1920000;
}

ConvolutionLoader::ConvolutionLoader (double rate, int maximumBlock, int channels, int head, int staging)
    : processSampleRate (rate), maximumBlockSize (maximumBlock), numChannels (jlimit (1, 2, channels)), headSize (head),
      tailStaging (staging)
{
}

ConvolutionLoader::~ConvolutionLoader() = default;

// Decoding runs before loadLock is taken, so overlapping loads take effect in the order they reach
// the lock. A file that cannot be decoded ends up as a unit impulse.
void ConvolutionLoader::loadImpulseResponse (const File& file, int trim, int size, int shouldNormalise,
                                             int shouldBeMinimumPhase)
{
    setImpulseResponse (loadStreamToBuffer (new FileInputStream (file), size), trim, shouldNormalise,
                        shouldBeMinimumPhase);
}

// A negative dataSize counts as 0. The memory has to stay valid only until this returns, because
// decoding is finished by then.
void ConvolutionLoader::loadImpulseResponse (const void* data, int dataSize, int trim, int size, int shouldNormalise,
                                             int shouldBeMinimumPhase)
{
    setImpulseResponse (loadStreamToBuffer (new MemoryInputStream (data, (size_t) jmax (0, dataSize), false), size),
                        trim, shouldNormalise, shouldBeMinimumPhase);
}

void ConvolutionLoader::setImpulseResponse (const DecodedImpulseResponse& decoded, int trim, int shouldNormalise,
                                            int shouldBeMinimumPhase)
{
    const std::scoped_lock lock (loadLock);

    normalise = shouldNormalise;
    minimumPhase = shouldBeMinimumPhase;
    loadedSampleRate = decoded.sampleRate;
    impulseResponse = copyImpulseResponse (decoded);

    if (trim == 1)
        impulseResponse = trimImpulseResponse (impulseResponse);

    publishEngine (makeEngine());
}

std::unique_ptr<MultichannelConvolutionEngine> ConvolutionLoader::makeEngine()
{
    // Nothing decoded has no rate of its own: it is taken as already at the processing rate.
    const auto sourceRate = loadedSampleRate > 0.0 ? loadedSampleRate : processSampleRate;
    auto resampled = resampleImpulseResponse (impulseResponse, sourceRate, processSampleRate);

    if (minimumPhase == 1)
    {
        const auto length = resampled.getNumSamples();
        const auto size = MinimumPhase::getTransformSize (length, minimumPhaseTransformLimit);

        if (fft == nullptr || fft->getSize() != size)
            fft = std::make_unique<FFT> (roundToInt (std::log2 ((double) size)));

        // The two arrays grow together and do not shrink, so testing one is enough.
        if ((int) workA.size() < size)
        {
            workA.resize ((size_t) size);
            workB.resize ((size_t) size);
        }

        for (int ch = 0; ch < resampled.getNumChannels(); ++ch)
            MinimumPhase::convert (resampled.getWritePointer (ch), length, *fft, workA.data(), workB.data());
    }

    if (normalise == 1)
    {
        normaliseImpulseResponse (resampled);
    }
    else if (processSampleRate > 0.0)
    {
        // Resampling changes how many samples the convolution sums. From 44100 to 88200 there are
        // twice as many, and the factor 0.5 keeps the level.
        const auto factor = (float) (sourceRate / processSampleRate);

        if (factor == 0.0f)
            resampled.clear();
        else if (factor != 1.0f)
            resampled.applyGain (factor);
    }

    preparedResponse = resampled;
    return std::make_unique<MultichannelConvolutionEngine> (resampled, maximumBlockSize, maximumBlockSize, numChannels,
                                                            headSize, tailStaging);
}

void ConvolutionLoader::publishEngine (std::unique_ptr<MultichannelConvolutionEngine> engine)
{
    // A newer engine replaces one still waiting, so the processing side gets the latest.
    const SpinLock::ScopedLockType lock (engineLock);
    pendingEngine = std::move (engine);
}

std::unique_ptr<MultichannelConvolutionEngine> ConvolutionLoader::takeEngine()
{
    const SpinLock::ScopedLockType lock (engineLock);
    return std::move (pendingEngine);
}
} // namespace juce::vexa
