/*
 * Gives a slider a look and a touch behaviour that depend on a second, on/off parameter. A change
 * of that parameter, or of the component's own enablement, leads to updateEnabledLook, which works
 * out the active state and sets the colours. The mouse handlers consult that state before they
 * pass the event to the base slider. The bar variant at the end fixes the two parameters and clips
 * its painting to an icon's outline.
 */
#include "editor/ToggleSlider.h"

#include "editor/PluginEditor.h"

#include "presets/resources/ResourceIds.h"

namespace
{
const juce::Colour activeThumb{ 0xffff6e1e };
const juce::Colour inactiveThumb = juce::Colour (0xffb4b4b4).darker (0.4f);
} // namespace

ToggleSlider::ToggleSlider (PluginEditor& e, juce::AudioProcessorValueTreeState& parameterState,
                            const juce::String& parameterId, const juce::String& enableParameterId,
                            juce::Slider::SliderStyle style)
    : BV::Slider (parameterState, parameterId, style), editor (e),
      enableParameter (parameterState.getParameter (enableParameterId))
{
    addParamValueListener (enableParameterId, &parameterState,
                           [this] (float value) { updateEnabledLook (value != 0.0f); });
    // Sets the first look from the parameter's present value, so that the colours are right before
    // any change is reported.
    updateEnabledLook (isEnableOn());
}

ToggleSlider::~ToggleSlider() = default;

bool ToggleSlider::isEnableOn() const { return enableParameter != nullptr && enableParameter->getValue() != 0.0f; }

void ToggleSlider::updateEnabledLook (bool enableOn)
{
    active = enableOn && isEnabled();

    const auto& theme = editor.getTheme();
    using namespace BV::Ids;
    {
        // The setter raises the flag for this block and restores it on leaving. setColour reports
        // a colour only when it differs from the stored one, so when none of the five changes,
        // lookChanged stays false and no rebuild runs.
        const juce::ScopedValueSetter<bool> batch (settingLook, true);
        lookChanged = false;
        setColour (juce::Slider::rotarySliderFillColourId, active ? theme.accentColour : theme.iconColour);
        setColour (Rotary::valueColour, active ? theme.textColour : theme.iconColour);
        setColour (Rotary::unitColour, active ? theme.textColour : theme.iconColour);
        setColour (Linear::thumbColour, active ? activeThumb : inactiveThumb);
        setColour (juce::Slider::thumbColourId, active ? activeThumb : inactiveThumb);
    }
    if (lookChanged)
        BV::Slider::colourChanged();
}

void ToggleSlider::colourChanged()
{
    if (settingLook)
        lookChanged = true;
    else
        BV::Slider::colourChanged();
}

void ToggleSlider::enableSectionOnTouch()
{
    if (active || enableParameter == nullptr)
        return;

    // This gesture is closed before the base slider sees the event, so it does not overlap the
    // gesture of the value's own drag.
    enableParameter->beginChangeGesture();
    enableParameter->setValueNotifyingHost (1.0f);
    enableParameter->endChangeGesture();
}

void ToggleSlider::mouseDown (const juce::MouseEvent& e)
{
    enableSectionOnTouch();
    BV::Slider::mouseDown (e);
}

void ToggleSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    enableSectionOnTouch();
    BV::Slider::mouseWheelMove (e, wheel);
}

void ToggleSlider::enablementChanged()
{
    // isEnabled() already gives the new state here, so just the parameter has to be read again.
    updateEnabledLook (isEnableOn());
    BV::Slider::enablementChanged();
}

//==================================================================================================
BassMonoSlider::BassMonoSlider (PluginEditor& e)
    : ToggleSlider (e, e.getProcessor().getValueTreeState(), Resources::id (Resources::BASS_MONO_FREQ),
                    Resources::id (Resources::BASS_MONO_ENABLED), juce::Slider::LinearBar)
{
    setDragInBothDirections (true);
}

void BassMonoSlider::paint (juce::Graphics& g)
{
    const auto& shape = Resources::getInstance()->bassMonoIcon;
    if (shape == nullptr)
        return;

    const auto bounds = shape->getDrawableBounds();
    if (bounds.isEmpty())
        return;

    // The two axes scale separately: a shape of 100 x 20 in a slider of 200 x 80 grows by 2 across
    // and by 4 down.
    const auto toSlider = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                              .getTransformToFit (bounds, getLocalBounds().toFloat());
    auto outline = shape->getOutlineAsPath();
    outline.applyTransform (toSlider);

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (outline);
    juce::Slider::paint (g);
}
