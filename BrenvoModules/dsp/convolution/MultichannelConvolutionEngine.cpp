#include "dsp/convolution/MultichannelConvolutionEngine.h"

namespace juce::vexa
{
namespace
{
// A head of negative length has no meaning; it is taken as no split, so the whole response stays
// in the head rather than the tail reading before the buffer.
int validHeadSize (int headSize) noexcept { return jmax (0, headSize); }
} // namespace

MultichannelConvolutionEngine::MultichannelConvolutionEngine (const AudioBuffer<float>& response, int block,
                                                              int maximumBufferSize, int channels, int requestedHead,
                                                              int tailStaging)
    : tailBuffer (1, jmax (1, block)), irSize (response.getNumSamples()), blockSize (block), numChannels (channels),
      tailStagingActive (block < validHeadSize (requestedHead) / 2 ? tailStaging : 0)
{
    const int headSize = validHeadSize (requestedHead);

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
