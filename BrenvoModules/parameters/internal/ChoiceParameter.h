#pragma once

#include "parameters/internal/InternalParameter.h"

#include <juce_core/juce_core.h>

namespace BV
{
/** An internal parameter whose value is a 0-based index into a list of choice texts. */
class ChoiceParameter : public InternalParameter<int>
{
public:
    ChoiceParameter (juce::String identifier, juce::String displayName, juce::StringArray choiceTexts, int defaultIndex,
                     std::function<void()> changeCallback = {});

    const juce::StringArray& getChoices() const noexcept { return choices; }

    /** The stored index. It is not checked against the choices (a file may hold any number), so
        it can lie outside the list: check it before using it as an index. */
    using InternalParameter<int>::getValue;

    /** Plain form: the index in decimal; display form: the choice text, or empty text for an
        index outside the list. */
    juce::String toString (bool displayForm) const override;

    /** Reads the leading decimal integer (0 when there is none) and stores it unchecked. */
    void fromString (const juce::String& text) override;

private:
    juce::StringArray choices;
};
} // namespace BV
