#pragma once

#include "presets/legacy/LegacyProcessor.h"

namespace BV::Legacy
{
/** "Tolvane" without spaces or angle brackets, and the same followed by "_SETTINGS". */
juce::String getStateTag();
juce::String getSettingsTag();

/** Host parameters in the processor's order, then the state list, then the shared list. */
std::unique_ptr<juce::XmlElement> createLegacyStateXml (LegacyProcessor&);

/** False, touching nothing, when the element is missing or its tag is not the state tag (letter
    case aside). From a preset, parameters exempt from presets keep their values, except in the
    shared list. A missing attribute sets the parameter's default. */
bool loadLegacyStateXml (LegacyProcessor&, const juce::XmlElement* element, bool fromPreset);

/** The processor's state plus the current preset, relative to its presets folder, and the modified flag. */
void getLegacyStateInformation (LegacyProcessor&, juce::MemoryBlock& destination);
void setLegacyStateInformation (LegacyProcessor&, const void* data, int sizeInBytes);

/** Writes the state as a preset file, through a temporary file that replaces the target only once
    it is complete. Returns false, leaving the old file whole and the processor as it was, when
    the target is a folder, lacks the preset extension or cannot be written. */
bool saveLegacyPresetFile (LegacyProcessor&, const juce::File& file);
void loadLegacyPresetFile (LegacyProcessor&, const juce::File& file);

/** The host parameters of the module's class and the state list to their defaults. */
void resetLegacyParameters (LegacyProcessor&);

std::unique_ptr<juce::XmlElement> createLegacySettingsXml (LegacyProcessor&, bool includeSettingsList,
                                                           bool includeSharedList);
bool loadLegacySettingsXml (LegacyProcessor&, const juce::XmlElement* element, bool includeSettingsList,
                            bool includeSharedList);

/** The settings list only; written through a temporary file. */
bool saveLegacySettingsFile (LegacyProcessor&, const juce::File& file);
void loadLegacySettingsFile (LegacyProcessor&, const juce::File& file);
} // namespace BV::Legacy
