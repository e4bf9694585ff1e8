/*
 * Draws linear and rotary sliders and computes where their track and value text go. Each visual
 * part is looked up as a resource on the slider; where a usable image exists it is painted,
 * otherwise a vector version drawn by a separate method takes its place. Sizes are mostly
 * fractions of the slider's width or height, so the look scales with the component. Layout and
 * drawing share the thumb measurements: getSliderLayout insets the track by getSliderThumbRadius,
 * which mirrors the thumb size used in drawLinearSlider. The text box is sized to the number
 * alone, with room set aside for a unit beside or below it.
 */
#include "gui/look_and_feel/LookAndFeel.h"

#include "gui/widgets/Label.h"
#include "gui/widgets/Slider.h"
#include "presets/resources/ResourceIds.h"
#include "presets/resources/ResourceLookup.h"

#include <cmath>

namespace BV
{
namespace
{
// Halves to even, as the layout of the value boxes rounds.
int nearest (float v) { return static_cast<int> (std::nearbyint (v)); }

// LinearBar counts as horizontal here, and LinearBarVertical as vertical below. A style that fits
// none of the three predicates, such as IncDecButtons, ends up with the base class layout in
// getSliderLayout.
bool isHorizontalStyle (juce::Slider::SliderStyle s)
{
    return s == juce::Slider::LinearHorizontal || s == juce::Slider::LinearBar || s == juce::Slider::TwoValueHorizontal
           || s == juce::Slider::ThreeValueHorizontal;
}

bool isVerticalStyle (juce::Slider::SliderStyle s)
{
    return s == juce::Slider::LinearVertical || s == juce::Slider::LinearBarVertical
           || s == juce::Slider::TwoValueVertical || s == juce::Slider::ThreeValueVertical;
}

bool isRotaryStyle (juce::Slider::SliderStyle s)
{
    return s == juce::Slider::Rotary || s == juce::Slider::RotaryHorizontalDrag || s == juce::Slider::RotaryVerticalDrag
           || s == juce::Slider::RotaryHorizontalVerticalDrag;
}

// Multiplies the existing alpha instead of replacing it, so a translucent colour stays
// proportionally translucent: alpha 128 with factor 0.5 gives 64. The limit keeps factors above 1
// from overflowing the 8-bit value.
juce::Colour withAlphaScaled (juce::Colour c, float factor)
{
    return c.withAlpha (static_cast<juce::uint8> (
        juce::jlimit (0, 255, juce::roundToInt (static_cast<float> (c.getAlpha()) * factor))));
}

// The suffix getter of juce::Slider is not virtual, so the cast is needed to reach the one that
// the Slider class in this namespace offers.
juce::String suffixOf (juce::Slider& slider)
{
    if (auto* own = dynamic_cast<Slider*> (&slider))
        return own->getTextValueSuffix();

    return slider.getTextValueSuffix();
}

// A box of the slider's size scaled by s and centred. With W 100, H 80 and s 0.5 it is { 25, 20,
// 50, 40 }. It is relative to the origin, not to the x and y passed to the draw methods.
juce::Rectangle<int> scaledBox (float W, float H, float s)
{
    return { nearest ((W - W * s) / 2.0f), nearest ((H - H * s) / 2.0f), nearest (W * s), nearest (H * s) };
}
} // namespace

//==================================================================================================
void LookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                    juce::Slider& slider)
{
    // A part is shown only if its flag is both specified and true, so a slider without these
    // resources draws nothing here.
    const auto specifiedAndTrue = [&] (int id) { return isValueSpecified (slider, id) && findBoolValue (slider, id); };

    // The order is the stacking order: track, then value bar, then thumb on top.
    if (specifiedAndTrue (Ids::Linear::trackShown))
    {
        if (isImageSpecified (slider, Ids::Linear::trackImage))
            g.drawImageWithin (findImage (slider, Ids::Linear::trackImage), x, y, width, height,
                               juce::RectanglePlacement::fillDestination, false);
        else
            drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    }

    if (specifiedAndTrue (Ids::Linear::valueBarShown))
        drawLinearSliderValueBar (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);

    if (!specifiedAndTrue (Ids::Linear::thumbShown))
        return;

    // A missing or empty thumb image selects the vector thumb. The size check also protects the
    // divisions by iw and ih below.
    const auto image = findImage (slider, Ids::Linear::thumbImage);

    if (!image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
    {
        drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    // Images are painted with the context's current opacity, which a translucent track or bar
    // colour set earlier may have lowered.
    g.setOpacity (1.0f);
    const auto iw = static_cast<float> (image.getWidth()), ih = static_cast<float> (image.getHeight());
    juce::Rectangle<float> destination;

    if (isHorizontalStyle (slider.getSliderStyle()))
    {
        // The thumb's size across the track is a fraction of the slider height; its length along
        // the track follows from the image's proportions. With height 40, size 0.5 and a 30 by 60
        // image, m is 20 and u is 10, so the thumb reaches 5 pixels to either side of sliderPos.
        const auto m = findFloatValue (slider, Ids::Linear::thumbSize) * static_cast<float> (height);
        const auto u = m * iw / ih;
        destination = { sliderPos - u / 2.0f, static_cast<float> (height) / 2.0f - m / 2.0f, u, m };
    }
    else
    {
        // The same calculation with the axes swapped: the fraction is of the width, and the height
        // follows from the image.
        const auto m = findFloatValue (slider, Ids::Linear::thumbSize) * static_cast<float> (width);
        const auto u = m * ih / iw;
        destination = { static_cast<float> (width) / 2.0f - m / 2.0f, sliderPos - u / 2.0f, m, u };
    }

    g.drawImageTransformed (image, juce::RectanglePlacement (juce::RectanglePlacement::centred)
                                       .getTransformToFit ({ 0.0f, 0.0f, iw, ih }, destination));
}

// Fills the current clip region, not the bounds passed in, so the colour covers whatever part of
// the slider is being repainted.
void LookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int, int, int, int, float, float, float,
                                              juce::Slider::SliderStyle, juce::Slider& slider)
{
    auto colour = slider.findColour (Ids::Linear::trackColour);

    if (!slider.isEnabled())
        colour = withAlphaScaled (colour, findFloatValue (slider, Ids::Slider::disabledAlphaFactor));

    g.setColour (colour);
    g.fillRect (g.getClipBounds());
}

// The vector thumb is a filled area, not a small handle. Horizontally it starts at x and is
// sliderPos wide; vertically it runs from sliderPos down to height.
void LookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float,
                                         float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    g.setColour (slider.findColour (Ids::Linear::thumbColour));

    if (isHorizontalStyle (slider.getSliderStyle()))
        g.fillRect (juce::Rectangle<float> (static_cast<float> (x), static_cast<float> (y), sliderPos,
                                            static_cast<float> (height)));
    else
        g.fillRect (juce::Rectangle<float> (static_cast<float> (x), sliderPos, static_cast<float> (width),
                                            static_cast<float> (height) - sliderPos));
}

// Half the thumb's length along the direction of travel. getSliderLayout shortens the track by
// this amount at both ends, so a change to the thumb size in drawLinearSlider must be repeated
// here.
int LookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    const auto style = slider.getSliderStyle();

    // Bar styles let the track reach the edges, so they need no inset.
    if (style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical)
        return 0;

    const auto horizontal = style == juce::Slider::LinearHorizontal || style == juce::Slider::TwoValueHorizontal
                            || style == juce::Slider::ThreeValueHorizontal;
    const auto size = findFloatValue (slider, Ids::Linear::thumbSize)
                      * static_cast<float> (horizontal ? slider.getHeight() : slider.getWidth());
    const auto image = findImage (slider, Ids::Linear::thumbImage);

    if (image.isValid() && image.getWidth() > 0 && image.getHeight() > 0)
    {
        // f is the image's extent along the travel and e the one across it. A horizontal slider 40
        // high with size 0.5 and a 30 by 60 image gives 30 / 60 * 20 * 0.5 = 5, half the 10 pixel
        // length that is drawn.
        const auto f = static_cast<float> (horizontal ? image.getWidth() : image.getHeight());
        const auto e = static_cast<float> (horizontal ? image.getHeight() : image.getWidth());
        return nearest (f / e * size * 0.5f);
    }

    // Without an image, the factor states the thumb's length relative to its size across the
    // track, and half of that is the radius.
    if (isValueSpecified (slider, Ids::Linear::thumbRadiusFactor))
        return nearest (findFloatValue (slider, Ids::Linear::thumbRadiusFactor) * size * 0.5f);

    return nearest (size);
}

//==================================================================================================
void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float startAngle, float endAngle, juce::Slider& slider)
{
    using namespace Ids::Rotary;
    const auto W = static_cast<float> (width), H = static_cast<float> (height);
    // sliderPos is a proportion from 0 to 1, mapped linearly onto the angle range. Angles are in
    // radians, clockwise from twelve o'clock. From 1 to 5, a position of 0.5 gives 3.
    const auto angle = startAngle + sliderPos * (endAngle - startAngle);
    const auto specifiedAndTrue = [&] (int id) { return isValueSpecified (slider, id) && findBoolValue (slider, id); };
    const auto validImage = [] (const juce::Image& i) { return i.isValid() && i.getWidth() > 0 && i.getHeight() > 0; };

    // 1. Background.
    if (specifiedAndTrue (backgroundShown))
    {
        const auto box = scaledBox (W, H, findFloatValue (slider, backgroundSize));
        const auto image = findImage (slider, backgroundImage);

        if (validImage (image))
            g.drawImageWithin (image, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                               juce::RectanglePlacement::fillDestination, false);
        else
            drawRotarySliderBackground (g, box.getX(), box.getY(), box.getWidth(), box.getHeight(), slider);
    }

    // 2. Knob: a filmstrip of frames side by side, or the vector knob.
    {
        const auto box = scaledBox (W, H, findFloatValue (slider, knobSize));
        const auto strip = findImage (slider, filmstrip);
        const auto n = findIntValue (slider, filmstripFrames);

        // A filmstrip needs two frames or more: with fewer, the vector knob stands in.
        if (!validImage (strip) || n < 2)
        {
            drawRotarySliderKnob (g, box.getX(), box.getY(), box.getWidth(), box.getHeight(), sliderPos, startAngle,
                                  endAngle, slider);
        }
        else
        {
            // The frame width stays fractional so that rounding does not add up along the strip.
            // In a strip 1000 wide with 64 frames, fw is 15.625 and frame 2 starts at nearest
            // (31.25) = 31.
            const auto fw = static_cast<float> (strip.getWidth()) / static_cast<float> (n);
            int index;

            // With revolutions given, the frame follows the absolute angle instead of the slider
            // position, so one strip can stand for a chosen number of turns.
            if (isValueSpecified (slider, filmstripRevolutions))
            {
                const auto r = findFloatValue (slider, filmstripRevolutions);
                const auto offset =
                    isValueSpecified (slider, filmstripFrameOffset) ? findIntValue (slider, filmstripFrameOffset) : 0;
                // One turn is 2 pi. With 65 frames, r 1 and an angle of pi, this gives 0.5 * 64 =
                // frame 32. Zero revolutions would divide by zero, so they select 0.
                const auto frames =
                    r != 0.0f ? nearest (angle / 6.2831855f * (1.0f / r) * static_cast<float> (n - 1)) : 0;
                // Wraps over n - 1 steps, so that index n - 1 comes round to frame 0. The check
                // for at least two frames keeps this divisor from being zero.
                index = (frames + offset) % (n - 1);
            }
            else
            {
                // Reversing mirrors the position, not the index. With 101 frames, position 0.25
                // shows frame 25, or frame 75 when reversed.
                const auto p = specifiedAndTrue (filmstripReversed) ? 1.0f - sliderPos : sliderPos;
                index = nearest (static_cast<float> (n - 1) * p);
            }

            // Keeps the source rectangle inside the strip. A negative angle or offset can leave a
            // negative remainder above, which lands on frame 0.
            index = juce::jlimit (0, n - 1, index);
            g.drawImage (strip, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                         nearest (static_cast<float> (index) * fw), 0, nearest (fw), strip.getHeight());
        }
    }

    // 3. Arc.
    if (specifiedAndTrue (arcShown))
    {
        const auto s = findFloatValue (slider, arcSize);
        const auto aw = W * s;
        const auto ax = (W - aw) / 2.0f;
        const auto arc = findImage (slider, Ids::Rotary::arcImage);

        if (!validImage (arc))
        {
            drawRotarySliderArc (g, ax, (H - H * s) / 2.0f, aw, H * s, sliderPos, startAngle, endAngle, slider);
        }
        else
        {
            // The under image is painted whole, before clipping, and the arc image then covers it
            // just where the value segment lies.
            if (isImageSpecified (slider, arcUnderImage))
            {
                const auto under = findImage (slider, arcUnderImage);
                if (validImage (under))
                {
                    // The width sets the scale and the height follows from the image's own
                    // proportions.
                    const auto ah = aw * static_cast<float> (under.getHeight()) / static_cast<float> (under.getWidth());
                    g.drawImage (under, juce::Rectangle<float> (static_cast<float> (nearest (ax)),
                                                                static_cast<float> (nearest ((H - ah) / 2.0f)),
                                                                static_cast<float> (nearest (aw)),
                                                                static_cast<float> (nearest (ah))));
                }
            }

            juce::Path segment;
            // For an arc image, an arcStart of 0 reveals the part from the start angle to the
            // current angle; other values reveal the part from the current angle to the end.
            const auto fromStart = findIntValue (slider, arcStart) == 0;
            segment.addPieSegment (static_cast<float> (x), static_cast<float> (y), W, H, fromStart ? startAngle : angle,
                                   fromStart ? angle : endAngle, 0.0f);

            // Restores the clip at the end of this block. Without it the pointer and the cap would
            // be cut to the value segment too.
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (segment);
            const auto ah = aw * static_cast<float> (arc.getHeight()) / static_cast<float> (arc.getWidth());
            g.drawImage (arc,
                         juce::Rectangle<float> (static_cast<float> (static_cast<int> (ax)),
                                                 static_cast<float> (nearest ((H - ah) / 2.0f)),
                                                 static_cast<float> (nearest (aw)), static_cast<float> (nearest (ah))));
        }
    }

    // 4. Pointer.
    if (specifiedAndTrue (pointerShown))
    {
        // The pointer's size is a fraction of the width. Its distance from the centre is a
        // fraction as well.
        const auto ps = findFloatValue (slider, pointerSize) * W;
        const auto d = findFloatValue (slider, pointerDistance);
        const auto image = findImage (slider, Ids::Rotary::pointerImage);

        if (!validImage (image))
        {
            // Sine for x and minus cosine for y match an angle measured clockwise from the top.
            // With W and H 100, d 0.3, ps 10 and angle 0, the centre is at (50, 20) and the box
            // starts at (45, 15).
            drawRotarySliderPointer (g,
                                     { W / 2.0f + d * W * std::sin (angle) - ps / 2.0f,
                                       H / 2.0f - d * W * std::cos (angle) - ps / 2.0f, ps, ps },
                                     slider);
        }
        else
        {
            const auto ph = ps * static_cast<float> (image.getHeight()) / static_cast<float> (image.getWidth());
            // The image is drawn upright above the centre while the whole context is rotated. The
            // saved state undoes the rotation before the cap is painted.
            const juce::Graphics::ScopedSaveState saved (g);
            g.addTransform (juce::AffineTransform::rotation (angle, static_cast<float> (x) + W / 2.0f,
                                                             static_cast<float> (y) + H / 2.0f));
            g.drawImage (image,
                         juce::Rectangle<float> (static_cast<float> (nearest ((W - ps) / 2.0f)),
                                                 static_cast<float> (nearest ((H - ph) / 2.0f - d * H)),
                                                 static_cast<float> (nearest (ps)), static_cast<float> (nearest (ph))));
        }
    }

    // 5. Cap, shown at an opacity equal to the position when it is an image.
    {
        const auto s = findFloatValue (slider, capSize);
        const auto cw = W * s;
        const auto image = findImage (slider, capImage);

        if (!validImage (image))
        {
            drawRotarySliderCap (g, nearest ((W - cw) / 2.0f), nearest ((H - H * s) / 2.0f), nearest (cw),
                                 nearest (H * s), slider);
        }
        else
        {
            // Centres an image at the cap's width, with the height taken from that image. The cap
            // and its under image may therefore differ in height.
            const auto drawCap = [&] (const juce::Image& i)
            {
                const auto ch = cw * static_cast<float> (i.getHeight()) / static_cast<float> (i.getWidth());
                g.drawImage (i,
                             juce::Rectangle<float> (static_cast<float> (x) + (W - cw) / 2.0f,
                                                     static_cast<float> (y) + (H - ch) / 2.0f, cw, ch),
                             juce::RectanglePlacement::stretchToFit);
            };

            // Painted before the opacity is changed, so the fade applies to the cap image alone.
            // At position 0.25 the cap lies at a quarter of full opacity over the under image.
            if (isImageSpecified (slider, capUnderImage))
                if (const auto under = findImage (slider, capUnderImage); validImage (under))
                    drawCap (under);

            g.setOpacity (juce::jlimit (0.0f, 1.0f, sliderPos));
            drawCap (image);
        }
    }
}

// Strokes the full range as an outline first, then the value part on top with the same stroke, so
// the two line up exactly.
void LookAndFeel::drawRotarySliderArc (juce::Graphics& g, float x, float y, float w, float h, float sliderPos,
                                       float startAngle, float endAngle, juce::Slider& slider)
{
    const auto line = findFloatValue (slider, Ids::Rotary::arcThickness) * w;
    // A stroke extends half its width to both sides of the path. In a 100 by 100 box with
    // thickness 0.1, line is 10 and radius 45, so the outer edge reaches exactly 50.
    const auto radius = juce::jmin (w, h) / 2.0f - line / 2.0f;
    const auto cx = x + w / 2.0f, cy = y + h / 2.0f;
    const juce::PathStrokeType stroke (line, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

    // A box or thickness too small to hold a stroke draws nothing.
    if (radius <= 0.0f || line <= 0.0f)
        return;

    juce::Path outline;
    outline.addCentredArc (cx, cy, radius, radius, 0.0f, startAngle, endAngle, true);
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (outline, stroke);

    const auto mode = findIntValue (slider, Ids::Rotary::arcStart);
    // Mode 1 anchors the value arc at the end, mode 2 in the middle, and other values at the
    // start. With a range of 1 to 5, mode 2 and position 0.75, the arc runs from 3 to 4; below
    // position 0.5 it runs back from the middle.
    const auto from = mode == 1 ? endAngle : mode == 2 ? startAngle + (endAngle - startAngle) / 2.0f : startAngle;
    const auto to = startAngle + sliderPos * (endAngle - startAngle);

    juce::Path value;
    value.addCentredArc (cx, cy, radius, radius, 0.0f, from, to, true);

    auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);
    // Disabling fades the value arc but leaves the outline at full strength.
    if (!slider.isEnabled())
        fill = withAlphaScaled (fill, findFloatValue (slider, Ids::Slider::disabledAlphaFactor));

    g.setColour (fill);
    g.strokePath (value, stroke);
}

//==================================================================================================
juce::Label* LookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // juce::Slider takes ownership of the label this method returns, so it is not deleted here.
    auto* label = new Label();

    // Registers the label with the slider, which is how getBarSliderLayout later finds it through
    // getValueLabel.
    if (auto* own = dynamic_cast<Slider*> (&slider))
        own->setValueLabel (label);

    return label;
}

juce::Font LookAndFeel::getSliderPopupFont (juce::Slider& slider)
{
    if (isFontSpecified (slider, Ids::Slider::popupFont))
        return findFont (slider, Ids::Slider::popupFont);

    return juce::Font (15.0f, juce::Font::bold);
}

int LookAndFeel::getSliderPopupPlacement (juce::Slider& slider)
{
    return isValueSpecified (slider, Ids::Slider::popupPlacement) ? findIntValue (slider, Ids::Slider::popupPlacement)
                                                                  : 15;
}

// Sizes the text box to the current number's width, so the layout has to be computed again when
// the value text changes. Bounds left unset stay empty, which is how a hidden value is reported.
juce::Slider::SliderLayout LookAndFeel::getSliderLayout (juce::Slider& slider)
{
    const auto style = slider.getSliderStyle();
    const auto W = static_cast<float> (slider.getWidth()), H = static_cast<float> (slider.getHeight());
    const auto pattern = findStringValue (slider, Ids::Slider::splitPattern);
    // The unit part is dropped on purpose: its room is reckoned separately from the slider's
    // suffix and the unit font.
    const auto numberOf = [&] (double value)
    {
        juce::String number, unit;
        splitValueAndUnit (slider.getTextFromValue (value), pattern, number, unit);
        return number;
    };

    juce::Slider::SliderLayout layout;

    if (isRotaryStyle (style))
    {
        using namespace Ids::Rotary;
        // A rotary slider takes up the whole component, and its text box lies over the knob.
        layout.sliderBounds = slider.getLocalBounds();

        if (!findBoolValue (slider, valueShown))
            return layout;

        const auto valueFontUsed = findFont (slider, valueFont);
        const auto fh = valueFontUsed.getHeight();
        const auto e = valueFontUsed.getStringWidthFloat (numberOf (slider.getValue()));
        // Offsets are fractions of the slider's size and shift the text from its centred position.
        const auto ox = isValueSpecified (slider, textBoxOffsetX) ? findFloatValue (slider, textBoxOffsetX) * W : 0.0f;
        const auto oy = isValueSpecified (slider, textBoxOffsetY) ? findFloatValue (slider, textBoxOffsetY) * H : 0.0f;
        const auto unitFontUsed = isFontSpecified (slider, unitFont) ? findFont (slider, unitFont) : valueFontUsed;
        const auto showUnit = findBoolValue (slider, unitShown);

        if (findBoolValue (slider, unitBelow))
        {
            // Centres number, gap and unit as one block, and the box covers just the number. With
            // H 100, fh 20, a unit 12 high and a gap of 4, the number starts at (100 - 20 - 4 -
            // 12) / 2 = 32, which leaves 56 to 68 for the unit.
            const auto t = showUnit ? unitFontUsed.getHeight() : 0.0f;
            const auto m = showUnit ? findFloatValue (slider, unitGap) * H : 0.0f;
            layout.textBoxBounds = { nearest ((W - e) / 2.0f + ox), nearest ((H - fh - m - t) / 2.0f + oy), nearest (e),
                                     nearest (fh) };
        }
        else
        {
            // The same idea sideways. With W 100, a number 30 wide, a gap of 4 and a unit 16 wide,
            // the number starts at 25 and the unit's room at 59. A hidden unit contributes neither
            // width nor gap.
            const auto u = showUnit ? unitFontUsed.getStringWidthFloat (suffixOf (slider)) : 0.0f;
            const auto m = showUnit ? findFloatValue (slider, unitGap) * W : 0.0f;
            layout.textBoxBounds = { nearest ((W - e - m - u) / 2.0f + ox), nearest ((H - fh) / 2.0f + oy), nearest (e),
                                     nearest (fh) };
        }

        return layout;
    }

    if (!isVerticalStyle (style) && !isHorizontalStyle (style))
        return juce::LookAndFeel_V4::getSliderLayout (slider);

    using namespace Ids::Linear;
    // Insetting the track by the thumb radius leaves room for the thumb at both ends. The jmax
    // calls below keep a very small slider from getting a negative size.
    const auto r = getSliderThumbRadius (slider);
    const auto fr = static_cast<float> (r);

    if (isVerticalStyle (style))
        layout.sliderBounds = { 0, r, juce::jmax (slider.getWidth(), 0), juce::jmax (slider.getHeight() - 2 * r, 0) };
    else
        layout.sliderBounds = { r, 0, juce::jmax (slider.getWidth() - 2 * r, 0), juce::jmax (slider.getHeight(), 0) };

    if (!findBoolValue (slider, valueShown))
        return layout;

    const auto valueFontUsed = findFont (slider, valueFont);
    const auto fh = valueFontUsed.getHeight();
    const auto e = valueFontUsed.getStringWidthFloat (numberOf (slider.getValue()));
    const auto unitFontUsed = isFontSpecified (slider, unitFont) ? findFont (slider, unitFont) : valueFontUsed;
    const auto showUnit = findBoolValue (slider, unitShown);
    const auto u = showUnit ? unitFontUsed.getStringWidthFloat (suffixOf (slider)) : 0.0f;
    const auto m = showUnit ? findFloatValue (slider, unitGap) * W : 0.0f;

    if (isVerticalStyle (style))
    {
        auto extra = 0.0f;

        if (isValueSpecified (slider, widenForRange) && findBoolValue (slider, widenForRange))
        {
            // The wider text is chosen by character count, with the maximum winning a tie, and
            // only then measured in pixels.
            const auto low = numberOf (slider.getMinimum());
            const auto high = numberOf (juce::jmax (slider.getMaximum(), slider.getMinimum()));
            extra = valueFontUsed.getStringWidthFloat (low.length() > high.length() ? low : high) - e;
        }

        // The text follows the thumb. With H 120, radius 10, text height 20 and p 0.25, y is 0.75
        // * 100 + 10 - 10 = 75, so the text is centred at 85, level with the thumb. The slider's
        // own mapping is used, so skewed ranges line up too.
        const auto p = static_cast<float> (slider.valueToProportionOfLength (slider.getValue()));
        layout.textBoxBounds = { nearest ((extra + W - e - m - u) / 2.0f),
                                 nearest ((1.0f - p) * (H - 2.0f * fr) + fr - fh / 2.0f), nearest (e), nearest (fh) };
    }
    else
    {
        // On horizontal sliders the text keeps to the middle and does not follow the thumb.
        layout.textBoxBounds =
            juce::Rectangle<float> ((W - u - m) / 2.0f - e / 2.0f, H / 2.0f - fh / 2.0f, e, fh).toNearestInt();
    }

    return layout;
}

//==================================================================================================
std::unique_ptr<juce::Component> LookAndFeel::createSliderFloatingTextBox (juce::Slider& slider)
{
    // The box is built with a pointer to the slider and handed over to the caller, who owns it.
    return std::make_unique<Slider::FloatingTextBox> (findStringValue (slider, Ids::FloatingBox::caption), &slider);
}

bool LookAndFeel::useSliderFloatingTextBox (juce::Slider& slider)
{
    return isValueSpecified (slider, Ids::FloatingBox::enabled) && findBoolValue (slider, Ids::FloatingBox::enabled);
}

void LookAndFeel::getSliderFloatingTextBoxSize (juce::Slider& slider, int& width, int& height)
{
    width = findIntValue (slider, Ids::FloatingBox::width);
    height = findIntValue (slider, Ids::FloatingBox::height);
}

// Offsets are optional and default to no shift, unlike the width and height above, which are read
// without a check.
void LookAndFeel::getSliderFloatingTextBoxOffset (juce::Slider& slider, int& dx, int& dy)
{
    dx = isValueSpecified (slider, Ids::FloatingBox::offsetX) ? findIntValue (slider, Ids::FloatingBox::offsetX) : 0;
    dy = isValueSpecified (slider, Ids::FloatingBox::offsetY) ? findIntValue (slider, Ids::FloatingBox::offsetY) : 0;
}

bool LookAndFeel::isSliderFloatingTextBoxTitleVisible (juce::Slider& slider)
{
    return isValueSpecified (slider, Ids::FloatingBox::captionShown)
           && findBoolValue (slider, Ids::FloatingBox::captionShown);
}

//==================================================================================================
juce::Slider::SliderLayout LookAndFeel::getBarSliderLayout (juce::Slider& slider)
{
    // Applies to bar styles that have a value label and a visible unit; other sliders get the
    // general layout. Here the width comes from the text the label currently shows, not from the
    // slider's value.
    auto* own = dynamic_cast<Slider*> (&slider);
    auto* box = own != nullptr ? dynamic_cast<Label*> (own->getValueLabel()) : nullptr;
    const auto style = slider.getSliderStyle();

    if (box == nullptr || (style != juce::Slider::LinearBar && style != juce::Slider::LinearBarVertical)
        || !ResourceLookup::findBoolValue (slider, Ids::Linear::unitShown))
        return getSliderLayout (slider);

    const auto F = ResourceLookup::findFont (slider, Ids::Linear::valueFont);
    const auto tw = F.getStringWidthFloat (box->getText());
    const auto fh = F.getHeight();
    const auto W = static_cast<float> (slider.getWidth()), H = static_cast<float> (slider.getHeight());
    juce::Rectangle<float> text;

    if (ResourceLookup::findBoolValue (slider, Ids::Linear::unitBelow))
    {
        // Raises the number by half its line height to leave room for the unit. With H 100 and fh
        // 20 it occupies 30 to 50.
        text = { (W - tw) / 2.0f, (H - fh) / 2.0f - fh / 2.0f, tw, fh };
    }
    else
    {
        const auto G = ResourceLookup::findFont (slider, Ids::Linear::unitFont);
        const auto sw = G.getStringWidthFloat (own->getTextValueSuffix());
        // Number and suffix are centred as a pair with no gap. With widths 30 and 20 in a slider
        // 100 wide, t is 50 and the number starts at 25.
        const auto t = juce::jmax (0.0f, sw + tw);
        text = { W / 2.0f - t / 2.0f, (H - fh) / 2.0f, juce::jmax (0.0f, tw), fh };
    }

    juce::Slider::SliderLayout layout;
    // A bar fills the whole component, with no inset for a thumb.
    layout.sliderBounds = slider.getLocalBounds();
    layout.textBoxBounds = text.toNearestInt();
    return layout;
}

// Fills the slider's full cross dimension, where drawLinearSliderValueBar applies a thickness. A
// disabled slider fades the bar through the shared alpha factor.
void LookAndFeel::drawValueBar (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float,
                                juce::Slider::SliderStyle, juce::Slider& slider) const
{
    const auto fx = static_cast<float> (x), fy = static_cast<float> (y);
    const auto fw = static_cast<float> (width), fh = static_cast<float> (height);
    // Vertical bars grow upwards from the bottom edge to sliderPos; horizontal ones start at x.
    const auto area = isVerticalStyle (slider.getSliderStyle())
                          ? juce::Rectangle<float> (fx, sliderPos, fw, fy + fh - sliderPos)
                          : juce::Rectangle<float> (fx, fy, sliderPos, fh);

    auto colour = slider.findColour (Ids::BarSlider::valueBarColour);

    if (!slider.isEnabled())
        colour = withAlphaScaled (colour, ResourceLookup::findFloatValue (slider, Ids::Slider::disabledAlphaFactor));

    g.setColour (colour);
    g.fillRect (area);
}
} // namespace BV
