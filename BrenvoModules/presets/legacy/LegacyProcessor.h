#pragma once

#include "dsp/parameters/CustomAudioParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace BV
{
/** A processor of the older kind: it keeps its parameters as the DSP module's parameter objects,
    stores each as one XML attribute, and holds its current preset file and modified flag itself.
    The routines in LegacyState.h read and write its state; what it provides them is below. */
class LegacyProcessor : public juce::AudioProcessor, public juce::Timer
{
public:
    using Parameter = juce::vexa::CustomAudioParameterGeneral;

    using juce::AudioProcessor::AudioProcessor;

    /** Written in the state and reset to defaults. Null entries are skipped. */
    juce::Array<Parameter*> stateParameters;
    /** Written in the state and, on request, in the settings. */
    juce::Array<Parameter*> sharedParameters;
    /** Written in the settings. */
    juce::Array<Parameter*> settingsParameters;

    juce::String getCurrentPreset() const;
    /** Replaced under the processor's callback lock. */
    void setCurrentPreset (const juce::String& path);

    bool modified = false;
    std::atomic<juce::uint8> loaded{ 0 }; // 1 after a load or a reset, 0 after a save

    virtual juce::AsyncUpdater& getLegacyUpdater() = 0;
    virtual juce::File getPresetsFolder (bool userPresets) const = 0;
    virtual juce::String getPresetFileExtension() const = 0;
    virtual bool loadStateFromXml (const juce::XmlElement& element, bool fromPreset) = 0;
    virtual void writeStateToXml (juce::XmlElement& element) = 0;
    virtual bool loadSettingsFromXml (const juce::XmlElement& element, bool includeSettingsList,
                                      bool includeSharedList) = 0;
    virtual std::unique_ptr<juce::XmlElement> createSettingsXml (bool includeSettingsList, bool includeSharedList) = 0;

private:
    juce::String currentPreset;
};
} // namespace BV
