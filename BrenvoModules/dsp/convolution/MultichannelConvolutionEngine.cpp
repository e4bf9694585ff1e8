#include "dsp/convolution/MultichannelConvolutionEngine.h"

namespace juce::vexa
{
MultichannelConvolutionEngine::MultichannelConvolutionEngine (const AudioBuffer<float>& response, int block,
                                                              int maximumBufferSize, int channels, int headSize,
                                                              int tailStaging)
    : tailBuffer (1, jmax (1, block)), irSize (response.getNumSamples()), blockSize (block), numChannels (channels),
      tailStagingActive (block < headSize / 2 ? tailStaging : 0)
{
    const int irChannels = jmax (1, response.getNumChannels());
    const auto source = [&] (int i) { return response.getReadPointer (i % irChannels); };

    if (headSize == 0)
    {
        for (int i = 0; i < numChannels; ++i)
            head.add (new StagedConvolutionEngine (source (i), irSize, maximumBufferSize, false));

        return;
    }

    const int split = jmin (headSize, irSize);

    for (int i = 0; i < numChannels; ++i)
        head.add (new StagedConvolutionEngine (source (i), split, maximumBufferSize, false));

    if (split < irSize)
        for (int i = 0; i < numChannels; ++i)
            tail.add (new StagedConvolutionEngine (source (i) + split, irSize - split, headSize, tailStaging > 0));
}
} // namespace juce::vexa
