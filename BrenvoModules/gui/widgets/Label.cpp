/*
 * Keeps a label's font, justification and border in resource overrides, and scrolls text too wide
 * for its component. Setting the text or the size of the scrolling label runs its layout, which
 * reads the resources again, measures the text and starts or stops the timer. Each timer tick then
 * counts down a pause or moves the child label one step left.
 */
#include "gui/widgets/Label.h"

#include "presets/resources/ResourceIds.h"

#include <cmath>

namespace BV
{
Label::Label() : Label (juce::String(), juce::String()) {}

Label::Label (const juce::String& text) : Label (juce::String(), text) {}

Label::Label (const juce::String& newName, const juce::String& text)
    : ComponentBase<juce::Label> (newName, juce::String())
{
    setText (text, juce::dontSendNotification);
}

void Label::setFont (const juce::Font& newFont) { setFont (Ids::Label::font, newFont); }

juce::Font Label::getFont() const
{
    if (isFontSpecified (Ids::Label::font))
        return findFont (Ids::Label::font);

    return juce::Label::getFont();
}

void Label::setJustificationType (juce::Justification newJustification)
{
    setValue (Ids::Label::justification, newJustification.getFlags());
}

juce::Justification Label::getJustificationType() const
{
    if (isValueSpecified (Ids::Label::justification))
        return juce::Justification (findIntValue (Ids::Label::justification));

    return juce::Label::getJustificationType();
}

void Label::setBorderSize (juce::BorderSize<int> newBorder)
{
    setValue (Ids::Label::borderLeft, newBorder.getLeft());
    setValue (Ids::Label::borderTop, newBorder.getTop());
    setValue (Ids::Label::borderRight, newBorder.getRight());
    setValue (Ids::Label::borderBottom, newBorder.getBottom());
}

juce::BorderSize<int> Label::getBorderSize() const
{
    // BorderSize takes top, left, bottom, right, which is not the order in which setBorderSize
    // stores the sides.
    return { findIntValue (Ids::Label::borderTop), findIntValue (Ids::Label::borderLeft),
             findIntValue (Ids::Label::borderBottom), findIntValue (Ids::Label::borderRight) };
}

juce::TextEditor* Label::createEditorComponent()
{
    auto* newEditor = juce::Label::createEditorComponent();
    newEditor->applyFontToAllText (getLookAndFeel().getLabelFont (*this));
    newEditor->setJustification (getJustificationType());
    return newEditor;
}

void Label::textWasChanged()
{
    if (onTextWasChanged)
        onTextWasChanged();
}

void Label::commitEditor()
{
    if (auto* open = getCurrentTextEditor())
        textEditorReturnKeyPressed (*open);
}

//==================================================================================================
RollingLabel::RollingLabel()
{
    // At scale 1 JUCE does not squeeze a long text to fit, so the measured width is the drawn
    // width.
    label.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (label);
}

RollingLabel::~RollingLabel() { stopTimer(); }

void RollingLabel::setText (const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    resized();
}

juce::String RollingLabel::getText() const { return label.getText(); }

void RollingLabel::resized()
{
    label.setFont (findFont (Ids::RollingLabel::font));
    label.setColour (juce::Label::textColourId, findColour (Ids::RollingLabel::textColour));
    label.setJustificationType (juce::Justification (findIntValue (Ids::RollingLabel::justification)));

    // Measures before placing, because placeLabel uses the textWidth found here.
    updateRolling();
    placeLabel();
}

void RollingLabel::placeLabel() { label.setBounds (0, 0, rollingEnabled ? textWidth : getWidth(), getHeight()); }

void RollingLabel::updateRolling()
{
    if (isVisible())
    {
        // The extra "0" leaves one digit's width of room after the text.
        textWidth = static_cast<int> (std::ceil (label.getFont().getStringWidthFloat (label.getText() + "0")));

        if (getWidth() < textWidth && rollingEnabled)
        {
            resetRolling();
            const auto ticksPerSecond = findIntValue (Ids::RollingLabel::ticksPerSecond);

            if (ticksPerSecond > 0)
            {
                // Speed counts component widths per second: 0.5 at 200 px and 25 ticks gives 4 px
                // per tick, every 40 ms.
                step = findFloatValue (Ids::RollingLabel::speed) * static_cast<float> (getWidth())
                       / static_cast<float> (ticksPerSecond);
                startTimer (1000 / ticksPerSecond);
                return;
            }
        }
    }

    stopTimer();
}

void RollingLabel::resetRolling()
{
    // The pause in ticks: 25 ticks per second and 2000 ms give 50.
    pauseTicks = findIntValue (Ids::RollingLabel::ticksPerSecond) * findIntValue (Ids::RollingLabel::pauseMs) / 1000;
    offset = 0.0f;
    label.setTopLeftPosition (0, 0);
}

void RollingLabel::timerCallback()
{
    if (pauseTicks > 0)
    {
        --pauseTicks;
        return;
    }

    // A positive count is the pause, 0 the one tick that starts the roll, and -1 marks rolling.
    if (pauseTicks == 0)
    {
        pauseTicks = -1;
        placeLabel();
    }

    if (offset > static_cast<float> (-textWidth))
    {
        // The offset keeps its fraction and only the position is truncated, so a step of 0.4 px
        // still moves the label over several ticks.
        offset -= step;
        label.setTopLeftPosition (static_cast<int> (offset), 0);
    }
    else
    {
        resetRolling();
    }
}
} // namespace BV
