#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace juce::vexa
{
/** A decoded response and its sample rate (0 when nothing could be decoded). */
struct DecodedImpulseResponse
{
    AudioBuffer<float> buffer;
    double sampleRate = 0.0;
};

/** The longest response the loader decodes: a header may claim any length, and the minimum-phase
    conversion's largest transform holds this many samples. */
constexpr int maximumLoadedImpulseResponseLength = 1 << 21;

/** Decodes at most maxLength samples (0: all, up to the limit above) of at most two channels, with
    the framework's basic formats. Takes ownership of the stream. */
DecodedImpulseResponse loadStreamToBuffer (InputStream* stream, int maxLength);

/** A copy at the other rate; a copy unchanged when the rates are equal or either is not positive. */
AudioBuffer<float> resampleImpulseResponse (const AudioBuffer<float>& buffer, double fromRate, double toRate);

/** Without the leading and trailing samples that stay below -80 dB on every channel; one silent
    sample per channel when nothing reaches it. */
AudioBuffer<float> trimImpulseResponse (const AudioBuffer<float>& buffer);

/** A copy of the decoded samples, or a one-sample unit impulse when there are none. */
AudioBuffer<float> copyImpulseResponse (const DecodedImpulseResponse& decoded);

/** One gain for every channel, from the loudest: 0.125 / sqrt(energy), or 1 near silence. */
void normaliseImpulseResponse (AudioBuffer<float>& buffer) noexcept;
} // namespace juce::vexa
