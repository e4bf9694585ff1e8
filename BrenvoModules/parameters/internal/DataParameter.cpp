#include "parameters/internal/DataParameter.h"

namespace BV
{
DataParameter::DataParameter (juce::String identifier, juce::String displayName, juce::MemoryBlock defaultData,
                              std::function<void()> changeCallback)
    : InternalParameter<juce::MemoryBlock> (std::move (identifier), std::move (displayName), {},
                                            std::move (defaultData), std::move (changeCallback))
{
}

juce::String DataParameter::toString (bool displayForm) const
{
    if (displayForm)
        return {};

    const auto data = getValue();
    return juce::Base64::toBase64 (data.getData(), data.getSize());
}

void DataParameter::fromString (const juce::String& text)
{
    if (text.isEmpty())
        return;

    juce::MemoryOutputStream decoded;

    if (juce::Base64::convertFromBase64 (decoded, text))
        setValue (decoded.getMemoryBlock());
}
} // namespace BV
