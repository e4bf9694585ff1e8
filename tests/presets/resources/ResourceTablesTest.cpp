/*
 * Covers the three layers that supply fonts, images, SVGs and values by integer id: keys made from
 * a prefix and an id, tables that hold the entries, and overrides stored on a single component.
 * ResourceLookup joins them: it takes the component's override first, then the tables of the
 * look-and-feel the component resolves to, and otherwise gives the absent answer. Absent answers
 * are plain defaults, so the isSpecified checks are what tells a stored zero from a missing entry.
 */
#include "presets/resources/ResourceTables.h"
#include "presets/resources/ResourceKeys.h"
#include "presets/resources/ResourceLookup.h"

#include <gtest/gtest.h>

namespace
{
// A look-and-feel that is also a set of tables, which is the combination ResourceLookup can draw
// entries from.
struct TablesLookAndFeel : juce::LookAndFeel_V4, BV::ResourceTables
{
};

TEST (ResourceKeys, SpellThePrefixAndTheIdAsUnsignedLowerCaseHex)
{
    struct Case
    {
        int id;
        const char* prefix;
        const char* key;
    };

    // The hex digits have no padding, so 0 gives a single digit, and -1 is read as unsigned 32-bit
    // and gives ffffffff.
    for (const auto& c : { Case{ 0x4200000, BV::ResourcePrefix::image, "bvimg_4200000" },
                           Case{ 0, BV::ResourcePrefix::value, "bvval_0" },
                           Case{ 0x4400010, BV::ResourcePrefix::font, "bvfnt_4400010" },
                           Case{ -1, BV::ResourcePrefix::value, "bvval_ffffffff" },
                           Case{ 0x4200015A, BV::ResourcePrefix::svg, "bvsvg_4200015a" } })
        EXPECT_EQ (BV::makeResourceID (c.id, c.prefix).toString(), juce::String (c.key)) << c.key;
}

TEST (ResourceKeys, AreThePooledIdentifiersOfTheirText)
{
    // The addresses are compared, not the text: JUCE pools identifier strings, and Identifier
    // equality rests on the shared pointer.
    EXPECT_EQ (BV::makeResourceID (0x42000A0, BV::ResourcePrefix::value).getCharPointer().getAddress(),
               juce::Identifier ("bvval_42000a0").getCharPointer().getAddress());
}

TEST (ResourceTables, KeepOneEntryPerIdInAscendingOrder)
{
    BV::ResourceTables tables;
    // Stored as 3, 1, 2 and read back as 1, 2, 3. The second entry for id 2 replaces the first,
    // even though its type changes from number to text.
    tables.setValue (3, "three");
    tables.setValue (1, 1);
    tables.setValue (2, 2.0);
    tables.setValue (2, "two");

    EXPECT_EQ (tables.getValueIds(), juce::Array<int> ({ 1, 2, 3 }));
    EXPECT_EQ (tables.findStringValue (2), "two");
}

TEST (ResourceTables, ConvertStoredValuesAndGiveAbsentAnswersOtherwise)
{
    BV::ResourceTables tables;
    tables.setValue (10, "0.5");
    tables.setValue (11, true);
    tables.setValue (12, 2.75);

    EXPECT_FLOAT_EQ (tables.findFloatValue (10), 0.5f);
    EXPECT_TRUE (tables.findBoolValue (11));
    // 2.75 is cut to 2; rounding would have given 3.
    EXPECT_EQ (tables.findIntValue (12), 2);

    // Nothing was stored under 99, so each kind of read falls back to its empty or default value
    // instead of failing.
    EXPECT_FALSE (tables.isValueSpecified (99));
    EXPECT_FALSE (tables.findBoolValue (99));
    EXPECT_EQ (tables.findIntValue (99), 0);
    EXPECT_EQ (tables.findFloatValue (99), 0.0f);
    EXPECT_TRUE (tables.findStringValue (99).isEmpty());
    EXPECT_EQ (tables.findFont (99), juce::Font());
    EXPECT_FALSE (tables.findImage (99).isValid());
    EXPECT_EQ (tables.findSVG (99), nullptr);
    EXPECT_FALSE (tables.isSVGSpecified (99));
}

TEST (ResourceTables, ShareTheStateOfStoredFontsAndImages)
{
    BV::ResourceTables tables;
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    tables.setImage (5, image);
    tables.setFont (5, juce::Font (20.0f, juce::Font::bold));

    // An equal pixel data pointer shows that the table keeps a handle to the same pixels and makes
    // no copy of them.
    EXPECT_EQ (tables.findImage (5).getPixelData(), image.getPixelData());
    EXPECT_EQ (tables.findFont (5), juce::Font (20.0f, juce::Font::bold));
    // The four kinds of one id are independent.
    EXPECT_TRUE (tables.isImageSpecified (5));
    EXPECT_TRUE (tables.isFontSpecified (5));
    EXPECT_FALSE (tables.isValueSpecified (5));
}

// Each store call returns whether the override really changed, so a caller can skip work when the
// same thing is set again. What counts as the same differs between the four kinds.
TEST (ResourceOverrides, ReportAChangeOnlyWhenTheStoredOverrideDiffers)
{
    juce::Component component;
    const juce::Image image (juce::Image::ARGB, 2, 2, true);
    juce::DrawableRectangle drawable;

    EXPECT_TRUE (BV::ResourceOverrides::storeFont (component, 1, juce::Font (12.0f)));
    // A separately built font with the same height counts as equal, so fonts are compared by
    // value.
    EXPECT_FALSE (BV::ResourceOverrides::storeFont (component, 1, juce::Font (12.0f)));
    EXPECT_TRUE (BV::ResourceOverrides::storeFont (component, 1, juce::Font (13.0f)));

    EXPECT_TRUE (BV::ResourceOverrides::storeImage (component, 1, image));
    // Copying a juce::Image shares its pixels and is no change, whereas createCopy below makes new
    // pixel data and is one, although both look identical.
    EXPECT_FALSE (BV::ResourceOverrides::storeImage (component, 1, juce::Image (image)));
    EXPECT_TRUE (BV::ResourceOverrides::storeImage (component, 1, image.createCopy()));

    EXPECT_TRUE (BV::ResourceOverrides::storeSVG (component, 1, &drawable));
    // The same drawable pointer stored again is no change.
    EXPECT_FALSE (BV::ResourceOverrides::storeSVG (component, 1, &drawable));

    EXPECT_TRUE (BV::ResourceOverrides::storeValue (component, 1, true));
    EXPECT_FALSE (BV::ResourceOverrides::storeValue (component, 1, true));
    EXPECT_TRUE (BV::ResourceOverrides::storeValue (component, 1, 1)); // same value, other type
}

TEST (ResourceOverrides, KeepTheirFontAndImageAliveAfterTheCallerDropsThem)
{
    // The component outlives the inner block, while the local image and font are destroyed at its
    // end. What is found afterwards must be held by the component.
    juce::Component component;
    {
        juce::Image image (juce::Image::ARGB, 3, 3, true);
        image.setPixelAt (1, 1, juce::Colours::red);
        BV::ResourceOverrides::storeImage (component, 7, image);
        BV::ResourceOverrides::storeFont (component, 7, juce::Font (31.0f));
    }

    const auto image = BV::ResourceOverrides::findImage (component, 7);
    // The result is optional, so it has to be checked before it is dereferenced below.
    ASSERT_TRUE (image.has_value());
    EXPECT_EQ (image->getPixelAt (1, 1), juce::Colours::red);
    EXPECT_FLOAT_EQ (BV::ResourceOverrides::findFont (component, 7)->getHeight(), 31.0f);
}

TEST (ResourceLookup, PrefersTheOverrideThenTheResolvedLookAndFeelsTables)
{
    TablesLookAndFeel parentLook;
    parentLook.setValue (20, 1.5);
    parentLook.setFont (20, juce::Font (18.0f));

    juce::Component parent, child, sibling;
    // Only the parent is given a look-and-feel; child and sibling reach it through JUCE's walk up
    // the parents.
    parent.setLookAndFeel (&parentLook);
    parent.addChildComponent (child);
    parent.addChildComponent (sibling);
    // The override sits on child alone, so child reads 4.0 while sibling still reads 1.5 from the
    // tables.
    BV::ResourceOverrides::storeValue (child, 20, 4.0);

    EXPECT_FLOAT_EQ (BV::ResourceLookup::findFloatValue (child, 20), 4.0f);
    EXPECT_FLOAT_EQ (BV::ResourceLookup::findFloatValue (sibling, 20), 1.5f);
    EXPECT_FLOAT_EQ (BV::ResourceLookup::findFont (sibling, 20).getHeight(), 18.0f);

    // Lets go of the look-and-feel before it is destroyed, as JUCE expects of a component that was
    // given one.
    parent.setLookAndFeel (nullptr);
}

TEST (ResourceLookup, AnyOtherLookAndFeelGivesTheAbsentAnswers)
{
    juce::LookAndFeel_V4 plain;
    juce::Component component;
    component.setLookAndFeel (&plain);

    // A look-and-feel without tables yields null here, and the lookups below must cope with that.
    EXPECT_EQ (BV::ResourceTables::of (plain), nullptr);
    EXPECT_FALSE (BV::ResourceLookup::isValueSpecified (component, 0x4200000));
    EXPECT_EQ (BV::ResourceLookup::findFont (component, 0x4200000), juce::Font());
    EXPECT_EQ (BV::ResourceLookup::findSVG (component, 0x4200000), nullptr);
    EXPECT_TRUE (BV::ResourceLookup::findStringValue (component, 0x4200000).isEmpty());

    component.setLookAndFeel (nullptr);
}
} // namespace
