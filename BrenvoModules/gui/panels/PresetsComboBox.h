#pragma once

#include "gui/widgets/ComboBox.h"
#include "presets/manager/PresetsManager.h"

#include <memory>

namespace BV
{
/** The preset selector: shows the current preset's name, followed by " *" while it has unsaved
    changes, and opens the presets manager's menu model as a popup (the default preset, the
    factory and user trees as sub-menus, the commands).

    It follows the manager through its three signals until disconnectFromPresetsManager (or its
    destruction): presetChanged rebuilds the menu, presetSaved refreshes the text at once, and
    modifiedChanged, which any thread may emit, posts the refresh to the message thread, where it
    does nothing once the selector is gone. Commands run after the menu has closed and keep the
    selection. The manager must outlive the selector or be disconnected from it first. Message
    thread only, but for that one slot. */
class PresetsComboBox : public ComboBox
{
public:
    explicit PresetsComboBox (PresetsManager&);
    ~PresetsComboBox() override;

    void rebuildMenu();
    void updateText();

    /** Builds the menu anew from the manager's model before it opens: a host may have restored
        its state meanwhile, which tells the selector nothing. */
    void showPopup() override;

    /** Drops the three connections; later calls do nothing. */
    void disconnectFromPresetsManager();
    bool isConnected() const noexcept { return connected; }

private:
    void addPresetItem (const PresetsManager::PresetItem& item, bool isRoot);

    PresetsManager& presetsManager;
    std::unique_ptr<juce::PopupMenu> modelMenu;
    juce::PopupMenu* fillTarget = nullptr;
    int folderKind = 0; // 0 factory, 1 user: the top folder being built
    int presetChangedId = 0, modifiedChangedId = 0, presetSavedId = 0;
    bool connected = true;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetsComboBox)
};
} // namespace BV
