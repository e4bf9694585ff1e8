#include "parameters/internal/SliderParameter.h"

#include <cmath>

namespace BV
{
SliderParameter::SliderParameter (juce::String identifier, juce::String displayName, juce::String unitLabel,
                                  juce::NormalisableRange<double> valueRange, double defaultValue,
                                  std::function<void()> changeCallback)
    : InternalParameter<float> (std::move (identifier), std::move (displayName), std::move (unitLabel),
                                static_cast<float> (defaultValue), std::move (changeCallback)),
      range (std::move (valueRange)), normalised (static_cast<float> (range.convertTo0to1 (defaultValue)))
{
}

void SliderParameter::setValue (float newValue)
{
    const auto snapped = range.snapToLegalValue (static_cast<double> (newValue));
    normalised = static_cast<float> (range.convertTo0to1 (snapped));
    InternalParameter<float>::setValue (static_cast<float> (snapped));
}

juce::String SliderParameter::toString (bool displayForm) const
{
    const juce::String plain (getValue());
    return displayForm ? plain + getLabel() : plain;
}

void SliderParameter::fromString (const juce::String& text)
{
    if (text.isEmpty())
        return;

    const auto parsed = text.getDoubleValue();

    if (!std::isfinite (parsed))
        return;

    // Snapped while still a double, so that a huge finite number cannot overflow the float.
    setValue (static_cast<float> (range.snapToLegalValue (parsed)));
}
} // namespace BV
