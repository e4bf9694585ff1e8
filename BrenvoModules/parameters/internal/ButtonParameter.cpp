#include "parameters/internal/ButtonParameter.h"

namespace BV
{
ButtonParameter::ButtonParameter (juce::String identifier, juce::String displayName, bool defaultValue,
                                  std::function<void()> changeCallback, juce::String onText, juce::String offText)
    : InternalParameter<bool> (std::move (identifier), std::move (displayName), {}, defaultValue,
                               std::move (changeCallback)),
      trueText (std::move (onText)), falseText (std::move (offText))
{
}

juce::String ButtonParameter::toString (bool displayForm) const
{
    const auto on = getValue();

    if (displayForm)
        return on ? trueText : falseText;

    return on ? "1" : "0";
}

void ButtonParameter::fromString (const juce::String& text)
{
    if (text.isNotEmpty())
        setValue (text.getIntValue() != 0);
}
} // namespace BV
