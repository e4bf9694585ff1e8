#pragma once

#include "gui/panels/AboutPopup.h"
#include "gui/panels/HintsPanel.h"
#include "gui/panels/Overlay.h"
#include "gui/panels/Popup.h"
#include "gui/update/UpdateStatus.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace BV
{
/** The common base of the maker's plug-in editors. It owns the about box, the dimming overlay
    behind popups, the hints panel and one further popup (the update notice); it starts the
    update check and shows the notice when a newer version is offered, keeps the hints panel's
    visibility in the process-wide settings, and tells the host which parameter a control stands
    for.

    The product sets the size (updatePluginSize, also once its own construction is complete),
    places the extra popup (positionPopup), calls this resized from its own and lays out the
    hints panel. A forced upgrade shows nothing. Message thread only. */
class PluginEditorBase : public juce::AudioProcessorEditor
{
public:
    PluginEditorBase (juce::AudioProcessor&, juce::StringRef hintsXml, juce::StringRef downloadPageUrl,
                      juce::StringRef siteRootUrl, juce::StringRef productId, juce::String hintsSettingKey,
                      juce::AudioProcessorValueTreeState* parameterState);
    ~PluginEditorBase() override;

    /** Shows or hides the hints panel, resizes the editor and stores and saves the choice under
        the hints setting, which must name a boolean setting. */
    void setHintsVisible (bool visible);

    /** Shows the about box (300 ms) over the fading-in overlay, or hides both (150 ms). */
    void showAboutPopup (bool show);

    HintsPanel& getHintsPanel() noexcept { return hintsPanel; }
    AboutPopup& getAboutPopup() noexcept { return aboutPopup; }
    Overlay& getOverlay() noexcept { return overlay; }
    Popup* getPopup() noexcept { return popup.get(); }

    /** The index of the host parameter whose identifier is the control's component ID, else -1. */
    int getControlParameterIndex (juce::Component&) override;

    void resized() override;

protected:
    /** Runs last in every setHintsVisible. */
    virtual void hintsVisibilityChanged() {}
    virtual void updatePluginSize() = 0;
    /** Places the extra popup; called whenever it exists, also while hidden. */
    virtual void positionPopup() = 0;

    /** The update check's answer, on the message thread. */
    void updateStatusChanged (UpdateStatus);

    juce::String hintsSettingKey;
    AboutPopup aboutPopup;
    Overlay overlay;
    HintsPanel hintsPanel;
    std::unique_ptr<Popup> popup;
    int updateConnectionId = 0;
    juce::AudioProcessorValueTreeState* parameterState = nullptr;

private:
    void overlayClicked();
};
} // namespace BV
