/*
 * Runs the parts the product editors share: hints panel, about box, update notice and the overlay
 * behind the popups. The constructor adds these children hidden, subscribes to the update check
 * and restores the hints panel from the settings. An offered upgrade then creates the notice
 * popup, while user actions go through setHintsVisible and overlayClicked. Showing a popup pairs
 * it with an overlay fade-in and hiding it with a fade-out; the two must stay paired or the editor
 * remains dimmed.
 */
#include "gui/editor/PluginEditorBase.h"

#include "gui/update/UpdateAvailablePopup.h"
#include "gui/update/UpdateManager.h"
#include "gui/widgets/ComponentPlacement.h"
#include "presets/folders/Folders.h"
#include "presets/settings/SettingsManager.h"

namespace BV
{
namespace
{
// Milliseconds. HeaderBase::showAboutBox passes its own literal 300, so a change to aboutShowMs
// has to be made there too.
constexpr int aboutShowMs = 300, aboutHideMs = 150, popupMs = 100;

std::unique_ptr<juce::XmlElement> parseHints (juce::StringRef text)
{
    // Yields null when the text is not well-formed XML.
    return juce::XmlDocument::parse (juce::String (text));
}
} // namespace

PluginEditorBase::PluginEditorBase (juce::AudioProcessor& audioProcessor, juce::StringRef hintsXml,
                                    juce::StringRef downloadPageUrl, juce::StringRef siteRootUrl,
                                    juce::StringRef productId, juce::String hintsKey,
                                    juce::AudioProcessorValueTreeState* state)
    : juce::AudioProcessorEditor (audioProcessor), hintsSettingKey (std::move (hintsKey)),
      aboutPopup (juce::String (downloadPageUrl), "Download latest version"), hintsPanel (parseHints (hintsXml)),
      parameterState (state)
{
    hintsPanel.setRatios (0.055f, 0.2f);
    hintsPanel.onClose = [this] { setHintsVisible (false); };

    addChildComponent (hintsPanel);
    addChildComponent (aboutPopup);
    overlay.onClick = [this] { overlayClicked(); };
    // Added last, the overlay lies above the hints panel and the about box, which is why popups
    // are brought to the front before they are shown.
    addChildComponent (overlay);

    if (auto* updates = UpdateManager::getInstance())
    {
        updates->init (UpdateManager::makeRequestUrl (siteRootUrl, productId),
                       getUserDataFolder().getChildFile ("version"), productId,
                       UpdateManager::getPluginFormatName ((int) audioProcessor.wrapperType));
        // The callback captures this, so the destructor must disconnect it using the stored id.
        updateConnectionId = updates->getStatusSignal().connect ([this] (UpdateStatus s) { updateStatusChanged (s); });
    }

    if (hintsSettingKey.isNotEmpty())
    {
        // Sets the panel directly: setHintsVisible would save the setting again and call
        // updatePluginSize, which is pure virtual and has no product override to reach during this
        // constructor.
        const auto shown = SettingsManager::getInstance()->getBoolValue (hintsSettingKey);

        if (shown != hintsPanel.isVisible())
            hintsPanel.setVisible (shown);
    }

    hintsPanel.registerComponent (*this, "main", "main");
}

PluginEditorBase::~PluginEditorBase()
{
    // Without creating a new check when the framework has already deleted it.
    if (auto* updates = UpdateManager::getInstanceWithoutCreating())
        updates->getStatusSignal().disconnect (updateConnectionId);

    // The popup's close callback uses the overlay, so the popup is destroyed while the overlay
    // still exists.
    popup.reset();
    overlay.onClick = nullptr;
}

void PluginEditorBase::updateStatusChanged (UpdateStatus status)
{
    // A forced upgrade is announced by the service, but this editor offers only an upgrade.
    if (status != UpdateStatus::upgrade)
        return;

    auto* updates = UpdateManager::getInstance();

    if (updates == nullptr)
        return;

    // A repeated upgrade status replaces the earlier popup with a new one.
    popup = std::make_unique<UpdateAvailablePopup> (updates->getDownloadUrl());
    addChildComponent (*popup);
    overlay.fadeIn();
    popup->toFront (true);

    popup->getCloseSignal().connect (
        [this]
        {
            if (popup != nullptr)
                popup->hide (popupMs);

            overlay.fadeOut();
        });

    // No resize need follow the popup's creation, so it is placed here once; later size changes
    // reach it through resized.
    positionPopup();
    popup->show (popupMs);
}

void PluginEditorBase::overlayClicked()
{
    // The two popups are tested separately, so one click closes both if both are open.
    if (aboutPopup.isVisible())
    {
        aboutPopup.hide (aboutHideMs);
        overlay.fadeOut();
    }

    if (popup != nullptr && popup->isVisible())
    {
        popup->hide (popupMs);
        overlay.fadeOut();
    }
}

void PluginEditorBase::setHintsVisible (bool visible)
{
    // The panel changes first so that updatePluginSize can take its visibility into account.
    hintsPanel.setVisible (visible);
    updatePluginSize();

    auto* settings = SettingsManager::getInstance();

    // If the key names no boolean setting, the cast gives null and no value is stored, though the
    // panel still changes. The value is set before saving and before the signal, so listeners read
    // the new choice.
    if (auto parameter = std::dynamic_pointer_cast<ButtonParameter> (settings->prefs.getParameter (hintsSettingKey)))
        parameter->setValue (visible);

    settings->saveSettings();
    settings->settingChanged.emit (hintsSettingKey);
    hintsVisibilityChanged();
}

void PluginEditorBase::showAboutPopup (bool show)
{
    if (show)
    {
        overlay.fadeIn();
        aboutPopup.toFront (false);
        aboutPopup.show (aboutShowMs);
    }
    else
    {
        aboutPopup.hide (aboutHideMs);
        overlay.fadeOut();
    }
}

int PluginEditorBase::getControlParameterIndex (juce::Component& control)
{
    // An empty component ID marks a control without a parameter and gives -1, as does an ID the
    // state does not know.
    if (parameterState == nullptr || control.getComponentID().isEmpty())
        return -1;

    if (auto* parameter = parameterState->getParameter (control.getComponentID()))
        return parameter->getParameterIndex();

    return -1;
}

void PluginEditorBase::resized()
{
    const auto w = getWidth(), h = getHeight();
    // The about box is centred and shrinks with a small editor. At 800 x 600 it is 300 x 465 at
    // (250, 67); at 200 x 400 it fills the editor.
    const auto aboutWidth = juce::jmin (w, 300), aboutHeight = juce::jmin (h, 465);
    aboutPopup.setBounds ((w - aboutWidth) / 2, (h - aboutHeight) / 2, aboutWidth, aboutHeight);
    Utils::setBoundsFloat (overlay, 0.0f, 0.0f, (float) w, (float) h);

    if (popup != nullptr)
        positionPopup();
}
} // namespace BV
