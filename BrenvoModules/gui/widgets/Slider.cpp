/*
 * Implements a parameter slider with its own number and unit labels, a popup showing the value,
 * and a link that moves a partner slider by the same amount. A change of value arrives in
 * valueChanged, which moves the linked partner and refreshes the popup; text refreshes go through
 * onTextBoxUpdate, which splits the value text between the two labels. Presses, wheel turns and
 * modifier keys set the link state that valueChanged reads. Link offsets count from two reference
 * values, taken anew when a link starts. The link and popup state belongs to the message thread.
 */
#include "gui/widgets/Slider.h"

#include "gui/look_and_feel/LookAndFeel.h"
#include "gui/widgets/ComponentPlacement.h"
#include "parameters/attachments/ParameterAttachments.h"
#include "presets/resources/ResourceIds.h"

#include <cmath>
#include <limits>

namespace BV
{
namespace
{
juce::int64 wallClockMilliseconds() { return juce::Time::currentTimeMillis(); }

int nearest (float v) { return juce::roundToInt (v); }

/** The nearest whole number, halves away from zero (100.5 reads 101, as a person rounds; JUCE's
    roundToInt would give 100), and never "-0". A number too large for that is left as it was. */
juce::String wholeNumberText (double v, const juce::String& asItWas)
{
    constexpr auto largestWhole = (double) std::numeric_limits<juce::int64>::max();
    const auto rounded = std::round (v);

    // Written as a negation so that NaN, for which the comparison is false, also returns the old
    // text instead of reaching the integer cast. The cast is also what turns -0.0, from a value
    // such as -0.4, into "0".
    if (!(std::abs (rounded) < largestWhole))
        return asItWas;

    return juce::String (static_cast<juce::int64> (rounded));
}

// Tells whether the slider's travel runs along its width. Any style not listed here is measured by
// its height.
bool isHorizontalDragStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
           || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
}
} // namespace

/** The bubble of the popup display; hosts the floating text box when the look-and-feel says so,
    else shows the value text. */
class Slider::PopupDisplay : public juce::BubbleComponent, private juce::Timer
{
public:
    explicit PopupDisplay (Slider& s) : owner (s), font (s.getLookAndFeel().getSliderPopupFont (s))
    {
        setAlwaysOnTop (true);
        setAllowedPlacement (owner.getLookAndFeel().getSliderPopupPlacement (s));
        // A popup on the desktop has no parent from which to inherit the slider's look-and-feel,
        // so it is set directly and cleared again in the destructor.
        setLookAndFeel (&s.getLookAndFeel());

        if (auto* lf = dynamic_cast<LookAndFeel*> (&s.getLookAndFeel());
            lf != nullptr && lf->useSliderFloatingTextBox (s))
        {
            content = lf->createSliderFloatingTextBox (s);
            if (content != nullptr)
                addAndMakeVisible (*content);
        }
    }

    ~PopupDisplay() override { setLookAndFeel (nullptr); }

    bool hostsContent() const noexcept { return content != nullptr; }

    void paintContent (juce::Graphics& g, int w, int h) override
    {
        // The hosted box is a child component and paints itself; the text is drawn only for a
        // plain popup.
        if (content != nullptr)
            return;

        g.setFont (font);
        g.setColour (owner.findColour (juce::TooltipWindow::textColourId, true));
        g.drawFittedText (text, juce::Rectangle<int> (w, h), juce::Justification::centred, 1);
    }

    void getContentSize (int& w, int& h) override
    {
        // The hosted box's size comes from the look-and-feel that created it; a plain popup is
        // sized by its text. A text 40 px wide in a font 15 px high gives 58 by 24.
        if (content != nullptr)
        {
            if (auto* lf = dynamic_cast<LookAndFeel*> (&owner.getLookAndFeel()))
                lf->getSliderFloatingTextBoxSize (owner, w, h);
            return;
        }

        w = font.getStringWidth (text) + 18;
        h = static_cast<int> (font.getHeight() * 1.6f);
    }

    void resized() override
    {
        if (content == nullptr)
            return;

        int w = 0, h = 0;
        getContentSize (w, h);
        content->setBounds (getLocalBounds().withSizeKeepingCentre (w, h));
    }

    void updatePosition (const juce::String& newText)
    {
        // Stored before setPosition, because JUCE's bubble asks getContentSize for its size there
        // and a plain popup measures this text.
        text = newText;
        int dx = 0, dy = 0;

        if (auto* lf = dynamic_cast<LookAndFeel*> (&owner.getLookAndFeel()))
            lf->getSliderFloatingTextBoxOffset (owner, dx, dy);

        // The target has to be in the space the popup lives in: its parent's coordinates when it
        // has a parent, the screen's when it is a desktop window.
        auto target = getParentComponent() != nullptr
                          ? getParentComponent()->getLocalArea (&owner, owner.getLocalBounds())
                          : owner.getScreenBounds();
        setPosition (target.translated (dx, dy), 15, 10);
        repaint();
    }

    void startHideTimer (int ms) { startTimer (ms); }
    void stopHideTimer() { stopTimer(); }

private:
    void timerCallback() override
    {
        // While a value is being typed into the floating box the popup stays.
        if (owner.keepPopupDisplay)
            return;

        // The early return above leaves the timer running, so the question is put again at each
        // interval until the typing ends.
        stopTimer();
        owner.hidePopup();
    }

    Slider& owner;
    juce::Font font;
    juce::String text;
    std::unique_ptr<juce::Component> content;
};

//==================================================================================================
Slider::Slider (juce::AudioProcessorValueTreeState& s, const juce::String& parameterId, SliderStyle style)
    : ComponentBase<juce::Slider> (style, juce::Slider::TextBoxBelow), state (&s), clock (wallClockMilliseconds)
{
    initSlider();

    auto* parameter = s.getParameter (parameterId);
    jassert (parameter != nullptr); // the identifier must name a parameter of the state

    // A host's automation may move the parameter in every block: the attachment keeps what that
    // sends the message thread bounded.
    // The slider holds the parameter's value from the start, whichever thread builds it (a VST3
    // host on Linux builds the editor on its own thread).
    if (parameter != nullptr)
    {
        hostAttachment = std::make_unique<HostSliderAttachment> (*parameter, *this, s.undoManager);
        // Sent without notification, so that opening the editor does not report a change of the
        // parameter.
        juce::Slider::setValue (parameter->convertFrom0to1 (parameter->getValue()), juce::dontSendNotification);
    }
    setName (parameter->getName (1024));
    suffix = parameter->getLabel();
    unitLabel.setText (suffix, juce::dontSendNotification);
    setComponentID (parameterId);

    // Refreshes the value box through onTextBoxUpdate now that the value, the suffix and the id
    // are in place.
    lookAndFeelChanged();
}

Slider::~Slider()
{
    // Both popups go while the slider is still whole: a floating box removes itself from the
    // slider's listeners in its destructor, and the popup refers to its owner.
    popup.reset();
    retiredPopup.reset();

    if (linkParameter != nullptr && state != nullptr)
        state->removeParameterListener (linkParameter->getParameterID(), this);
}

void Slider::initSlider()
{
    // Velocity mode is off by default here, and Ctrl, Alt or Command held during a drag that JUCE
    // handles swaps to it.
    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    setSliderSnapsToMousePosition (false);
    unitLabel.setInterceptsMouseClicks (false, false);
    addChildComponent (unitLabel);
    onTextBoxUpdate = [this] { updateTextBox(); };
}

void Slider::setValueLabel (Label* label)
{
    // A null label ends the use of the old one; the other methods test for it before they touch
    // the number.
    valueLabel = label;

    if (label == nullptr)
        return;

    label->setEditable (false, true, false);
    // Clicks fall through to the slider, so a drag can start on the number. The double click that
    // opens the editor is therefore caught in mouseDoubleClick.
    label->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
    label->onEditorShow = [this] { handleEditorShown(); };
    label->onEditorHide = [this] { handleEditorHidden(); };

    // JUCE refreshes the value box by setting its text; the refresh then goes through
    // onTextBoxUpdate. An open editor owns the text until it closes.
    label->onTextWasChanged = [this]
    {
        if (updatingTextBox || valueLabel == nullptr || valueLabel->isBeingEdited())
            return;

        if (onTextBoxUpdate)
            onTextBoxUpdate();
    };
}

juce::String Slider::getValueLabelText() const
{
    return valueLabel != nullptr ? valueLabel->getText() : juce::String();
}

bool Slider::isRotaryStyle() const noexcept { return isRotary(); }

//==================================================================================================
void Slider::updateTextBox()
{
    if (valueLabel == nullptr)
        return;

    juce::String number, letters;
    splitValueAndUnit (getTextFromValue (getValue()), findStringValue (Ids::Slider::splitPattern), number, letters);

    {
        // Setting the number fires onTextWasChanged, which would call this method again; the flag
        // makes that callback return at once.
        const juce::ScopedValueSetter<bool> guard (updatingTextBox, true);
        valueLabel->setText (number, juce::dontSendNotification);
        unitLabel.setText (letters + suffix, juce::dontSendNotification);
    }

    // Before the first bounds there is nothing to lay out. Afterwards the unit's width may have
    // changed with its text, so the labels are placed again.
    if (getWidth() != 0 && getHeight() != 0)
        resized();
}

juce::String Slider::getTextFromValue (double v)
{
    const auto d = getNumDecimalPlacesToDisplay();

    if (textFromValueFunction != nullptr)
    {
        const auto text = textFromValueFunction (v);

        // Until a number of decimals has been asked for, the function's text is passed on as it
        // is.
        if (!decimalPlacesSet)
            return text;

        juce::String number, letters;
        splitValueAndUnit (text, findStringValue (Ids::Slider::splitPattern), number, letters);

        // Only the number is formatted again and the letters stay: with two decimals 1.256 becomes
        // 1.26, with none it becomes 1. A number too large for a whole-number cast keeps its text.
        if (d > 0)
            number = juce::String (static_cast<float> (number.getDoubleValue()), d);
        else
            number = wholeNumberText (number.getDoubleValue(), number);

        return number.isEmpty() ? letters : number + letters;
    }

    if (d < 1)
        return wholeNumberText (v, juce::String (v));

    return juce::String (v, d);
}

void Slider::setTextValueSuffix (const juce::String& newSuffix)
{
    juce::Slider::setTextValueSuffix (newSuffix);
    suffix = newSuffix;
    unitLabel.setText (newSuffix, juce::dontSendNotification);
}

// Returns what the unit label shows, with the letters split off the value text: "k" and the suffix
// "Hz" read "kHz". The bare suffix is in the suffix member.
juce::String Slider::getTextValueSuffix() const { return unitLabel.getText(); }

void Slider::setNumDecimalPlacesToDisplay (int n)
{
    // From here on getTextFromValue also formats the numbers that come from textFromValueFunction.
    // A negative count is taken as 0.
    decimalPlacesSet = true;
    juce::Slider::setNumDecimalPlacesToDisplay (juce::jmax (n, 0));
    updateTextBox();
}

//==================================================================================================
void Slider::layoutValueLabels()
{
    if (valueLabel == nullptr)
        return;

    auto* number = dynamic_cast<BV::Label*> (valueLabel.getComponent());
    const auto rotary = isRotaryStyle();

    using namespace Ids;
    const auto numberShown = findBoolValue (rotary ? Rotary::valueShown : Linear::valueShown);
    valueLabel->setVisible (numberShown);

    if (!numberShown)
    {
        if (!rotary)
            unitLabel.setVisible (false);
        return;
    }

    const auto numberFont = findFont (rotary ? Rotary::valueFont : Linear::valueFont);
    const auto numberColour = findColour (rotary ? Rotary::valueColour : Linear::valueColour);
    valueLabel->setColour (juce::Label::textColourId, numberColour);

    // The setters of BV::Label are not virtual, so they have to be called through that type to
    // store the override. A plain JUCE label takes its own setter.
    const auto setLabelFont = [] (juce::Label& l, BV::Label* own, const juce::Font& f)
    {
        if (own != nullptr)
            own->setFont (f);
        else
            l.setFont (f);
    };
    const auto setLabelJustification = [] (juce::Label& l, BV::Label* own, juce::Justification j)
    {
        if (own != nullptr)
            own->setJustificationType (j);
        else
            l.setJustificationType (j);
    };

    setLabelFont (*valueLabel, number, numberFont);
    setLabelJustification (*valueLabel, number, juce::Justification::centred);

    if (!findBoolValue (rotary ? Rotary::unitShown : Linear::unitShown))
    {
        unitLabel.setVisible (false);
        return;
    }

    const auto unitFontId = rotary ? Rotary::unitFont : Linear::unitFont;
    // The unit uses the number's font unless it has one of its own. Its colour falls back in the
    // same way, though only a rotary slider looks for a separate one.
    const auto unitFont = isFontSpecified (unitFontId) ? findFont (unitFontId) : numberFont;
    const auto unitColour =
        rotary && (isColourSpecified (Rotary::unitColour) || getLookAndFeel().isColourSpecified (Rotary::unitColour))
            ? findColour (Rotary::unitColour)
            : numberColour;
    unitLabel.setFont (unitFont);
    unitLabel.setColour (juce::Label::textColourId, unitColour);

    // Measures the unit label's full text, letters and suffix, since this width becomes the
    // label's width.
    const auto w = unitFont.getStringWidthFloat (getTextValueSuffix());
    const auto h = unitFont.getHeight();
    const auto gapId = rotary ? Rotary::unitGap : Linear::unitGap;
    const auto labelBounds = valueLabel->getBounds().toFloat();

    if (findBoolValue (rotary ? Rotary::unitBelow : Linear::unitBelow))
    {
        // The gap is a fraction of the slider's height: 0.05 at 80 px moves the unit 4 px below
        // the number. Beside the number it is a fraction of the width instead.
        const auto g = isValueSpecified (gapId) ? findFloatValue (gapId) * static_cast<float> (getHeight()) : 0.0f;
        unitLabel.setJustificationType (juce::Justification::centred);
        Utils::setBoundsFloat (unitLabel, static_cast<float> (getWidth()) / 2.0f - w * 0.5f,
                               labelBounds.getBottom() + g, w, h);
    }
    else
    {
        const auto g = isValueSpecified (gapId) ? findFloatValue (gapId) * static_cast<float> (getWidth()) : 0.0f;
        const auto justification = rotary ? juce::Justification::bottomLeft : juce::Justification::centred;
        setLabelJustification (*valueLabel, number, justification);
        unitLabel.setJustificationType (justification);
        Utils::setBoundsFloat (unitLabel, labelBounds.getRight() + g, labelBounds.getY(), w, h);
    }

    unitLabel.setVisible (true);
}

void Slider::resized()
{
    // The base class lays out first, because layoutValueLabels places the unit from the number's
    // bounds.
    juce::Slider::resized();
    layoutValueLabels();

    const auto width = getWidth(), height = getHeight();
    const auto hw = isValueSpecified (Ids::Slider::hitWidth)
                        ? nearest (findFloatValue (Ids::Slider::hitWidth) * static_cast<float> (width))
                        : width;
    const auto hh = isValueSpecified (Ids::Slider::hitHeight)
                        ? nearest (findFloatValue (Ids::Slider::hitHeight) * static_cast<float> (height))
                        : height;
    // The hit area is centred. A hitWidth of 0.6 on a slider 100 px wide gives 60 px starting at x
    // = 20; an unset value leaves the full side.
    hitArea = { (width - hw) / 2, (height - hh) / 2, hw, hh };

    if (!isRotaryStyle())
    {
        // Makes a full sweep of the value as long as the thumb's travel: 200 px of width and a
        // thumb radius of 10 give 180. JUCE requires a distance above 0, so a slider too small for
        // its thumb keeps the old setting.
        const auto extent = (isHorizontalDragStyle (getSliderStyle()) ? width : height)
                            - 2 * getLookAndFeel().getSliderThumbRadius (*this);
        if (extent > 0)
            setMouseDragSensitivity (extent);
    }
}

bool Slider::hitTest (int x, int y) { return juce::Slider::hitTest (x, y) && hitArea.contains (x, y); }

void Slider::lookAndFeelChanged()
{
    // The popup took its font, its content and its look-and-feel from the old one, so it is
    // dropped and built anew by the next showPopup.
    popup.reset();
    juce::Slider::lookAndFeelChanged();

    if (onTextBoxUpdate)
        onTextBoxUpdate();
}

//==================================================================================================
void Slider::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto pos = e.getPosition();

    // The labels let clicks through, so their bounds are tested here. A double click on the
    // visible number or unit opens the editor; anywhere else it gets JUCE's own handling, if the
    // slider is enabled.
    if (valueLabel != nullptr
        && ((valueLabel->isVisible() && valueLabel->getBounds().contains (pos))
            || (unitLabel.isVisible() && unitLabel.getBounds().contains (pos))))
    {
        textAtEditStart = getTextFromValue (getValue());
        valueLabel->setText (textAtEditStart, juce::dontSendNotification);
        valueLabel->showEditor();
        return;
    }

    if (isEnabled())
        juce::Slider::mouseDoubleClick (e);
}

void Slider::handleEditorShown()
{
    if (valueLabel == nullptr)
        return;

    auto* editor = valueLabel->getCurrentTextEditor();
    if (editor == nullptr)
        return;

    auto* number = dynamic_cast<BV::Label*> (valueLabel.getComponent());
    editor->setIndents (0, 0);
    editor->setJustification (number != nullptr ? number->getJustificationType() : valueLabel->getJustificationType());

    const auto value = getValue();
    juce::String text;

    if (findBoolValue (Ids::ValueEntry::rounded))
    {
        const auto digits = findIntValue (Ids::ValueEntry::roundingDigits);
        const auto scale = std::pow (10.0f, static_cast<float> (digits));
        // With two digits 3.14159 is scaled to 314.159, rounded to 314 and shown as 3.14.
        text = juce::String (
            static_cast<float> (static_cast<double> (std::round (static_cast<float> (value) * scale)) / scale));
    }
    else
    {
        text = getTextFromValue (value);
    }

    editor->setText (text, false);
    editor->selectAll();

    const auto rotary = isRotaryStyle();
    const auto unitBeside = !(rotary && findBoolValue (Ids::Rotary::unitBelow));
    const auto font = findFont (rotary ? Ids::Rotary::valueFont : Ids::Linear::valueFont);
    const auto t = font.getStringWidthFloat (juce::String (value) + "0");

    const auto labelHeight = static_cast<float> (valueLabel->getHeight());
    // The field has room for the value, one more digit and a unit beside it, and is at least one
    // and a half times as wide as high: a 20 px unit, 40 px of text and a height of 20 give 60.
    const auto W = juce::jmax ((unitBeside ? static_cast<float> (unitLabel.getWidth()) : 0.0f) + t, labelHeight * 1.5f);
    const auto s = isValueSpecified (Ids::ValueEntry::editShiftX) ? findFloatValue (Ids::ValueEntry::editShiftX) : 0.0f;

    valueLabel->setTransform ({});
    valueLabel->setBounds (getWidth() / 2 - nearest (W * 0.5f) + nearest (s * W), valueLabel->getY(),
                           juce::jmax (0, nearest (W)), valueLabel->getHeight());

    const auto w = valueLabel->getWidth(), h = valueLabel->getHeight();
    const auto ow = nearest (static_cast<float> (w) * 0.2f), oh = nearest (static_cast<float> (h) * 0.2f);
    // The editor reaches past its label by a fifth on every side: a label of 60 by 20 gets an
    // editor at (-12, -4) of 84 by 28.
    editor->setBounds (-ow, -oh, juce::jmax (0, w + 2 * ow), juce::jmax (0, h + 2 * oh));

    if (unitBeside)
    {
        unitLabel.setVisible (false);
    }
    else
    {
        // The label below shows the bare suffix during the entry, centred by its own width: 30 px
        // in a slider of 100 px starts at 35.
        unitLabel.setText (suffix, juce::dontSendNotification);
        const auto u = font.getStringWidthFloat (suffix);
        // Clears the transform left by setBoundsFloat, which would otherwise scale and shift the
        // new bounds too.
        unitLabel.setTransform ({});
        unitLabel.setBounds (getWidth() / 2 - nearest (u * 0.5f), unitLabel.getY(), juce::jmax (0, nearest (u)),
                             unitLabel.getHeight());
    }

    editorShown.emit (editor);
}

void Slider::handleEditorHidden()
{
    // Brings back the unit that handleEditorShown hid because it stood beside the number.
    if (!(isRotaryStyle() && findBoolValue (Ids::Rotary::unitBelow)))
        unitLabel.setVisible (true);

    // An unchanged text (a cancel, or a commit of the same text) brings no change notification,
    // so the number is put back alone here; a changed one is parsed and shown by the framework.
    if (valueLabel != nullptr && valueLabel->getText() == textAtEditStart && onTextBoxUpdate)
        onTextBoxUpdate();

    keepLinkedPairInRange();
    editorHidden.emit();
}

//==================================================================================================
void Slider::setClock (std::function<juce::int64()> millisecondClock)
{
    // An empty function brings back the wall clock. The clock paces the fine wheel steps, so a
    // replacement must count in milliseconds too.
    clock = millisecondClock != nullptr ? std::move (millisecondClock) : wallClockMilliseconds;
}

void Slider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto scaled = wheel;
    const auto fine = e.mods.isCtrlDown() || findBoolValue (Ids::Slider::wheelAlwaysFine);
    float factor;

    if (fine)
    {
        const auto now = clock();
        // Drops fine steps that come too soon: with an interval of 50 ms, a step 50 ms after the
        // last one is ignored and one after 51 ms is taken. A dropped step leaves the time alone,
        // so the wait counts from the last step taken.
        if (now - lastFineWheelTime <= findIntValue (Ids::Slider::fineWheelIntervalMs))
            return;

        factor = findFloatValue (Ids::Slider::fineWheelFactor);
        lastFineWheelTime = now;
    }
    else
    {
        factor = findFloatValue (Ids::Slider::wheelFactor);
    }

    scaled.deltaX *= factor;
    scaled.deltaY *= factor;

    linkModifierHeld = (linkModifiers & e.mods.getRawFlags()) != 0;
    // The modifier inverts the link for this one turn, and the end of the method turns it back. An
    // unlinked pair moves together once; a linked pair comes apart once.
    if (linkModifierHeld && linkByModifier)
        setLinked (!linked);

    if (isEnabled())
    {
        // JUCE's wheel handling closes an open value editor before it reads the value, and in a
        // way that puts the old value back in the box; a value being typed is taken first, so
        // that the wheel steps from it.
        if (auto* number = dynamic_cast<Label*> (valueLabel.getComponent());
            number != nullptr && isScrollWheelEnabled())
            number->commitEditor();

        // Tells valueChanged that this change is the user's, as no mouse button is down during a
        // wheel turn.
        const juce::ScopedValueSetter<bool> turning (wheelTurning, true);
        juce::Slider::mouseWheelMove (e, scaled);
    }
    else
    {
        // A disabled slider hands the wheel on to its parent.
        juce::Component::mouseWheelMove (e, scaled);
    }

    if (!linked)
    {
        if (!linkModifierHeld)
            return;

        if (linkByModifier)
        {
            // The slider has just moved without its partner, and the link comes back on below. New
            // references on both sides make the changed distance the one to keep; with the old
            // ones the partner would jump at the next move.
            updateLinkReference();
            if (linkedSlider != nullptr && linkedSlider->linkedSlider == this)
                linkedSlider->updateLinkReference();
        }
    }

    if (linkModifierHeld && linkByModifier)
        linked = !linked;
}

void Slider::mouseDown (const juce::MouseEvent& e)
{
    linkModifierHeld = (linkModifiers & e.mods.getRawFlags()) != 0;

    if (dragInBothDirections && !isRotaryStyle())
    {
        // The press must not jump to the pointer: velocity mode makes JUCE's first drag step at
        // the press position a no-op, and the drag itself is ours.
        const auto wasVelocityBased = getVelocityBasedMode();
        setVelocityBasedMode (true);
        juce::Slider::mouseDown (e);
        // The mode is needed for the press alone and goes back at once, as other code may read it.
        setVelocityBasedMode (wasVelocityBased);
        lastDragPosition = e.position;
    }
    else
    {
        juce::Slider::mouseDown (e);
    }

    // Inverts the link for the length of the press; stoppedDragging inverts it back. This follows
    // the base class's press handling, so the new link starts from the value after it.
    if (linkModifierHeld && linkByModifier)
        toggleLinked();

    mouseIsDown = true;

    if (popupOnDrag || popupOnHover)
    {
        showPopup();
        // A countdown left from a hover or an earlier release would hide the popup in the middle
        // of the drag.
        if (popup != nullptr)
            popup->stopHideTimer();
    }
}

void Slider::mouseDrag (const juce::MouseEvent& e)
{
    if (!(dragInBothDirections && !isRotaryStyle()))
    {
        juce::Slider::mouseDrag (e);
        return;
    }

    if (!isEnabled() || e.mods.isPopupMenu())
        return;

    // Right and up both raise the value, and y grows downwards: 10 px right and 5 px up make 15.
    // Over a travel of 180 px that adds one twelfth of the range.
    const auto moved = (e.position.x - lastDragPosition.x) + (lastDragPosition.y - e.position.y);
    lastDragPosition = e.position;

    const auto extent =
        static_cast<double> (juce::jmax (1, (isHorizontalDragStyle (getSliderStyle()) ? getWidth() : getHeight())
                                                - 2 * getLookAndFeel().getSliderThumbRadius (*this)));
    // Works in proportions of the length, so a skewed range still moves evenly under the pointer,
    // and the limits hold the value at the ends.
    const auto proportion = juce::jlimit (0.0, 1.0, valueToProportionOfLength (getValue()) + moved / extent);
    setValue (snapValue (proportionOfLengthToValue (proportion), absoluteDrag), juce::sendNotificationSync);
}

void Slider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);

    // Leaves the popup up briefly after the release; a new press within that time stops the
    // countdown.
    if (popup != nullptr)
        popup->startHideTimer (200);
}

void Slider::mouseMove (const juce::MouseEvent& e)
{
    juce::Slider::mouseMove (e);

    if (popupOnHover && isMouseOver (true))
    {
        showPopup();
        // Every move starts the countdown again, so the popup goes once the pointer rests. A
        // timeout of -1 means no countdown, and the popup then stays until the pointer leaves.
        if (popup != nullptr && popupHoverTimeout != -1)
            popup->startHideTimer (popupHoverTimeout);
    }
}

void Slider::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);

    // The popup stays while a value is typed into it, or when the pointer has moved onto its
    // floating box; otherwise that box could not be reached.
    if (!keepPopupDisplay && !(popup != nullptr && popup->hostsContent() && popup->isMouseOver (true)))
        hidePopup();
}

void Slider::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    if (isEnabled())
        juce::Slider::modifierKeysChanged (modifiers);

    juce::Component::modifierKeysChanged (modifiers); // passes them on to the parent

    const auto held = linkModifiers != 0 && (linkModifiers & modifiers.getRawFlags()) != 0;

    // Pressing or letting go of the modifier in mid-drag switches the link at that moment. The
    // stored state then matches the keys, so the end of the drag knows whether there is still
    // something to undo.
    if (held != linkModifierHeld && isMouseButtonDown())
        toggleLinked();

    linkModifierHeld = held;
}

void Slider::startedDragging()
{
    // The values may have changed since the link was made, for instance by automation, so the
    // drag's offset counts from where both sliders are now.
    if (linked && linkedSlider != nullptr)
        updateLinkReference();
}

void Slider::stoppedDragging()
{
    // Counts only the end of a drag that began with mouseDown. JUCE also reports a drag around a
    // wheel step, which must not switch the link here.
    if (!mouseIsDown)
        return;

    mouseIsDown = false;

    // Undoes the switch from mouseDown if the modifier is still held. With linkByModifier set and
    // the link off, a press turns it on; letting go of the key turns it off in
    // modifierKeysChanged, and the release then changes nothing.
    if (linkModifierHeld && linkByModifier)
        toggleLinked();
}

void Slider::valueChanged()
{
    // Only the user's own mouse drives the partner: a drag or press on this slider, or its
    // wheel. A host's change that comes while the pointer merely rests here is none of them.
    if (isLinkedInteraction() && (isMouseButtonDown() || wheelTurning))
    {
        // Comes before the partner is set, because it may pull this slider's value back and so
        // change the target computed next.
        keepLinkedPairInRange();
        linkedSlider->setValue (getLinkedTargetValue(), juce::sendNotificationAsync);
        linkedSliderMoved.emit (linkedSlider);
    }

    if (popup != nullptr)
        popup->updatePosition (getTextFromValue (getValue()));
}

//==================================================================================================
void Slider::setPopupDisplayEnabled (bool showOnDrag, bool showOnHover, juce::Component* parentComponentToUse,
                                     int hoverTimeout)
{
    popupOnDrag = showOnDrag;
    popupOnHover = showOnHover;
    popupParent = parentComponentToUse;
    popupHoverTimeout = hoverTimeout;

    if (!showOnDrag && !showOnHover)
        hidePopup();
}

juce::Component* Slider::getCurrentPopupDisplay() const noexcept { return popup.get(); }

void Slider::showPopup()
{
    // An open popup is kept, so that drag and hover can both ask for it.
    if (popup != nullptr || getSliderStyle() == IncDecButtons)
        return;

    popup = std::make_unique<PopupDisplay> (*this);

    // The popup needs its parent or its desktop window before updatePosition, which chooses its
    // coordinates by that. On the desktop, a popup with a floating box takes keys and clicks for
    // typing, and a plain one ignores both.
    if (popupParent != nullptr)
        popupParent->addChildComponent (*popup);
    else
        popup->addToDesktop (juce::ComponentPeer::windowIsTemporary
                             | (popup->hostsContent() ? 0
                                                      : juce::ComponentPeer::windowIgnoresKeyPresses
                                                            | juce::ComponentPeer::windowIgnoresMouseClicks));

    popup->updatePosition (getTextFromValue (getValue()));
    popup->setVisible (true);
}

void Slider::hidePopup()
{
    if (popup == nullptr)
        return;

    popup->stopHideTimer();
    popup->setVisible (false);

    // The popup may be hiding itself from its own timer, so it goes after the call returns. The
    // slider keeps it until then: its floating box listens to the slider, and a slider destroyed
    // first takes the popup with it.
    retiredPopup = std::move (popup);
    juce::MessageManager::callAsync (
        [self = juce::Component::SafePointer<Slider> (this)]
        {
            if (self != nullptr)
                self->retiredPopup.reset();
        });
}

//==================================================================================================
void Slider::setLinkedSlider (Slider* partner, bool invert)
{
    // The link runs one way: moving this slider drives the partner. For a link in both directions
    // the partner needs its own call with this slider.
    linkedSlider = partner;
    invertLink = invert;
    updateLinkReference();
}

void Slider::setLinkModifiers (int modifierFlags, bool switchesLink) noexcept
{
    linkModifiers = modifierFlags;
    linkByModifier = switchesLink;
}

void Slider::setLinkParameter (juce::RangedAudioParameter* parameter)
{
    // The old parameter is released before the pointer changes, since its id is needed to remove
    // the listener.
    if (linkParameter != nullptr && state != nullptr)
        state->removeParameterListener (linkParameter->getParameterID(), this);

    linkParameter = parameter;

    if (linkParameter != nullptr && state != nullptr)
        state->addParameterListener (linkParameter->getParameterID(), this);
}

void Slider::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (linkParameter == nullptr || parameterID != linkParameter->getParameterID())
        return;

    // The state may notify from the audio thread; the link lives on the message thread.
    const juce::Component::SafePointer<Slider> self (this);
    const auto apply = [self, newValue]
    {
        // Any value other than 0 means linked. This goes through setLinked, which does not write
        // the parameter back to the host.
        if (self != nullptr)
            self->setLinked (newValue != 0.0f);
    };

    if (juce::MessageManager::existsAndIsCurrentThread())
        apply();
    else
        juce::MessageManager::callAsync (apply);
}

void Slider::toggleLinked()
{
    // Switches the link and reports it through the link parameter. The notification may come back
    // through parameterChanged, where setLinked stores the same state and the exchange ends.
    linked = !linked;

    if (linked && linkedSlider != nullptr)
        updateLinkReference();

    if (linkParameter != nullptr)
        linkParameter->setValueNotifyingHost (linked ? 1.0f : 0.0f);
}

void Slider::setLinked (bool shouldBeLinked)
{
    linked = shouldBeLinked;

    if (linked && linkedSlider != nullptr)
        updateLinkReference();
}

void Slider::updateLinkReference()
{
    if (linkedSlider == nullptr)
        return;

    // The two values form the zero point of the link: getLinkedTargetValue measures this slider's
    // movement from the first and adds it to the second.
    linkReferenceValue = getValue();
    partnerReferenceValue = linkedSlider->getValue();
}

double Slider::getLinkedTargetValue() const
{
    // With references 10 and 40, moving this slider to 13 sends the partner to 43, or to 37 when
    // the link is inverted.
    return (getValue() - linkReferenceValue) * (invertLink ? -1.0 : 1.0) + partnerReferenceValue;
}

void Slider::keepLinkedPairInRange()
{
    if (!linked || linkedSlider == nullptr || !keepLinkedInRange)
        return;

    const auto lo = linkedSlider->getMinimum();
    const auto hi = juce::jmax (linkedSlider->getMaximum(), lo);
    const auto t = getLinkedTargetValue();

    // A target inside the partner's range needs no correction. The upper end itself goes on, where
    // the limit gives back the same target and so the same value for this slider.
    if (lo <= t && t < hi)
        return;

    const auto k = t < lo ? lo : juce::jmin (hi, t);
    const auto sign = invertLink ? -1.0 : 1.0;
    // Turns the target formula round to find the value at which the partner just reaches its
    // limit. With references 5 and 2 and a partner range from 0, moving to 1 gives a target of -2;
    // this slider goes back to 3 and the partner stops at 0.
    setValue ((k - partnerReferenceValue) * sign + linkReferenceValue, juce::sendNotificationAsync);
    linkedSlider->setValue (t, juce::sendNotificationAsync);
}

bool Slider::isLinkedInteraction() const { return isMouseOverOrDragging() && linked && linkedSlider != nullptr; }

bool Slider::updateLinkModifier (const juce::ModifierKeys& modifiers)
{
    // Records the modifier state without switching the link. Only the flags given to
    // setLinkModifiers count, and one of them is enough.
    linkModifierHeld = (linkModifiers & modifiers.getRawFlags()) != 0;
    return linkModifierHeld;
}

void Slider::setInternalAttachment (std::unique_ptr<SliderParameterAttachment> attachment)
{
    // The slider takes ownership, and an attachment set before is destroyed here, after the new
    // one was built.
    internalAttachment = std::move (attachment);
}
} // namespace BV
