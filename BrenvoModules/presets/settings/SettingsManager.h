#pragma once

#include "parameters/internal/InternalParametersState.h"
#include "parameters/signals/Signal.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace BV
{
/** The process-wide preferences ("PREFS": whether the hints show, the editor's width, the theme),
    kept in "settings.prefs" in the shared data folder and shared by every plug-in instance.

    The first processor adds the parameters and reloads the file after each one it adds; later
    processors are refused and see the same parameters. Hosts may build instances on several
    threads at once, so adding, loading, saving and reading take the manager's lock; the file is
    read and written on the calling thread. */
class SettingsManager : public juce::DeletedAtShutdown
{
public:
    SettingsManager();
    ~SettingsManager() override;

    JUCE_DECLARE_SINGLETON (SettingsManager, false)

    /** Adds the parameter unless one with its identifier was added before; true when added. */
    bool addParameter (std::shared_ptr<ButtonParameter> parameter);
    bool addParameter (std::shared_ptr<SliderParameter> parameter);
    bool addParameter (std::shared_ptr<ChoiceParameter> parameter);

    /** Reads the settings file into the preferences. A missing or unreadable file, or text that
        is not XML, changes nothing; a choice index outside its list reads as the default. */
    void loadSettings();

    /** Writes the preferences to the settings file, creating its folder. A failed write leaves
        the old file as it was; nothing is reported. */
    void saveSettings();

    /** The value of the button parameter registered under the identifier; false for an
        identifier that names no button parameter. */
    bool getBoolValue (const juce::String& identifier) const;

    /** The file the settings live in. */
    static juce::File getSettingsFile();

    InternalParametersState prefs{ "PREFS" };
    juce::StringArray registeredIDs;

    /** Emitted by a writer with the identifier of the preference it changed and saved. */
    Signal<juce::String> settingChanged;

private:
    template <typename Parameter>
    bool add (std::shared_ptr<Parameter> parameter);

    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (SettingsManager)
};
} // namespace BV
