/*
 * Stores incoming blocks in a ring per channel and reads them back a fractional number of samples
 * later. setDelay splits the delay into a whole part and a fraction for each interpolation, and
 * process writes the input, lets one reader fill the output and then advances the read positions.
 * The readers leave the positions alone, so a caller of pushBlock and readLinear has to advance
 * them itself. Read and write positions start equal and must move by the same number of samples,
 * otherwise the delay drifts.
 */
#include "dsp/blocks/FractionalDelayLine.h"

#include <algorithm>
#include <cmath>

namespace
{
// The remainder of a negative index is negative in C++, so the size is added back: -3 in a ring of
// 16 gives -3, then 13. The size must be above zero.
int wrap (int index, int size) noexcept
{
    index %= size;
    return index < 0 ? index + size : index;
}
} // namespace

// Keeps the channel count, as prepare keeps the ring length, so the two may be called in either
// order.
void FractionalDelayLine::setMaximumDelayInSamples (int newMaximumDelay)
{
    maximumDelay = std::max (0, newMaximumDelay);
    // At least 4, so that the four Lagrange taps fall on different slots even with a maximum delay
    // of 0 or 1.
    totalSize = std::max (4, 2 * maximumDelay);
    ring.setSize (ring.getNumChannels(), totalSize, false, false, true);
    reset();
}

void FractionalDelayLine::prepare (const juce::dsp::ProcessSpec& spec)
{
    ring.setSize ((int) spec.numChannels, totalSize, false, false, true);
    allPassStates.assign (spec.numChannels, 0.0f);
    writePositions.assign (spec.numChannels, 0);
    readPositions.assign (spec.numChannels, 0);
    sampleRate = spec.sampleRate;
    reset();
}

// Equal positions make a delay of 0 return the sample just written. The delay itself is kept.
void FractionalDelayLine::reset() noexcept
{
    std::fill (writePositions.begin(), writePositions.end(), 0);
    std::fill (readPositions.begin(), readPositions.end(), 0);
    std::fill (allPassStates.begin(), allPassStates.end(), 0.0f);
    ring.clear();
}

// Derives the whole delays and fractions of the linear, Lagrange and all-pass readers together, so
// the interpolation can change between blocks without another call.
void FractionalDelayLine::setDelay (double newDelay) noexcept
{
    delay = std::clamp (newDelay, 0.0, (double) maximumDelay);
    wholeDelay = (int) std::floor (delay);
    fraction = (float) (delay - wholeDelay);

    // Lagrange reads one tap newer than the whole delay, so the fraction sits between its middle taps.
    lagrangeWholeDelay = wholeDelay >= 1 ? wholeDelay - 1 : wholeDelay;
    // A delay of 3.25 becomes 2 + 1.25. Below one sample there is no newer tap to step to, so 0.25
    // stays 0 + 0.25.
    lagrangeFraction = wholeDelay >= 1 ? fraction + 1.0f : fraction;

    // The all-pass is best behaved with its fraction in [0.618, 1.618).
    const auto shift = fraction < 0.618f && wholeDelay >= 1;
    // A delay of 3.25 becomes 2 + 1.25 with a coefficient of -0.25 / 2.25, about -0.11, while 3.7
    // stays 3 + 0.7.
    thiranWholeDelay = shift ? wholeDelay - 1 : wholeDelay;
    thiranFraction = shift ? fraction + 1.0f : fraction;
    thiranCoefficient = (1.0f - thiranFraction) / (1.0f + thiranFraction);
}

void FractionalDelayLine::pushBlock (const juce::dsp::AudioBlock<const float>& block) noexcept
{
    const auto n = (int) block.getNumSamples();
    // Of a block longer than the ring only the newest samples survive: they are written where
    // writing the whole block would have left them.
    const auto skipped = n > totalSize ? n - totalSize : 0;
    // With a ring of 16, a block of 20 and a write position of 5, 4 samples are skipped and 16
    // kept, starting at 9: 7 fill the ring's end and 9 go to its start.
    const auto kept = n - skipped;
    auto w = writePositions.empty() ? 0 : writePositions[0];
    if (skipped > 0)
        w = (w + skipped) % totalSize;
    const auto channels = std::min ((size_t) ring.getNumChannels(), block.getNumChannels());
    const auto first = std::min (kept, totalSize - w);

    for (size_t ch = 0; ch < channels; ++ch)
    {
        const auto* source = block.getChannelPointer (ch) + skipped;
        auto* destination = ring.getWritePointer ((int) ch);
        juce::FloatVectorOperations::copy (destination + w, source, first);
        if (first < kept)
            juce::FloatVectorOperations::copy (destination, source + first, kept - first);
    }

    const auto positions = std::min (writePositions.size(), block.getNumChannels());
    // Advances by the full length including skipped samples: in the example above (5 + 20) % 16 =
    // 9.
    for (size_t ch = 0; ch < positions; ++ch)
        writePositions[ch] = (writePositions[ch] + n) % totalSize;
}

// Input and output need equal lengths, because the write positions move by the input's length and
// the read positions by the output's.
void FractionalDelayLine::process (const juce::dsp::AudioBlock<const float>& input,
                                   const juce::dsp::AudioBlock<float>& output) noexcept
{
    // A block is written whole before it is read, so each piece may be at most the maximum delay
    // long: longer blocks go through in pieces.
    const auto piece = (size_t) std::max (1, totalSize / 2);

    if (output.getNumSamples() > piece)
    {
        for (size_t start = 0; start < output.getNumSamples(); start += piece)
        {
            const auto length = std::min (piece, output.getNumSamples() - start);
            process (input.getSubBlock (start, length), output.getSubBlock (start, length));
        }
        return;
    }

    // The input is in the ring before the output is touched, which is what lets both blocks share
    // memory.
    pushBlock (input);

    switch (interpolation)
    {
        case none:
            readWhole (output);
            break;
        case linear:
            // Applying the stored delay again limits it to a maximum that was lowered since it was
            // set.
            setDelay (delay);
            // At a whole delay the interpolation weighs the older sample by 0: block copies give
            // the same samples.
            if (fraction == 0.0f)
                readWhole (output);
            else
                readLinearBlock (output);
            break;
        case lagrange3rd:
            setDelay (delay);
            readLagrange (output);
            break;
        case thiran:
            setDelay (delay);
            readThiran (output);
            break;
        // An unknown interpolation leaves the output as it was; the input is still stored and the
        // read positions still advance.
        default:
            break;
    }

    advanceReadPositions (output.getNumChannels(), (int) output.getNumSamples());
    ring.setNotClear();
}

// A delay of 2.25 gives 0.75 of the sample two back plus 0.25 of the one three back. The read
// index must already be wrapped into the ring.
float FractionalDelayLine::readLinear (int channel, int readIndex) const noexcept
{
    const auto i1 = (readIndex + totalSize - wholeDelay) % totalSize;
    const auto i0 = (i1 + totalSize - 1) % totalSize;
    const auto* x = ring.getReadPointer (channel);
    return x[i1] + fraction * (x[i0] - x[i1]);
}

// Steps may be negative, since wrap handles both directions.
void FractionalDelayLine::advanceReadPosition (int channel, int steps) noexcept
{
    auto& position = readPositions[(size_t) channel];
    position = wrap (position + steps, totalSize);
}

void FractionalDelayLine::advanceReadPositions (size_t numChannels, int steps) noexcept
{
    const auto positions = std::min (readPositions.size(), numChannels);
    for (size_t ch = 0; ch < positions; ++ch)
        advanceReadPosition ((int) ch, steps);
}

//==============================================================================
void FractionalDelayLine::readWhole (const juce::dsp::AudioBlock<float>& output) noexcept
{
    // Without interpolation the fraction is dropped for good.
    setDelay ((float) wholeDelay);

    const auto n = (int) output.getNumSamples();
    const auto r = wrap ((readPositions.empty() ? 0 : readPositions[0]) - wholeDelay, totalSize);
    // With a ring of 16, a start of 13 and 8 samples, 3 come from the ring's end and 5 from its
    // start. Two copies suffice because process limits the length to half the ring.
    const auto first = std::min (n, totalSize - r);
    const auto channels = std::min ((size_t) ring.getNumChannels(), output.getNumChannels());

    for (size_t ch = 0; ch < channels; ++ch)
    {
        const auto* source = ring.getReadPointer ((int) ch);
        auto* destination = output.getChannelPointer (ch);
        juce::FloatVectorOperations::copy (destination, source + r, first);
        if (first < n)
            juce::FloatVectorOperations::copy (destination + first, source, n - first);
    }
}

void FractionalDelayLine::readLinearBlock (const juce::dsp::AudioBlock<float>& output) noexcept
{
    const auto n = output.getNumSamples();
    const auto channels = std::min ({ (size_t) ring.getNumChannels(), output.getNumChannels(), readPositions.size() });
    const auto f = fraction;

    for (size_t ch = 0; ch < channels; ++ch)
    {
        const auto* x = ring.getReadPointer ((int) ch);
        auto* y = output.getChannelPointer (ch);
        auto i1 = (readPositions[ch] + totalSize - wholeDelay) % totalSize;

        // Runs in which neither tap wraps go through as one vectorisable loop.
        for (size_t j = 0; j < n;)
        {
            // At slot 0 the older tap is the ring's last slot, so this sample is computed on its
            // own.
            if (i1 == 0)
            {
                y[j++] = x[0] + f * (x[totalSize - 1] - x[0]);
                i1 = 1;
                continue;
            }

            const auto run = std::min (n - j, (size_t) (totalSize - i1));
            const auto* current = x + i1;
            const auto* previous = current - 1;
            auto* out = y + j;

            for (size_t k = 0; k < run; ++k)
                out[k] = current[k] + f * (previous[k] - current[k]);

            j += run;
            // A run that reaches the ring's end brings the index to 0, the special case above.
            i1 = (i1 + (int) run) % totalSize;
        }
    }
}

void FractionalDelayLine::readLagrange (const juce::dsp::AudioBlock<float>& output) noexcept
{
    const auto n = (int) output.getNumSamples();
    const auto channels = std::min ({ (size_t) ring.getNumChannels(), output.getNumChannels(), readPositions.size() });
    // Third-order Lagrange weights, with the factor d of the last three taken out and applied in
    // the loop. At d = 1 the first, third and fourth vanish and the second is 1, so a whole delay
    // returns the stored sample exactly.
    const auto d = lagrangeFraction;
    const auto c1 = -(d - 1.0f) * (d - 2.0f) * (d - 3.0f) / 6.0f;
    const auto c2 = (d - 2.0f) * (d - 3.0f) / 2.0f;
    const auto c3 = -(d - 1.0f) * (d - 3.0f) / 2.0f;
    const auto c4 = (d - 1.0f) * (d - 2.0f) / 6.0f;

    for (size_t ch = 0; ch < channels; ++ch)
    {
        const auto* x = ring.getReadPointer ((int) ch);
        auto* y = output.getChannelPointer (ch);

        for (int j = 0; j < n; ++j)
        {
            const auto i1 = wrap (readPositions[ch] + j - lagrangeWholeDelay, totalSize);
            const auto x1 = x[i1];
            const auto x2 = x[wrap (i1 - 1, totalSize)];
            const auto x3 = x[wrap (i1 - 2, totalSize)];
            const auto x4 = x[wrap (i1 - 3, totalSize)];
            y[j] = x1 * c1 + d * (x2 * c2 + x3 * c3 + x4 * c4);
        }
    }
}

// First-order all-pass: the previous output feeds back, so the state must carry over from block to
// block for each channel.
void FractionalDelayLine::readThiran (const juce::dsp::AudioBlock<float>& output) noexcept
{
    const auto n = (int) output.getNumSamples();
    const auto channels = std::min ({ (size_t) ring.getNumChannels(), output.getNumChannels(), readPositions.size() });
    // The fraction is 0 here at a delay of 0, where the coefficient would be 1 and the feedback
    // would ring without decaying; the input sample is passed on instead.
    const auto whole = juce::approximatelyEqual (thiranFraction, 0.0f);

    for (size_t ch = 0; ch < channels; ++ch)
    {
        const auto* x = ring.getReadPointer ((int) ch);
        auto* y = output.getChannelPointer (ch);
        auto state = allPassStates[ch];

        for (int j = 0; j < n; ++j)
        {
            const auto i1 = wrap (readPositions[ch] + j - thiranWholeDelay, totalSize);
            const auto x1 = x[i1];
            const auto x2 = x[wrap (i1 - 1, totalSize)];
            state = whole ? x1 : x2 + thiranCoefficient * (x1 - state);
            y[j] = state;
        }

        allPassStates[ch] = state;
    }
}
