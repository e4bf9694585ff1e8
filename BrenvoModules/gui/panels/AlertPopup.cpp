/*
 * Builds an alert popup out of two labels and one or two buttons, paints it and lays it out. The
 * constructor creates the children and turns button clicks into signals. resized() then places
 * them with two nested flex boxes, and it reads the same hasFirstButton flag the constructor used,
 * so the first button is only touched when it exists.
 */
#include "gui/panels/AlertPopup.h"

namespace BV
{
void paintAlertBackground (juce::Graphics& g, juce::Component& c)
{
    auto& lf = c.getLookAndFeel();
    g.fillAll (lf.findColour (juce::AlertWindow::backgroundColourId));
    g.setColour (lf.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (c.getLocalBounds(), 1);
}

AlertPopup::AlertPopup (const juce::String& titleText, const juce::String& messageText,
                        const juce::String& secondButtonText, bool withFirstButton, const juce::String& firstButtonText)
    : Popup ("Alert"), hasFirstButton (withFirstButton)
{
    title = std::make_unique<Label> ("Title", titleText);
    message = std::make_unique<Label> ("Message", messageText);
    title->setJustificationType (juce::Justification::centred);
    message->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*title);
    addAndMakeVisible (*message);

    // Without the flag firstButton stays null, so getFirstButton() returns null and its texts go
    // unused.
    if (hasFirstButton)
    {
        firstButton = std::make_unique<Button> (firstButtonText);
        firstButton->setButtonText (firstButtonText);
        firstButton->onClick = [this] { confirmSignal.emit(); };
        addAndMakeVisible (*firstButton);
    }

    secondButton = std::make_unique<Button> (secondButtonText);
    secondButton->setButtonText (secondButtonText);
    secondButton->onClick = [this] { closeSignal.emit(); };
    addAndMakeVisible (*secondButton);
}

void AlertPopup::paint (juce::Graphics& g) { paintAlertBackground (g, *this); }

void AlertPopup::resized()
{
    constexpr float buttonHeight = 55.0f;
    auto& lf = getLookAndFeel();

    // The width that fits the button's text is the starting size and grow shares out what is left
    // of the row. The 5-pixel side margins keep neighbours 10 pixels apart.
    const auto buttonItem = [&] (Button& b, float grow)
    {
        const auto width = (float) lf.getTextButtonWidthToFitText (b, (int) buttonHeight);
        return juce::FlexItem (b)
            .withHeight (buttonHeight)
            .withWidth (width)
            .withMargin ({ 0, 5, 0, 5 })
            .withFlex (grow);
    };

    juce::FlexBox buttons;
    buttons.alignItems = juce::FlexBox::AlignItems::center;
    buttons.justifyContent = juce::FlexBox::JustifyContent::spaceAround;

    if (hasFirstButton)
        buttons.items.add (buttonItem (*firstButton, 0.5f));

    // Two buttons split the spare width equally at 0.5 each; a lone one takes it with 1.0.
    buttons.items.add (buttonItem (*secondButton, hasFirstButton ? 0.5f : 1.0f));

    juce::FlexBox column;
    column.flexDirection = juce::FlexBox::Direction::column;
    column.flexWrap = juce::FlexBox::Wrap::noWrap;
    column.alignContent = juce::FlexBox::AlignContent::stretch;
    column.alignItems = juce::FlexBox::AlignItems::stretch;
    column.justifyContent = juce::FlexBox::JustifyContent::flexStart;
    column.items.add (juce::FlexItem (*title).withFlex (0.167f));
    column.items.add (juce::FlexItem (*message).withFlex (0.5f).withAlignSelf (juce::FlexItem::AlignSelf::stretch));
    column.items.add (juce::FlexItem (buttons).withFlex (0.33f));
    // Leaves 50 pixels free on the left and right, 35 above and 20 below: a 400 x 200 popup lays
    // out in 300 x 145. The flex values divide that height roughly 1 : 3 : 2 between title,
    // message and button row.
    column.performLayout (juce::Rectangle<int> (50, 35, getWidth() - 100, getHeight() - 55));
}
} // namespace BV
