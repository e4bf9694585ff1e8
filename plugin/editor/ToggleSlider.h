#pragma once

#include "gui/widgets/Slider.h"
#include "parameters/listeners/ParamListenersHandlerAsync.h"

class PluginEditor;

/** The knob of a section that has an enable switch. Bound to its value parameter like any slider,
    it is drawn in the inactive colours while the section is off or the knob is disabled, and a
    press or a wheel turn on an inactive knob first switches the section on, as one host gesture,
    then acts on the value as usual. Message thread only. */
class ToggleSlider : public BV::Slider, public BV::ParamListenersHandlerAsync<ToggleSlider>
{
public:
    ToggleSlider (PluginEditor&, juce::AudioProcessorValueTreeState&, const juce::String& parameterId,
                  const juce::String& enableParameterId, juce::Slider::SliderStyle);
    ~ToggleSlider() override;

    /** Active = the section is on and the knob is enabled; sets the colours for it. */
    void updateEnabledLook (bool enableOn);
    /** Switches the section on unless the knob is active. */
    void enableSectionOnTouch();

    bool isActive() const noexcept { return active; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void enablementChanged() override;
    void colourChanged() override;

protected:
    PluginEditor& editor;

private:
    bool isEnableOn() const;

    juce::RangedAudioParameter* enableParameter = nullptr;
    bool active = false;
    // While the five colours of a look are set, the slider's rebuild on a colour change (its
    // whole text box) waits, and runs once for all of them.
    bool settingLook = false, lookChanged = false;
};

/** The bass-mono frequency bar: a toggle slider in bar style that a drag moves by the sum of its
    rightward and upward movement, drawn only inside the outline of the bass-mono shape. */
class BassMonoSlider : public ToggleSlider
{
public:
    explicit BassMonoSlider (PluginEditor&);

    void paint (juce::Graphics&) override;
};
