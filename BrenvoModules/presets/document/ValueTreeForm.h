#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace BV::ValueTreeForm
{
/** An element named by the tree's type with one <param id type value/> per property, in reverse
    property order. Types: "int", "bool", "float" (written at single precision), "string",
    "binary" (base64); a property of another kind carries only its id. */
std::unique_ptr<juce::XmlElement> toXml (const juce::ValueTree& tree);

/** Sets the tree's existing properties from such an element, without undo; creates none.
    Elements with another tag, a missing attribute, an unknown type, a float that is not finite or
    binary text that does not decode set nothing. */
void load (const juce::XmlElement& element, juce::ValueTree& tree);
} // namespace BV::ValueTreeForm
