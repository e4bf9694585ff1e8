/*
 * Delays audio by whole samples: each run of input is block-copied into a ring, then the run lying
 * the delay behind it is copied out. setDelay belongs after the sizing calls, because it limits
 * against the current ring length. All channels move in step, so the first position stands for the
 * rest.
 */
#include "parameters/processor/BlockDelayLine.h"

namespace BV
{
BlockDelayLine::BlockDelayLine (int maximumDelay) { setMaximumDelayInSamples (maximumDelay); }

void BlockDelayLine::prepare (const juce::dsp::ProcessSpec& spec)
{
    ring.setSize ((int) spec.numChannels, totalSize, false, false, true);
    writePositions.assign (spec.numChannels, 0);
    readPositions.assign (spec.numChannels, 0);
    sampleRate = spec.sampleRate;
    reset();
}

void BlockDelayLine::setMaximumDelayInSamples (int maximumDelay)
{
    // A maximum of 100 gives a ring of 102 samples; 0 gives the floor of 4.
    totalSize = std::max (4, maximumDelay + 2);
    ring.setSize (ring.getNumChannels(), totalSize, false, false, true);
    reset();
}

void BlockDelayLine::reset() noexcept
{
    std::fill (writePositions.begin(), writePositions.end(), 0);
    std::fill (readPositions.begin(), readPositions.end(), 0);
    ring.clear();
}

void BlockDelayLine::setDelay (float newDelay) noexcept
{
    // With a ring of 102, a request of 250 becomes 100, and 12.7 splits into 12 whole samples and
    // 0.7.
    delay = juce::jlimit (0.0f, (float) (totalSize - 2), newDelay);
    wholeDelay = (int) std::floor (delay);
    delayFraction = delay - (float) wholeDelay;
}

void BlockDelayLine::processBlocks (const juce::dsp::AudioBlock<const float>& input,
                                    const juce::dsp::AudioBlock<float>& output) noexcept
{
    // With no channels prepared, the output is left as it is.
    if (writePositions.empty())
        return;

    const auto numOut = (int) output.getNumSamples();
    const auto ringChannels = ring.getNumChannels();
    const auto writeChannels = std::min (ringChannels, (int) input.getNumChannels());
    const auto readChannels = std::min (ringChannels, (int) output.getNumChannels());
    const auto T = totalSize;
    const auto D = wholeDelay;

    // Copies `count` samples between a linear run and the ring, wrapping at the ring's end.
    const auto ringRun = [T] (int start, int count, auto&& copy)
    {
        // With T = 10, a run of 5 from index 8 copies 2 samples there and 3 at index 0.
        const auto first = std::min (count, T - start);
        copy (start, 0, first);
        if (count > first)
            copy (0, first, count - first);
    };

    for (int done = 0; done < numOut;)
    {
        // A longer run would overwrite the oldest samples before they are read: T = 10 and D = 3
        // allow 7 at most.
        const auto chunk = std::min (T - D, numOut - done);
        const auto w = writePositions[0];

        // Writing before reading lets a delay of 0 return the current input, and lets input and
        // output share memory.
        ringRun (w, chunk,
                 [&] (int ringStart, int offset, int count)
                 {
                     for (int ch = 0; ch < writeChannels; ++ch)
                         juce::FloatVectorOperations::copy (ring.getWritePointer (ch, ringStart),
                                                            input.getChannelPointer ((size_t) ch) + done + offset,
                                                            count);
                 });

        // T is added first so that the index cannot go negative: position 0 with T = 10 and D = 3
        // reads from 7.
        const auto r = (readPositions[0] + T - D) % T;

        for (auto& p : writePositions)
            p = (p + chunk) % T;

        ringRun (r, chunk,
                 [&] (int ringStart, int offset, int count)
                 {
                     for (int ch = 0; ch < readChannels; ++ch)
                         juce::FloatVectorOperations::copy (output.getChannelPointer ((size_t) ch) + done + offset,
                                                            ring.getReadPointer (ch, ringStart), count);
                 });

        for (auto& p : readPositions)
            p = (p + chunk) % T;

        done += chunk;
    }
}
} // namespace BV
