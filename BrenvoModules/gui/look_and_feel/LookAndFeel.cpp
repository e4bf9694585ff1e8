/*
 * Gives the product's widgets their default look and the means to read it. Construction stores
 * tables of colours, fonts and values under resource ids. The find and isSpecified methods pass a
 * component, an id and this object to ResourceLookup, so the search rules live there and not here.
 * The drawing methods fetch their settings through those same lookups at paint time, so a changed
 * value takes effect at the next repaint. A new setting that needs a default belongs in the tables
 * rather than in the drawing code.
 */
#include "gui/look_and_feel/LookAndFeel.h"

#include "presets/resources/ResourceIds.h"
#include "presets/resources/ResourceLookup.h"

namespace BV
{
namespace
{
// One row of the colour table, pairing a colour id with its default.
struct ColourDefault
{
    int id;
    // Alpha is the top byte, then red, green and blue. 0xB2000000 is black at alpha 178 of 255,
    // about 70 percent, and 0x00FFFFFF is fully transparent, so it paints nothing.
    juce::uint32 argb;
};

// Colours the constructor stores; every other colour keeps LookAndFeel_V4's dark scheme.
const ColourDefault colourDefaults[]{
    { juce::TextButton::buttonColourId, 0x00000000 },
    { juce::TextButton::buttonOnColourId, 0x00000000 },
    { Ids::Button::stateOffColour, 0x00000000 },
    { Ids::Button::stateOnColour, 0x00000000 },
    { juce::TextButton::textColourOnId, 0xFFFFFFFF },
    { juce::ToggleButton::textColourId, 0xFFFFFFFF },
    { juce::AlertWindow::backgroundColourId, 0xFF28292A },
    { juce::AlertWindow::outlineColourId, 0xFF0091E6 },
    { Ids::ChangeLog::backgroundColour, 0xFFFFFFFF },
    { Ids::ChangeLog::textColour, 0xFF000000 },
    { juce::PopupMenu::backgroundColourId, 0xFF151617 },
    { juce::PopupMenu::highlightedBackgroundColourId, 0xFF28292A },
    { juce::ComboBox::backgroundColourId, 0x00FFFFFF },
    { juce::ComboBox::textColourId, 0xFFFFFFFF },
    { juce::ComboBox::arrowColourId, 0xFFFFFFFF },
    { juce::ComboBox::outlineColourId, 0x00FFFFFF },
    { juce::ComboBox::focusedOutlineColourId, 0x00FFFFFF },
    { Ids::RollingLabel::textColour, 0xFFFFFFFF },
    { juce::BubbleComponent::backgroundColourId, 0xB2000000 },
    { Ids::Rotary::valueColour, 0xFFFFFFFF },
    { Ids::Linear::valueColour, 0xFFFFFFFF },
    { Ids::Linear::thumbColour, 0xFF808080 },
    { Ids::Linear::valueBarColour, 0xFF808080 },
    { Ids::LabelForSlider::nameColour, 0xFFFFFFFF },
    { Ids::About::namesColour, 0xFFFFFFFF },
    { Ids::About::valuesColour, 0xFFD3D3D3 },
};

// Fonts the constructor stores: JUCE's default font (height 14, default typeface, plain).
const int fontDefaults[]{
    // These ids share one default, so a font that should differ has to be set separately after
    // storeDefaults.
    Ids::Button::font,     Ids::ToggleButton::font, Ids::ComboBox::font,
    Ids::Label::font,      Ids::RollingLabel::font, Ids::Rotary::valueFont,
    Ids::Rotary::unitFont, Ids::Linear::valueFont,  Ids::Linear::unitFont,
};

// One row of the value table, pairing a resource id with its default.
struct ValueDefault
{
    int id;
    // The var keeps the type of the literal in the table, so 5.0 is stored as a double, 100 as an
    // int and true as a bool. Write new rows in the type their readers expect.
    juce::var value;
};

// Single-precision constants widened to double, as a product that sets floats would store them.
double widened (float f) { return static_cast<double> (f); }

// Gives the shared table of default values. Numbers passed through widened keep their float
// rounding: 0.1f becomes about 0.1000000015 as a double and narrows back to exactly 0.1f, whereas
// it does not equal the double 0.1.
const std::vector<ValueDefault>& valueDefaults()
{
    // Built on the first call and shared by all instances after that. As a local static it is
    // initialised once even if threads race, and it does not depend on the order in which global
    // objects are constructed. The slider's split pattern captures a number and a unit: "12.5 dB"
    // gives "12.5" and "dB", and the unit needs at least one letter.
    static const std::vector<ValueDefault> defaults{
        // Buttons and the state style.
        { Ids::Button::cornerSize, 5.0 },
        { Ids::Button::outlineThickness, 1.0 },
        { Ids::Button::opacityOffDown, widened (0.75f) },
        { Ids::Button::opacityOffOver, widened (0.8f) },
        { Ids::Button::opacityOffDisabled, widened (0.3f) },
        { Ids::Button::opacityOnDown, widened (0.75f) },
        { Ids::Button::opacityOnOver, widened (0.8f) },
        { Ids::Button::opacityOnDisabled, widened (0.3f) },
        { Ids::Button::fitImage, true },
        { Ids::Button::keepImageAspect, false },
        { Ids::Button::alphaHitTest, true },
        { Ids::Button::alphaThreshold, 0.0 },
        { Ids::Button::crossFadeEnabled, true },
        { Ids::Button::crossFadeMs, 100 },
        { Ids::Button::crossFadeSteps, 10 },
        { Ids::Button::textJustification, 36 },
        { Ids::SvgButton::placement, 36 },
        { Ids::SvgButton::textShown, false },
        { Ids::SvgButton::textJustification, 36 },
        // Toggle buttons.
        { Ids::ToggleButton::boxPosition, 0 },
        { Ids::ToggleButton::downTextOpacity, widened (0.75f) },
        // Combo boxes.
        { Ids::ComboBox::arrowTop, widened (0.375f) },
        { Ids::ComboBox::arrowSize, widened (0.25f) },
        { Ids::ComboBox::rightMargin, widened (0.15f) },
        { Ids::ComboBox::leftMargin, widened (0.15f) },
        { Ids::ComboBox::arrowGap, 0.0 },
        { Ids::ComboBox::cornerSize, 0.0 },
        { Ids::ComboBox::arrowShown, true },
        { Ids::ComboBox::disabledArrowOpacity, 1.0 },
        // Rolling labels.
        { Ids::RollingLabel::justification, 36 },
        { Ids::RollingLabel::pauseMs, 1000 },
        { Ids::RollingLabel::speed, widened (0.1f) },
        { Ids::RollingLabel::ticksPerSecond, 60 },
        // Sliders.
        { Ids::Slider::wheelFactor, 1.0 },
        { Ids::Slider::fineWheelFactor, widened (0.1f) },
        { Ids::FloatingBox::enabled, true },
        { Ids::Slider::splitPattern, "([0-9.]*) *([a-zA-Z]+)" },
        { Ids::ValueEntry::rounded, true },
        { Ids::FloatingBox::captionShown, true },
        { Ids::ValueEntry::roundingDigits, 4 },
        { Ids::Slider::disabledAlphaFactor, widened (0.6f) },
        { Ids::Rotary::valueShown, true },
        { Ids::Rotary::unitShown, true },
        { Ids::Rotary::unitGap, widened (0.05f) },
        { Ids::Rotary::unitBelow, false },
        { Ids::Rotary::backgroundSize, 1.0 },
        { Ids::Rotary::arcShown, true },
        { Ids::Rotary::arcSize, 1.0 },
        { Ids::Rotary::arcStart, 0 },
        { Ids::Rotary::knobSize, widened (0.95f) },
        { Ids::Rotary::pointerShown, true },
        { Ids::Rotary::pointerSize, widened (0.2f) },
        { Ids::Rotary::pointerDistance, widened (0.33f) },
        { Ids::Rotary::capSize, widened (0.5f) },
        { Ids::Rotary::arcThickness, widened (0.1f) },
        { Ids::Linear::thumbSize, 1.0 },
        { Ids::Linear::thumbShown, true },
        { Ids::Linear::valueShown, true },
        { Ids::Linear::unitShown, true },
        { Ids::Linear::unitGap, widened (0.05f) },
        { Ids::Linear::widenForRange, true },
        { Ids::Linear::unitBelow, false },
        { Ids::Linear::valueBarShown, false },
        { Ids::Linear::valueBarThickness, widened (0.5f) },
        { Ids::LabelForSlider::justification, 36 },
        { Ids::LabelForSlider::holdMs, 2000 },
        { Ids::LabelForSlider::fadeMs, 100 },
        { Ids::LabelForSlider::showOnHover, false },
        { Ids::LabelForSlider::suffixFollowsValue, true },
        { Ids::Slider::wheelAlwaysFine, false },
        { Ids::Slider::fineWheelIntervalMs, 50 },
        // About box.
        { Ids::About::logoHeight, 140 },
        { Ids::About::gapAfterLogo, 33 },
        { Ids::About::logoTop, 35 },
        { Ids::About::gapBeforeCredit, 28 },
    };
    return defaults;
}

// Turns an opacity into a colour's alpha byte, so 0.8 gives 204. Limiting the range first matters
// because the cast would wrap: 1.2 would come to 306 and be stored as 50.
juce::uint8 alphaByte (float alpha)
{
    if (alpha <= 0.0f)
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return static_cast<juce::uint8> (juce::roundToInt (alpha * 255.0f));
}
} // namespace

LookAndFeel::LookAndFeel() { storeDefaults(); }

LookAndFeel::~LookAndFeel() = default;

// Writes the three tables into this object. It runs after the base class has set up its own
// scheme, so the listed colours replace the scheme's. Calling it again later would put these
// defaults back over colours a product has set in the meantime.
void LookAndFeel::storeDefaults()
{
    for (const auto& c : colourDefaults)
        setColour (c.id, juce::Colour (c.argb));

    for (const auto id : fontDefaults)
        setFont (id, juce::Font());

    for (const auto& v : valueDefaults())
        setValue (v.id, v.value);
}

//==================================================================================================
juce::Image LookAndFeel::findImage (const juce::Component& c, int id) const
{
    // This object goes along as the last argument so that the lookup can consult what is stored
    // here; the other forwarding methods below do the same.
    return ResourceLookup::findImage (c, id, this);
}

bool LookAndFeel::isImageSpecified (const juce::Component& c, int id) const
{
    return ResourceLookup::isImageSpecified (c, id, this);
}

juce::Drawable* LookAndFeel::findSVG (const juce::Component& c, int id) const
{
    return ResourceLookup::findSVG (c, id, this);
}

bool LookAndFeel::isSVGSpecified (const juce::Component& c, int id) const
{
    return ResourceLookup::isSVGSpecified (c, id, this);
}

juce::Font LookAndFeel::findFont (const juce::Component& c, int id) const
{
    return ResourceLookup::findFont (c, id, this);
}

bool LookAndFeel::isFontSpecified (const juce::Component& c, int id) const
{
    return ResourceLookup::isFontSpecified (c, id, this);
}

bool LookAndFeel::isValueSpecified (const juce::Component& c, int id) const
{
    // Lets drawing code tell an unset option from a set one, as drawComboBoxArrow does for arrow
    // rounding, which has no entry in the default table.
    return ResourceLookup::isValueSpecified (c, id, this);
}

bool LookAndFeel::findBoolValue (const juce::Component& c, int id) const
{
    // The typed finders take the same ids as the value table, so a caller must choose the one that
    // fits the stored type: ComboBox::arrowShown is a bool, LabelForSlider::holdMs an int.
    return ResourceLookup::findBoolValue (c, id, this);
}

int LookAndFeel::findIntValue (const juce::Component& c, int id) const
{
    return ResourceLookup::findIntValue (c, id, this);
}

float LookAndFeel::findFloatValue (const juce::Component& c, int id) const
{
    // Table values held as doubles come back here as floats, which restores the single-precision
    // constants exactly.
    return ResourceLookup::findFloatValue (c, id, this);
}

juce::String LookAndFeel::findStringValue (const juce::Component& c, int id) const
{
    return ResourceLookup::findStringValue (c, id, this);
}

juce::Colour LookAndFeel::findOwnColour (const juce::Component& c, int colourId)
{
    // Passing false keeps parent components out of the search. The component's own colour wins,
    // and otherwise its current look-and-feel answers, which need not be this object.
    return c.findColour (colourId, false);
}

bool LookAndFeel::isOwnColourSpecified (const juce::Component& c, int colourId)
{
    // Looks only at colours set on the component itself. A default from the colour table does not
    // count, so this can be false while findOwnColour still returns that default.
    return c.isColourSpecified (colourId);
}

//==================================================================================================
void LookAndFeel::fillButtonBackground (juce::Graphics& g, juce::Button& button, juce::Colour backgroundColour,
                                        juce::Colour stateColour, float)
{
    // The radius comes from the button's resources, with a stored default of 5.
    const auto corner = findFloatValue (button, Ids::Button::cornerSize);
    const auto bounds = button.getLocalBounds().toFloat();

    // The background goes down first and the state colour over it, both with the same shape so
    // their edges match. A translucent state colour tints the background, an opaque one hides it,
    // and the transparent state defaults leave it unchanged.
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (bounds, corner);
    g.setColour (stateColour);
    g.fillRoundedRectangle (bounds, corner);
}

void LookAndFeel::drawComboBoxArrow (juce::Graphics& g, float alpha, int x, int y, int width, int height,
                                     juce::ComboBox& box)
{
    const auto fx = static_cast<float> (x), fy = static_cast<float> (y);
    const auto fw = static_cast<float> (width), fh = static_cast<float> (height);
    juce::Path path;

    // The arrow points up while the list is open and down otherwise. With x = 10, y = 20, width 8
    // and height 4, the closed arrow has its base from (10, 20) to (18, 20) and its tip at (14,
    // 24); the open one has its base at y = 24 and its tip at (14, 20).
    if (box.isPopupActive())
        path.addTriangle (fx, fy + fh, fx + fw, fy + fh, fx + fw / 2.0f, fy);
    else
        path.addTriangle (fx, fy, fx + fw, fy, fx + fw / 2.0f, fy + fh);

    // Corners stay sharp until a product sets a rounding radius, since no default is stored for
    // it.
    if (isValueSpecified (box, Ids::ComboBox::arrowRounding))
        path = path.createPathWithRoundedCorners (findFloatValue (box, Ids::ComboBox::arrowRounding));

    // The alpha passed in replaces the alpha of the arrow colour instead of multiplying it, so a
    // half-transparent arrow colour is drawn opaque when alpha is 1.
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (alphaByte (alpha)));

    if (!path.isEmpty())
        g.fillPath (path);
}

// Paints nothing, like the knob and cap methods below. Of the rotary drawing methods here only the
// pointer leaves a mark, so a product that wants the other parts drawn must supply them.
void LookAndFeel::drawRotarySliderBackground (juce::Graphics&, int, int, int, int, juce::Slider&) {}

void LookAndFeel::drawRotarySliderKnob (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) {}

void LookAndFeel::drawRotarySliderPointer (juce::Graphics& g, juce::Rectangle<float> area, juce::Slider& slider)
{
    // The slider's thumb colour is not in the colour table, so unless a product sets it the base
    // scheme's colour is used.
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    // Fills the rectangle upright in the current coordinates of g. No angle is applied here, so
    // any rotation towards the slider's value must already be in the graphics transform when this
    // is called.
    g.fillRect (area);
}

void LookAndFeel::drawRotarySliderCap (juce::Graphics&, int, int, int, int, juce::Slider&) {}
} // namespace BV
