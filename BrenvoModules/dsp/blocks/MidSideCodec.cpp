/*
 * Codes left/right to mid/side and back inside the caller's block, using a scratch channel for the
 * side signal. While a direction's fade is running, the uncoded input is saved first and blended
 * with the coded result. Both directions share the scratch buffers, which hold nothing between
 * calls.
 */
#include "dsp/blocks/MidSideCodec.h"

#include "parameters/processor/CrossfadeBlocks.h"

#include <cmath>

void MidSideCodec::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto samples = (int) spec.maximumBlockSize;
    sideBuffer.setSize (1, samples);
    dryBuffer.setSize (2, samples);

    // 48000 Hz gives 2400 steps. The reset also ends a running fade at its target.
    const auto steps = (int) std::floor (spec.sampleRate * (double) 0.05f);
    encodeCrossfade.reset (steps);
    decodeCrossfade.reset (steps);
}

// A view into dryBuffer, not a copy, so it is valid until the buffer is resized.
juce::dsp::AudioBlock<float> MidSideCodec::dryPart (size_t numSamples) noexcept
{
    return juce::dsp::AudioBlock<float> (dryBuffer).getSubBlock (0, numSamples);
}

void MidSideCodec::encode (const juce::dsp::AudioBlock<float>& block) noexcept
{
    jassert (block.getNumChannels() >= 2 && block.getNumSamples() <= (size_t) sideBuffer.getNumSamples());

    const auto n = (int) block.getNumSamples();
    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    auto* side = sideBuffer.getWritePointer (0);
    const auto fading = encodeCrossfade.isSmoothing();

    // The side is computed before left is overwritten by the mid: L = 1 and R = 0.5 give side
    // -0.25 and mid 0.75.
    juce::FloatVectorOperations::copy (side, right, n);
    juce::FloatVectorOperations::subtract (side, left, n);
    juce::FloatVectorOperations::multiply (side, 0.5f, n);

    // The copy has to be taken before the channels are changed below.
    if (fading)
        dryPart (block.getNumSamples()).copyFrom (block.getSubsetChannelBlock (0, 2));

    juce::FloatVectorOperations::add (left, right, n);
    juce::FloatVectorOperations::multiply (left, 0.5f, n);
    juce::FloatVectorOperations::copy (right, side, n);

    if (fading)
        BV::crossfadeBlocks (encodeCrossfade, block, dryPart (block.getNumSamples()), block);
}

void MidSideCodec::decode (const juce::dsp::AudioBlock<float>& block) noexcept
{
    jassert (block.getNumChannels() >= 2 && block.getNumSamples() <= (size_t) sideBuffer.getNumSamples());

    const auto n = (int) block.getNumSamples();
    auto* mid = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    auto* side = sideBuffer.getWritePointer (0);
    const auto fading = decodeCrossfade.isSmoothing();

    // Right is overwritten first, while the subtraction for left still needs the side.
    juce::FloatVectorOperations::copy (side, right, n);

    if (fading)
        dryPart (block.getNumSamples()).copyFrom (block.getSubsetChannelBlock (0, 2));

    // Mid 0.75 and side -0.25 give right 0.5, then left 1.
    juce::FloatVectorOperations::add (right, mid, side, n);
    juce::FloatVectorOperations::subtract (mid, side, n);

    if (fading)
        BV::crossfadeBlocks (decodeCrossfade, block, dryPart (block.getNumSamples()), block);
}
