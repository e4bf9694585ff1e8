/*
 * Holds the application's settings as one group of parameters and moves them to and from an XML
 * file. Parameters enter through the addParameter overloads; registering, loading, saving and
 * reading share one lock, so a reader waits while file work is under way.
 */
#include "presets/settings/SettingsManager.h"

#include "presets/document/FileWriting.h"
#include "presets/document/SafeXml.h"
#include "presets/document/StateReading.h"
#include "presets/folders/Folders.h"

namespace BV
{
JUCE_IMPLEMENT_SINGLETON (SettingsManager)

SettingsManager::SettingsManager() = default;

// Clears the singleton pointer so that it does not outlive the object.
SettingsManager::~SettingsManager() { clearSingletonInstance(); }

template <typename Parameter>
bool SettingsManager::add (std::shared_ptr<Parameter> parameter)
{
    const juce::ScopedLock sl (lock);

    // The null test must come first, since getId() is called next. The three kinds share one id
    // list: a slider cannot reuse a button's id, and the first registration stays.
    if (parameter == nullptr || registeredIDs.contains (parameter->getId()))
        return false;

    prefs.addParameter (parameter);
    registeredIDs.add (parameter->getId());
    return true;
}

bool SettingsManager::addParameter (std::shared_ptr<ButtonParameter> parameter) { return add (std::move (parameter)); }
bool SettingsManager::addParameter (std::shared_ptr<SliderParameter> parameter) { return add (std::move (parameter)); }
bool SettingsManager::addParameter (std::shared_ptr<ChoiceParameter> parameter) { return add (std::move (parameter)); }

// Going into Presets and back out resolves to settings.prefs directly in the shared data folder.
juce::File SettingsManager::getSettingsFile()
{
    // The file sits beside the user presets' folder.
    return getSharedDataFolder().getChildFile ("./Presets/").getChildFile ("../settings.prefs");
}

void SettingsManager::loadSettings()
{
    const juce::ScopedLock sl (lock);

    // When parsing yields no document, the parameters keep their current values.
    if (const auto document = SafeXml::parseFile (getSettingsFile()))
        StateReading::loadGroup (prefs, *document);
}

void SettingsManager::saveSettings()
{
    const juce::ScopedLock sl (lock);

    juce::XmlElement root ("SETTINGS");
    prefs.addToXml (root);
    replaceFileContentSafely (getSettingsFile(), root.toString());
}

bool SettingsManager::getBoolValue (const juce::String& identifier) const
{
    const juce::ScopedLock sl (lock);

    // An unknown id and an id of a slider or choice both fail the cast and read as false.
    if (const auto button = std::dynamic_pointer_cast<ButtonParameter> (prefs.getParameter (identifier)))
        return button->getValue();

    return false;
}
} // namespace BV
