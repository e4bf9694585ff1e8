/*
 * Paints combo boxes and supplies their font, text box and popup options. The background is either
 * an image or a rounded fill with an optional outline; the arrow comes on top, from images, a
 * drawable or drawComboBoxArrow, in that order of preference. Whether the popup is open is asked
 * of the box at each paint, so nothing is remembered here.
 */
#include "gui/look_and_feel/LookAndFeel.h"

#include "gui/widgets/Label.h"
#include "presets/resources/ResourceIds.h"

namespace BV
{
void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                                int buttonW, int buttonH, juce::ComboBox& box)
{
    using namespace Ids::ComboBox;
    const auto popupShown = box.isPopupActive();
    const auto enabled = box.isEnabled();

    // A background image replaces fill, outline and the hover and down colours. The open image is
    // optional and is used only when the normal one is specified too.
    if (isImageSpecified (box, backgroundImage))
    {
        const auto image = popupShown && isImageSpecified (box, backgroundImageOpen)
                               ? findImage (box, backgroundImageOpen)
                               : findImage (box, backgroundImage);
        if (image.isValid())
            g.drawImage (image, box.getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, false);
    }
    else
    {
        const auto corner = findFloatValue (box, cornerSize);
        auto colourId = static_cast<int> (juce::ComboBox::backgroundColourId);

        // Down wins over hover, and a disabled box shows neither. A state colour the box does not
        // set itself leaves the normal background colour in place.
        if (enabled)
        {
            if (isButtonDown && isOwnColourSpecified (box, downColour))
                colourId = downColour;
            else if (box.isMouseOver (true) && isOwnColourSpecified (box, overColour))
                colourId = overColour;
        }

        g.setColour (box.findColour (colourId));
        g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height), corner);

        // The box's own outline colour switches the outline on, even while the popup is open and
        // the focused colour is the one drawn.
        if (isOwnColourSpecified (box, juce::ComboBox::outlineColourId))
        {
            g.setColour (
                box.findColour (popupShown ? juce::ComboBox::focusedOutlineColourId : juce::ComboBox::outlineColourId));
            g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, static_cast<float> (width) - 1.0f),
                                    juce::jmax (0.0f, static_cast<float> (height) - 1.0f), corner, 1.0f);
        }
    }

    // The arrow is off unless the resource is both set and true.
    if (!(isValueSpecified (box, arrowShown) && findBoolValue (box, arrowShown)))
        return;

    const auto alpha = enabled ? 1.0f : findFloatValue (box, disabledArrowOpacity);
    const juce::Rectangle<int> arrowArea (buttonX, buttonY, buttonW, buttonH);

    // Both images are needed here, whereas an open drawable may be missing and falls back to the
    // closed one.
    if (isImageSpecified (box, arrowImage) && isImageSpecified (box, arrowImageOpen))
    {
        g.setOpacity (alpha);
        const auto image = findImage (box, popupShown ? arrowImageOpen : arrowImage);
        // The last argument makes the image a mask filled with the current brush, so its own
        // colours do not show.
        if (image.isValid())
            g.drawImageWithin (image, buttonX, buttonY, buttonW, buttonH, juce::RectanglePlacement::centred, true);
    }
    else if (isSVGSpecified (box, arrowDrawable))
    {
        auto* drawable = popupShown && isSVGSpecified (box, arrowDrawableOpen) ? findSVG (box, arrowDrawableOpen)
                                                                               : findSVG (box, arrowDrawable);
        if (drawable != nullptr)
            drawable->drawWithin (g, arrowArea.toFloat(), juce::RectanglePlacement::centred, alpha);
    }
    else
    {
        drawComboBoxArrow (g, alpha, buttonX, buttonY, buttonW, buttonH, box);
    }
}

// The fallback is 85% of the box height, capped at 16: a height of 16 gives 13.6, and 24 gives 16.
juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    if (isFontSpecified (box, Ids::ComboBox::font))
        return findFont (box, Ids::ComboBox::font);

    return juce::Font (juce::jmin (16.0f, static_cast<float> (box.getHeight()) * 0.85f));
}

// The combo box takes ownership of the returned label. Its type matters: getLabelFont,
// getLabelBorderSize and drawLabel recognise it by a cast.
juce::Label* LookAndFeel::createComboBoxTextBox (juce::ComboBox&) { return new Label(); }

juce::PopupMenu::Options LookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label&)
{
    // The menu is one column, at least as wide as the box, and opens with the selected item in
    // view. getIdealPopupMenuItemSize ignores the standard item height given here and measures the
    // menu font.
    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withItemThatMustBeVisible (box.getSelectedId())
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (1)
        .withStandardItemHeight (20);
}
} // namespace BV
