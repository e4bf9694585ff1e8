/*
 * Reads and writes the older processors' state, preset files and settings as flat XML, one
 * attribute per parameter under its id. The file and host routines go through the processor's
 * virtual loadStateFromXml, writeStateToXml and settings methods, while the Legacy...Xml functions
 * do the plain reading and writing of the parameter lists. A load checks the document first, then
 * sets the parameters, the current preset and the loaded flag, announces the change, and writes
 * the modified flag last.
 */
#include "presets/legacy/LegacyState.h"

#include "ProductIdentity.h"
#include "presets/document/FileWriting.h"
#include "presets/document/SafeXml.h"
#include "presets/folders/Folders.h"

#include <cmath>

namespace BV::Legacy
{
namespace
{
using Parameter = LegacyProcessor::Parameter;
using Choice = juce::vexa::CustomAudioParameterChoice;

// Parameters of other classes are dropped, since only the module's class offers the id and preset
// exemption used below.
juce::Array<Parameter*> hostParameters (LegacyProcessor& processor)
{
    juce::Array<Parameter*> result;
    for (auto* parameter : processor.getParameters())
        if (auto* ours = dynamic_cast<Parameter*> (parameter))
            result.add (ours);
    return result;
}

void write (juce::XmlElement& element, const juce::Array<Parameter*>& parameters)
{
    for (auto* parameter : parameters)
    {
        if (parameter == nullptr)
            continue;

        // A choice is stored as its index, the rest as their normalised value: the third of five
        // choices writes 2, not 0.5.
        if (auto* choice = dynamic_cast<Choice*> (parameter))
            element.setAttribute (parameter->getParameterID(), choice->getIndex());
        else
            element.setAttribute (parameter->getParameterID(), (double) parameter->getValue());
    }
}

// The inverse of write. With five choices a stored 2 becomes 2 / 4 = 0.5, and a stored 9 gives
// 2.25, which is limited to 1. Without the attribute the default is set, so a document that lacks
// a parameter still gives it a defined value.
void read (const juce::XmlElement& element, Parameter& parameter)
{
    const auto& id = parameter.getParameterID();
    auto value = parameter.getDefaultValue();

    if (element.hasAttribute (id))
    {
        if (auto* choice = dynamic_cast<Choice*> (&parameter))
            value = juce::jlimit (0.0f, 1.0f,
                                  (float) element.getStringAttribute (id).getIntValue()
                                      / (float) (choice->getNumChoices() - 1));
        else
            value = (float) element.getDoubleAttribute (id);
    }

    // The document comes from a file or a project; a value that is not finite is ignored.
    if (!std::isfinite (value))
        return;

    parameter.setValueNotifyingHost (value);
}

// Exempt parameters are skipped entirely, so they are not reset to their defaults either.
void read (const juce::XmlElement& element, const juce::Array<Parameter*>& parameters, bool skipExempt)
{
    for (auto* parameter : parameters)
        if (parameter != nullptr && !(skipExempt && parameter->isExemptFromPresets()))
            read (element, *parameter);
}

juce::String toText (const juce::XmlElement& element)
{
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";
    return element.toString (format);
}

// The updater runs its callback later on the message thread, so listeners there see the state
// after the calling routine has gone on.
void announce (LegacyProcessor& processor)
{
    processor.getLegacyUpdater().triggerAsyncUpdate();
    processor.updateHostDisplay();
}
} // namespace

// Spaces and angle brackets cannot stand in an XML tag name. Saved documents are recognised by
// this tag, so a changed product name would make the loaders here refuse them.
juce::String getStateTag() { return juce::String (Identity::productName).removeCharacters (" <>"); }

juce::String getSettingsTag() { return getStateTag() + "_SETTINGS"; }

std::unique_ptr<juce::XmlElement> createLegacyStateXml (LegacyProcessor& processor)
{
    auto element = std::make_unique<juce::XmlElement> (getStateTag());
    write (*element, hostParameters (processor));
    write (*element, processor.stateParameters);
    write (*element, processor.sharedParameters);
    return element;
}

bool loadLegacyStateXml (LegacyProcessor& processor, const juce::XmlElement* element, bool fromPreset)
{
    if (element == nullptr || !element->getTagName().equalsIgnoreCase (getStateTag()))
        return false;

    // The same order as in createLegacyStateXml. Shared parameters are read even when they are
    // exempt, hence the fixed false.
    read (*element, hostParameters (processor), fromPreset);
    read (*element, processor.stateParameters, fromPreset);
    read (*element, processor.sharedParameters, false);
    return true;
}

void getLegacyStateInformation (LegacyProcessor& processor, juce::MemoryBlock& destination)
{
    juce::XmlElement element (getStateTag());
    processor.writeStateToXml (element);

    // An empty path gives a file that does not exist, so no preset is written for it.
    const juce::File preset (processor.getCurrentPreset());

    if (preset.existsAsFile())
    {
        // The user folder is tried first and the first match ends the search. A file "Bass/Sub"
        // plus extension below it is stored under that relative path with PRESETUSER 1; a preset
        // outside both folders is not stored at all.
        for (const bool user : { true, false })
        {
            const auto folder = processor.getPresetsFolder (user);

            if (preset.isAChildOf (folder))
            {
                element.setAttribute ("FILEPRESET", preset.getRelativePathFrom (folder));
                element.setAttribute ("PRESETUSER", user ? 1 : 0);
                break;
            }
        }
    }

    element.setAttribute ("PRESETSTAR", processor.modified ? 1 : 0);
    juce::AudioProcessor::copyXmlToBinary (element, destination);
}

void setLegacyStateInformation (LegacyProcessor& processor, const void* data, int sizeInBytes)
{
    // Data that cannot be parsed, or that the processor refuses, leaves the preset, the flags and
    // the host display as they were.
    const auto element = SafeXml::fromBinary (data, sizeInBytes);

    if (element == nullptr || !processor.loadStateFromXml (*element, false))
        return;

    // A missing PRESETUSER reads as 0 and so selects the folder that is not the user's. The file
    // must lie inside that one folder.
    const auto folder = processor.getPresetsFolder (element->getIntAttribute ("PRESETUSER") == 1);
    const auto file = storedFileInside (folder, element->getStringAttribute ("FILEPRESET"), { folder });
    const bool exists = file != juce::File() && file.existsAsFile();

    if (exists)
        processor.setCurrentPreset (file.getFullPathName());

    processor.loaded = 1;
    announce (processor);
    // The stored flag counts only together with its preset. It is set after the parameters, so it
    // overrides whatever the load left in it.
    processor.modified = exists && element->getIntAttribute ("PRESETSTAR") == 1;
}

bool saveLegacyPresetFile (LegacyProcessor& processor, const juce::File& file)
{
    // Checked before anything is written: the target must already carry the extension, as none is
    // added here.
    if (file.isDirectory() || !file.hasFileExtension (processor.getPresetFileExtension()))
        return false;

    juce::XmlElement element (getStateTag());
    processor.writeStateToXml (element);

    // The processor's own fields change only after this succeeds, so a failed save keeps the
    // preset name and the modified flag.
    if (!replaceFileContentSafely (file, toText (element)))
        return false;

    const bool inFolders =
        file.isAChildOf (processor.getPresetsFolder (false)) || file.isAChildOf (processor.getPresetsFolder (true));
    // A file saved outside both folders clears the current preset, because
    // getLegacyStateInformation could not store it relative to either.
    processor.setCurrentPreset (inFolders ? file.getFullPathName() : juce::String());
    processor.loaded = 0;
    processor.updateHostDisplay();
    processor.modified = false;
    return true;
}

void loadLegacyPresetFile (LegacyProcessor& processor, const juce::File& file)
{
    if (file == juce::File() || !file.existsAsFile())
        return;

    const auto element = SafeXml::parseFile (file);

    // True marks the document as a preset, which is what lets exempt parameters keep their values.
    if (element == nullptr || !processor.loadStateFromXml (*element, true))
        return;

    processor.setCurrentPreset (file.getFullPathName());
    processor.loaded = 1;
    announce (processor);
    // Among the routines here only this one starts the processor's timer, at 250 ms; a timer
    // already running is restarted.
    processor.startTimer (250);
    processor.modified = false;
}

void resetLegacyParameters (LegacyProcessor& processor)
{
    // The shared list is left out on purpose of the loop's two lists, and exemption from presets
    // is not consulted, so exempt parameters are reset as well.
    for (const auto& list : { hostParameters (processor), processor.stateParameters })
        for (auto* parameter : list)
            if (parameter != nullptr)
                parameter->setValueNotifyingHost (parameter->getDefaultValue());

    processor.setCurrentPreset ({});
    processor.loaded = 1;
    announce (processor);
    processor.modified = false;
}

std::unique_ptr<juce::XmlElement> createLegacySettingsXml (LegacyProcessor& processor, bool includeSettingsList,
                                                           bool includeSharedList)
{
    // With both flags false the result is an element with the settings tag and no attributes,
    // which loadLegacySettingsXml still accepts.
    auto element = std::make_unique<juce::XmlElement> (getSettingsTag());

    if (includeSettingsList)
        write (*element, processor.settingsParameters);

    if (includeSharedList)
        write (*element, processor.sharedParameters);

    return element;
}

bool loadLegacySettingsXml (LegacyProcessor& processor, const juce::XmlElement* element, bool includeSettingsList,
                            bool includeSharedList)
{
    if (element == nullptr || !element->getTagName().equalsIgnoreCase (getSettingsTag()))
        return false;

    if (includeSettingsList)
        read (*element, processor.settingsParameters, false);

    if (includeSharedList)
        read (*element, processor.sharedParameters, false);

    return true;
}

bool saveLegacySettingsFile (LegacyProcessor& processor, const juce::File& file)
{
    // The flags match those in loadLegacySettingsFile: the settings list without the shared one,
    // which travels with the state instead.
    const auto element = processor.createSettingsXml (true, false);
    return element != nullptr && replaceFileContentSafely (file, toText (*element));
}

void loadLegacySettingsFile (LegacyProcessor& processor, const juce::File& file)
{
    if (file == juce::File() || !file.existsAsFile())
        return;

    const auto element = SafeXml::parseFile (file);

    // A missing, damaged or refused file announces nothing and raises no error.
    if (element != nullptr && processor.loadSettingsFromXml (*element, true, false))
        announce (processor);
}
} // namespace BV::Legacy
