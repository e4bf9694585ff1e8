/*
 * Tests the guarded XML parser from both of its entrances, plain text and the binary block a host
 * stores. Ordinary documents must come out as JUCE's own parser reads them, while excessive
 * nesting, broken UTF-8 and damaged headers must give null. The binary cases are built by hand
 * where JUCE's own writer would not produce such content.
 */
#include "presets/document/SafeXml.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
// Well-formed nesting of exactly this depth: 2 gives <a><a></a></a>.
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}

TEST (SafeXml, ParsesOrdinaryDocumentsAsJuceDoes)
{
    // The brackets in the comment, the quoted value and the CDATA section are text; counting them
    // as tags would give a wrong depth.
    const juce::String text = "<?xml version=\"1.0\"?>\r\n<!-- a <b> comment -->\r\n"
                              "<Tolvane version=\"1\"><HIDDEN><PARAM id=\"a&gt;b\" value='1/>'/></HIDDEN>"
                              "<![CDATA[<x><y><z>]]><Empty/></Tolvane>";
    const auto document = BV::SafeXml::parse (text);
    ASSERT_NE (document, nullptr);
    EXPECT_TRUE (document->isEquivalentTo (juce::parseXML (text).get(), false));
    EXPECT_EQ (document->getChildByName ("HIDDEN")->getChildElement (0)->getStringAttribute ("value"), "1/>");
}

TEST (SafeXml, RefusesNestingBeyondTheLimitWithoutRecursing)
{
    // The limit is inclusive: that depth still parses, and one level more is refused.
    EXPECT_NE (BV::SafeXml::parse (nested (BV::SafeXml::maximumDepth)), nullptr);
    EXPECT_EQ (BV::SafeXml::parse (nested (BV::SafeXml::maximumDepth + 1)), nullptr);

    // Deep enough to overflow the parser's stack, were it reached; only opening tags, unclosed.
    EXPECT_EQ (BV::SafeXml::parse (juce::String::repeatedString ("<a>", 200000)), nullptr);

    // Siblings and self-closing elements add no depth.
    const auto wide = "<r>" + juce::String::repeatedString ("<a/><b></b>", 5000) + "</r>";
    EXPECT_NE (BV::SafeXml::parse (wide), nullptr);
}

TEST (SafeXml, RefusesBrokenCharacterSequences)
{
    // In turn: a lead byte at the end of the text, one followed by a tag, a four-byte sequence cut
    // to two, and bytes that UTF-8 never uses.
    for (const auto* bytes : { "<a>text\xe0", "<a>\xc3</a>", "<a b=\"\xf0\x9f\"/>", "<a>\xff\xfe</a>" })
        EXPECT_EQ (BV::SafeXml::parse (juce::String::fromUTF8 (bytes)), nullptr) << bytes;

    EXPECT_NE (BV::SafeXml::parse (juce::String::fromUTF8 ("<a>\xc3\xb8 \xe2\x88\x9e</a>")), nullptr);

    // The same through the host's binary form: a byte changed in the last character.
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    // Five bytes of text and the closing zero make 6.
    out.writeInt (6);
    out.write ("<a>x\xe0", 5);
    out.writeByte (0);
    // Flushing trims the block to the bytes written; until then its size may include spare room.
    out.flush();
    EXPECT_EQ (BV::SafeXml::fromBinary (block.getData(), (int) block.getSize()), nullptr);
}

TEST (SafeXml, UnwrapsTheHostsBinaryFormAndRefusesDamagedCopies)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("Tolvane"), block);

    const auto document = BV::SafeXml::fromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "Tolvane");

    // Eight bytes hold the two header integers and no text.
    EXPECT_EQ (BV::SafeXml::fromBinary (block.getData(), 8), nullptr);
    EXPECT_EQ (BV::SafeXml::fromBinary (nullptr, 100), nullptr);

    auto damaged = block;
    // Flipping one bit of the first header integer is enough for refusal, though the XML behind it
    // is intact.
    static_cast<char*> (damaged.getData())[0] ^= 1;
    EXPECT_EQ (BV::SafeXml::fromBinary (damaged.getData(), (int) damaged.getSize()), nullptr);

    const auto deep = nested (100000);
    juce::MemoryBlock deepBlock;
    juce::MemoryOutputStream out (deepBlock, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) deep.getNumBytesAsUTF8());
    out << deep;
    out.flush();
    EXPECT_EQ (BV::SafeXml::fromBinary (deepBlock.getData(), (int) deepBlock.getSize()), nullptr);
}
} // namespace
