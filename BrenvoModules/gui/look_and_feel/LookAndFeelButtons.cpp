/*
 * Paints text buttons, toggle buttons and tick boxes from resource values, with a fixed fallback
 * or no drawing for many that are not set. JUCE paints a text button in two calls, background
 * first and text second; both ask getButtonStateStyle for the colours, image and opacity of the
 * current state, so they agree without keeping anything between them. A toggle button is painted
 * in one call, which lays out box and text and leaves the box to drawTickBox unless both box
 * images are set. Drawing order is layering order, so later steps cover earlier ones.
 */
#include "gui/look_and_feel/LookAndFeel.h"

#include "presets/resources/ResourceIds.h"

namespace BV
{
namespace
{
bool isEnabledWithParents (const juce::Component& c)
{
    return c.isEnabled(); // JUCE's isEnabled already answers false under a disabled parent.
}
} // namespace

// Paints three layers: the background fill, the outline, then the image. The first is skipped for
// a default (transparent) background colour, the second unless the button itself sets an outline
// colour, the third unless an off image is specified.
void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto style = getButtonStateStyle (button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    const auto width = static_cast<float> (button.getWidth());
    const auto height = static_cast<float> (button.getHeight());

    if (backgroundColour != juce::Colour())
        fillButtonBackground (g, button, backgroundColour, style.fillColour, style.opacity);

    if (isOwnColourSpecified (button, Ids::Button::outlineColour))
    {
        // A stroke is centred on its rectangle, so the rectangle is inset by half the thickness to
        // keep the line inside the button. With width 100 and thickness 4 it runs from 2 to 98 and
        // the stroke covers 0 to 100. The jmax calls stop a button thinner than its outline from
        // giving a negative size.
        const auto corner = findFloatValue (button, Ids::Button::cornerSize);
        const auto t = findFloatValue (button, Ids::Button::outlineThickness);
        const juce::Rectangle<float> r (t / 2.0f, t / 2.0f, juce::jmax (0.0f, width - t),
                                        juce::jmax (0.0f, height - t));

        g.setColour (button.findColour (Ids::Button::outlineColour));
        g.drawRoundedRectangle (r, corner, t);
        // The state colour is stroked over the same path, so a fully transparent one leaves the
        // outline colour as it is and an opaque one covers it.
        g.setColour (style.fillColour);
        g.drawRoundedRectangle (r, corner, t);
    }

    // The off image enables all image drawing: without it an on image alone is not painted,
    // whatever the state.
    if (!isImageSpecified (button, Ids::Button::offImage) || !style.image.isValid())
        return;

    // Both helpers test isValueSpecified first, so an unset resource gives the stated fallback, or
    // false, and is not looked up.
    const auto valueIfSpecified = [&] (int id, float otherwise)
    { return isValueSpecified (button, id) ? findFloatValue (button, id) : otherwise; };
    const auto boolIfSpecified = [&] (int id) { return isValueSpecified (button, id) && findBoolValue (button, id); };

    // Margins are fractions of the button's size, not pixels: 0.1 on a button 200 wide gives 20.
    const auto mx = valueIfSpecified (Ids::Button::imageMarginX, 0.0f) * width;
    const auto my = valueIfSpecified (Ids::Button::imageMarginY, 0.0f) * height;

    const auto transformFor = [&] (const juce::Image& image)
    {
        if (boolIfSpecified (Ids::Button::fitImage))
            return getImageBounds (image, button.getLocalBounds(), mx, my,
                                   boolIfSpecified (Ids::Button::keepImageAspect));

        // Without fitImage the image keeps its natural size and is centred; one larger than the
        // button starts at 0 instead of a negative position. The margin moves the left and top
        // edges only: an image 40 wide in a button 100 wide with a margin of 10 goes from x 40 to
        // 70, where it would otherwise go from 30 to 70.
        const auto iw = static_cast<float> (image.getWidth()), ih = static_cast<float> (image.getHeight());
        const juce::Rectangle<float> destination (juce::jmax (0.0f, (width - iw) / 2.0f) + mx,
                                                  juce::jmax (0.0f, (height - ih) / 2.0f) + my, iw - mx, ih - my);
        return juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
            .getTransformToFit ({ 0.0f, 0.0f, iw, ih }, destination);
    };

    const auto drawImage = [&] (const juce::Image& image, bool fillAlpha)
    {
        if (image.isValid() && !g.getClipBounds().isEmpty())
            g.drawImageTransformed (image, transformFor (image), fillAlpha);
    };

    // A default state colour means no tint, so the image is drawn with its own pixels.
    if (style.fillColour == juce::Colour())
    {
        // While a cross-fade runs, the off and on images are both drawn, the on image on top, and
        // style.image is not used. An image whose opacity is 0 is skipped.
        if (boolIfSpecified (Ids::Button::crossFadeRunning) && isImageSpecified (button, Ids::Button::onImage))
        {
            const auto a = findFloatValue (button, Ids::Button::crossFadeOffOpacity);
            if (a > 0.0f)
            {
                g.setOpacity (a * style.opacity);
                drawImage (findImage (button, Ids::Button::offImage), false);
            }

            const auto b = findFloatValue (button, Ids::Button::crossFadeOnOpacity);
            if (b > 0.0f)
            {
                g.setOpacity (b);
                drawImage (findImage (button, Ids::Button::onImage), false);
            }
        }
        else
        {
            g.setOpacity (style.opacity);
            drawImage (style.image, false);
        }
    }
    else
    {
        // The image is a mask tinted with the state colour, whose own alpha sets the opacity.
        g.setOpacity (style.opacity);
        g.setColour (style.fillColour);
        drawImage (style.image, true);
    }
}

// The fallback size is 60% of the button height, capped at 16: a height of 20 gives 12, and 30
// gives 16 instead of 18. drawButtonText does not call this method but reads the font resource
// directly, so a change to the fallback does not reach the text it paints.
juce::Font LookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    if (isFontSpecified (button, Ids::Button::font))
        return findFont (button, Ids::Button::font);

    return juce::Font (juce::jmin (16.0f, static_cast<float> (buttonHeight) * 0.6f));
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                                  bool shouldDrawButtonAsDown)
{
    if (button.getButtonText().isEmpty())
        return;

    const auto style = getButtonStateStyle (button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    // The colour has to come first: setColour replaces the whole brush and would discard an
    // earlier opacity. setOpacity then replaces the alpha of the text colour and does not multiply
    // it.
    g.setColour (style.textColour);
    g.setOpacity (style.opacity);
    g.setFont (findFont (button, Ids::Button::font));

    const auto width = static_cast<float> (button.getWidth());
    const auto height = static_cast<float> (button.getHeight());
    // Offsets are fractions of the button's size and move the text area without shrinking it. With
    // 0.1 on a button 100 wide the area spans 10 to 110, so centred text moves by the full 10
    // pixels.
    const auto dx = isValueSpecified (button, Ids::Button::textOffsetX)
                        ? findFloatValue (button, Ids::Button::textOffsetX) * width
                        : 0.0f;
    const auto dy = isValueSpecified (button, Ids::Button::textOffsetY)
                        ? findFloatValue (button, Ids::Button::textOffsetY) * height
                        : 0.0f;

    drawFittedText (g, button.getButtonText(), { dx, dy, width, height },
                    juce::Justification (findIntValue (button, Ids::Button::textJustification)), 4, 0.0f);
}

// Lays out the box and the text from the box position, draws the box as an image or through
// drawTickBox, then draws the text on one line. The box belongs to a square as high as the button,
// and boxShift moves that square sideways.
void LookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                                    bool shouldDrawButtonAsDown)
{
    const auto W = static_cast<float> (button.getWidth());
    const auto H = static_cast<float> (button.getHeight());

    // The box size is a fraction of the height: 0.5 at a height of 40 gives a box of 20, and the
    // offset of 10 centres it in its square.
    const auto box = isValueSpecified (button, Ids::ToggleButton::boxSize)
                         ? findFloatValue (button, Ids::ToggleButton::boxSize) * H
                         : H;
    const auto boxOffset = (H - box) / 2.0f;
    const auto gapOf = [&] (float d)
    {
        return isValueSpecified (button, Ids::ToggleButton::gap) ? findFloatValue (button, Ids::ToggleButton::gap) * d
                                                                 : 0.0f;
    };
    const auto s = juce::jmin (W, H);

    juce::Rectangle<float> textArea;
    int defaultJustification = juce::Justification::centred;
    juce::Point<float> boxShift;

    switch (findIntValue (button, Ids::ToggleButton::boxPosition))
    {
        case 0:
        {
            // The gap is a fraction of the width, limited to what the square leaves, so the text
            // width cannot go below zero. For 200 by 40 and a gap of 0.05, the gap is 10 and the
            // text starts at 50 with a width of 150.
            const auto gap = juce::jmin (W - s, gapOf (W));
            textArea = { s + gap, 0.0f, W - s - gap, H };
            defaultJustification = juce::Justification::left;
            break;
        }
        case 1:
        {
            const auto gap = juce::jmin (W - s, gapOf (W));
            textArea = { 0.0f, 0.0f, W - s - gap, H };
            defaultJustification = juce::Justification::right;
            // Moves the square to the right edge: 160 for a button of 200 by 40.
            boxShift = { W - H, 0.0f };
            break;
        }
        case 2: // box above or below the text: the box is centred and the text gets no room
        case 3:
            boxShift = { (W - H) / 2.0f, 0.0f };
            break;
        // For other values the box stays at the left and the text area is the whole button, so the
        // two can overlap.
        default:
            textArea = { 0.0f, 0.0f, W, H };
            break;
    }

    // Both images must be specified, otherwise the tick box is drawn. Once they are, an image
    // without pixels leaves the box blank and does not bring the tick box back.
    if (isImageSpecified (button, Ids::ToggleButton::onBoxImage)
        && isImageSpecified (button, Ids::ToggleButton::offBoxImage))
    {
        const auto image = findImage (button, button.getToggleState() ? Ids::ToggleButton::onBoxImage
                                                                      : Ids::ToggleButton::offBoxImage);
        if (image.isValid())
        {
            // The box size reaches the image as the vertical margin, boxOffset. getImageBounds
            // works from 0, 0, so the sideways shift has to be added afterwards.
            const auto squareSide = static_cast<int> (H);
            const auto transform = getImageBounds (image, { 0, 0, squareSide, squareSide }, 0.0f, boxOffset, true)
                                       .translated (boxShift.x, boxShift.y);
            g.drawImageTransformed (image, transform, false);
        }
    }
    else
    {
        const auto square = juce::Rectangle<float> (boxOffset, boxOffset, box, box) + boxShift;
        drawTickBox (g, button, square.getX(), square.getY(), square.getWidth(), square.getHeight(),
                     button.getToggleState(), button.isEnabled(), shouldDrawButtonAsHighlighted,
                     shouldDrawButtonAsDown);
    }

    const auto justification = isValueSpecified (button, Ids::ToggleButton::textJustification)
                                   ? findIntValue (button, Ids::ToggleButton::textJustification)
                                   : defaultJustification;
    g.setFont (findFont (button, Ids::ToggleButton::font));
    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    // Comes after setColour because it replaces the text colour's alpha; it is 1 unless the button
    // is down and a down opacity is set.
    g.setOpacity (shouldDrawButtonAsDown && isValueSpecified (button, Ids::ToggleButton::downTextOpacity)
                      ? findFloatValue (button, Ids::ToggleButton::downTextOpacity)
                      : 1.0f);
    drawFittedText (g, button.getButtonText(), textArea, juce::Justification (justification), 1, 0.0f);
}

// Draws fill, outline and tick, in that order. The three state flags are ignored; the enabled
// state is read from the component itself. JUCE's toggle button colour ids serve as fallbacks, so
// they must resolve for components other than toggle buttons too.
void LookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                               bool ticked, bool, bool, bool)
{
    const auto corner = isValueSpecified (component, Ids::TickBox::cornerSize)
                            ? findFloatValue (component, Ids::TickBox::cornerSize)
                            : 4.0f;

    // The plain fill colour decides whether there is a fill at all; a ticked fill colour set alone
    // has no effect.
    if (isOwnColourSpecified (component, Ids::TickBox::fillColour))
    {
        const auto id = ticked && isOwnColourSpecified (component, Ids::TickBox::tickedFillColour)
                            ? Ids::TickBox::tickedFillColour
                            : Ids::TickBox::fillColour;
        auto colour = component.findColour (id);

        if (!isEnabledWithParents (component) && isValueSpecified (component, Ids::TickBox::disabledFillAlpha))
        {
            // Replaces the colour's alpha with a byte value: 0.4 becomes 102. Clamping comes
            // before the cast because a value above 1 would wrap, 2.0 giving 510 and then 254.
            const auto a = findFloatValue (component, Ids::TickBox::disabledFillAlpha);
            colour = colour.withAlpha (static_cast<juce::uint8> (a <= 0.0f   ? 0
                                                                 : a >= 1.0f ? 255
                                                                             : juce::roundToInt (a * 255.0f)));
        }

        g.setColour (colour);
        g.fillRoundedRectangle (x, y, w, h, corner);
    }

    const auto t = isValueSpecified (component, Ids::TickBox::outlineThickness)
                       ? findFloatValue (component, Ids::TickBox::outlineThickness)
                       : 1.0f;
    // JUCE's tickDisabledColourId is the ordinary outline colour here, for enabled boxes as well.
    const auto outlineId = ticked && isOwnColourSpecified (component, Ids::TickBox::tickedOutlineColour)
                               ? Ids::TickBox::tickedOutlineColour
                               : static_cast<int> (juce::ToggleButton::tickDisabledColourId);
    g.setColour (component.findColour (outlineId));
    g.drawRoundedRectangle (x + t / 2.0f, y + t / 2.0f, juce::jmax (0.0f, w - t), juce::jmax (0.0f, h - t), corner, t);

    if (ticked)
    {
        g.setColour (component.findColour (juce::ToggleButton::tickColourId));
        // The tick is stretched to the box less 4 pixels at each side and 5 at top and bottom, so
        // a 20 by 20 box gets a tick of 12 by 10. The scaling divides by the path's own size,
        // hence the test for an empty path.
        const auto tick = getTickShape (0.75f);

        if (!tick.isEmpty())
            g.fillPath (tick, tick.getTransformToScaleToFit (x + 4.0f, y + 5.0f, juce::jmax (0.0f, w - 8.0f),
                                                             juce::jmax (0.0f, h - 10.0f), false));
    }
}
} // namespace BV
