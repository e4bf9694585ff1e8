/*
 * Draws labels and decides their font and border, treating the widget set's own labels apart from
 * plain JUCE ones. drawLabel takes both from the two getters, so overriding a getter also changes
 * the painting.
 */
#include "gui/look_and_feel/LookAndFeel.h"

#include "gui/widgets/Label.h"
#include "presets/resources/ResourceIds.h"

namespace BV
{
// A font resource wins over the label's own font. The cast is needed because JUCE's getFont is not
// virtual: called through a juce::Label reference, it would bypass a version in BV::Label.
juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    if (isFontSpecified (label, Ids::Label::font))
        return findFont (label, Ids::Label::font);

    if (auto* own = dynamic_cast<BV::Label*> (&label))
        return own->getFont();

    return label.getFont();
}

juce::BorderSize<int> LookAndFeel::getLabelBorderSize (juce::Label& label)
{
    if (auto* own = dynamic_cast<BV::Label*> (&label))
        return own->getBorderSize();

    return label.getBorderSize();
}

void LookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // During editing the text is left to the editor; only background and outline are drawn.
    if (!label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont (label);
        auto* own = dynamic_cast<BV::Label*> (&label);
        const auto justification = own != nullptr ? own->getJustificationType() : label.getJustificationType();

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);

        // The line limit is the number of whole font heights that fit, but at least one: an area
        // 40 high with a font of 15 allows 2.
        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        g.drawFittedText (
            label.getText(), textArea, justification,
            juce::jmax (1, static_cast<int> (static_cast<float> (textArea.getHeight()) / font.getHeight())),
            label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}
} // namespace BV
