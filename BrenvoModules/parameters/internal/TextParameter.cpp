#include "parameters/internal/TextParameter.h"

namespace BV
{
TextParameter::TextParameter (juce::String identifier, juce::String displayName, juce::String defaultText,
                              std::function<void()> changeCallback)
    : InternalParameter<juce::String> (std::move (identifier), std::move (displayName), {}, std::move (defaultText),
                                       std::move (changeCallback))
{
}

juce::String TextParameter::toString (bool) const { return getValue(); }

void TextParameter::fromString (const juce::String& text)
{
    if (text.isNotEmpty())
        setValue (text);
}
} // namespace BV
