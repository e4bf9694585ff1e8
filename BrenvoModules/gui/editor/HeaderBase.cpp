/*
 * Builds the header's controls, wires their clicks to the presets manager, the about box and the
 * settings menu, and ties the bypass button to its parameter. The settings menu is rebuilt at each
 * opening, with the product's entries first and the shared ones after them. Menu actions run
 * later, so they hold safe pointers or copies instead of relying on the header being alive. Hints
 * and the about box belong to the editor, which must therefore outlive the header.
 */
#include "gui/editor/HeaderBase.h"

#include "gui/update/WebBrowser.h"
#include "gui/widgets/MenuFunctions.h"
#include "presets/settings/SettingsManager.h"

namespace BV
{
template <typename ButtonType>
HeaderBase<ButtonType>::HeaderBase (PluginEditorBase& editorBase, juce::StringRef manual, PresetsManager* manager,
                                    juce::AudioProcessorValueTreeState* state, const juce::String& bypassParameterId,
                                    juce::String hintsId)
    : presetsManager (manager), hintsSettingId (std::move (hintsId)), presetsComboBox (*manager), manualUrl (manual),
      editor (editorBase)
{
    jassert (presetsManager != nullptr);
    auto& hints = editor.getHintsPanel();

    logoButton.onClick = [this] { logoClicked(); };
    logoButton.setWantsKeyboardFocus (false);
    addAndMakeVisible (logoButton);

    // With no state, or no parameter of this name in it, bypassButton stays null, so users of
    // getBypassButton must check it.
    if (state != nullptr && state->getParameter (bypassParameterId) != nullptr)
    {
        // Bound as the parameter-state constructor would bind it, but through an attachment
        // of the header's own, so that releasing the links can unbind the live button. A host
        // may automate the bypass in every block: the attachment keeps that bounded.
        bypassButton = std::make_unique<ButtonType> ("");
        // The component ID doubles as the parameter ID: PluginEditorBase::getControlParameterIndex
        // looks it up to tell the host which parameter this button controls.
        bypassButton->setComponentID (bypassParameterId);
        bypassButton->setClickingTogglesState (true);
        bypassAttachment = std::make_unique<HostButtonAttachment> (*state->getParameter (bypassParameterId),
                                                                   *bypassButton, state->undoManager);
        addAndMakeVisible (*bypassButton);
        hints.registerComponent (*bypassButton, "BYPASS", "Bypass");
    }

    previousButton.onClick = [this] { previousPresetClicked(); };
    previousButton.setWantsKeyboardFocus (false);
    addAndMakeVisible (previousButton);

    nextButton.onClick = [this] { nextPresetClicked(); };
    nextButton.setWantsKeyboardFocus (false);
    addAndMakeVisible (nextButton);

    presetsComboBox.setJustificationType (juce::Justification::centred);
    presetsComboBox.setWantsKeyboardFocus (false);
    addAndMakeVisible (presetsComboBox);

    settingsButton.onClick = [this] { openSettingsMenu(); };
    settingsButton.setWantsKeyboardFocus (false);
    addAndMakeVisible (settingsButton);

    hints.registerComponent (presetsComboBox, "PRESETS", "Presets");
    hints.registerComponent (previousButton, "PRESETS", "Presets");
    hints.registerComponent (nextButton, "PRESETS", "Presets");
    hints.registerComponent (settingsButton, "SETTINGS", "Settings");
}

template <typename ButtonType>
HeaderBase<ButtonType>::~HeaderBase()
{
    // Unlinking happens here, while the attachment and preset selector still exist. In a base
    // class destructor a virtual call would no longer reach releaseProcessorLinks of this class.
    unlinkProcessor();

    if (settingsMenu != nullptr)
    {
        // An open menu shows socialNetworkBar and draws with menuLookAndFeel, both members of this
        // header, so it is dismissed before they go. The call closes every active JUCE popup menu,
        // not just this one.
        juce::PopupMenu::dismissAllActiveMenus();
        settingsMenu->setLookAndFeel (nullptr);
    }
}

template <typename ButtonType>
void HeaderBase<ButtonType>::releaseProcessorLinks()
{
    // Only the binding goes; the button itself stays on screen. Resetting an empty attachment does
    // nothing, so this also works without a bypass parameter.
    bypassAttachment.reset();
    presetsComboBox.disconnectFromPresetsManager();
}

template <typename ButtonType>
void HeaderBase<ButtonType>::showAboutBox()
{
    // The overlay comes first and the box is then raised above it, without taking keyboard focus.
    // A click on the overlay closes both again through PluginEditorBase::overlayClicked.
    editor.getOverlay().fadeIn();
    editor.getAboutPopup().toFront (false);
    editor.getAboutPopup().show (300);
}

template <typename ButtonType>
void HeaderBase<ButtonType>::logoClicked()
{
    showAboutBox();
}

template <typename ButtonType>
void HeaderBase<ButtonType>::previousPresetClicked()
{
    presetsManager->loadPreviousPreset();
}

template <typename ButtonType>
void HeaderBase<ButtonType>::nextPresetClicked()
{
    presetsManager->loadNextPreset();
}

template <typename ButtonType>
void HeaderBase<ButtonType>::openSettingsMenu()
{
    // Rebuilding before showing makes the tick of the hints entry follow the current setting.
    createSettingsMenuInternal();

    // The call returns at once and the callback runs when the menu closes, whatever was chosen. It
    // switches the settings button off without notification, so that no click handling follows.
    settingsMenu->showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&settingsButton),
                                 [self = juce::Component::SafePointer<HeaderBase> (this)] (int)
                                 {
                                     if (self != nullptr)
                                         self->settingsButton.setToggleState (false, juce::dontSendNotification);
                                 });
}

template <typename ButtonType>
void HeaderBase<ButtonType>::createSettingsMenuInternal()
{
    // The new menu must exist before createSettingsMenu runs, because the product adds its entries
    // to it.
    settingsMenu = std::make_unique<juce::PopupMenu>();
    settingsMenu->setLookAndFeel (&menuLookAndFeel);

    createSettingsMenu();
    settingsMenu->addSeparator();

    // The menu runs its actions after it has closed, when the editor may be gone.
    const juce::Component::SafePointer<PluginEditorBase> editorRef (&editor);
    const juce::Component::SafePointer<HeaderBase> self (this);

    if (hintsSettingId.isNotEmpty())
    {
        // The state is read once and captured, so the action sets the opposite of the tick the
        // user saw: shown = true leads to setHintsVisible (false). The editor stores the choice
        // under its own hintsSettingKey, so both must name the same setting for the tick to be
        // right.
        const auto shown = SettingsManager::getInstance()->getBoolValue (hintsSettingId);
        addMenuItem (*settingsMenu, 1, "Display interactive help", true, shown,
                     [editorRef, shown]
                     {
                         if (editorRef != nullptr)
                             editorRef->setHintsVisible (!shown);
                     });
    }

    // The action owns a copy of the URL and needs neither the header nor the editor.
    addUntickableMenuItem (
        *settingsMenu, "User manual", [url = juce::URL (manualUrl)] { openInBrowser (url); }, true);
    settingsMenu->addSeparator();
    addUntickableMenuItem (
        *settingsMenu, "About...",
        [self]
        {
            if (self != nullptr)
                self->showAboutBox();
        },
        true);
    settingsMenu->addSeparator();

    // Heights follow the popup font of the header's own look-and-feel: a font height of 17 gives
    // 30 pixels for the link bar and 3 for the spacer below it.
    const auto h = getLookAndFeel().getPopupMenuFont().getHeight();
    settingsMenu->addCustomItem (-1, socialNetworkBar, 150, juce::roundToInt (h * 1.75f), true, nullptr,
                                 "Social Networks Bar");

    juce::Component spacer;
    settingsMenu->addCustomItem (-1, spacer, 150, juce::roundToInt (h * 0.175f), false, nullptr, "");
}

// The member definitions live in this source file, so another button type needs its own
// instantiation here, with a matching extern declaration in the header, or it will not link.
template class HeaderBase<SVGButton>;
} // namespace BV
