// The steps that turn the selected source into the response the convolution's engines are built
// from: read, trim, resample, minimum phase, normalise, make stereo.

#include "dsp/convolution/ConvolutionImpl.h"
#include "dsp/convolution/MinimumPhase.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace juce::vexa
{
namespace
{
constexpr float silenceThreshold = 1.0e-4f; // -80 dB

// A sample exactly at the threshold counts as silent.
bool isAudible (float x) noexcept { return x < -silenceThreshold || x > silenceThreshold; }

float energyOf (const float* samples, int length) noexcept
{
    float energy = 0.0f;
    for (int i = 0; i < length; ++i)
        energy += samples[i] * samples[i];
    return energy;
}

/** 0.125 x factor / sqrt (energy); a near-silent response is left as it is. */
float normalisingGain (float energy, double factor) noexcept
{
    // An energy of 4 with factor 1 gives 0.5 / 8 = 0.0625. Below the limit the factor is not
    // applied either.
    return energy < 1.0e-12f ? 1.0f : (float) (0.5 / (4.0 * std::sqrt ((double) energy)) * factor);
}
} // namespace

// Fills loadedBuffer and info's loaded fields. If a stream cannot be decoded, both keep what the
// previous source left there, because readStream returns before touching them.
void Convolution::Impl::readSource()
{
    switch (info.sourceType)
    {
        case SourceType::memoryBlock:
            if (info.sourceData != nullptr)
                readStream (new MemoryInputStream (info.sourceData, (size_t) info.sourceDataSize, false));
            break;

        case SourceType::audioFile:
            readStream (new FileInputStream (info.sourceFile));
            break;

        case SourceType::audioBuffer:
        {
            // Keeps stageImpulseResponse from replacing the samples halfway through, or the length
            // and channel count between these reads. The sample rate is not part of the staged
            // data.
            const SpinLock::ScopedLockType lock (stagingLock);
            loadedBuffer.clear();
            info.loadedNumChannels = stagedNumChannels;
            info.loadedSize = stagedSize;

            for (int ch = 0; ch < info.loadedNumChannels; ++ch)
                loadedBuffer.copyFrom (ch, 0, stagingBuffer, ch, 0, (int) info.loadedSize);

            break;
        }

        case SourceType::none:
        default:
            break;
    }
}

bool Convolution::Impl::readStream (InputStream* stream)
{
    AudioFormatManager formats;
    formats.registerBasicFormats();

    const std::unique_ptr<AudioFormatReader> reader (formats.createReaderFor (std::unique_ptr<InputStream> (stream)));

    if (reader == nullptr)
        return false;

    info.loadedNumChannels = reader->numChannels < 2 ? 1 : 2;
    info.loadedSampleRate = reader->sampleRate;
    // A header may claim any length; nothing beyond the buffer's capacity is read.
    info.loadedSize = jlimit ((int64) 0, maximumTimeInSamples, reader->lengthInSamples);

    // Cleared only once a reader exists. It also removes the second channel of an earlier stereo
    // source.
    loadedBuffer.clear();
    reader->read (&loadedBuffer, 0, (int) info.loadedSize, 0, true, info.loadedNumChannels > 1);
    return true;
}

// Finds the range to keep, then writes it to impulseResponse at the processing rate and its length
// to info.finalSize. loadedBuffer keeps its samples, so a later pass can trim or resample the same
// source differently.
void Convolution::Impl::trimAndResample (int numChannels, double sourceRate, bool trim)
{
    const auto loadedSize = info.loadedSize;
    // The end is inclusive, so an empty source has end -1 and yields length 0.
    int64 start = 0, end = loadedSize - 1;

    if (trim)
    {
        // Starts from the reversed extremes so that jmin and jmax widen the range to cover each
        // channel's audible part. With 100 .. 499 on the left and 80 .. 300 on the right, 80 ..
        // 499 is kept on both, 420 samples.
        start = loadedSize - 1;
        end = 0;
        bool anyAudible = false;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto* x = loadedBuffer.getReadPointer (ch);
            int64 first = loadedSize - 1, last = -1;

            // The last sample needs no test, as first already defaults to it.
            for (int64 i = 0; i < loadedSize - 1; ++i)
                if (isAudible (x[i]))
                {
                    first = i;
                    break;
                }

            for (int64 i = loadedSize; --i >= 0;)
                if (isAudible (x[i]))
                {
                    last = i;
                    break;
                }

            anyAudible = anyAudible || last >= 0;
            start = jmin (start, first);
            end = jmax (end, last);
        }

        // A silent source becomes a single zero sample: start and end of 0 give length 1 below.
        if (!anyAudible)
        {
            start = end = 0;

            for (int ch = 0; ch < numChannels; ++ch)
                trimmedBuffer.setSample (ch, 0, 0.0f);
        }
        else
        {
            for (int ch = 0; ch < numChannels; ++ch)
            {
                trimmedBuffer.copyFrom (ch, 0, loadedBuffer, ch, (int) start, (int) (end - start + 1));
                // Wipes what an earlier, longer response left behind: of 1000 loaded samples with
                // 420 kept, the remaining 580 are zeroed.
                trimmedBuffer.clear (ch, (int) (end - start + 1), (int) (loadedSize - (end - start + 1)));
            }
        }
    }

    const auto length = jmax ((int64) 0, end - start + 1);
    auto& source = trim ? trimmedBuffer : loadedBuffer;
    const auto capacity = (int64) impulseResponse.getNumSamples();
    const auto wanted = (int64) (int) info.wantedSize;

    // Removes the previous response, which may have been longer or had a second channel.
    impulseResponse.clear();

    // A rate of 0 (a source that was never decoded, or an unprepared convolution) cannot be resampled.
    if (info.sampleRate > 0.0 && sourceRate > 0.0 && info.sampleRate != sourceRate)
    {
        const auto factor = sourceRate / info.sampleRate;
        // With a source at 88200 and processing at 44100 the factor is 2, so 1000 samples become
        // 500, then limited by the wanted size and the buffer's capacity.
        info.finalSize = jlimit ((int64) 0, capacity, jmin ((int64) std::llround ((double) length / factor), wanted));

        if (info.finalSize > 0)
        {
            // The interpolator looks a few samples ahead: let it see silence, not an older response.
            const auto padding = (int) jmin ((int64) 16, (int64) source.getNumSamples() - length);
            // A response that fills its buffer leaves padding at 0; the memory source then
            // supplies silence itself once its samples run out.
            for (int ch = 0; ch < numChannels && padding > 0; ++ch)
                source.clear (ch, (int) length, padding);

            MemoryAudioSource memorySource (source, false, false);
            ResamplingAudioSource resampler (&memorySource, false, numChannels);
            resampler.setResamplingRatio (factor > 0.0 ? factor : 0.0);
            resampler.prepareToPlay ((int) info.finalSize, info.sampleRate);

            AudioSourceChannelInfo block (&impulseResponse, 0, (int) info.finalSize);
            resampler.getNextAudioBlock (block);
        }
    }
    else
    {
        info.finalSize = jlimit ((int64) 0, capacity, jmin (length, wanted));

        for (int ch = 0; ch < numChannels; ++ch)
            impulseResponse.copyFrom (ch, 0, source, ch, 0, (int) info.finalSize);
    }
}

// Converts in place. The transform is built for each call, but the complex work arrays are the
// ones allocated in the constructor, so two conversions must not overlap.
void Convolution::Impl::makeMinimumPhase (float* samples, int length)
{
    const auto size = MinimumPhase::getTransformSize (length, maximumTimeInSamples);
    const FFT fft (roundToInt (std::log2 ((double) size)));
    MinimumPhase::convert (samples, length, fft, complexA.data(), complexB.data());
}

void Convolution::Impl::normaliseChannel (float* samples, int length, double factor) noexcept
{
    if (length > 0)
        FloatVectorOperations::multiply (samples, normalisingGain (energyOf (samples, length), factor), length);
}

void Convolution::Impl::normaliseChannelPair (float* left, float* right, int length, double factor) noexcept
{
    if (length <= 0)
        return;

    // One gain for both channels, from the louder one.
    const auto gain = normalisingGain (jmax (energyOf (left, length), energyOf (right, length)), factor);
    // With energies of 4 and 1 both channels get 0.0625, so the quieter one stays at half the
    // level of the other.
    FloatVectorOperations::multiply (left, gain, length);
    FloatVectorOperations::multiply (right, gain, length);
}

// The order matters: minimum phase works on the resampled length, normalisation measures the
// samples that conversion produced, and a mono response is duplicated last so that each earlier
// step runs once.
void Convolution::Impl::prepareImpulseResponse()
{
    trimAndResample (info.loadedNumChannels, info.loadedSampleRate, info.trimming);

    // Stopping here leaves currentSize at its previous value, although impulseResponse has already
    // been rewritten.
    if (shouldStopWork())
        return;

    const auto length = (int) info.finalSize;

    if (info.minimumPhase)
    {
        makeMinimumPhase (impulseResponse.getWritePointer (0), length);

        if (info.loadedNumChannels > 1)
            makeMinimumPhase (impulseResponse.getWritePointer (1), length);
    }

    if (info.normalisation)
    {
        if (info.loadedNumChannels == 1)
            normaliseChannel (impulseResponse.getWritePointer (0), length, 1.0);
        else
            normaliseChannelPair (impulseResponse.getWritePointer (0), impulseResponse.getWritePointer (1), length,
                                  1.0);
    }

    // buildEngines reads channel 1 even for a mono source, so it needs the same samples as channel
    // 0.
    if (info.loadedNumChannels == 1 && length > 0)
        impulseResponse.copyFrom (1, 0, impulseResponse, 0, 0, length);

    // Stored last, so the published size belongs to a response whose preparation is complete.
    currentSize.store (length);
}
} // namespace juce::vexa
