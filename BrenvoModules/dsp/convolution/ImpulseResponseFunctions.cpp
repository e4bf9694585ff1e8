/*
 * Stateless steps from an encoded stream to a response ready for partitioning: decode, substitute,
 * trim, resample and scale. Apart from normaliseImpulseResponse, which works in place, they leave
 * their input buffer alone and return a new one, so a caller can keep the original and repeat the
 * later steps.
 */
#include "dsp/convolution/ImpulseResponseFunctions.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace juce::vexa
{
namespace
{
constexpr float silenceThreshold = 1.0e-4f; // -80 dB
}

DecodedImpulseResponse loadStreamToBuffer (InputStream* stream, int maxLength)
{
    AudioFormatManager formats;
    formats.registerBasicFormats();

    // The stream is freed with the reader, or here if no format recognises it.
    const std::unique_ptr<AudioFormatReader> reader (formats.createReaderFor (std::unique_ptr<InputStream> (stream)));

    if (reader == nullptr)
        return {};

    const auto channels = jlimit (1, 2, (int) reader->numChannels);
    const auto fileLength = jlimit ((int64) 0, (int64) maximumLoadedImpulseResponseLength, reader->lengthInSamples);
    // A maxLength of 48000 cuts a file of 96000 samples to 48000; a shorter file keeps its own
    // length.
    const auto length = maxLength > 0 && fileLength >= maxLength ? (int64) maxLength : fileLength;

    DecodedImpulseResponse decoded;
    decoded.buffer.setSize (channels, (int) length);
    decoded.buffer.clear();
    reader->read (&decoded.buffer, 0, (int) length, 0, true, channels > 1);
    decoded.sampleRate = reader->sampleRate;
    return decoded;
}

AudioBuffer<float> resampleImpulseResponse (const AudioBuffer<float>& buffer, double fromRate, double toRate)
{
    if (fromRate == toRate || fromRate <= 0.0 || toRate <= 0.0)
        return buffer;

    const auto factor = fromRate / toRate;
    // Going from 88200 to 44100 the factor is 2, and 1000 samples become 500. At least one sample
    // results, even from an empty buffer.
    const auto length = roundToInt (jmax (1.0, buffer.getNumSamples() / factor));
    const auto channels = buffer.getNumChannels();

    // The memory source refers to this buffer instead of copying it, so it must outlive the
    // resampler.
    AudioBuffer<float> copy (buffer);
    MemoryAudioSource source (copy, false, false);
    ResamplingAudioSource resampler (&source, false, channels);
    resampler.setResamplingRatio (factor);
    resampler.prepareToPlay (length, fromRate);

    AudioBuffer<float> result (channels, length);
    result.clear();
    AudioSourceChannelInfo block (&result, 0, length);
    resampler.getNextAudioBlock (block);
    return result;
}

AudioBuffer<float> trimImpulseResponse (const AudioBuffer<float>& buffer)
{
    const auto length = buffer.getNumSamples(), channels = buffer.getNumChannels();
    int start = length, cut = length;

    for (int ch = 0; ch < channels; ++ch)
    {
        const auto* x = buffer.getReadPointer (ch);
        int lead = 0, trail = 0;

        while (lead < length && std::abs (x[lead]) < silenceThreshold)
            ++lead;

        while (trail < length && std::abs (x[length - 1 - trail]) < silenceThreshold)
            ++trail;

        // The smallest lead and trail over the channels win, which keeps the channels aligned:
        // leads of 10 and 4 remove 4 samples from both.
        start = jmin (start, lead);
        cut = jmin (cut, trail);
    }

    // Also reached with an empty buffer, since start then equals length; callers get at least one
    // sample.
    if (start >= length)
    {
        AudioBuffer<float> silence (jmax (1, channels), 1);
        silence.clear();
        return silence;
    }

    const auto kept = jmax (1, length - start - cut);
    AudioBuffer<float> result (channels, kept);

    for (int ch = 0; ch < channels; ++ch)
        result.copyFrom (ch, 0, buffer, ch, start, kept);

    return result;
}

AudioBuffer<float> copyImpulseResponse (const DecodedImpulseResponse& decoded)
{
    if (decoded.buffer.getNumSamples() == 0 || decoded.buffer.getNumChannels() == 0)
    {
        // Convolving with a single 1 passes the signal through unchanged.
        AudioBuffer<float> unit (1, 1);
        unit.setSample (0, 0, 1.0f);
        return unit;
    }

    return decoded.buffer;
}

void normaliseImpulseResponse (AudioBuffer<float>& buffer) noexcept
{
    float energy = 0.0f;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        float channelEnergy = 0.0f;
        const auto* x = buffer.getReadPointer (ch);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            channelEnergy += x[i] * x[i];

        energy = jmax (energy, channelEnergy);
    }

    // An energy of 4 gives 0.125 / 2 = 0.0625. The limit keeps near-silence from being blown up by
    // a huge gain.
    const auto gain = energy < 1.0e-8f ? 1.0f : 0.125f / std::sqrt (energy);
    buffer.applyGain (gain);
}
} // namespace juce::vexa
