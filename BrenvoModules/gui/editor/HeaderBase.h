#pragma once

#include "gui/editor/PluginEditorBase.h"
#include "gui/look_and_feel/LookAndFeel.h"
#include "gui/panels/PresetsComboBox.h"
#include "gui/panels/SocialNetworkBar.h"
#include "gui/widgets/Buttons.h"
#include "parameters/listeners/ProcessorLinkBase.h"
#include "presets/manager/PresetsManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace BV
{
/** The top strip of the editor, without layout or painting of its own: the logo (opens the
    about box), the bypass switch (only when the given state holds the bypass parameter), the
    preset selector with previous and next buttons, and the settings button whose menu offers
    the product's own entries, the interactive-help switch, the user manual, the about box and
    the social-network links.

    The product derives from it, places the children, sets their images (updateImages) and adds
    its entries at the top of the menu (createSettingsMenu). Releasing the processor links (at
    the latest on destruction) unbinds the bypass switch and disconnects the preset selector.
    Menu results that arrive after the header or its editor has gone do nothing. Instantiated
    for SVGButton only. Message thread only. */
template <typename ButtonType>
class HeaderBase : public juce::Component, public ProcessorLinkBase
{
public:
    /** state may be null: then there is no bypass switch. presetsManager must not be null. */
    HeaderBase (PluginEditorBase& editor, juce::StringRef manualUrl, PresetsManager* presetsManager,
                juce::AudioProcessorValueTreeState* state, const juce::String& bypassParameterId,
                juce::String hintsSettingId);
    ~HeaderBase() override;

    /** The product's entries, added at the top of the settings menu. */
    virtual void createSettingsMenu() {}
    virtual void updateImages() = 0;

    void releaseProcessorLinks() override;

    /** Builds the settings menu and shows it below the settings button. */
    void openSettingsMenu();

    juce::PopupMenu* getSettingsMenu() noexcept { return settingsMenu.get(); }
    ButtonType* getBypassButton() noexcept { return bypassButton.get(); }
    PresetsComboBox& getPresetsComboBox() noexcept { return presetsComboBox; }

protected:
    virtual void logoClicked();
    virtual void previousPresetClicked();
    virtual void nextPresetClicked();

    PresetsManager* presetsManager;
    juce::DrawableButton logoButton{ "Logo", juce::DrawableButton::ImageOnButtonBackground };
    std::unique_ptr<ButtonType> bypassButton;
    juce::String hintsSettingId;
    LookAndFeel menuLookAndFeel;
    ButtonType previousButton{ "" };
    ButtonType nextButton{ "" };
    PresetsComboBox presetsComboBox;
    ButtonType settingsButton{ "" };
    SocialNetworkBar socialNetworkBar;
    std::unique_ptr<juce::PopupMenu> settingsMenu;
    juce::String manualUrl;
    PluginEditorBase& editor;

private:
    void createSettingsMenuInternal();
    void showAboutBox();

    std::unique_ptr<HostButtonAttachment> bypassAttachment;
};

extern template class HeaderBase<SVGButton>;
} // namespace BV
