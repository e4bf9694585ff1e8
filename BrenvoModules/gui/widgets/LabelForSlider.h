#pragma once

#include "gui/widgets/Label.h"
#include "gui/widgets/Slider.h"

namespace BV
{
/** A caption near a slider: it shows a name, and while the user works the slider (press, drag,
    wheel, hover, typed entry) it shows the slider's value, fading back to the name after a hold
    time. A value can be typed into it. Values set by automation or presets do not bring the
    value up; where the value stays on screen, it follows them.

    Must be destroyed before its slider, to which it listens. Message thread only. */
class LabelForSlider : public ComponentBase<juce::Component>, private juce::Slider::Listener, private juce::Timer
{
public:
    LabelForSlider (Slider* slider, const juce::String& name, const juce::String& text);
    ~LabelForSlider() override;

    /** Shows the value now and starts the hold time (unless the value stays). */
    void showValue();

    const Label& getNameLabel() const noexcept { return nameLabel; }
    Label& getValueLabel() noexcept { return valueLabel; }

    bool isHolding() const { return isTimerRunning(); }

    /** The end of the hold time, as the timer would run it. */
    void holdTimeElapsed() { timerCallback(); }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void resized() override;
    void colourChanged() override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { isDragging = true; }
    void sliderDragEnded (juce::Slider*) override { isDragging = false; }
    void timerCallback() override;
    bool isEnabledWithParent() const;
    bool valueStaysShown() const;
    juce::String valueText() const;

    Slider* slider;
    Label valueLabel, nameLabel;
    bool isDragging = false;
};
} // namespace BV
