/*
 * Pins down the XML form of a ValueTree's properties in both directions. Writing is compared as
 * one exact string, so order, type names and number format are all fixed. Reading starts from a
 * tree that already has its properties and checks that an entry changes one only when its tag, id,
 * type and value are all usable.
 */
#include "presets/document/ValueTreeForm.h"

#include <gtest/gtest.h>

namespace
{
TEST (ValueTreeForm, WritesOneParamPerPropertyInReverseOrderWithItsType)
{
    juce::ValueTree tree ("Extra");
    tree.setProperty ("count", 12, nullptr);
    tree.setProperty ("on", true, nullptr);
    // Written at float precision, which is why the expected text is 0.1000000014901161 and not
    // 0.1.
    tree.setProperty ("level", 0.1, nullptr);
    tree.setProperty ("label", "a b", nullptr);
    // Three bytes are 24 bits, so four characters follow the size and the dot in "3.3kmd".
    tree.setProperty ("blob", juce::var (juce::MemoryBlock ("xyz", 3)), nullptr);
    // A 64-bit integer has no type name in this form, so only its id is written. The cast applies
    // before the shift, which would overflow a 32-bit int.
    tree.setProperty ("big", (juce::int64) 1 << 40, nullptr);

    const auto element = BV::ValueTreeForm::toXml (tree);
    ASSERT_NE (element, nullptr);
    // The binary text was worked out by hand from JUCE's alphabet, six bits at a time.
    EXPECT_EQ (element->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()),
               "<Extra><param id=\"big\"/><param id=\"blob\" type=\"binary\" value=\"3.3kmd\"/>"
               "<param id=\"label\" type=\"string\" value=\"a b\"/>"
               "<param id=\"level\" type=\"float\" value=\"0.1000000014901161\"/>"
               "<param id=\"on\" type=\"bool\" value=\"1\"/><param id=\"count\" type=\"int\" value=\"12\"/></Extra>");

    EXPECT_EQ (BV::ValueTreeForm::toXml (juce::ValueTree ("Empty"))->getNumChildElements(), 0);
}

TEST (ValueTreeForm, ReadsOnlyPropertiesTheTreeHasWithValidValues)
{
    juce::ValueTree tree ("Extra");
    tree.setProperty ("count", 0, nullptr);
    tree.setProperty ("on", false, nullptr);
    tree.setProperty ("level", 1.0, nullptr);
    tree.setProperty ("label", "", nullptr);
    tree.setProperty ("blob", juce::var (juce::MemoryBlock ("q", 1)), nullptr);

    // Numbers are read leniently: "12abc" gives 12 and " 2" gives true. The unusable entries for
    // count, label and level come after good ones, so accepting one would overwrite the value
    // checked below.
    const auto element = juce::parseXML (R"(<Extra>
        <param id="count" type="int" value="12abc"/>
        <param id="on" type="bool" value=" 2"/>
        <param id="level" type="float" value="0.1"/>
        <param id="label" type="string" value="hello"/>
        <param id="blob" type="binary" value="not base64"/>
        <param id="missing" type="int" value="5"/>
        <param id="count" type="int"/>
        <PARAM id="label" type="string" value="upper case tag"/>
        <param id="level" type="colour" value="3"/>
    </Extra>)");

    BV::ValueTreeForm::load (*element, tree);

    EXPECT_EQ ((int) tree["count"], 12);
    EXPECT_TRUE ((bool) tree["on"]);
    // The text is narrowed to float and widened again, so comparing with the double 0.1 would
    // fail.
    EXPECT_EQ ((double) tree["level"], (double) 0.1f);
    EXPECT_EQ (tree["label"].toString(), "hello");
    EXPECT_EQ (tree["blob"].getBinaryData()->toString(), "q");
    EXPECT_FALSE (tree.hasProperty ("missing"));

    for (const auto* text : { "nan", "inf", "-1e999" })
    {
        const auto bad =
            juce::parseXML (juce::String ("<E><param id=\"level\" type=\"float\" value=\"") + text + "\"/></E>");
        // The tree still holds 0.1f from the load above, and each refused value must leave it
        // there.
        BV::ValueTreeForm::load (*bad, tree);
        EXPECT_EQ ((double) tree["level"], (double) 0.1f) << text;
    }
}
} // namespace
