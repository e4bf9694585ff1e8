#pragma once

#include "gui/panels/Popup.h"
#include "gui/update/ChangelogPanel.h"
#include "gui/update/UpdateManager.h"
#include "gui/widgets/Buttons.h"
#include "gui/widgets/Label.h"

#include <memory>

namespace BV
{
/** The notice that a newer version exists: title, current and new version, the change log and
    three buttons. "Skip update" remembers the offered version and closes, "Not now" closes,
    "Update now" opens the download address and leaves the notice open. It reads the update
    manager's answer, which is complete once the status has been emitted. Message thread only. */
class UpdateAvailablePopup : public Popup
{
public:
    explicit UpdateAvailablePopup (juce::URL downloadUrl);
    UpdateAvailablePopup (juce::URL downloadUrl, UpdateManager& source);
    ~UpdateAvailablePopup() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // For inspection.
    Label& getTitleLabel() noexcept { return *titleLabel; }
    Label& getNewVersionLabel() noexcept { return *newVersionLabel; }
    Label& getCurrentVersionLabel() noexcept { return *currentVersionLabel; }
    ChangelogViewport& getChangelogViewport() noexcept { return *changelogViewport; }
    ChangelogPanel& getChangelogPanel() noexcept { return *changelogPanel; }
    Button& getUpdateNowButton() noexcept { return *updateNowButton; }
    Button& getSkipButton() noexcept { return *skipButton; }
    Button& getNotNowButton() noexcept { return *notNowButton; }

private:
    UpdateManager& manager;
    juce::URL downloadUrl;
    std::unique_ptr<Label> titleLabel, currentVersionCaption, currentVersionLabel, newVersionCaption, newVersionLabel;
    std::unique_ptr<ChangelogViewport> changelogViewport;
    std::unique_ptr<ChangelogPanel> changelogPanel;
    std::unique_ptr<Button> updateNowButton, skipButton, notNowButton;
};
} // namespace BV
