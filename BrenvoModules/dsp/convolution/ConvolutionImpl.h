#pragma once

#include "dsp/convolution/Convolution.h"
#include "dsp/convolution/ConvolutionEngine.h"
#include "dsp/convolution/LogRamp.h"

#include <atomic>
#include <complex>
#include <vector>

namespace juce::vexa
{
/** The convolution's state, and the worker thread that prepares reloads.

    Threads: one producer posts (`queueCommands`, `stageImpulseResponse`); the audio thread runs
    `processSamples` and `reset`, and through them `processFifo`, which also runs level-3 rebuilds;
    the worker runs level-1 and level-2 reloads. While the worker runs, the audio thread drains
    nothing and runs only engines 0 and 1; the worker writes only the standby engines 2 and 3 and
    the preparation buffers, and hands them over by setting mustInterpolate last.
*/
class Convolution::Impl : private Thread
{
public:
    static constexpr int maximumCommandsPerPass = 1024;

    Impl (const Settings& settings);
    ~Impl() override;

    /** Sizes the per-block work buffers; call while audio is stopped. */
    void prepareBuffers (int maximumBlockSize);

    void queueCommands (const int* types, const var* parameters, int count);
    void processFifo();
    void stageImpulseResponse (const dsp::AudioBlock<float>& block);
    void reset();
    void processSamples (const dsp::AudioBlock<float>& input, dsp::AudioBlock<float>& output) noexcept;

    // Preparation of the response: read, trim, resample, minimum phase, normalise, make stereo.
    void readSource();
    bool readStream (InputStream* stream);
    void prepareImpulseResponse();
    void trimAndResample (int numChannels, double sourceRate, bool trim);
    void makeMinimumPhase (float* samples, int length);
    static void normaliseChannel (float* samples, int length, double factor) noexcept;
    static void normaliseChannelPair (float* left, float* right, int length, double factor) noexcept;
    void initialiseEngines();

    bool isReloading() const noexcept { return isThreadRunning(); }
    bool isInterpolating() const noexcept { return mustInterpolate.load(); }
    const ImpulseInfo& getInfo() const noexcept { return info; }
    const AudioBuffer<float>& getImpulseResponse() const noexcept { return impulseResponse; }

    std::atomic<int> currentSize{ 0 }, latency{ 0 };

private:
    void run() override;
    /** Stores one drained command's value and raises the change level it calls for. */
    void applyCommand (CommandType type, const var& parameter);
    void applySource (const var& parameter);
    void raiseChangeLevel (int level) noexcept;
    template <typename Value>
    void change (Value& field, Value value, int level);
    bool shouldStopWork() const noexcept { return isThreadRunning() && threadShouldExit(); }
    void buildEngines (OwnedArray<ConvolutionEngine>& engines);
    void runOldSet (int channel, const float* input, float* output, size_t numSamples) noexcept;
    void runNewSet (int channel, size_t numSamples) noexcept;
    void swapInStandbyEngines();

    const int64 maximumTimeInSamples;
    int postRollCount = 0, postRollLength, preRollCount = 0, preRollLength;
    const double rampSeconds;

    AbstractFifo queue;
    std::vector<int> queuedTypes;
    std::vector<var> queuedParameters;
    std::vector<int> workingTypes;
    std::vector<var> workingParameters;

    int changeLevel = 0;
    ImpulseInfo info;
    var sourceHolder; // keeps a queued memory block alive until it has been read

    AudioBuffer<float> stagingBuffer;
    SpinLock stagingLock;
    int64 stagedSize = 0;
    int stagedNumChannels = 1;

    AudioBuffer<float> loadedBuffer, trimmedBuffer, impulseResponse;
    OwnedArray<ConvolutionEngine> headEngines, tailEngines;
    AudioBuffer<float> scratchBuffer;
    LogRamp ramps[4];

    std::atomic<bool> mustInterpolate{ false };
    bool zeroLatency = false, nonUniform = false;
    int headSize = 0;

    AudioBuffer<float> tailBuffer;
    std::vector<std::complex<float>> complexA, complexB;
};
} // namespace juce::vexa
