#include "gui/update/UpdateAvailablePopup.h"

#include "gui/panels/AlertPopup.h"
#include "gui/update/WebBrowser.h"
#include "presets/resources/ResourceIds.h"

namespace BV
{
namespace
{
std::unique_ptr<Label> makeLabel (juce::Component& parent, const juce::String& name, const juce::String& text)
{
    auto label = std::make_unique<Label> (name, text);
    parent.addAndMakeVisible (*label);
    return label;
}

std::unique_ptr<Button> makeButton (const juce::String& text)
{
    auto button = std::make_unique<Button> (text);
    button->setButtonText (text);
    return button;
}
} // namespace

UpdateAvailablePopup::UpdateAvailablePopup (juce::URL url)
    : UpdateAvailablePopup (std::move (url), *UpdateManager::getInstance())
{
}

UpdateAvailablePopup::UpdateAvailablePopup (juce::URL url, UpdateManager& source)
    : Popup ("Update Available"), manager (source), downloadUrl (std::move (url))
{
    titleLabel = makeLabel (*this, "Title", "A new " + manager.getProductName() + " update is available");
    titleLabel->setFont (titleLabel->findFont (Ids::Label::font).withHeight (28.0f));
    titleLabel->setJustificationType (juce::Justification::topLeft);
    titleLabel->setEditable (false);

    currentVersionCaption = makeLabel (*this, "Current Version", "Current version :");
    currentVersionLabel = makeLabel (*this, "Version number", manager.getCurrentVersion());
    newVersionCaption = makeLabel (*this, "New Version", "New version :");
    newVersionLabel = makeLabel (*this, "Version number", manager.getLatestVersion());

    changelogViewport = std::make_unique<ChangelogViewport>();
    addAndMakeVisible (*changelogViewport);
    changelogPanel = std::make_unique<ChangelogPanel>();
    changelogViewport->setViewedComponent (changelogPanel.get(), false);

    skipButton = makeButton ("Skip update");
    skipButton->onClick = [this]
    {
        manager.skipVersion();
        closeSignal.emit();
    };
    addAndMakeVisible (*skipButton);

    notNowButton = makeButton ("Not now");
    notNowButton->onClick = [this] { closeSignal.emit(); };
    addAndMakeVisible (*notNowButton);

    // The address came from the network: only a plain web address is opened.
    updateNowButton = makeButton ("Update now");
    updateNowButton->onClick = [this] { openInBrowser (downloadUrl); };
    addAndMakeVisible (*updateNowButton);
}

UpdateAvailablePopup::~UpdateAvailablePopup() { changelogViewport->setViewedComponent (nullptr, false); }

void UpdateAvailablePopup::paint (juce::Graphics& g) { paintAlertBackground (g, *this); }

void UpdateAvailablePopup::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto g = H >= 350 ? 0.1f : 0.25f;
    const auto b = juce::jmin (55.0f, 0.07f * (float) H);
    const auto cw = juce::jmax (currentVersionCaption->getFont().getStringWidthFloat (currentVersionCaption->getText()),
                                newVersionCaption->getFont().getStringWidthFloat (newVersionCaption->getText()));

    juce::FlexBox currentRow, newRow, buttonRow;
    currentRow.items.add (juce::FlexItem (*currentVersionCaption).withWidth (cw));
    currentRow.items.add (juce::FlexItem (*currentVersionLabel).withFlex (1.0f));
    newRow.items.add (juce::FlexItem (*newVersionCaption).withWidth (cw));
    newRow.items.add (juce::FlexItem (*newVersionLabel).withFlex (1.0f));

    buttonRow.alignItems = juce::FlexBox::AlignItems::center;
    buttonRow.justifyContent = juce::FlexBox::JustifyContent::spaceAround;

    for (auto* button : { skipButton.get(), notNowButton.get(), updateNowButton.get() })
        buttonRow.items.add (juce::FlexItem (*button)
                                 .withHeight (b)
                                 .withWidth ((float) getLookAndFeel().getTextButtonWidthToFitText (*button, (int) b))
                                 .withMargin ({ 0, 5, 0, 5 })
                                 .withFlex (0.33f));

    juce::FlexBox column;
    column.flexDirection = juce::FlexBox::Direction::column;
    column.items.add (juce::FlexItem (*titleLabel).withFlex (g));
    column.items.add (juce::FlexItem (currentRow).withFlex (g));
    column.items.add (juce::FlexItem (newRow).withFlex (g).withMargin ({ 0, 0, 10, 0 }));
    column.items.add (juce::FlexItem (*changelogViewport).withFlex (0.6f));
    column.items.add (juce::FlexItem (buttonRow).withFlex (0.2f));
    column.performLayout (juce::Rectangle<int> (50, 35, W - 100, H - 55));

    const auto& log = manager.getChangelogs();
    changelogViewport->setVisible (!log.empty());

    // Filled once, at the first layout (a popup too narrow for any text is not filled again).
    if (changelogPanel->getWidth() == 0 && changelogPanel->getNumEntries() == 0)
    {
        const auto width = juce::jmax (0, W - changelogViewport->getScrollBarThickness() - 100);
        changelogPanel->setBounds (changelogPanel->getX(), changelogPanel->getY(), width, changelogPanel->getHeight());

        for (const auto& entry : log)
            changelogPanel->addEntry (entry.version, entry.date, entry.content);
    }
}
} // namespace BV
