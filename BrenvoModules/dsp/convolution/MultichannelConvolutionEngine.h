#pragma once

#include "dsp/convolution/StagedConvolutionEngine.h"

namespace juce::vexa
{
/** One staged engine per output channel over the head of a response and, when the response is
    split at a head size and longer than it, one per channel over the tail. A mono response feeds
    every channel. A head size of 0 means no split; a negative one is taken as 0. Owns its engines;
    running them is the caller's, through the engines' stages. */
class MultichannelConvolutionEngine
{
public:
    MultichannelConvolutionEngine (const AudioBuffer<float>& response, int blockSize, int maximumBufferSize,
                                   int numChannels, int headSize, int tailStaging);

    const OwnedArray<StagedConvolutionEngine>& getHead() const noexcept { return head; }
    const OwnedArray<StagedConvolutionEngine>& getTail() const noexcept { return tail; }
    int getNumChannels() const noexcept { return numChannels; }
    int getImpulseResponseSize() const noexcept { return irSize; }
    bool isTailStagingActive() const noexcept { return tailStagingActive > 0; }

private:
    OwnedArray<StagedConvolutionEngine> head, tail;
    AudioBuffer<float> tailBuffer;
    int irSize, blockSize, numChannels, tailStagingActive;
};
} // namespace juce::vexa
