#pragma once

#include "parameters/internal/InternalParameter.h"

#include <juce_core/juce_core.h>

namespace BV
{
/** An on/off internal parameter with a display text for each state. */
class ButtonParameter : public InternalParameter<bool>
{
public:
    ButtonParameter (juce::String identifier, juce::String displayName, bool defaultValue,
                     std::function<void()> changeCallback, juce::String onText, juce::String offText);

    const juce::String& getOnText() const noexcept { return trueText; }
    const juce::String& getOffText() const noexcept { return falseText; }

    /** Plain form: "1" or "0"; display form: the on or off text. */
    juce::String toString (bool displayForm) const override;

    /** True when the leading decimal integer is not 0; text without one reads as false. */
    void fromString (const juce::String& text) override;

private:
    juce::String trueText, falseText;
};
} // namespace BV
