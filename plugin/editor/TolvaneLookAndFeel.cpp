/*
 * Fills the value and colour tables of the base look-and-feel once, at construction. The base does
 * the drawing from these entries, so a change of size, switch or colour here needs no drawing
 * code. An owner that later sets the same key on its instance replaces the entry made here.
 */
#include "editor/TolvaneLookAndFeel.h"

#include "presets/resources/ResourceIds.h"

namespace
{
const juce::Colour accent{ 0xffff6e1e };
const juce::Colour midGrey{ 0xff868483 };
const juce::Colour transparent{ 0x00000000 };

/** Drawing proportions are single-precision constants, kept as the double nearest to each. */
juce::var proportion (float value) { return (double) value; }
} // namespace

TolvaneLookAndFeel::TolvaneLookAndFeel()
{
    using namespace BV::Ids;

    setValue (Label::justification, (int) juce::Justification::centred);
    setColour (LabelForSlider::valueColour, accent);
    setValue (LabelForSlider::valueStays, true);
    setColour (juce::ComboBox::backgroundColourId, transparent);

    setValue (Rotary::backgroundShown, true);
    setValue (Rotary::pointerShown, true);
    setValue (Rotary::unitBelow, true);
    // Going through float keeps the stored number equal to the float constant: it holds about
    // 0.1000000015, not 0.1, and a cast back to float gives exactly 0.1f.
    setValue (Rotary::pointerSize, proportion (0.1f));
    setValue (Rotary::arcSize, proportion (1.0f));
    setValue (Rotary::arcThickness, proportion (0.02f));
    setValue (Rotary::unitGap, proportion (-0.03f));
    setValue (Rotary::textBoxOffsetY, proportion (0.05f));

    setValue (Linear::widenForRange, false);
    setValue (Linear::valueBarShown, true);
    setValue (Linear::valueBarThickness, proportion (0.03f));

    setColour (juce::Slider::rotarySliderOutlineColourId, midGrey);
    setColour (juce::Slider::thumbColourId, accent);
    setColour (Linear::valueBarColour, accent);

    setValue (Button::cornerSize, 0);
    setValue (Button::opacityOffDisabled, proportion (0.7f));
    setValue (Button::opacityOnDisabled, proportion (0.7f));
    setColour (juce::TextButton::buttonColourId, transparent);
    setColour (juce::TextButton::buttonOnColourId, transparent);

    setValue (SvgButton::insetY, proportion (0.25f));
    setValue (SvgButton::insetX, proportion (0.25f));

    // The cast picks the overload that takes alpha as a byte, where 0x80 is 128 of 255, about half
    // opaque; the float overload counts 1.0 as opaque.
    setColour (juce::TextEditor::focusedOutlineColourId, midGrey.withAlpha ((juce::uint8) 0x80));
    setColour (juce::TextEditor::highlightColourId, midGrey);
}
