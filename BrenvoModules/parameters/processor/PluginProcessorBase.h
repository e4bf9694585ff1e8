#pragma once

#include "parameters/internal/InternalParametersState.h"
#include "parameters/processor/BlockDelayLine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace BV
{
class PresetsManager;

/** The maker's processor base: the road of every audio block, the plug-in's own bypass and the
    host's bypass (both cross-fade processed against dry over 0.05 s), the latency-compensated dry
    path, and the presets manager and "HIDDEN" group held for the product.

    Threads: prepareToPlay and reset run while no block is processed; processBlock and
    processBlockBypassed on the audio thread, where nothing locks or allocates;
    parameterValueChanged on any thread. */
class PluginProcessorBase : public juce::AudioProcessor, private juce::AudioProcessorParameter::Listener
{
public:
    using PresetsManagerPtr = std::unique_ptr<PresetsManager, void (*) (PresetsManager*)>;

    /** Takes over the presets manager. A template, so that the deleter is made where the
        manager's type is complete. */
    template <typename Manager>
    PluginProcessorBase (const BusesProperties& buses, std::unique_ptr<Manager> manager)
        : PluginProcessorBase (
            buses, PresetsManagerPtr (manager.release(), [] (PresetsManager* p) { delete static_cast<Manager*> (p); }))
    {
    }

    PluginProcessorBase (const BusesProperties& buses, PresetsManagerPtr manager);
    ~PluginProcessorBase() override;

    PresetsManager* getPresetsManager() const noexcept { return presetsManager.get(); }
    InternalParametersState& getHiddenState() noexcept { return hiddenState; }
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    juce::StringArray getAlternateDisplayNames() const override;

    /** A derived processor that overrides these calls the base's version first. */
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void reset() override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    /** The latency the processing introduces now, and the largest it can ever report. */
    virtual int getCurrentLatencySamples() const = 0;
    virtual int getMaximumLatencySamples() const = 0;

    /** The product's sound: processes the host buffer in place, on the audio thread. */
    virtual void processDsp (juce::AudioBuffer<float>& buffer) = 0;

protected:
    const juce::dsp::ProcessSpec& getInputSpec() const noexcept { return inputSpec; }
    const juce::dsp::ProcessSpec& getOutputSpec() const noexcept { return outputSpec; }

private:
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}

    /** Runs one piece of at most the prepared block size through the block road. */
    void processWithBypass (juce::AudioBuffer<float>& buffer);
    void processBypassedPiece (juce::AudioBuffer<float>& buffer);

    /** Splits a block longer than announced into pieces; drops channels beyond the prepared ones. */
    template <typename Function>
    void forEachPiece (juce::AudioBuffer<float>& buffer, Function&& function);

    void takePendingBypassTarget() noexcept;
    void reportLatency (int latency);
    void feedExtraOutputs (juce::AudioBuffer<float>& buffer, int numSamples) const noexcept;
    void fillDry (const juce::dsp::AudioBlock<float>& input, int numSamples) noexcept;

    juce::UndoManager undoManager;
    InternalParametersState hiddenState{ "HIDDEN" };
    juce::dsp::ProcessSpec inputSpec{ 0.0, 0, 0 }, outputSpec{ 0.0, 0, 0 };
    bool listenerRegistered = false;
    std::atomic<bool> enabled{ true };
    // Set by parameterValueChanged on any thread, taken by the audio thread before it next moves
    // the crossfade, so that the ramp's fields are only ever touched by one thread.
    std::atomic<bool> bypassTargetPending{ false };
    // The enabled flag as the audio thread took it along with the crossfade's target: a block
    // never runs or skips the product's DSP on a value whose fade has not been started.
    bool blockEnabled = true;
    juce::SmoothedValue<float> bypassCrossfade{ 1.0f };
    BlockDelayLine dryDelay{ 0 };
    juce::AudioBuffer<float> dryBuffer;
    bool dryReplacementActive = false;
    bool hostBypassActive = false;
    int dryReplacementCounter = 0;
    int reportedLatency = 0;
    PresetsManagerPtr presetsManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessorBase)
};
} // namespace BV
