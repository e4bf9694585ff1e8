/*
 * Declares the plug-in's JUCE processor, which owns the parameter states, the change flags and the
 * stages of the channel chain. Parameter values reach the audio code through sources, an array of
 * atomic pointers indexed by Source and read by value and isOn. The update methods turn those
 * values into stage settings, one method for one change flag, and updateParameters is their entry
 * point. The stages are plain members without locks, so while audio runs they belong to the audio
 * thread; other threads communicate through the atomics.
 */
#pragma once

#include "processor/stages/PhaseShiftAllPass.h"
#include "processor/stages/StereoCorrelation.h"
#include "processor/stages/StereoMatrix.h"
#include "processor/stages/StereoWidthStage.h"
#include "processor/stages/TimingStage.h"

#include "dsp/blocks/BypassableProcessor.h"
#include "dsp/blocks/FilterCascade.h"
#include "dsp/blocks/MidSideCodec.h"
#include "parameters/internal/ChoiceParameter.h"
#include "parameters/internal/InternalParametersState.h"
#include "parameters/listeners/InternalParamBaseSignalHandler.h"
#include "parameters/listeners/ParamListenersHandlerSync.h"
#include "parameters/processor/PluginProcessorBase.h"

#include <array>
#include <atomic>

namespace BV
{
// A forward declaration is enough here because a shared_ptr can be held and returned for an
// incomplete type; code that creates or uses the meter needs its full header.
class DigitalMeterDSP;
}

/** Tolvane's processor: builds the parameters and the presets, and runs the channel chain.

    Parameter changes on any thread only raise one atomic flag per group; the audio thread takes
    the flags at the start of the next block and recomputes what those groups drive. The audio
    path takes no lock and allocates nothing. */
class PluginProcessor : public BV::PluginProcessorBase,
                        public BV::ParamListenersHandlerSync,
                        public BV::InternalParamBaseSignalHandler
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    // Static, so a layout can be built while the constructor is still initialising members: an
    // AudioProcessorValueTreeState takes its layout as a constructor argument.
    static juce::AudioProcessorValueTreeState::ParameterLayout createMainParameterLayout();
    static juce::AudioProcessorValueTreeState::ParameterLayout createNotInPresetsParameterLayout();

    //==============================================================================
    const juce::String getName() const override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void reset() override;
    // Empty, so the buffers allocated by the stages stay in place when playback stops.
    void releaseResources() override {}

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    // Some hosts cope badly with a count of zero, so a single unnamed program at index 0 is
    // reported and program changes are ignored.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    juce::AudioProcessorParameter* getBypassParameter() const override { return bypassParameter; }

    int getCurrentLatencySamples() const override { return 0; }
    int getMaximumLatencySamples() const override { return 0; }

    void processDsp (juce::AudioBuffer<float>& buffer) override;

    //==============================================================================
    /** Audio thread (and reset): takes the change flags and recomputes the groups that changed. */
    void updateParameters();

    /** Side 0 is left, 1 right; position 0 to 1. Laws indexed by the PAN_LAW and BALANCE_LAW
        choices; an index outside the list acts as the default. */
    float getPanLawGain (int side, float position) const noexcept;
    float getBalanceLawGain (int side, float position) const noexcept;

    /** Editor. Raises the width group so the listen filter follows on the next block. */
    void setBassMonoListen (bool listen);
    void setCorrelationEnabled (bool shouldBeEnabled);
    /** Render thread. */
    float getCorrelation() const noexcept { return correlation.load(); }

    float samplesToMs (float samples) const noexcept;
    float msToSamples (float ms) const noexcept;

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return mainState; }
    juce::AudioProcessorValueTreeState& getNotInPresetsState() noexcept { return notInPresetsState; }
    BV::InternalParametersState& getNotInPresetsHiddenState() noexcept { return notInPresetsHiddenState; }
    // Returns a shared owner, so a caller that keeps the pointer keeps the meter alive even after
    // the processor is gone.
    std::shared_ptr<BV::DigitalMeterDSP> getMeterDSP() const noexcept { return meterDSP; }

private:
    static BusesProperties createBuses();

    // Indexes into sources, counted from 0. A new entry goes before numSources, and its slot in
    // sources must be filled before value is called for it.
    enum Source
    {
        phaseInvertL,
        phaseInvertR,
        phaseInvertLink,
        stereoMode,
        phaseShift,
        phaseShiftEnabled,
        hpFreq,
        hpEnabled,
        hpSlope,
        timingEnabled,
        timingSamplesL,
        timingSamplesR,
        timingMsL,
        timingMsR,
        timingLink,
        timingType,
        monoMode,
        width,
        midGain,
        sideGain,
        widthEnabled,
        bassMonoFreq,
        bassMonoEnabled,
        gain,
        gainL,
        gainR,
        // Not a parameter: being last, it equals the number of entries above (26) and sizes the
        // array.
        numSources
    };

    // Dereferences without a null check, so the slot must already be set. The relaxed load gives
    // an untorn value but no ordering between parameters: two values read in a row may stem from
    // different moments.
    float value (Source s) const noexcept { return sources[(size_t) s]->load (std::memory_order_relaxed); }
    // Anything but exactly zero counts as on, so a choice parameter at index 2 is on just like a
    // switch at 1.
    bool isOn (Source s) const noexcept { return value (s) != 0.0f; }
    bool isPhaseShiftOn() const noexcept;
    int numChainChannels (const juce::AudioBuffer<float>& buffer) const noexcept;

    void raiseEveryChangeFlag() noexcept;
    // The updaters match the change flags below one for one; a new group needs a flag, an updater
    // and a place in updateParameters.
    void updateRouting();
    void updateHighPass();
    void updatePhaseShift();
    void updateTiming();
    void updateStereoWidth();
    void updateMidSideMode();
    void updateGainPan();

    std::shared_ptr<BV::DigitalMeterDSP> meterDSP;
    // Declared ahead of the raw pointers below, which refer to parameters and values they don't
    // own. Members are destroyed in reverse order, so the pointers go first.
    juce::AudioProcessorValueTreeState mainState;
    juce::AudioProcessorValueTreeState notInPresetsState;
    BV::InternalParametersState notInPresetsHiddenState{ "NOT_IN_PRESETS_HIDDEN" };
    std::shared_ptr<BV::ChoiceParameter> balanceLaw, panLaw, midSideMode;

    // All null until filled in.
    std::array<std::atomic<float>*, numSources> sources{};
    juce::AudioProcessorParameter* bypassParameter = nullptr;
    // These are whole parameter objects, unlike the plain values in sources: their getValue is
    // normalised to 0 to 1 and has to be converted through the parameter's range.
    juce::RangedAudioParameter *trim = nullptr, *pan = nullptr, *dualPanL = nullptr, *dualPanR = nullptr;
    juce::RangedAudioParameter *widthMode = nullptr, *panMode = nullptr, *gainMode = nullptr;

    // They start raised so that the first update computes every group. A flag has to be cleared
    // before its parameters are read: a change arriving in between then raises it again for the
    // next block, whereas clearing afterwards would lose that change.
    std::atomic<bool> routingChanged{ true }, highPassChanged{ true }, phaseShiftChanged{ true }, timingChanged{ true },
        stereoWidthChanged{ true }, midSideModeChanged{ true }, gainPanChanged{ true };
    // Atomic because the editor's calls and the audio thread share them. Neither has an entry in
    // Source.
    std::atomic<bool> bassMonoListen{ false }, correlationEnabled{ false };
    std::atomic<float> correlation{ 0.0f };

    //==============================================================================
    // The chain, in processing order.
    MidSideCodec codingCodec;
    // Not atomic, like the stages around it, so no other thread may write these while audio runs.
    bool decodeInput = false, encodeOutput = false;
    StereoMatrix routing;
    // StereoMatrix::process needs room for a whole block here to keep a copy of the left input.
    juce::AudioBuffer<float> scratch;
    BypassableProcessor<PhaseShiftAllPass> phaseShifter;
    BypassableProcessor<FilterCascade> highPass;
    // One stage per channel, since a TimingStage handles a single channel and holds its own delay
    // and crossfade.
    std::array<TimingStage, 2> timing;
    StereoWidthStage stereoWidth;
    StereoMatrix gainPan;
    StereoCorrelation stereoCorrelation;
    double currentSampleRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
