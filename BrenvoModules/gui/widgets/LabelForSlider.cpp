/*
 * Shows a slider's name and value in one place, and builds the caption and number box that the
 * slider's popup can host. In the first, two labels lie on top of each other: showValue swaps them
 * by alpha and starts the hold timer, and the timer callback fades back to the name. Mouse events
 * reach it from the slider and both labels, to which it listens. In both classes, closing the
 * editor writes the typed value to the slider, whose change notification then refreshes the text.
 */
#include "gui/widgets/LabelForSlider.h"

#include "gui/look_and_feel/LookAndFeel.h"
#include "presets/resources/ResourceIds.h"

namespace BV
{
namespace
{
// One animator serves the whole desktop and outlives these labels, so the destructor has to cancel
// their fades.
juce::ComponentAnimator& animator() { return juce::Desktop::getInstance().getAnimator(); }
} // namespace

LabelForSlider::LabelForSlider (Slider* s, const juce::String& name, const juce::String& text) : slider (s)
{
    jassert (slider != nullptr);
    setName (name);
    nameLabel.setName (name);
    nameLabel.setText (text, juce::dontSendNotification);

    slider->addListener (this);
    // These registrations send the mouse events of the slider and of both labels to this
    // component's own handlers.
    slider->addMouseListener (this, false);
    nameLabel.addMouseListener (this, false);
    valueLabel.addMouseListener (this, false);

    nameLabel.setEditable (false, false, false);
    addAndMakeVisible (nameLabel);

    valueLabel.setAlpha (0.0f);
    // A double click opens the editor, a single click does not, and losing the focus keeps the
    // typed text.
    valueLabel.setEditable (false, true, false);
    addAndMakeVisible (valueLabel);

    for (auto* label : { &nameLabel, &valueLabel })
    {
        label->setMinimumHorizontalScale (1.0f);
        label->setComponentID (slider->getComponentID());
    }

    valueLabel.onEditorShow = [this]
    {
        auto* editor = valueLabel.getCurrentTextEditor();
        if (editor == nullptr)
            return;

        editor->setIndents (0, 0);
        editor->setBorder ({});
        // The editor starts with the slider's text alone; the suffix that valueText may append is
        // not part of what is typed.
        editor->setText (slider->getTextFromValue (slider->getValue()), true);
        editor->setJustification (valueLabel.getJustificationType());
        const auto colour = valueLabel.findColour (juce::Label::textColourId);
        editor->applyColourToAllText (colour, true);
        editor->setColour (juce::TextEditor::textColourId, colour);
        editor->moveCaretToEnd();
        // Without this the hold time could run out and fade the label while the user is typing.
        stopTimer();
    };

    valueLabel.onEditorHide = [this]
    {
        slider->setValue (slider->getValueFromText (valueLabel.getText()), juce::sendNotificationAsync);
        // Runs after the typed value is set, since the check works from the slider's current
        // value. It does nothing for a slider without an active link.
        slider->keepLinkedPairInRange();
        // Replaces the typed text with the slider's own reading, which may have been limited or
        // snapped, and starts the hold time again.
        showValue();
    };
}

LabelForSlider::~LabelForSlider()
{
    // Everything that could still call back into this object or its labels is detached before the
    // members go. The slider is used here too, so it must still exist.
    stopTimer();
    animator().cancelAnimation (&valueLabel, false);
    animator().cancelAnimation (&nameLabel, false);
    valueLabel.removeMouseListener (this);
    nameLabel.removeMouseListener (this);
    slider->removeMouseListener (this);
    slider->removeListener (this);
}

bool LabelForSlider::isEnabledWithParent() const { return isEnabled(); }

bool LabelForSlider::valueStaysShown() const
{
    // An unset value counts as false, so the label fades unless a resource asks for it to stay.
    return isValueSpecified (Ids::LabelForSlider::valueStays) && findBoolValue (Ids::LabelForSlider::valueStays);
}

juce::String LabelForSlider::valueText() const
{
    // The suffix follows without a space: "440" and "Hz" read "440Hz".
    const auto tail = findBoolValue (Ids::LabelForSlider::suffixFollowsValue) ? slider->getSuffix() : juce::String();
    const auto text = slider->getTextFromValue (slider->getValue());
    return text.isEmpty() ? tail : text + tail;
}

void LabelForSlider::showValue()
{
    valueLabel.setText (valueText(), juce::dontSendNotification);
    // Cancelling with true makes a running fade jump to its end state, so the alphas have to be
    // set after it.
    animator().cancelAnimation (&valueLabel, true);
    animator().cancelAnimation (&nameLabel, true);
    // JUCE's fadeOut leaves the label invisible as well as transparent, so alpha alone would not
    // bring it back.
    valueLabel.setVisible (true);
    valueLabel.setAlpha (1.0f);
    nameLabel.setAlpha (0.0f);

    // Calling this again restarts the hold time, so steady changes keep the value up. A hold time
    // of 0 becomes 1 ms.
    if (!valueStaysShown())
        startTimer (juce::jmax (1, findIntValue (Ids::LabelForSlider::holdMs)));
}

void LabelForSlider::timerCallback()
{
    // The timer keeps running during a drag and asks again each interval. With a hold of 1000 ms
    // and a still drag that ends at 1500, the tick at 1000 is skipped and the one at 2000 fades.
    if (isDragging)
        return;

    stopTimer();
    const auto fadeMs = findIntValue (Ids::LabelForSlider::fadeMs);
    animator().fadeOut (&valueLabel, fadeMs);
    animator().fadeIn (&nameLabel, fadeMs);
}

void LabelForSlider::sliderValueChanged (juce::Slider*)
{
    if (slider->isEnabled() && (slider->isMouseOver() || slider->isMouseButtonDown()))
        showValue();
    else if (valueStaysShown() && !valueLabel.isBeingEdited())
        // A value on screen for good must never be an old one: the host's, a preset's and the
        // slider's own first value (which may arrive after the layout) replace it too.
        valueLabel.setText (valueText(), juce::dontSendNotification);
}

void LabelForSlider::mouseDown (const juce::MouseEvent&)
{
    if (isEnabledWithParent())
        showValue();
}

void LabelForSlider::mouseMove (const juce::MouseEvent& e)
{
    // Hovering counts over this component and its labels, not over the slider itself, whose moves
    // arrive here as well.
    if (findBoolValue (Ids::LabelForSlider::showOnHover) && isEnabledWithParent() && e.originalComponent != slider)
        showValue();
}

void LabelForSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    slider->mouseWheelMove (e, wheel);
    showValue();
}

void LabelForSlider::resized()
{
    using namespace Ids::LabelForSlider;

    // A staying value has no timer or user action to wait for, so the layout brings it up.
    if (valueStaysShown())
        showValue();

    const auto justification = juce::Justification (findIntValue (Ids::LabelForSlider::justification));

    for (auto* label : { &valueLabel, &nameLabel })
    {
        label->setBounds (getLocalBounds());
        label->setJustificationType (justification);
    }

    colourChanged();

    if (isFontSpecified (nameFont))
    {
        nameLabel.setFont (findFont (nameFont));
        // The value label takes the name's font unless it has one of its own.
        valueLabel.setFont (isFontSpecified (valueFont) ? findFont (valueFont) : findFont (nameFont));
    }
}

void LabelForSlider::colourChanged()
{
    using namespace Ids::LabelForSlider;

    // A colour counts as set when this component or its look-and-feel holds it.
    const auto isSet = [this] (int id) { return isColourSpecified (id) || getLookAndFeel().isColourSpecified (id); };

    // The name label's colour serves the value label too, unless that has its own.
    const auto apply = [&] (int nameId, int valueId, int labelColourId)
    {
        // With only the name's colour set, both labels get it; with both set, each gets its own;
        // with neither, the labels keep what they have.
        if (isSet (valueId))
            valueLabel.setColour (labelColourId, findColour (valueId));

        if (isSet (nameId))
        {
            nameLabel.setColour (labelColourId, findColour (nameId));
            if (!isSet (valueId))
                valueLabel.setColour (labelColourId, findColour (nameId));
        }
    };

    apply (nameColour, valueColour, juce::Label::textColourId);
    apply (nameBackground, valueBackground, juce::Label::backgroundColourId);
}

//==================================================================================================
Slider::FloatingTextBox::FloatingTextBox (const juce::String& caption, juce::Slider* s) : slider (s)
{
    jassert (slider != nullptr);
    slider->addListener (this);

    captionLabel.setText (caption, juce::dontSendNotification);
    // Clicks on the caption pass through to the component behind it.
    captionLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (captionLabel);

    valueLabel.setEditable (false, true, false);
    addAndMakeVisible (valueLabel);
    showValue();

    valueLabel.onEditorShow = [this]
    {
        if (auto* editor = valueLabel.getCurrentTextEditor())
            editor->setInputRestrictions (10, "0123456789.- K");

        // The popup's hide timer checks this flag and leaves the popup open while it is true.
        if (auto* own = dynamic_cast<Slider*> (slider))
            own->keepPopupDisplay = true;
    };

    valueLabel.onEditorHide = [this]
    {
        slider->setValue (valueLabel.getText().getDoubleValue());

        if (auto* own = dynamic_cast<Slider*> (slider))
            own->keepPopupDisplay = false;
    };
}

// The slider must still exist here. Its destructor meets this by destroying the popup, and this
// box with it, first.
Slider::FloatingTextBox::~FloatingTextBox() { slider->removeListener (this); }

void Slider::FloatingTextBox::showValue()
{
    // The slider's suffix alone: its unit label also holds the letters that the value text
    // carries already.
    auto* own = dynamic_cast<Slider*> (slider);
    const auto suffix = own != nullptr ? own->getSuffix() : slider->getTextValueSuffix();
    valueLabel.setText (slider->getTextFromValue (slider->getValue()) + " " + suffix, juce::dontSendNotification);
}

void Slider::FloatingTextBox::sliderValueChanged (juce::Slider*) { showValue(); }

void Slider::FloatingTextBox::resized()
{
    auto& lf = slider->getLookAndFeel();
    const auto font = lf.getSliderPopupFont (*slider);
    captionLabel.setFont (font);
    valueLabel.setFont (font);

    auto* own = dynamic_cast<LookAndFeel*> (&lf);
    // A look-and-feel of another type has no say in this, and the caption is shown.
    const auto captionShown = own == nullptr || own->isSliderFloatingTextBoxTitleVisible (*slider);

    juce::FlexBox column;
    column.flexDirection = juce::FlexBox::Direction::column;

    if (captionShown)
        column.items.add (juce::FlexItem (captionLabel).withFlex (1.0f));

    // Equal flex shares the height: a box 48 px high leaves 40 inside the margin, 20 for each
    // label, or all 40 for the value when the caption is hidden.
    column.items.add (juce::FlexItem (valueLabel).withFlex (1.0f));
    captionLabel.setVisible (captionShown);

    const auto area = getLocalBounds().reduced (4);
    column.performLayout (juce::Rectangle<int> (area.getX(), area.getY(), juce::jmax (0, area.getWidth()),
                                                juce::jmax (0, area.getHeight())));
}
} // namespace BV
