/*
 * Draws bubbles, alert windows and popup menus, and sizes and opens the menus. Menu measurements
 * use the stored font and minimum width, so both have to be set before a menu is laid out.
 */
#include "gui/look_and_feel/LookAndFeel.h"

namespace BV
{
// Only the body is filled; the tip position is ignored, so the bubble has no pointer.
void LookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>&,
                              const juce::Rectangle<float>& body)
{
    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillRect (body);
}

// Draws outline, background, icon and text in that order. The clip is reduced after the outline,
// so the background and the icon cannot paint over the one-pixel edge.
void LookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                                juce::TextLayout& textLayout)
{
    const auto W = alert.getWidth(), H = alert.getHeight();

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (W), static_cast<float> (H)), 4.0f,
                            2.0f);

    const juce::Rectangle<int> bounds (1, 1, juce::jmax (0, W - 2), juce::jmax (0, H - 2));
    g.reduceClipRegion (bounds);

    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), 4.0f);

    auto iconSpace = 0;

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // The icon is larger than the window's shorter side and is cropped by the clip. When all
        // of a 400 by 200 window is painted, it is 240 across and starts at 80, -20.
        const auto size = juce::jmin (W, H) + 40;
        const auto clip = g.getClipBounds();
        const auto ix = clip.getX() + (clip.getWidth() - size) / 2;
        const auto iy = clip.getY() + (clip.getHeight() - size) / 2;
        const juce::Rectangle<float> square (static_cast<float> (ix), static_cast<float> (iy),
                                             static_cast<float> (size), static_cast<float> (size));

        juce::Path icon;
        juce::juce_wchar character;

        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            character = '!';
            icon.addTriangle (square.getCentreX(), square.getY(), square.getRight(), square.getBottom(), square.getX(),
                              square.getBottom());
            icon = icon.createPathWithRoundedCorners (5.0f);
        }
        else
        {
            character = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
            icon.addEllipse (square);
        }

        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (
            juce::Font (juce::jlimit (0.1f, 10000.0f, static_cast<float> (size) * 0.9f), juce::Font::bold),
            juce::String::charToString (character), square.getX(), square.getY(), square.getWidth(), square.getHeight(),
            juce::Justification::centred, 1);
        // Adds the character's outline to the same path as the shape. With even-odd filling the
        // overlap is left out, so the character appears as a hole in the triangle or circle.
        glyphs.createPath (icon);
        icon.setUsingNonZeroWinding (false);

        // An alpha of 0x33 is 51 of 255, a fifth, which keeps the icon faint behind the text.
        g.setColour (alert.findColour (juce::AlertWindow::outlineColourId).withAlpha (static_cast<juce::uint8> (0x33)));
        g.fillPath (icon);
        // Moves the text start from x 1 to 81 when there is an icon.
        iconSpace = 80;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, juce::Rectangle<float> (static_cast<float> (1 + iconSpace), 30.0f, static_cast<float> (W - 2),
                                                static_cast<float> (H - 2 - getAlertWindowButtonHeight() - 20)));
}

void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    // No component is passed in, so the colour comes from this look-and-feel and not from a
    // component's override.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

juce::Font LookAndFeel::getPopupMenuFont() { return popupMenuFont; }

// The height passed in is ignored. Text 100 wide gives an item width of 160 unless the minimum is
// larger; a font height of 16 gives 24, or 12 for a separator. The stored font is read directly,
// so overriding getPopupMenuFont alone does not change the measurements.
void LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int, int& idealWidth,
                                             int& idealHeight)
{
    const auto w = popupMenuFont.getStringWidthFloat (text);
    idealWidth = juce::jmax (minimumPopupMenuItemWidth, static_cast<int> (std::nearbyint (w * 1.3f + 30.0f)));
    const auto h = popupMenuFont.getHeight() * 1.5f;
    idealHeight = static_cast<int> (std::nearbyint (isSeparator ? h * 0.5f : h));
}

void LookAndFeel::preparePopupMenuWindow (juce::Component& window)
{
    if (!animatePopupMenus)
        return;

    // The final bounds must be read before the window shrinks, since they are the animation's
    // target. Top, left and width stay the same while the height grows over 100 milliseconds; the
    // call returns at once and the desktop's animator does the rest.
    const auto target = window.getBounds();
    window.setBounds (target.withHeight (5));
    juce::Desktop::getInstance().getAnimator().animateComponent (&window, target, 1.0f, 100, false, 0.0, 0.0);
}
} // namespace BV
