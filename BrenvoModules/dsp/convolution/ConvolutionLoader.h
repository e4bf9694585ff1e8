#pragma once

#include "dsp/convolution/ImpulseResponseFunctions.h"
#include "dsp/convolution/MultichannelConvolutionEngine.h"

#include <complex>
#include <memory>
#include <mutex>
#include <vector>

namespace juce::vexa
{
/** Decodes impulse responses from audio files or from files held in memory, keeps a copy (trimmed
    of silence on request) and builds from it a complete, ready-to-run engine: resampled to the
    processing rate, optionally minimum-phase, and either normalised or scaled by the ratio of the
    two rates. The new engine is published in a slot from which the processing side takes it.

    Loads run synchronously on the calling thread, one at a time (any thread); the slot's spin lock
    is held only for the pointer exchange and for destroying an engine that nobody took.
*/
class ConvolutionLoader
{
public:
    ConvolutionLoader (double processSampleRate, int maximumBlockSize, int numChannels, int headSize = 0,
                       int tailStaging = 0);
    ~ConvolutionLoader();

    /** size 0 reads the whole file; trim, normalise and minimumPhase are on when 1. */
    void loadImpulseResponse (const File& file, int trim, int size, int normalise, int minimumPhase);
    /** The caller's memory is read in place, not copied. */
    void loadImpulseResponse (const void* data, int dataSize, int trim, int size, int normalise, int minimumPhase);
    void setImpulseResponse (const DecodedImpulseResponse& decoded, int trim, int normalise, int minimumPhase);

    /** The processing side's end of the slot: the pending engine, or null. Any thread. */
    std::unique_ptr<MultichannelConvolutionEngine> takeEngine();

    /** The stored response, at its own rate. Only while no load runs. */
    const AudioBuffer<float>& getImpulseResponse() const noexcept { return impulseResponse; }
    double getLoadedSampleRate() const noexcept { return loadedSampleRate; }

    /** The resampled, converted and scaled response that the last engine was built from. */
    const AudioBuffer<float>& getPreparedResponse() const noexcept { return preparedResponse; }

private:
    std::unique_ptr<MultichannelConvolutionEngine> makeEngine();
    void publishEngine (std::unique_ptr<MultichannelConvolutionEngine> engine);

    double processSampleRate;
    int maximumBlockSize, numChannels;
    AudioBuffer<float> impulseResponse, preparedResponse;
    double loadedSampleRate = 0.0;
    int normalise = 0, minimumPhase = 0, headSize, tailStaging;

    std::unique_ptr<MultichannelConvolutionEngine> pendingEngine;
    SpinLock engineLock;

    std::vector<std::complex<float>> workA, workB;
    std::unique_ptr<FFT> fft;
    std::mutex loadLock;
};
} // namespace juce::vexa
