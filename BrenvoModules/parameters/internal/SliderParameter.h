#pragma once

#include "parameters/internal/InternalParameter.h"

#include <juce_core/juce_core.h>

namespace BV
{
/** A continuous internal parameter on a range. Every value is snapped to the range (its own
    snapping function, else its step, then its limits) before it is stored; the normalised value
    follows the stored one. */
class SliderParameter : public InternalParameter<float>
{
public:
    /** The default is kept as given, not snapped, until the first setValue. */
    SliderParameter (juce::String identifier, juce::String displayName, juce::String unitLabel,
                     juce::NormalisableRange<double> valueRange, double defaultValue,
                     std::function<void()> changeCallback = {});

    const juce::NormalisableRange<double>& getRange() const noexcept { return range; }

    /** The range's 0..1 mapping of the stored value. Any thread. */
    float getNormalisedValue() const noexcept { return normalised; }

    void setValue (float newValue) override;

    /** Plain form: the number as juce::String writes a float, with up to six significant digits
        ("750", "0.25", "1234.57"); display form: the same followed by the label with no space
        between ("750px"). */
    juce::String toString (bool displayForm) const override;

    /** Reads the leading number (0 when there is none). Text that reads as infinite or not a
        number ("inf", "nan", "1e999") is ignored, so no such value is ever stored. */
    void fromString (const juce::String& text) override;

private:
    juce::NormalisableRange<double> range;
    std::atomic<float> normalised;
};
} // namespace BV
