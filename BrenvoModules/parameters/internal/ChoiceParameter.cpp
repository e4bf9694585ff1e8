#include "parameters/internal/ChoiceParameter.h"

namespace BV
{
ChoiceParameter::ChoiceParameter (juce::String identifier, juce::String displayName, juce::StringArray choiceTexts,
                                  int defaultIndex, std::function<void()> changeCallback)
    : InternalParameter<int> (std::move (identifier), std::move (displayName), {}, defaultIndex,
                              std::move (changeCallback)),
      choices (std::move (choiceTexts))
{
}

juce::String ChoiceParameter::toString (bool displayForm) const
{
    const auto index = getValue();

    if (!displayForm)
        return juce::String (index);

    return juce::isPositiveAndBelow (index, choices.size()) ? choices[index] : juce::String();
}

void ChoiceParameter::fromString (const juce::String& text)
{
    if (text.isNotEmpty())
        setValue (text.getIntValue());
}
} // namespace BV
