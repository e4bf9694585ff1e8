#pragma once

#include "parameters/internal/InternalParameter.h"

#include <juce_core/juce_core.h>

namespace BV
{
/** An internal parameter whose value is a block of bytes, stored in files as base64. Its value is
    not atomic: read and set it on one thread at a time. */
class DataParameter : public InternalParameter<juce::MemoryBlock>
{
public:
    DataParameter (juce::String identifier, juce::String displayName, juce::MemoryBlock defaultData = {},
                   std::function<void()> changeCallback = {});

    /** Plain form: the bytes in standard base64; display form: empty text. */
    juce::String toString (bool displayForm) const override;

    /** Stores the decoded bytes when the text is valid base64; anything else changes nothing. */
    void fromString (const juce::String& text) override;
};
} // namespace BV
