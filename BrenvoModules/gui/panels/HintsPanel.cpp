/*
 * Shows help for the control under the mouse by matching components against a list of
 * registrations and looking their keys up in an XML document. Registering a component also makes
 * the panel its mouse listener, so moves over the editor arrive in mouseMove(), which picks the
 * entry and passes it to showHint(). The title is shrunk to the cell that resized() measured, so a
 * layout has to come before the first hint. titleFontHeight keeps the unshrunk height and also
 * sets the size of the close button.
 */
#include "gui/panels/HintsPanel.h"

#include "gui/widgets/ComponentPlacement.h"
#include "presets/common/CommonResources.h"
#include "presets/resources/ResourceIds.h"

namespace BV
{
HintsPanel::HintsPanel (std::unique_ptr<juce::XmlElement> document) : hints (std::move (document))
{
    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    closeButton.setValue (Ids::Button::cursor, (int) juce::MouseCursor::PointingHandCursor);

    if (auto* icons = CommonResources::getInstance())
        closeButton.setSVG (Ids::SvgButton::offDrawable, icons->closeIcon.get());

    closeButton.onClick = [this]
    {
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeButton);
    // The panel's own button is registered like any other control, so it can show a hint too.
    registerComponent (closeButton, "HINTSCLOSE", "Close button");

    addAndMakeVisible (messageLabel);
    // Starts hidden, and mouseMove() does nothing until the panel is made visible.
    setVisible (false);
}

HintsPanel::~HintsPanel()
{
    // Registered components may outlive the panel and would go on calling a dead listener. Those
    // that died first read as null here and are skipped.
    for (const auto& entry : entries)
        if (auto* c = entry.component.getComponent())
            c->removeMouseListener (this);
}

void HintsPanel::registerComponent (juce::Component& component, const juce::String& key, const juce::String& title)
{
    // Registering a component again adds a second entry, but the search in mouseMove() stops at
    // the first, so the earlier key and title stay in force.
    entries.push_back ({ &component, key, title });
    component.addMouseListener (this, true);
}

void HintsPanel::registerComponent (juce::Component* component, const juce::String& key, const juce::String& title)
{
    if (component != nullptr)
        registerComponent (*component, key, title);
}

void HintsPanel::registerComponents (juce::Component& component, const juce::StringArray& keyAndTitle)
{
    registerComponent (component, keyAndTitle[0], keyAndTitle[1]);
}

void HintsPanel::registerComponent (juce::Component* component, const juce::StringArray& keyAndTitle)
{
    if (component != nullptr)
        registerComponents (*component, keyAndTitle);
}

void HintsPanel::setMessage (const juce::String& text) { messageLabel.setText (text); }

void HintsPanel::setRatios (float closeButtonShare, float titleShare)
{
    // Only stores the shares; they take effect at the next resized().
    closeButtonRatio = closeButtonShare;
    titleRatio = titleShare;
}

void HintsPanel::setBackgroundColour (juce::Colour colour)
{
    backgroundColour = colour;
    repaint();
}

void HintsPanel::setHintsFont (const juce::Font& font)
{
    // Must be stored apart from the label's font, whose height showHint() may reduce for a long
    // title.
    titleFontHeight = font.getHeight();
    titleLabel.setFont (font);
    titleLabel.repaint();
    messageLabel.setFont (Ids::RollingLabel::font, font);
    messageLabel.repaint();
    // The close button's size follows the font height, so the layout has to be redone.
    resized();
}

const juce::XmlElement* HintsPanel::findHint (const juce::String& key) const
{
    // Looks at direct children of the root element only. The result belongs to the document and is
    // null when there is no match.
    return hints != nullptr ? hints->getChildByName (key) : nullptr;
}

void HintsPanel::showHint (const HintEntry& entry, const juce::XmlElement& element)
{
    // Starts from the full height each time; otherwise one long title would leave the titles after
    // it small.
    auto font = titleLabel.getFont().withHeight (titleFontHeight);
    const auto width = font.getStringWidthFloat (entry.title);

    // Scales the height by available over needed width: at height 20, a title 150 wide in a cell
    // of 100 gets 100 * 20 / 150 = 13.3.
    if (width > titleArea.getWidth())
        font = font.withHeight (titleArea.getWidth() * titleFontHeight / width);

    titleLabel.setFont (font);
    titleLabel.setText (entry.title, juce::dontSendNotification);
    setMessage (element.getNumAttributes() > 0 ? element.getAttributeValue (0) : juce::String());
    repaint();
}

void HintsPanel::mouseMove (const juce::MouseEvent& e)
{
    if (!isVisible())
        return;

    auto* const under = e.originalComponent;

    // Repeated moves over the same component would set the same text again. The pointer is only
    // kept after a hint was shown, and it turns null if that component dies.
    if (under != nullptr && under == lastComponent.getComponent())
        return;

    for (auto* c = under; c != nullptr; c = c->getParentComponent())
    {
        const auto entry = std::find_if (entries.begin(), entries.end(),
                                         [c] (const HintEntry& h) { return h.component.getComponent() == c; });

        if (entry == entries.end())
            continue;

        // A registered component whose key has no element does not end the walk, so a parent's
        // hint can stand in for it.
        if (const auto* element = findHint (entry->hintKey))
        {
            showHint (*entry, *element);
            lastComponent = under;
            return;
        }
    }

    // Nothing on the way up had a hint. Forgetting the last component lets its hint appear again
    // when the mouse returns to it.
    lastComponent = nullptr;
    titleLabel.setText ({}, juce::dontSendNotification);
    setMessage ({});
    repaint();
}

void HintsPanel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    if (messageLabel.getText().isNotEmpty())
    {
        g.setColour (juce::Colours::white.withMultipliedBrightness (0.4f));
        // A divider 2 pixels wide centred on the title cell's right edge: for an edge at 150 it
        // spans 149 to 151.
        g.fillRect (titleArea.getRight() - 1.0f, titleArea.getY(), 2.0f, titleArea.getHeight());
    }
}

void HintsPanel::resized()
{
    // A negative height means no font has been set yet, so the label's own is taken once.
    if (titleFontHeight < 0.0f)
        titleFontHeight = titleLabel.getFont().getHeight();

    juce::FlexBox row;
    row.items.add (juce::FlexItem (closeButton).withFlex (closeButtonRatio));
    row.items.add (juce::FlexItem (titleLabel).withFlex (titleRatio));
    row.items.add (juce::FlexItem (messageLabel).withFlex (1.0f - titleRatio - closeButtonRatio));

    // Half of the close button's share is left free on the right. With a width of 1000 and the
    // default shares the row is 985 wide, and the cells are about 29.6, 118.2 and 837.3.
    const auto rowWidth = juce::jmax (0.0f, (1.0f - closeButtonRatio / 2.0f) * (float) getWidth());
    row.performLayout (juce::Rectangle<float> (0.0f, 0.0f, rowWidth, (float) getHeight()));

    titleArea = row.items[1].currentBounds;
    const auto cell = row.items[0].currentBounds;
    // Has to follow performLayout(), which stretched the button over its whole cell; this makes it
    // a square centred there.
    Utils::setCentredBoundsFloat (closeButton, cell.getCentreX(), cell.getCentreY(), titleFontHeight, titleFontHeight);
}
} // namespace BV
