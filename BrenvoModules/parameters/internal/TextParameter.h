#pragma once

#include "parameters/internal/InternalParameter.h"

#include <juce_core/juce_core.h>

namespace BV
{
/** An internal parameter whose value is a text. Its value is not atomic: read and set it on one
    thread at a time. */
class TextParameter : public InternalParameter<juce::String>
{
public:
    TextParameter (juce::String identifier, juce::String displayName, juce::String defaultText,
                   std::function<void()> changeCallback = {});

    /** Both forms are the text itself. */
    juce::String toString (bool displayForm) const override;

    /** Stores any non-empty text. */
    void fromString (const juce::String& text) override;
};
} // namespace BV
