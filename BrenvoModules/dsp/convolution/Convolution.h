#pragma once

#include <juce_dsp/juce_dsp.h>

#include <memory>

namespace juce::vexa
{
/** Convolves mono or stereo audio with an impulse response that may be changed at any time from
    another thread.

    Changes are posted as typed commands into a lock-free queue (one producer thread at a time);
    the audio thread drains it at the start of a block, keeps the newest command of each kind, and
    either rebuilds at once (changes of the processing format) or hands the reload to a worker
    thread, which prepares a standby set of engines; the audio thread then pre-rolls the new set,
    crossfades to it along logarithmic ramps and copies it over the old one.

    Long responses can be split into a head and a tail on larger blocks (the headSize command).
    The split falls where the tail engines' own delay puts every tail sample at its exact place:
    at the head size itself when it is a power of two (and, with latency, equal to the block).
*/
class Convolution
{
public:
    enum class SourceType
    {
        memoryBlock = 0, // an audio file held in memory
        audioFile = 1,
        audioBuffer = 2, // a block the caller staged
        none = 3
    };

    /** The queue's type codes. Each command's parameter is a var: see the Convolution's header notes. */
    enum class CommandType
    {
        rebuildEngines = 0,
        sampleRate = 1,       // double
        maximumBlockSize = 2, // int
        zeroLatency = 3,      // bool
        headSize = 4,         // int; > 0 splits the response into head and tail
        source = 5,           // [type, memory block | file path | staged block's sample rate]
        impulseResponseSize = 6,
        stereo = 7,
        trimming = 8,
        normalisation = 9,
        minimumPhase = 10,
        ignore = 11
    };

    /** What the engines are built from. */
    struct ImpulseInfo
    {
        SourceType sourceType = SourceType::none;
        const void* sourceData = nullptr; // not owned
        int64 sourceDataSize = 0;
        File sourceFile;
        double loadedSampleRate = 0.0;
        int64 loadedSize = 0;
        int loadedNumChannels = 1;
        AudioBuffer<float>* buffer = nullptr;
        bool minimumPhase = false, stereo = true, trimming = false, normalisation = false;
        int64 wantedSize = 0;
        int64 finalSize = 0;
        double sampleRate = 0.0;
        int64 maximumBlockSize = 0;
        int64 startOffset = 0;
    };

    /** Fixed for the object's life. */
    struct Settings
    {
        int64 maximumTimeInSamples = 192000; // cap on any stored response
        double rampSeconds = 0.05;           // crossfade length
        int preRollLength = 0;               // samples the new engines run before the crossfade
        int postRollLength = 0;              // samples the new engines run alone before the swap
        float rampShape = 0.01f;
        float rampProgressStart = 0.0f;
    };

    class Impl;

    Convolution();
    explicit Convolution (const Settings& settings);
    ~Convolution();

    /** Allocates; call while audio is stopped. Posts the processing format; the engines are built
        by the next `process` or `reset`. */
    void prepare (const dsp::ProcessSpec&);

    /** Audio thread. Does nothing until prepared. Input and output may be the same block. */
    void process (const dsp::AudioBlock<float>& input, dsp::AudioBlock<float>& output) noexcept;

    /** Audio thread (or while audio is stopped): clears the signal state and applies pending commands. */
    void reset();

    /** Producer thread. Stages the block and posts it with the options stereo on, trimming,
        normalisation and minimum phase off. A block of no samples posts nothing. */
    void loadImpulseResponseFromBlock (const dsp::AudioBlock<float>& block, double sampleRate, int64 size);

    /** Producer thread. Posts the size (capped at the maximum time) and the default options. */
    void setImpulseResponseOptions (int64 size);

    /** Producer thread. Posts raw commands; those that do not fit into the queue are dropped. */
    void queueCommands (const int* types, const var* parameters, int count);

    /** The next block starts a 0.05 s fade from the dry input to the convolved signal. */
    void setBypassed (bool shouldBeBypassed) noexcept { bypassed = shouldBeBypassed; }

    /** Any thread: the prepared response's length and the latency in samples. */
    int getCurrentIRSize() const noexcept;
    int getLatency() const noexcept;

    Impl& getImpl() noexcept { return *impl; }

private:
    std::unique_ptr<Impl> impl;
    double sampleRate = 0.0;
    bool bypassed = false, active = false;
    SmoothedValue<float> dryGain[2], wetGain[2];
    HeapBlock<char> dryStorage;
    dsp::AudioBlock<float> dryBlock;
    int maximumBlock = 0;
};
} // namespace juce::vexa
