#include "parameters/internal/InternalParameterBase.h"

namespace BV
{
InternalParameterBase::InternalParameterBase (juce::String identifier, juce::String displayName, juce::String unitLabel)
    : id (std::move (identifier)), name (std::move (displayName)), label (std::move (unitLabel))
{
}

InternalParameterBase::~InternalParameterBase() = default;
} // namespace BV
