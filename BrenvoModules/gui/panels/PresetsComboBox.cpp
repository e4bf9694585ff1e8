/*
 * Keeps a combo box in step with a presets manager: the manager's item tree becomes nested popup
 * menus, and its signals refresh the menu or just the text. rebuildMenu() fills modelMenu through
 * the recursive addPresetItem(), then copies it to the root menu. The recursion shares two
 * members, fillTarget for the menu being filled and folderKind for the branch it is in.
 */
#include "gui/panels/PresetsComboBox.h"

#include "gui/widgets/MenuFunctions.h"

namespace BV
{
PresetsComboBox::PresetsComboBox (PresetsManager& manager)
    : ComboBox (juce::String()), presetsManager (manager), modelMenu (std::make_unique<juce::PopupMenu>())
{
    presetsManager.loadPresetsFiles();
    rebuildMenu();

    presetChangedId = presetsManager.presetChanged.connect ([this] { rebuildMenu(); });

    juce::WeakReference<PresetsComboBox> weakThis (this);
    // The update is posted to the message thread and may run after the box has gone, hence the
    // weak reference instead of this.
    modifiedChangedId = presetsManager.modifiedChanged.connect (
        [weakThis]
        {
            juce::MessageManager::callAsync (
                [weakThis]
                {
                    if (auto* box = weakThis.get())
                        box->updateText();
                });
        });

    presetSavedId = presetsManager.presetSaved.connect ([this] { updateText(); });
}

PresetsComboBox::~PresetsComboBox()
{
    disconnectFromPresetsManager();
    // From here on weak references read null, so posted updates and menu actions still waiting do
    // nothing.
    masterReference.clear();
}

void PresetsComboBox::disconnectFromPresetsManager()
{
    // Lets the owner disconnect early; the destructor's second call then leaves the manager alone.
    if (!connected)
        return;

    presetsManager.presetChanged.disconnect (presetChangedId);
    presetsManager.modifiedChanged.disconnect (modifiedChangedId);
    presetsManager.presetSaved.disconnect (presetSavedId);
    connected = false;
}

void PresetsComboBox::updateText()
{
    // A modified preset named Pad reads "Pad *".
    setText (presetsManager.getCurrentPresetName() + (presetsManager.isModified() ? " *" : ""),
             juce::sendNotificationAsync);
}

void PresetsComboBox::rebuildMenu()
{
    modelMenu->clear();
    // Must point at the emptied menu before the recursion starts, since items are added to
    // whatever it names.
    fillTarget = modelMenu.get();
    addPresetItem (presetsManager.getRootItem(), true);

    *getRootMenu() = *modelMenu;
    setSelectedId (presetsManager.getCurrentPresetId(), juce::sendNotificationAsync);
    // Comes after the selection so that the name with its modified mark is the text that stays.
    updateText();
}

void PresetsComboBox::showPopup()
{
    // Built afresh at each opening, so entries and folder ticks match the manager's present state.
    rebuildMenu();
    ComboBox::showPopup();
}

void PresetsComboBox::addPresetItem (const PresetsManager::PresetItem& item, bool isRoot)
{
    using Type = PresetsManager::PresetItem::Type;

    // An item without sub-items is handled by its type below. The root is no folder either: its
    // children go straight into the top menu.
    const auto isFolder = !item.subItems.empty() && !isRoot;
    auto* const parent = fillTarget;

    // The kind stays set for the items visited next, so folders nested under one of these names
    // inherit it.
    if (item.name == "Factory")
        folderKind = 0;
    else if (item.name == "User")
        folderKind = 1;

    juce::PopupMenu folderMenu;

    // The menu runs its choices after it has closed; once the selector (and so the editor) has
    // gone they do nothing, since the manager they would act on may be going too.
    const juce::WeakReference<PresetsComboBox> weakThis (this);
    const auto whileShown = [weakThis] (std::function<void()> action) -> std::function<void()>
    {
        return [weakThis, action]
        {
            if (weakThis != nullptr && action)
                action();
        };
    };

    if (isFolder)
    {
        fillTarget = &folderMenu;
    }
    else if (!isRoot)
    {
        switch (item.type)
        {
            case Type::Entry:
                addMenuItem (*parent, item.id, item.name, item.enabled, false, whileShown (item.action));
                break;

            case Type::Command:
                // The check in whileShown() runs when the posted call arrives, not when the item
                // is chosen, so a box destroyed in between is noticed.
                addUntickableMenuItem (
                    *parent, item.name,
                    [posted = whileShown (item.action)] { juce::MessageManager::callAsync (posted); }, item.enabled);
                break;

            case Type::Separator:
                parent->addSeparator();
                break;
        }
    }

    for (const auto& sub : item.subItems)
        addPresetItem (sub, false);

    if (isFolder)
    {
        // A relative or empty path becomes an empty File, which is no directory, so the folder
        // below falls back to the user or factory one.
        const juce::File path (juce::File::isAbsolutePath (item.path) ? juce::File (item.path) : juce::File());
        const auto folder =
            path.isDirectory() ? path
                               : (folderKind == 1 ? presetsManager.getUserFolder() : presetsManager.getFactoryFolder());
        // The test covers any depth: a current preset in User/Bass ticks both User and Bass when
        // their paths are given.
        const auto ticked = presetsManager.getCurrentPresetFile().isAChildOf (folder);

        // Restored before the finished submenu is added, so that the siblings that follow land
        // beside it and not inside it.
        fillTarget = parent;
        parent->addSubMenu (item.name, folderMenu, true, nullptr, ticked);
    }
}
} // namespace BV
