/*
 * Keeps the preset menu, the current preset and the modified flag in step with the files on disk,
 * and turns parameter states, internal groups and value trees into one XML document and back.
 * Loading a preset parses its file, applies it through loadStateFromXml and then rebuilds the menu
 * in loadPresetsFiles, which also settles the id of the current file. presetLock guards the
 * current preset together with the listing; the folders are scanned outside it and the result is
 * swapped in. Dialog callbacks go through whileAlive, so they do nothing once the manager is gone.
 */
#include "presets/manager/PresetsManager.h"

#include "presets/document/FileWriting.h"
#include "presets/document/ParameterStateForm.h"
#include "presets/document/SafeXml.h"
#include "presets/document/StateReading.h"
#include "presets/document/ValueTreeForm.h"
#include "presets/folders/FileIdentity.h"
#include "presets/folders/Folders.h"
#include "presets/manager/FolderWalk.h"

#include "ProductIdentity.h"

#include <algorithm>
#include <functional>
#include <set>

namespace BV
{
namespace
{
namespace Texts
{
const char* const defaultPreset = "Default preset";
const char* const factory = "Factory";
const char* const user = "User";
const char* const openFolder = "Open Folder location";
// This text and the one for deleting also identify their menu items when loadPresetsFiles enables
// or disables them, so they must differ from the other commands' names.
const char* const savePreset = "Save preset";
const char* const saveAs = "Save as...";
const char* const deletePreset = "Delete preset...";
const char* const saveAsDefault = "Save as default";
const char* const defaultFileName = "default";
} // namespace Texts

// With the dot, as getFileExtension returns it; the file chooser's pattern and the default file's
// name are built from it too.
const char* const presetExtension = ".pst";

bool hasPresetExtension (const juce::File& file) { return file.getFileExtension().equalsIgnoreCase (presetExtension); }

// The same derivation as the legacy state tag: an XML tag name may hold neither spaces nor angle
// brackets. Documents are recognised by it, letter case aside.
juce::Identifier rootTagOfProduct() { return juce::String (Identity::productName).removeCharacters (" <>"); }

PresetsManager::PresetItem separator()
{
    PresetsManager::PresetItem item;
    item.type = PresetsManager::PresetItem::Type::Separator;
    return item;
}

PresetsManager::PresetItem command (const juce::String& name, bool enabled, std::function<void()> action)
{
    PresetsManager::PresetItem item;
    item.type = PresetsManager::PresetItem::Type::Command;
    item.name = name;
    item.enabled = enabled;
    item.setAction (std::move (action));
    return item;
}
} // namespace

// What one scan collects before it is published, so that readers go on using the previous listing
// while the folders are read.
struct PresetsManager::Listing
{
    // Id 1 belongs to the default preset, so the first file found gets 2. After a scan this is one
    // past the last id in use.
    int nextId = 2;
    juce::HashMap<int, juce::File> files;
    /** The folders to walk into, by the path at which they are met. */
    std::set<juce::String> walked;
};

// Wraps a function for a callback that may run after the manager is destroyed. The callback holds
// only a weak reference to the shared Lifetime, so it neither keeps the manager alive nor reads a
// dangling pointer; once the manager has gone, the call does nothing.
template <typename Function>
auto PresetsManager::whileAlive (Function function) const
{
    return [weak = std::weak_ptr<Lifetime> (lifetime), function] (auto&&... args)
    {
        if (const auto life = weak.lock())
        {
            // Held during the whole call, so the destructor on another thread waits until the
            // function has finished. The shared pointer above outlives this lock and keeps it
            // valid.
            const juce::ScopedLock sl (life->lock);

            if (life->manager != nullptr)
                function (*life->manager, args...);
        }
    };
}

//==============================================================================
PresetsManager::PresetsManager (std::unique_ptr<juce::XmlElement> defaultDocument)
    : PresetsManager (getInstallFolder().getChildFile ("./Presets/"), getSharedDataFolder().getChildFile ("./Presets/"),
                      rootTagOfProduct(), std::move (defaultDocument))
{
}

PresetsManager::PresetsManager (const juce::File& factory, const juce::File& user, const juce::Identifier& tag,
                                std::unique_ptr<juce::XmlElement> defaultDocument)
    : rootTag (tag), factoryFolder (factory), userFolder (user),
      defaultPresetFile (user.getChildFile (juce::String (Texts::defaultFileName) + presetExtension)),
      defaultState (std::move (defaultDocument)), lifetime (std::make_shared<Lifetime>())
{
    // Must be set before a wrapped callback can run, since a null manager means "already
    // destroyed".
    lifetime->manager = this;
    loadPresetsFiles();
}

PresetsManager::~PresetsManager()
{
    {
        // Waits for a wrapped callback running on another thread; those that come later find null
        // and return.
        const juce::ScopedLock sl (lifetime->lock);
        lifetime->manager = nullptr;
    }

    // A dialog that is still open belongs to the message thread, wherever the host destroys us.
    if (fileChooser != nullptr && !juce::MessageManager::existsAndIsCurrentThread())
        juce::MessageManager::callAsync ([chooser = std::shared_ptr<juce::FileChooser> (std::move (fileChooser))] {});
}

//==============================================================================
void PresetsManager::add (juce::AudioProcessorValueTreeState& state)
{
    parameterStates.add (&state);

    // Listeners are registered by id, and a child without an id names no parameter to listen to.
    for (const auto& parameter : state.copyState())
        if (const auto id = parameter.getProperty ("id").toString(); id.isNotEmpty())
            state.addParameterListener (id, this);
}

void PresetsManager::add (InternalParametersState& group)
{
    internalStates.add (&group);
    // The connection is kept per group so that removeAllListeners can disconnect just this one.
    groupConnections[&group] = group.memberChanged.connect ([this] (const juce::String&) { setModified (true); });
}

// Stops the parameter states, groups and trees from raising the modified flag. The ids are read
// from each state again, while the groups need the connections that add stored.
void PresetsManager::removeAllListeners()
{
    for (auto* state : parameterStates)
        for (const auto& parameter : state->copyState())
            state->removeParameterListener (parameter.getProperty ("id").toString(), this);

    for (auto* group : internalStates)
        if (const auto it = groupConnections.find (group); it != groupConnections.end())
            group->memberChanged.disconnect (it->second);

    for (auto* tree : valueTrees)
        tree->removeListener (this);
}

void PresetsManager::parameterChanged (const juce::String&, float) { setModified (true); }

void PresetsManager::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) { setModified (true); }

void PresetsManager::setModified (bool value)
{
    // The exchange reads and writes in one step, so when several threads report a change at once
    // only the one that really flips the flag emits the signal. Repeated changes to a preset
    // already modified stay silent.
    if (modified.exchange (value) != value)
        modifiedChanged.emit();
}

//==============================================================================
void PresetsManager::setCurrentPreset (int id, const juce::File& file, bool userPreset)
{
    // The three fields describe one preset and change under one lock, because saveStateToXml reads
    // them together.
    const juce::ScopedLock sl (presetLock);
    currentPresetId = id;
    currentPresetFile = file;
    isUserPreset = userPreset;
}

bool PresetsManager::loadFromFile (const juce::File& file)
{
    // The extension is checked before the file is opened. A file that cannot be parsed gives a
    // null document, which loadStateFromXml refuses before it changes anything, so a failure
    // leaves the state as it was.
    if (hasPresetExtension (file) && loadStateFromXml (SafeXml::parseFile (file).get(), false))
        return true;

    showError (ErrorType::WrongPresetFile);
    return false;
}

// The user's default file comes first, then the built-in document, then the parameters' own
// defaults. A default file that exists but cannot be loaded does not fall through to the others:
// the alert is shown, and the state and current preset stay.
void PresetsManager::loadDefaultPreset()
{
    if (defaultPresetFile != juce::File() && defaultPresetFile.existsAsFile())
    {
        if (loadFromFile (defaultPresetFile))
            setCurrentPreset (1, defaultPresetFile, false);
    }
    else
    {
        if (defaultState == nullptr || !loadStateFromXml (defaultState.get(), false))
            resetToDefaults();

        // With no current file, loadPresetsFiles below has nothing to look up and leaves the id at
        // 1.
        setCurrentPreset (1, {}, false);
        // resetToDefaults does not clear the flag that its own changes may raise through the
        // listeners.
        setModified (false);
    }

    loadPresetsFiles();
    presetChanged.emit();
}

void PresetsManager::loadPreset (int id)
{
    if (id == 1)
    {
        loadDefaultPreset();
        return;
    }

    juce::File file;
    {
        // The file is copied out under the lock because a rescan may replace the map; the lock is
        // released before the slow load.
        const juce::ScopedLock sl (presetLock);

        if (!presetFiles.contains (id))
            return;

        file = presetFiles[id];
    }

    // A failed load keeps the current preset. The menu is still rebuilt and the signal sent, so
    // the display returns to the preset that stayed.
    if (loadFromFile (file))
        setCurrentPreset (id, file, file.isAChildOf (userFolder));

    loadPresetsFiles();
    presetChanged.emit();
}

void PresetsManager::loadNextPreset()
{
    int id = 1;
    {
        const juce::ScopedLock sl (presetLock);
        // Wraps past the last entry to the default preset. With files 2 to 4, nextPresetId is 5:
        // from 3 the next is 4, and from 4 it is 1. Without files nextPresetId is 2, and 1 leads
        // back to 1.
        id = currentPresetId + 1 < nextPresetId ? currentPresetId + 1 : 1;
    }
    loadPreset (id);
}

void PresetsManager::loadPreviousPreset() { loadPreset (previousId (getCurrentPresetId())); }

int PresetsManager::previousId (int id) const
{
    const juce::ScopedLock sl (presetLock);
    // The mirror of loadNextPreset: with nextPresetId 5, id 3 gives 2 and id 1 wraps to 4. Id 2
    // gives the default preset.
    return id - 1 >= 1 ? id - 1 : nextPresetId - 1;
}

// An entry counts only while its own switch is on. The switch is read at each call, so turning it
// takes effect at the next load or reset.
bool PresetsManager::isExcluded (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId) const
{
    const auto it = excludedParameters.find (&state);

    if (it == excludedParameters.end())
        return false;

    return std::any_of (it->second.begin(), it->second.end(),
                        [&] (const ExcludedParameter& entry)
                        { return entry.parameterId == parameterId && entry.isExcluded->getValue(); });
}

void PresetsManager::resetToDefaults()
{
    for (auto* group : internalStates)
        group->resetToDefaults();

    for (auto* state : parameterStates)
    {
        // A deep copy, so the live state stays untouched until replaceState puts all the defaults
        // in at once.
        auto copy = state->copyState();

        for (auto child : copy)
        {
            // A child lacking either property does not hold a parameter value and is kept
            // unchanged.
            if (!child.hasProperty ("id") || !child.hasProperty ("value"))
                continue;

            const auto id = child.getProperty ("id").toString();

            if (isExcluded (*state, id))
                continue;

            // getDefaultValue is normalised while the tree holds real units: on a linear range
            // from 0 to 200, a default of 0.25 is stored as 50.
            if (auto* parameter = state->getParameter (id))
                child.setProperty (
                    "value",
                    (double) parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue())),
                    nullptr);
        }

        state->replaceState (copy);
    }
}

//==============================================================================
bool PresetsManager::loadStateFromXml (const juce::XmlElement* document, bool restoringSession)
{
    if (document == nullptr)
        return false;

    // The product's element may be the document itself or a child of it, so a document that wraps
    // it in another element loads too.
    const auto* root = document->getTagName().equalsIgnoreCase (rootTag.toString())
                           ? document
                           : StateReading::findChildIgnoringCase (*document, rootTag.toString());
    if (root == nullptr)
        return false;

    // Runs only for an accepted root, before any group, state or tree is changed.
    prepareForLoad (*root);

    for (auto* group : internalStates)
        StateReading::loadGroup (*group, *root);

    // A state or tree without an element in the document keeps its current values, and excluded
    // parameters keep theirs even when the element has them.
    for (auto* state : parameterStates)
        if (const auto* element = StateReading::findChildIgnoringCase (*root, state->copyState().getType().toString()))
            StateReading::replaceParameterState (
                *state, *element, [this, state] (const juce::String& id) { return isExcluded (*state, id); });

    for (auto* tree : valueTrees)
        if (const auto* element = StateReading::findChildIgnoringCase (*root, tree->getType().toString()))
            loadValueTreeFromXml (*element, *tree);

    if (restoringSession)
    {
        // The path names what "Save preset" overwrites and "Delete preset..." deletes, so only a
        // preset file in one of the two folders is taken, and a path that leads out of them
        // leaves no current file at all. (The default file lies in the user folder but is
        // written relative to the factory folder.)
        const auto path = root->getStringAttribute ("FILE_PATH");
        const auto file = storedFileInside (root->getBoolAttribute ("USER_PRESET") ? userFolder : factoryFolder, path,
                                            { factoryFolder, userFolder });

        // Held back until the end, since the preset may turn out not to be available and the
        // values loaded above may have raised the flag through the listeners.
        auto presetModified = root->getBoolAttribute ("PRESET_MODIFIED");

        if (file.existsAsFile() && hasPresetExtension (file))
        {
            {
                const juce::ScopedLock sl (presetLock);
                currentPresetFile = file;
                // Decided by where the file lies, not by USER_PRESET, which only chose the base
                // for the relative path.
                isUserPreset = !file.isAChildOf (factoryFolder);
            }
            // Only the file was set above; the rescan finds its id in the new listing.
            loadPresetsFiles();
        }
        else if (path.isNotEmpty())
        {
            // The state names a file that cannot be taken (it has gone, is no preset or lies
            // outside the folders), so the values are not those of the preset that stays current:
            // it shows as modified.
            if (file == juce::File())
            {
                // Only a path that leads out of both folders resets the current preset. A file
                // inside them that is merely missing leaves it in place.
                setCurrentPreset (1, {}, false);
                loadPresetsFiles();
            }

            presetModified = true;
        }

        setModified (presetModified);
    }
    else
    {
        // Comes after the values are loaded, because the listeners may have raised the flag while
        // they were set.
        setModified (false);
    }

    return true;
}

std::unique_ptr<juce::XmlElement> PresetsManager::valueTreeToXml (const juce::ValueTree& tree)
{
    return ValueTreeForm::toXml (tree);
}

void PresetsManager::loadValueTreeFromXml (const juce::XmlElement& element, juce::ValueTree& tree)
{
    ValueTreeForm::load (element, tree);
}

void PresetsManager::prepareForLoad (const juce::XmlElement&) {}

// Adds the groups, trees and parameter states to the root, which takes ownership of the released
// elements. Session information belongs to the host's project; savePreset leaves it out, as a
// preset file says nothing about which preset is current.
void PresetsManager::saveStateToXml (juce::XmlElement& root, bool withSessionInfo)
{
    for (auto* group : internalStates)
        group->addToXml (root);

    for (auto* tree : valueTrees)
        if (auto element = valueTreeToXml (*tree))
            root.addChildElement (element.release());

    for (auto* state : parameterStates)
        root.addChildElement (ParameterStateForm::toXml (*state).release());

    if (withSessionInfo)
    {
        const juce::ScopedLock sl (presetLock);

        // Only a path that a restore takes is stored. A preset kept elsewhere (saved outside the
        // folders) cannot be named, so the restored instance keeps its own preset, marked as
        // modified since the values are not that preset's.
        // A preset file that has gone cannot be named either.
        bool unnamed = false;

        if (currentPresetFile != juce::File())
        {
            const auto base = isUserPreset ? userFolder : factoryFolder;
            const auto path = currentPresetFile.getRelativePathFrom (base);

            // The path is passed through the check a restore uses and must come back as the same
            // file. A preset "Bass/Sub.pst" below its base passes; one outside both folders does
            // not and is not stored.
            if (currentPresetFile.existsAsFile() && hasPresetExtension (currentPresetFile)
                && storedFileInside (base, path, { factoryFolder, userFolder }) == currentPresetFile)
                root.setAttribute ("FILE_PATH", path);
            else
                unnamed = true;
        }

        root.setAttribute ("USER_PRESET", isUserPreset ? "1" : "0");
        root.setAttribute ("PRESET_MODIFIED", isModified() || unnamed ? "1" : "0");
    }

    root.setAttribute ("version", documentVersion);
}

juce::XmlElement PresetsManager::createStateXml (bool withSessionInfo)
{
    juce::XmlElement root (rootTag);
    saveStateToXml (root, withSessionInfo);
    return root;
}

bool PresetsManager::savePreset (const juce::File& file)
{
    // Emitted before the document is built, and so also when the write then fails.
    presetSaved.emit();

    if (replaceFileContentSafely (file, createStateXml (false).toString()))
        return true;

    showError (ErrorType::SaveFailed);
    return false;
}

std::unique_ptr<juce::XmlElement> PresetsManager::loadPresetFile (const juce::File& file)
{
    // Only a wrong extension raises the alert here. The parser's result is passed on as it is, so
    // the caller has to check for null.
    if (!hasPresetExtension (file))
    {
        showError (ErrorType::WrongPresetFile);
        return {};
    }

    return SafeXml::parseFile (file);
}

//==============================================================================
void PresetsManager::loadPresetsFiles()
{
    Listing listing;
    // Both roots go into one walk, so that a real folder reachable from both appears in the menu
    // once.
    listing.walked = FolderWalk::foldersToWalk ({ factoryFolder, userFolder });
    PresetItem root;

    PresetItem defaultItem;
    defaultItem.id = 1;
    defaultItem.name = Texts::defaultPreset;
    defaultItem.setAction ([this] { loadDefaultPreset(); });
    root.addSubItem (std::move (defaultItem));
    root.addSubItem (separator());

    PresetItem factory;
    factory.name = Texts::factory;
    // Factory files are numbered before user files, so adding a user preset does not shift the
    // factory ids, while a new factory file shifts every user id.
    scanFolder (factoryFolder, factory, listing);
    root.addSubItem (std::move (factory));

    PresetItem user;
    user.name = Texts::user;
    user.isUser = true;
    scanFolder (userFolder, user, listing);
    user.addSubItem (separator());
    user.addSubItem (command (Texts::openFolder, true, [this] { openUserFolder(); }));
    root.addSubItem (std::move (user));

    if (showSaveItems)
    {
        // Saving over and deleting start disabled; the loop at the end of this method sets them
        // once the current preset is settled.
        root.addSubItem (separator());
        // The flag clears, and the selector's text follows, only once the file is written. A menu
        // still open when a restore made the current preset a factory one writes nothing.
        root.addSubItem (command (Texts::savePreset, false,
                                  [this]
                                  {
                                      if (isCurrentPresetUserPreset() && savePreset (getCurrentPresetFile()))
                                          setModified (false);
                                  }));
        root.addSubItem (command (Texts::saveAs, true,
                                  [this]
                                  {
                                      juce::PopupMenu::dismissAllActiveMenus();
                                      // The dialog opens from a later message, after this menu
                                      // callback has returned. The manager may be destroyed in
                                      // between, hence whileAlive.
                                      juce::MessageManager::callAsync (
                                          whileAlive ([] (PresetsManager& manager) { manager.savePresetAs(); }));
                                  }));
        root.addSubItem (command (Texts::deletePreset, false,
                                  [this]
                                  {
                                      if (isCurrentPresetUserPreset())
                                          deletePreset();
                                  }));
        root.addSubItem (command (Texts::saveAsDefault, true,
                                  [this]
                                  {
                                      // A failed save keeps the state the user has, rather than
                                      // reloading the old default over it.
                                      if (savePreset (defaultPresetFile))
                                          loadDefaultPreset();
                                  }));
        root.addSubItem (separator());
    }

    // Looked up before the lock is taken, because entryOf may read file identities from disk. If
    // another thread changes the current preset meanwhile, the comparison below fails and that
    // newer choice is left alone.
    const auto current = getCurrentPresetFile();
    const auto entry = entryOf (current, listing.files);

    const juce::ScopedLock sl (presetLock);
    // The menu, the id map and the id limit are replaced under one lock, so an id is never looked
    // up in a map from a different scan.
    rootItem = std::move (root);
    presetFiles.swapWith (listing.files);
    nextPresetId = listing.nextId;

    // The current preset is the entry of the same real file, by whatever path it was named, so
    // that the name shown, the tick, next and previous, save and delete all mean one file.
    if (currentPresetFile == current && current != juce::File())
    {
        if (entry)
        {
            currentPresetId = entry->first;

            // An equal path leaves isUserPreset as it was. That matters for the default file,
            // which loadDefaultPreset marks as no user preset although it lies in the user folder.
            if (entry->second != current)
            {
                currentPresetFile = entry->second;
                isUserPreset = entry->second.isAChildOf (userFolder);
            }
        }
        else
        {
            // The file stays current without a menu entry, for example after saving outside the
            // two folders or when the file has been deleted.
            currentPresetId = noListedEntry;
        }
    }

    // Saving and deleting follow the entry as it now stands: a factory preset named through a
    // link in the user folder is the factory's own.
    for (auto& item : rootItem.subItems)
        if (item.type == PresetItem::Type::Command
            && (item.name == Texts::savePreset || item.name == Texts::deletePreset))
            item.enabled = isUserPreset;
}

// Looks for an equal path first, which needs no disk access, and compares real file identities
// only when none is found. The result is a copy, so it remains valid after the caller swaps the
// map.
std::optional<std::pair<int, juce::File>> PresetsManager::entryOf (const juce::File& file,
                                                                   const juce::HashMap<int, juce::File>& files)
{
    if (file == juce::File())
        return std::nullopt;

    for (juce::HashMap<int, juce::File>::Iterator it (files); it.next();)
        if (it.getValue() == file)
            return std::pair (it.getKey(), it.getValue());

    // Another path to the same file, through a link; the first listed if a file is listed twice.
    const auto identity = FileIdentity::of (file);
    std::optional<std::pair<int, juce::File>> found;

    // Two empty optionals compare equal, so without this check a file with no identity would match
    // the first entry that has none either.
    if (identity)
        for (juce::HashMap<int, juce::File>::Iterator it (files); it.next();)
            if ((!found || it.getKey() < found->first) && FileIdentity::of (it.getValue()) == identity)
                found = std::pair (it.getKey(), it.getValue());

    return found;
}

// Returns a copy, so a menu built from it is not affected when a rescan replaces the original.
PresetsManager::PresetItem PresetsManager::getRootItem() const
{
    const juce::ScopedLock sl (presetLock);
    return rootItem;
}

// Fills the item with the folder's sub-folders and then its presets, calling itself through
// listFolders. Ids therefore run depth first: two files in a sub-folder get 2 and 3, and a file
// beside that sub-folder gets 4.
void PresetsManager::scanFolder (const juce::File& folder, PresetItem& item, Listing& listing)
{
    item.subItems.clear();

    // Covers a root that does not exist or that the walk has already met as another folder; its
    // menu item stays empty.
    if (listing.walked.count (folder.getFullPathName()) == 0)
        return;

    auto folders = FolderWalk::listableSubFolders (folder);
    // Removed here rather than left to the check above, which would still show the folder as an
    // empty entry.
    folders.removeIf ([&] (const juce::File& f) { return listing.walked.count (f.getFullPathName()) == 0; });

    auto files = folder.findChildFiles (juce::File::findFiles, false, "*");
    // The extension is read in any letter case, so a preset saved as ".PST" is listed too.
    files.removeIf ([] (const juce::File& file) { return !hasPresetExtension (file); });

    listFolders (item, folders, listing);
    listFiles (item, files, listing);
}

void PresetsManager::listFolders (PresetItem& parent, juce::Array<juce::File>& folders, Listing& listing)
{
    for (const auto& folder : folders)
    {
        PresetItem entry;
        scanFolder (folder, entry, listing);
        entry.name = folder.getFileNameWithoutExtension();
        entry.path = folder.getFullPathName();
        parent.addSubItem (std::move (entry));
    }
}

void PresetsManager::listFiles (PresetItem& parent, juce::Array<juce::File>& files, Listing& listing)
{
    // Sorted before numbering, so that next and previous follow the order of the menu.
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b) { return compareFileNames (a, b) < 0; });

    for (const auto& file : files)
    {
        // Skipped before an id is given out, so the ids have no gaps and loadNextPreset can simply
        // add 1.
        if (file.getFullPathName().isEmpty() || !file.existsAsFile() || file.isHidden())
            continue;

        PresetItem entry;
        entry.id = listing.nextId;
        entry.name = file.getFileNameWithoutExtension();
        entry.path = file.getFullPathName();
        entry.isUser = !file.isAChildOf (factoryFolder);
        entry.setAction ([this, id = entry.id] { loadPreset (id); });
        parent.addSubItem (std::move (entry));

        // The same id goes into the map that loadPreset searches, and the counter moves on only
        // after both uses.
        listing.files.set (listing.nextId, file);
        ++listing.nextId;
    }
}

// Natural order ignoring letter case: "Pad 2" comes before "Pad 10". The folder walk sorts with it
// as well, so the walk and the menu agree on the order.
int PresetsManager::compareFileNames (const juce::File& a, const juce::File& b)
{
    return a.getFileNameWithoutExtension().compareNatural (b.getFileNameWithoutExtension(), false);
}

//==============================================================================
void PresetsManager::openUserFolder()
{
    // The checks run left to right, so the system is asked to open the folder only when it exists.
    // Any failure ends in the same alert.
    if (userFolder.getFullPathName().isNotEmpty() && userFolder.isDirectory() && userFolder.startAsProcess())
        return;

    showError (ErrorType::FolderNotOpened);
}

void PresetsManager::savePresetAs()
{
    // A new user has no preset folder yet: the chooser would open in the folder above it, and a
    // preset saved there would never be listed.
    userFolder.createDirectory();

    // Kept in a member because the dialog runs asynchronously and the chooser has to outlive this
    // call.
    fileChooser =
        std::make_unique<juce::FileChooser> (Texts::saveAs, userFolder, juce::String ("*") + presetExtension, true);

    fileChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              whileAlive ([] (PresetsManager& manager, const juce::FileChooser& chooser)
                                          { manager.finishSaveAs (chooser.getResult()); }));
}

void PresetsManager::finishSaveAs (const juce::File& chosen)
{
    // A cancelled dialog gives an empty file.
    if (chosen == juce::File())
        return;

    if (hasPresetExtension (chosen))
    {
        saveAs (chosen);
        return;
    }

    // Dialogs return the name as typed, which may hold dots of its own ("Vocal 1.5"): the
    // extension is added, never put in place of what was typed. The chooser's own warning was
    // about the name without it, so ask again before replacing the preset file.
    const auto file = chosen.getSiblingFile (chosen.getFileName() + presetExtension);

    // Tests for anything at that path, a folder included, before writing without a question.
    if (!file.exists())
    {
        saveAs (file);
        return;
    }

    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, "Replace Preset",
                                        "A preset named \"" + file.getFileNameWithoutExtension()
                                            + "\" already exists. Do you want to replace it ?",
                                        "Yes", "No", nullptr,
                                        juce::ModalCallbackFunction::create (whileAlive (
                                            [file] (PresetsManager& manager, int result)
                                            {
                                                // Only the first button gives 1. The file was
                                                // captured by value, as the box answers long after
                                                // finishSaveAs has returned.
                                                if (result == 1)
                                                    manager.saveAs (file);
                                            })));
}

void PresetsManager::saveAs (const juce::File& file)
{
    // The current preset changes only once the file is written.
    if (!savePreset (file))
        return;

    {
        // The id is not set here: loadPresetsFiles below finds the new file in the listing. The
        // signal comes last, so its listeners see the new name and id.
        const juce::ScopedLock sl (presetLock);
        currentPresetFile = file;
        isUserPreset = true;
    }

    setModified (false);
    loadPresetsFiles();
    presetChanged.emit();
}

// Only asks; the deletion happens in the callback, on whichever preset is current by then.
void PresetsManager::deletePreset()
{
    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, "Delete Preset",
                                        "Are you sure you want to delete this preset ?", "Yes", "No", nullptr,
                                        juce::ModalCallbackFunction::create (whileAlive (
                                            [] (PresetsManager& manager, int result)
                                            {
                                                // A restore while the box was showing may have
                                                // made the current preset a factory one.
                                                if (result != 1 || !manager.isCurrentPresetUserPreset())
                                                    return;

                                                // Read before the rescan, which no longer finds the
                                                // file and gives up its id. After deleting id 3,
                                                // previousId leads to 2; after deleting 2, to the
                                                // default preset.
                                                const auto deletedId = manager.getCurrentPresetId();

                                                if (!manager.getCurrentPresetFile().deleteFile())
                                                {
                                                    // The current preset and the menu stay as they were,
                                                    // since the file is still there.
                                                    showError (ErrorType::DeleteFailed);
                                                    return;
                                                }

                                                // The entries before the deleted one keep their ids.
                                                manager.loadPresetsFiles();
                                                manager.loadPreset (manager.previousId (deletedId));
                                            })));
}

//==============================================================================
juce::String PresetsManager::getCurrentPresetName() const
{
    const juce::ScopedLock sl (presetLock);
    // Apart from the default preset the name comes from the file, not the menu, so a current file
    // that is not listed still has one.
    return currentPresetId == 1 ? juce::String (Texts::defaultPreset) : currentPresetFile.getFileNameWithoutExtension();
}

int PresetsManager::getCurrentPresetId() const
{
    const juce::ScopedLock sl (presetLock);
    return currentPresetId;
}

juce::File PresetsManager::getCurrentPresetFile() const
{
    const juce::ScopedLock sl (presetLock);
    return currentPresetFile;
}

bool PresetsManager::isCurrentPresetUserPreset() const
{
    const juce::ScopedLock sl (presetLock);
    return isUserPreset;
}

// May be called from any thread: the box is shown later on the message thread, and nothing waits
// for the answer.
void PresetsManager::showError (ErrorType type)
{
    struct Alert
    {
        const char* title;
        const char* message;
    };

    // Indexed by the ErrorType value, so the rows must stay in the order of the enumerators, and a
    // new type needs a row at its own place.
    static constexpr Alert alerts[]{
        { "Wrong Preset File", "This preset file is corrupted or incompatible." },
        { "Error while deleting file", "This file could not be deleted. Please retry or do it manually." },
        { "Error while saving preset",
          "This file could not be saved. Please make sure you have the permission to write in this folder." },
        { "Could not open directory",
          "This directory could not be opened. Please make sure you have the permission to read in this folder." },
    };

    const auto& alert = alerts[(size_t) type];

    // The alert is captured by value; its pointers refer to string literals, which stay valid
    // after this call returns.
    juce::MessageManager::callAsync (
        [alert]
        {
            juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                              .withIconType (juce::MessageBoxIconType::WarningIcon)
                                              .withTitle (alert.title)
                                              .withMessage (alert.message)
                                              .withButton ("Ok"),
                                          nullptr);
        });
}
} // namespace BV
