#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

namespace BV
{
/** A multi-channel history ring: the newest samples of each channel, with the position at which
    the next sample goes.

    It has no lock of its own; the owner guards it. Only setSize allocates, so write and
    readLatest are safe on the audio thread. */
class CircularAudioBuffer
{
public:
    /** Reallocates when the shape differs, then clears and rewinds (also when it did not). */
    void setSize (int numChannels, int numSamples);

    /** Every sample of every channel becomes the value; the write position goes back to 0. */
    void fill (float value) noexcept;

    /** Appends the block, scaled by the gain, to each of its channels and moves the write
        position on by the block's length. A block longer than the ring leaves its newest samples
        in order; channels beyond the ring's are ignored. */
    void write (const juce::dsp::AudioBlock<float>& block, float gain) noexcept;
    void write (const juce::dsp::AudioBlock<const float>& block, float gain) noexcept;

    /** Copies the newest samples of each of the destination's channels, oldest first, then scales
        them by the gain. A destination longer than the ring gets the whole ring in its first
        samples; destination channels beyond the ring's are left alone. */
    void readLatest (juce::dsp::AudioBlock<float>& destination, float gain) const noexcept;
    void readLatest (juce::AudioBuffer<float>& destination, float gain) const noexcept;

    int getLength() const noexcept { return buffer.getNumSamples(); }
    int getNumChannels() const noexcept { return buffer.getNumChannels(); }
    int getWritePosition() const noexcept { return writePosition; }

    const juce::AudioBuffer<float>& getBuffer() const noexcept { return buffer; }
    juce::AudioBuffer<float>& getBuffer() noexcept { return buffer; }

private:
    juce::AudioBuffer<float> buffer;
    int writePosition = 0;
};
} // namespace BV
