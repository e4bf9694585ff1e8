#pragma once

#include "parameters/internal/InternalParametersState.h"
#include "parameters/signals/Signal.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace BV
{
/** The preset store of one plug-in instance: what makes up a preset (host parameter states,
    internal parameter groups, value trees), the factory and user preset folders, the current
    preset and whether the state has changed since it was loaded or saved, the preset menu model
    and its commands, and the preset half of the host's saved state.

    A preset document is XML: a root named rootTag with "version", one child per registered group,
    value tree and parameter state in that order; the host's copy adds "FILE_PATH", "USER_PRESET"
    and "PRESET_MODIFIED". Files are written whole or not at all.

    Threads. Menu commands, loads and saves run on the message thread; the processor's
    construction and the host's state calls on whatever thread the host uses. parameterChanged and
    the group slots run on any thread, the audio thread included, and only flip the atomic
    modified flag. The current preset and the menu model are guarded by a lock, and their getters
    return copies, so a restore on a host thread never races the preset selector. Alerts are
    always shown on the message thread. The dialogs' callbacks do nothing once the manager is
    gone. */
class PresetsManager : public juce::ComponentListener,
                       public juce::AudioProcessorValueTreeState::Listener,
                       public juce::ValueTree::Listener
{
public:
    /** One entry of the preset menu model: a preset, a folder (an entry with children), a command
        or a separator. Copied by value, children included. */
    struct PresetItem
    {
        enum class Type : int
        {
            Entry = 0,
            Command = 1,
            Separator = 2
        };

        Type type = Type::Entry;
        /** 1 for the default preset, 2 upwards for preset files, -1 for everything else. */
        int id = -1;
        juce::String name;
        /** The full path of a listed file or folder. */
        juce::String path;
        std::function<void()> action;
        bool enabled = true;
        std::vector<PresetItem> subItems;
        /** True on preset files outside the factory folder and on the "User" folder. */
        bool isUser = false;

        void setAction (std::function<void()> newAction) { action = std::move (newAction); }
        void addSubItem (PresetItem item) { subItems.push_back (std::move (item)); }
    };

    enum class ErrorType : int
    {
        WrongPresetFile = 0,
        DeleteFailed = 1,
        SaveFailed = 2,
        FolderNotOpened = 3
    };

    /** The product's manager: root tag from the product name, the user presets in the shared
        data folder's "Presets", the factory presets in the install folder's "Presets". */
    explicit PresetsManager (std::unique_ptr<juce::XmlElement> defaultState);

    PresetsManager (const juce::File& factoryFolder, const juce::File& userFolder, const juce::Identifier& rootTag,
                    std::unique_ptr<juce::XmlElement> defaultState);

    /** removeAllListeners must have run while the registered objects were alive. */
    ~PresetsManager() override;

    //==============================================================================
    /** Registration, while the processor is built. The objects must outlive the manager's
        listening to them (see removeAllListeners). */
    void add (juce::AudioProcessorValueTreeState& state);
    void add (InternalParametersState& group);

    /** Stops listening to every registered object. */
    void removeAllListeners();

    //==============================================================================
    /** Loads the user's default file when there is one, else the built-in default document,
        else every default value. Rebuilds the menu and emits presetChanged. */
    void loadDefaultPreset();
    /** Loads the listed preset with this menu id; 1 is the default preset. An id that is not
        listed does nothing. A file that fails to load shows one alert and changes nothing. */
    void loadPreset (int id);
    void loadNextPreset();
    void loadPreviousPreset();
    /** Every registered group and parameter state back to its defaults. */
    virtual void resetToDefaults();

    //==============================================================================
    /** Reads a document into the registered objects; false, and nothing changed, when neither the
        element nor one of its children is named rootTag. With restoringSession, also the current
        preset and the modified flag of the host's copy. */
    virtual bool loadStateFromXml (const juce::XmlElement* document, bool restoringSession);
    virtual std::unique_ptr<juce::XmlElement> valueTreeToXml (const juce::ValueTree& tree);
    virtual void loadValueTreeFromXml (const juce::XmlElement& element, juce::ValueTree& tree);
    /** Runs on the located root before anything is loaded. */
    virtual void prepareForLoad (const juce::XmlElement& root);
    /** Fills the root with the registered objects; withSessionInfo adds the host's attributes. */
    virtual void saveStateToXml (juce::XmlElement& root, bool withSessionInfo);

    juce::XmlElement createStateXml (bool withSessionInfo);
    /** Emits presetSaved, then writes the preset form of the current state; false, with the save
        alert, when the file could not be written (the old file, if any, is then untouched). */
    bool savePreset (const juce::File& file);
    /** The document of a preset file, or null: a file without the ".pst" extension (in any letter
        case) shows the wrong-file alert; one that cannot be read or is not XML shows none. */
    std::unique_ptr<juce::XmlElement> loadPresetFile (const juce::File& file);

    //==============================================================================
    /** Rebuilds the menu model and the id table from the two folders, and finds the current
        preset file's entry again, by whichever path the file was named. Emits nothing. */
    void loadPresetsFiles();
    /** A copy of the menu model. */
    PresetItem getRootItem() const;

    void openUserFolder();
    /** Asks for a file name and saves the current state there. A name that does not end in
        ".pst" (in any letter case) gets it added, after asking before it replaces a file. */
    void savePresetAs();
    /** Asks for confirmation, then deletes the current preset file and loads the one listed before
        it. */
    void deletePreset();

    static int compareFileNames (const juce::File& a, const juce::File& b);

    //==============================================================================
    /** The current id while the current preset file is not listed (saved outside the folders,
        or gone): no entry is ticked, and next and previous start from the ends of the list. */
    static constexpr int noListedEntry = 0;

    /** "Default preset" while the current id is 1, else the current file's name. */
    juce::String getCurrentPresetName() const;
    int getCurrentPresetId() const;
    juce::File getCurrentPresetFile() const;
    bool isCurrentPresetUserPreset() const;
    bool isModified() const noexcept { return modified.load(); }
    /** Emits modifiedChanged on this thread when the flag changes. Any thread. */
    void setModified (bool value);

    const juce::File& getFactoryFolder() const noexcept { return factoryFolder; }
    const juce::File& getUserFolder() const noexcept { return userFolder; }
    const juce::File& getDefaultPresetFile() const noexcept { return defaultPresetFile; }

    /** Shows the error's alert on the message thread (from any thread). */
    static void showError (ErrorType type);

    //==============================================================================
    const int documentVersion = 1;
    const juce::Identifier rootTag;

    /** Emitted first thing by every preset save. */
    Signal<> presetSaved;
    /** Emitted after a preset was loaded (or failed to), saved under a new name, or deleted. */
    Signal<> presetChanged;
    /** Emitted whenever the modified flag toggles, on the thread that changed it. */
    Signal<> modifiedChanged;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

private:
    /** An entry of a state's exclusion list: while the switch is on, loads and resets leave that
        parameter as it is. */
    struct ExcludedParameter
    {
        std::shared_ptr<InternalParameter<bool>> isExcluded;
        const juce::String& parameterId;
    };

    /** Lets the dialogs' callbacks find out, under its lock, whether the manager still exists. */
    struct Lifetime
    {
        juce::CriticalSection lock;
        PresetsManager* manager = nullptr;
    };

    /** A callable that runs the function on the manager while it exists, and otherwise nothing. */
    template <typename Function>
    auto whileAlive (Function function) const;

    /** Reads and loads a preset file; false, with one alert, when anything fails. */
    bool loadFromFile (const juce::File& file);
    /** The id listed before this one, the last listed before the first. */
    int previousId (int id) const;
    /** The listed entry of the file: by its own path, else by another path to the same file. */
    static std::optional<std::pair<int, juce::File>> entryOf (const juce::File& file,
                                                              const juce::HashMap<int, juce::File>& files);
    void setCurrentPreset (int id, const juce::File& file, bool userPreset);
    void finishSaveAs (const juce::File& chosen);
    void saveAs (const juce::File& file);
    bool saveWithoutAlert (const juce::File& file);
    bool isExcluded (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId) const;

    /** The menu walk. ids and files collect the listing; it walks into the folders chosen before
        it starts, so that each real folder is listed once whatever the links. */
    struct Listing;
    void scanFolder (const juce::File& folder, PresetItem& item, Listing& listing);
    void listFolders (PresetItem& parent, juce::Array<juce::File>& folders, Listing& listing);
    void listFiles (PresetItem& parent, juce::Array<juce::File>& files, Listing& listing);

    juce::Array<juce::AudioProcessorValueTreeState*> parameterStates;
    juce::Array<InternalParametersState*> internalStates;
    std::map<InternalParametersState*, int> groupConnections;
    juce::Array<juce::ValueTree*> valueTrees;
    std::map<juce::AudioProcessorValueTreeState*, std::vector<ExcludedParameter>> excludedParameters;

    const bool showSaveItems = true;
    const juce::File factoryFolder, userFolder, defaultPresetFile;
    std::unique_ptr<juce::FileChooser> fileChooser;

    /** Guards the current preset, the menu model and the id table. */
    juce::CriticalSection presetLock;
    PresetItem rootItem;
    int currentPresetId = 1;
    juce::File currentPresetFile;
    bool isUserPreset = false;
    juce::HashMap<int, juce::File> presetFiles;
    int nextPresetId = 2;

    std::atomic<bool> modified{ false };
    std::unique_ptr<juce::XmlElement> defaultState;
    std::shared_ptr<Lifetime> lifetime;

    JUCE_DECLARE_NON_COPYABLE (PresetsManager)
};
} // namespace BV
