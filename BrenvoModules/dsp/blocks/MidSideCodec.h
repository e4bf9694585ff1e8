#pragma once

#include <juce_dsp/juce_dsp.h>

/** Turns left/right in channels 0 and 1 of a block into mid/side and back, in place:
    mid = (L + R) / 2, side = (R - L) / 2. Encoding then decoding gives the input back.

    Each direction can fade between the coded and the uncoded signal; at rest (the default, gain 1)
    it only codes.

    Not thread-safe: prepare while audio is stopped, encode and decode on the audio thread. */
class MidSideCodec
{
public:
    MidSideCodec() = default;

    /** Allocates the scratch channels; the fades get a length of 0.05 s. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** The block has at least two channels and at most the prepared number of samples. */
    void encode (const juce::dsp::AudioBlock<float>& block) noexcept;
    void decode (const juce::dsp::AudioBlock<float>& block) noexcept;

    /** 1 codes, 0 leaves the signal uncoded; a change fades over the prepared length. */
    void setEncodeAmount (float target) noexcept { encodeCrossfade.setTargetValue (target); }
    void setDecodeAmount (float target) noexcept { decodeCrossfade.setTargetValue (target); }

private:
    juce::dsp::AudioBlock<float> dryPart (size_t numSamples) noexcept;

    juce::AudioBuffer<float> sideBuffer;
    juce::AudioBuffer<float> dryBuffer;
    juce::SmoothedValue<float> encodeCrossfade{ 1.0f };
    juce::SmoothedValue<float> decodeCrossfade{ 1.0f };
};
