#include "dsp/fir/FIRLinearPhaseFilterProcessor.h"

namespace juce::vexa
{
namespace
{
Convolution::Settings convolutionSettings (int filterLength, int maximumBlockSize)
{
    Convolution::Settings settings;
    settings.maximumTimeInSamples = jmax (1, filterLength);

    // A new design's main tap lies N - N/2 samples late, behind the engines' own block of delay:
    // fed only from the start of the crossfade, the new set would still be silent long after the
    // old one had faded out. It runs first until its whole response, delay included, is filled.
    settings.preRollLength = filterLength + nextPowerOfTwo (jmax (1, maximumBlockSize));
    return settings;
}
} // namespace

FIRLinearPhaseFilterProcessor::FIRLinearPhaseFilterProcessor (double rate, int length, int maximumBlockSize,
                                                              int numRamps, double rampSeconds)
    : Thread ("Linear-phase design"), sampleRate (rate), filterLength (jmax (1, length)),
      convolution (convolutionSettings (filterLength, maximumBlockSize)), rampBank (rate, rampSeconds, numRamps)
{
    convolution.prepare ({ sampleRate, (uint32) jmax (1, maximumBlockSize), 2 });
}

FIRLinearPhaseFilterProcessor::~FIRLinearPhaseFilterProcessor() { stopDesigning(); }

void FIRLinearPhaseFilterProcessor::stopDesigning() { stopThread (1000); }

void FIRLinearPhaseFilterProcessor::requestDesign()
{
    if (!designed.load())
        run();
    else if (!isThreadRunning())
        startThread();
}

void FIRLinearPhaseFilterProcessor::reset()
{
    convolution.reset();

    float left[8]{}, right[8]{};
    float* channels[]{ left, right };
    dsp::AudioBlock<float> silence (channels, 2, 8);
    convolution.process (silence, silence);

    rampBank.reset();
}

void FIRLinearPhaseFilterProcessor::run()
{
    const ScopedLock lock (designLock);
    const int n = filterLength;

    // The transform spans 2N samples, or the next power of two above when N is not one itself.
    const int transformSize = nextPowerOfTwo (2 * n);

    workBuffer.setSize (1, jmax (4 * n, 2 * transformSize), false, false, true);
    workBuffer.clear();
    workBuffer.setSample (0, 0, 1.0f);

    filterImpulse();

    if (fft == nullptr || fft->getSize() != transformSize)
        fft = std::make_unique<dsp::FFT> (roundToInt (std::log2 ((double) transformSize)));

    if (shouldAbandon())
        return;

    auto* data = workBuffer.getWritePointer (0);
    const int half = transformSize / 2;
    fft->performRealOnlyForwardTransform (data, true);

    if (shouldAbandon())
        return;

    for (int k = 0; k <= half; ++k)
    {
        data[2 * k] = std::hypot (data[2 * k], data[2 * k + 1]);
        data[2 * k + 1] = 0.0f;
    }

    // A zero-phase response, moved by half the period: its centre lands on sample N (transformSize / 2).
    for (int k = 1; k <= half; k += 2)
        data[2 * k] = -data[2 * k];

    if (shouldAbandon())
        return;

    fft->performRealOnlyInverseTransform (data);

    if (shouldAbandon())
        return;

    // Centre tap N - N/2.
    const int shift = half - (n - n / 2);

    for (int i = 0; i < n; ++i)
        data[i] = data[i + shift];

    if (shouldAbandon())
        return;

    if (n > 1)
    {
        for (int j = 0; j < n; ++j)
        {
            const auto angle = (float) (2 * j) * MathConstants<float>::pi / (float) (n - 1);
            data[j] *= (float) (0.54 - 0.46 * (double) std::cos (angle));
        }
    }

    if (shouldAbandon())
        return;

    // The last windowed tap is left out: the response is N - 1 samples long.
    float* channels[]{ data };
    convolution.loadImpulseResponseFromBlock (dsp::AudioBlock<float> (channels, 1, (size_t) (n - 1)), sampleRate, n);

    designed = true;
}
} // namespace juce::vexa
