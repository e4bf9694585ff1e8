/*
 * Keeps the newest samples of each channel in a ring that wraps at the buffer's end. Writing
 * appends at a write position shared by all channels and then advances it; reading copies the span
 * that ends just before that position, so it comes out oldest first. Both split their span into at
 * most two runs, one up to the end of the ring and one from index 0. They rely on the position
 * staying between 0 and length - 1, which setSize and fill restore by rewinding it.
 */
#include "brenvo_plugins_opengl/analysis/CircularAudioBuffer.h"

namespace BV
{
namespace
{
// A gain of 0 clears rather than multiplies, so a NaN or infinity in the source does not reach the
// ring, as 0 * NaN is still NaN.
void copyScaled (float* destination, const float* source, int numSamples, float gain) noexcept
{
    if (gain == 0.0f)
        juce::FloatVectorOperations::clear (destination, numSamples);
    else if (gain == 1.0f)
        juce::FloatVectorOperations::copy (destination, source, numSamples);
    else
        juce::FloatVectorOperations::copyWithMultiply (destination, source, gain, numSamples);
}

template <typename SampleType>
void writeBlock (juce::AudioBuffer<float>& buffer, int& writePosition, const juce::dsp::AudioBlock<SampleType>& block,
                 float gain) noexcept
{
    const auto length = buffer.getNumSamples();
    const auto blockLength = (int) block.getNumSamples();

    if (length <= 0 || blockLength <= 0)
        return;

    // Only the newest `length` samples of a longer block survive; they are placed so that they
    // end just before the new write position, like any other write.
    const auto count = std::min (blockLength, length);
    const auto skipped = blockLength - count;
    // With length 4, position 1 and a block of 10, count is 4 and skipped is 6, so start is 7 % 4
    // = 3: one sample goes to index 3 and three to indices 0 to 2.
    const auto start = (writePosition + skipped) % length;
    const auto firstPart = std::min (count, length - start);
    const auto channels = std::min ((int) block.getNumChannels(), buffer.getNumChannels());

    for (int ch = 0; ch < channels; ++ch)
    {
        const auto* source = block.getChannelPointer ((size_t) ch) + skipped;
        auto* destination = buffer.getWritePointer (ch);

        copyScaled (destination + start, source, firstPart, gain);
        copyScaled (destination, source + firstPart, count - firstPart, gain);
    }

    // Advances by the whole block, not by count: in the same example 11 % 4 = 3, one past the
    // newest sample at index 2.
    writePosition = (int) (((juce::int64) writePosition + blockLength) % length);
}

void readNewest (const juce::AudioBuffer<float>& buffer, int writePosition, float* const* destination, int numChannels,
                 int numSamples) noexcept
{
    const auto length = buffer.getNumSamples();
    const auto count = std::min (numSamples, length);

    if (count <= 0)
        return;

    // Adding length keeps the dividend from going negative. With length 8, position 3 and count 5,
    // start is 6: two samples come from indices 6 and 7, then three from 0 to 2.
    const auto start = (writePosition - count + length) % length;
    const auto firstPart = std::min (count, length - start);
    const auto channels = std::min (numChannels, buffer.getNumChannels());

    for (int ch = 0; ch < channels; ++ch)
    {
        const auto* source = buffer.getReadPointer (ch);
        juce::FloatVectorOperations::copy (destination[ch], source + start, firstPart);
        juce::FloatVectorOperations::copy (destination[ch] + firstPart, source, count - firstPart);
    }
}
} // namespace

void CircularAudioBuffer::setSize (int numChannels, int numSamples)
{
    numChannels = std::max (0, numChannels);
    numSamples = std::max (0, numSamples);

    if (numChannels != buffer.getNumChannels() || numSamples != buffer.getNumSamples())
        buffer.setSize (numChannels, numSamples);

    // Also rewinds, which matters after shrinking: the old position could lie beyond the new end.
    fill (0.0f);
}

void CircularAudioBuffer::fill (float value) noexcept
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, buffer.getNumSamples());

    writePosition = 0;
}

void CircularAudioBuffer::write (const juce::dsp::AudioBlock<float>& block, float gain) noexcept
{
    writeBlock (buffer, writePosition, block, gain);
}

void CircularAudioBuffer::write (const juce::dsp::AudioBlock<const float>& block, float gain) noexcept
{
    writeBlock (buffer, writePosition, block, gain);
}

void CircularAudioBuffer::readLatest (juce::dsp::AudioBlock<float>& destination, float gain) const noexcept
{
    // The pointer table sits on the stack so that reading does not allocate; channels past its
    // capacity are not filled from the ring.
    constexpr int maxChannels = 64;
    float* pointers[maxChannels];
    const auto channels = std::min ((int) destination.getNumChannels(), maxChannels);

    for (int ch = 0; ch < channels; ++ch)
        pointers[ch] = destination.getChannelPointer ((size_t) ch);

    readNewest (buffer, writePosition, pointers, channels, (int) destination.getNumSamples());

    if (gain != 1.0f)
        destination.multiplyBy (gain);
}

void CircularAudioBuffer::readLatest (juce::AudioBuffer<float>& destination, float gain) const noexcept
{
    readNewest (buffer, writePosition, destination.getArrayOfWritePointers(), destination.getNumChannels(),
                destination.getNumSamples());

    if (gain != 1.0f)
        destination.applyGain (gain);
}
} // namespace BV
