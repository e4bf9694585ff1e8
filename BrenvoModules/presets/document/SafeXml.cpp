/*
 * Guards JUCE's recursive XML parser against input it cannot handle. parseFile and fromBinary only
 * obtain the text; both hand it to parse, which checks the encoding, then has nestsAtMost scan the
 * nesting, and only then calls JUCE. Every refusal is a null result, so callers need one test.
 */
#include "presets/document/SafeXml.h"

#include <cstring>

namespace BV::SafeXml
{
namespace
{
/** Index of the first byte after the terminator, or the end when there is none. */
size_t skipPast (const char* text, size_t size, size_t from, const char* terminator)
{
    const auto length = std::strlen (terminator);

    // Adding to i, rather than subtracting length from the unsigned size, keeps the bound right
    // when the text is shorter than the terminator.
    for (auto i = from; i + length <= size; ++i)
        if (std::memcmp (text + i, terminator, length) == 0)
            return i + length;

    return size;
}

bool startsWith (const char* text, size_t size, size_t at, const char* prefix)
{
    const auto length = std::strlen (prefix);
    return at + length <= size && std::memcmp (text + at, prefix, length) == 0;
}
} // namespace

bool nestsAtMost (const char* text, size_t size, int limit)
{
    // Counts the elements open at position i. With a limit of 1, <a><b/></a> passes, while
    // <a><b></b></a> fails at <b>, where the depth reaches 2.
    int depth = 0;
    size_t i = 0;

    while (i < size)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }

        // The comment and CDATA tests must come before the plain "<!" test, which would match both
        // and stop at the first ">" inside them. An unclosed construct moves i to the end and
        // finishes the scan.
        if (startsWith (text, size, i, "<!--"))
            i = skipPast (text, size, i + 4, "-->");
        else if (startsWith (text, size, i, "<![CDATA["))
            i = skipPast (text, size, i + 9, "]]>");
        else if (startsWith (text, size, i, "<?"))
            i = skipPast (text, size, i + 2, "?>");
        else if (startsWith (text, size, i, "<!"))
            i = skipPast (text, size, i + 2, ">");
        else if (startsWith (text, size, i, "</"))
        {
            --depth;
            i = skipPast (text, size, i + 2, ">");
        }
        else
        {
            // An opening tag: find its end outside quoted attribute values.
            char quote = 0;
            auto j = i + 1;

            for (; j < size; ++j)
            {
                const auto c = text[j];

                // Inside quotes only the same quote character ends the value, so the ">" in <a
                // b="x>y"> does not end the tag.
                if (quote != 0)
                {
                    if (c == quote)
                        quote = 0;
                }
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }

            const bool selfClosing = j < size && j > i + 1 && text[j - 1] == '/';

            if (!selfClosing && ++depth > limit)
                return false;

            // When no ">" was found, j equals size and i becomes size + 1, which still ends the
            // loop.
            i = j + 1;
        }
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    const auto numBytes = text.getNumBytesAsUTF8();

    // JUCE's parser decodes a broken sequence at the end by reading past it.
    if (!juce::CharPointer_UTF8::isValidString (utf8, (int) numBytes))
        return {};

    if (!nestsAtMost (utf8, numBytes, maximumDepth))
        return {};

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
{
    if (!file.existsAsFile())
        return {};

    // An unreadable file loads as empty text, which parses to null.
    return parse (file.loadFileAsString());
}

std::unique_ptr<juce::XmlElement> fromBinary (const void* data, int sizeInBytes)
{
    // The layout of copyXmlToBinary: a magic number, the text's length, the UTF-8 text.
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    // The size test comes first, so both four-byte header fields lie inside the data when they are
    // read.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    // A stored length of 2^31 or more turns negative here and is refused below.
    const auto stringLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (stringLength <= 0)
        return {};

    // The stored length is capped by what is there: with 108 bytes in all and a stored length of
    // 5000, 100 bytes are read.
    return parse (
        juce::String::fromUTF8 (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, stringLength)));
}
} // namespace BV::SafeXml
