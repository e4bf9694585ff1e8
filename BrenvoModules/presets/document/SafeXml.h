#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace BV::SafeXml
{
/** Deeper documents are refused before they reach JUCE's parser, whose recursion would overflow
    the stack long before it could report an error. The documents written here nest three deep. */
inline constexpr int maximumDepth = 256;

/** Whether the markup nests at most maximumDepth elements deep. A scan of the text, so it is
    cheap and needs no stack. */
bool nestsAtMost (const char* utf8, size_t numBytes, int depth);

/** JUCE's parse, or null when the text is not XML, is not valid UTF-8 or nests too deep. */
std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

/** The parse of a whole file, or null when it cannot be read or is not XML. */
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);

/** The reverse of juce::AudioProcessor::copyXmlToBinary, with the same checks as
    juce::AudioProcessor::getXmlFromBinary plus the depth limit. */
std::unique_ptr<juce::XmlElement> fromBinary (const void* data, int sizeInBytes);
} // namespace BV::SafeXml
