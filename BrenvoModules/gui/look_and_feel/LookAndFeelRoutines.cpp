/*
 * Turns resources set on a component into concrete drawing decisions: which colours, image and
 * opacity a button uses in its current state, and how thick a slider's value bar is. The free
 * helpers and getImageBounds know nothing of resources and work purely on their arguments: they
 * place an image, draw text in a float rectangle, and split a value text into number and unit. The
 * split is what the slider layout code relies on to size its text boxes.
 */
#include "gui/look_and_feel/LookAndFeel.h"

#include "presets/resources/ResourceIds.h"

#include <optional>
#include <regex>

namespace BV
{
// Picks one row of ids from the on or off table and resolves each property separately, so a button
// may take its own hover fill yet still fall back to the shared image and text colour.
LookAndFeel::ButtonStateStyle LookAndFeel::getButtonStateStyle (juce::Button& button, bool isHighlighted,
                                                                bool isDown) const
{
    // One button state: each property has an id to try first and, except for opacity, an id to
    // fall back on.
    struct Row
    {
        int fillId, fillFallback, textId, textFallback, imageId, imageFallback, opacityId;
        bool halveFallbackText;
    };

    using namespace Ids::Button;
    // The row order must match stateIndex below: disabled, down, over, normal. Moving a row here
    // without changing the index there gives a state the wrong look.
    static constexpr Row offRows[]{
        { stateOffDisabledColour, stateOffColour, textOffDisabledColour, juce::TextButton::textColourOffId,
          offDisabledImage, offImage, opacityOffDisabled, true },
        { stateOffDownColour, stateOffColour, textOffDownColour, juce::TextButton::textColourOffId, offDownImage,
          offImage, opacityOffDown, false },
        { stateOffOverColour, stateOffColour, textOffOverColour, juce::TextButton::textColourOffId, offOverImage,
          offImage, opacityOffOver, false },
        { stateOffColour, stateOffColour, juce::TextButton::textColourOffId, juce::TextButton::textColourOffId,
          offImage, offImage, opacityOffNormal, false },
    };
    static constexpr Row onRows[]{
        { stateOnDisabledColour, stateOnColour, textOnDisabledColour, juce::TextButton::textColourOnId, onDisabledImage,
          onImage, opacityOnDisabled, true },
        { stateOnDownColour, stateOnColour, textOnDownColour, juce::TextButton::textColourOnId, onDownImage, onImage,
          opacityOnDown, false },
        { stateOnOverColour, stateOnColour, textOnOverColour, juce::TextButton::textColourOnId, onOverImage, onImage,
          opacityOnOver, false },
        { stateOnColour, stateOnColour, juce::TextButton::textColourOnId, juce::TextButton::textColourOnId, onImage,
          onImage, opacityOnNormal, false },
    };

    // Disabled wins over pressed, and pressed wins over hover. An enabled button that is both down
    // and highlighted gets index 1, the down row.
    const bool disabled = !button.isEnabled();
    const auto stateIndex = disabled ? 0 : isDown ? 1 : isHighlighted ? 2 : 3;
    const auto& row = (button.getToggleState() ? onRows : offRows)[stateIndex];

    ButtonStateStyle style;

    // The state-specific colours count only when set on the button itself.
    style.fillColour =
        button.isColourSpecified (row.fillId) ? button.findColour (row.fillId) : button.findColour (row.fillFallback);

    // A text colour set for the state is taken as it is. The halved alpha applies to the fallback
    // colour of a disabled button: alpha 200 becomes 100.
    if (button.isColourSpecified (row.textId))
        style.textColour = button.findColour (row.textId);
    else
    {
        style.textColour = button.findColour (row.textFallback);
        if (row.halveFallbackText)
            style.textColour = style.textColour.withAlpha (static_cast<juce::uint8> (
                juce::jmin (255, juce::roundToInt (static_cast<float> (style.textColour.getAlpha()) * 0.5f))));
    }

    // When neither image is specified, style.image keeps its initial value.
    if (isImageSpecified (button, row.imageId))
        style.image = findImage (button, row.imageId);
    else if (isImageSpecified (button, row.imageFallback))
        style.image = findImage (button, row.imageFallback);

    style.opacity = isValueSpecified (button, row.opacityId) ? findFloatValue (button, row.opacityId) : 1.0f;
    return style;
}

// Fills from the low end of the slider to sliderPos. The thickness is a fraction of the slider's
// cross dimension, not a pixel count.
void LookAndFeel::drawLinearSliderValueBar (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float, float, juce::Slider::SliderStyle, juce::Slider& slider) const
{
    g.setColour (slider.findColour (Ids::Linear::valueBarColour));
    const auto f = findFloatValue (slider, Ids::Linear::valueBarThickness);
    const auto style = slider.getSliderStyle();
    const auto fx = static_cast<float> (x), fy = static_cast<float> (y);
    const auto fw = static_cast<float> (width), fh = static_cast<float> (height);

    // Y grows downwards, so the vertical bar hangs from sliderPos to the bottom edge. With x 0,
    // width 40 and thickness 0.5 it is 20 wide and starts at 10.
    if (slider.isVertical())
    {
        const auto w = f * fw;
        g.fillRect (juce::Rectangle<float> ((fx + fw) * 0.5f - w * 0.5f, sliderPos, w, (fy + fh) - sliderPos));
    }
    else
    {
        juce::ignoreUnused (style);
        const auto h = f * fh;
        g.fillRect (juce::Rectangle<float> (fx, (fy + fh) * 0.5f - h * 0.5f, sliderPos - fx, h));
    }
}

// Despite the name, the result is a transform that maps image pixels to the target rectangle. Just
// the size of area is used, so the placement is relative to its top left corner. An image without
// pixels gives the identity transform.
juce::AffineTransform LookAndFeel::getImageBounds (const juce::Image& image, juce::Rectangle<int> area, float marginX,
                                                   float marginY, bool keepAspect)
{
    // An image without pixels has no shape to place.
    if (!image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return {};

    auto x = marginX, y = marginY;
    auto w = static_cast<float> (area.getWidth()) - 2.0f * marginX;
    auto h = static_cast<float> (area.getHeight()) - 2.0f * marginY;
    const auto iw = static_cast<float> (image.getWidth()), ih = static_cast<float> (image.getHeight());

    // Margins can use up the area; the size check keeps the ratio h / w below from dividing by
    // zero.
    if (keepAspect && w > 0.0f && h > 0.0f)
    {
        // Compares the height-to-width ratios to find the limiting side. A 200 by 100 image in a
        // 100 by 100 area has r 0.5 against 1, so it takes the full width, becomes 50 high and
        // moves down by 25.
        const auto r = ih / iw;
        float nw, nh;

        if (r > h / w)
        {
            nh = h;
            nw = h / r;
        }
        else
        {
            nw = w;
            nh = r * w;
        }

        x += (w - nw) * 0.5f;
        y += (h - nh) * 0.5f;
        w = nw;
        h = nh;
    }

    // Stretching is right here in both modes, because the rectangle already has the image's
    // proportions when keepAspect was applied.
    return juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
        .getTransformToFit ({ 0.0f, 0.0f, iw, ih }, { x, y, w, h });
}

void drawFittedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                     juce::Justification justification, int maximumLines, float minimumHorizontalScale)
{
    if (text.isEmpty() || area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    // The rounded rectangle serves the clip test alone. The glyphs are laid out from the float
    // area, so text keeps its fractional position.
    const juce::Rectangle<int> rounded (juce::roundToInt (area.getX()), juce::roundToInt (area.getY()),
                                        juce::roundToInt (area.getWidth()), juce::roundToInt (area.getHeight()));

    if (!g.getClipBounds().intersects (rounded))
        return;

    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (g.getCurrentFont(), text, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                          justification, maximumLines, minimumHorizontalScale);
    glyphs.draw (g, juce::AffineTransform());
}

// Writes capture group 1 to number and group 2 to unit. Without a match, number receives the whole
// text and unit is left untouched, so callers should pass in an empty unit.
void splitValueAndUnit (const juce::String& text, const juce::String& pattern, juce::String& number, juce::String& unit)
{
    // The compiled pattern is kept per thread: value texts are split on every slider change.
    struct Compiled
    {
        juce::String source;
        std::optional<std::regex> regex;
    };
    thread_local Compiled compiled;

    // Compiles again when the pattern differs from the last one used on this thread. An invalid
    // pattern leaves the regex empty, which leads to the whole-text result at the end.
    if (!compiled.regex.has_value() || compiled.source != pattern)
    {
        compiled.source = pattern;
        try
        {
            compiled.regex.emplace (pattern.toStdString(), std::regex::ECMAScript);
        }
        catch (const std::regex_error&)
        {
            compiled.regex.reset();
        }
    }

    if (compiled.regex.has_value())
    {
        // The match holds iterators into this string, so it must be a named variable that outlives
        // the reads of match below.
        const auto subject = text.toStdString();
        std::smatch match;

        // The pattern has to cover the entire text. For example, "([0-9.]+) *(.*)" splits "12.5
        // dB" into "12.5" and "dB".
        if (std::regex_match (subject, match, *compiled.regex))
        {
            number = match.size() > 1 && match[1].matched ? juce::String (match[1].str()) : juce::String();
            unit = match.size() > 2 && match[2].matched ? juce::String (match[2].str()) : juce::String();
            return;
        }
    }

    number = text;
}
} // namespace BV
