#pragma once

#include "processor/PluginProcessor.h"
#include "support/TestSignals.h"

#include <functional>

namespace BV::Test
{
/** A PluginProcessor driven like a host drives it: parameters by plain value, audio in blocks. */
class ProcessorHarness
{
public:
    explicit ProcessorHarness (int inputs = 2, int outputs = 2);

    PluginProcessor& processor() noexcept { return *plugin; }

    /** Sets a host parameter (main state or BYPASS) to a plain value, as automation would. */
    void set (const juce::String& id, float plainValue);
    /** The plain value the parameter really holds after snapping. */
    float get (const juce::String& id) const;
    /** Sets an internal parameter's choice index (BALANCE_LAW, PAN_LAW, MID_SIDE_MODE). */
    void setChoice (const juce::String& id, int index);

    void prepare (double sampleRate, int blockSize);

    /** Runs `input` (channels x samples) through the processor in blocks of the given sizes
        (cycled) and returns what came out. */
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, std::vector<int> blockSizes);

    /** Runs input through, calling `between (sampleIndex)` before each block. */
    juce::AudioBuffer<float> run (const juce::AudioBuffer<float>& input, std::vector<int> blockSizes,
                                  const std::function<void (int)>& between);

private:
    juce::RangedAudioParameter* parameter (const juce::String& id) const;

    std::unique_ptr<PluginProcessor> plugin;
};

/** A sine per channel: amplitude a[ch], frequency f, phase offset phase[ch]. */
juce::AudioBuffer<float> sines (int numSamples, double sampleRate, double frequency, std::vector<float> amplitudes,
                                std::vector<double> phases);
} // namespace BV::Test
