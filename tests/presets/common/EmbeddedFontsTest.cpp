#include "BrenvoFonts.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
struct Font
{
    const char* role;
    const char* data;
    int size;
};

const Font fonts[]{
    { "interface", BV::Fonts::InterfaceBold_otf, BV::Fonts::InterfaceBold_otfSize },
    { "value boxes", BV::Fonts::ValueBoxBold_ttf, BV::Fonts::ValueBoxBold_ttfSize },
    { "meter digits", BV::Fonts::MeterDigits_otf, BV::Fonts::MeterDigits_otfSize },
};

/** The font's own glyph index for the character, asked of FreeType; 0 when it has none. */
unsigned glyphIndex (const Font& font, FT_ULong character)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    unsigned index = 0;

    if (FT_Init_FreeType (&library) == 0)
    {
        if (FT_New_Memory_Face (library, reinterpret_cast<const FT_Byte*> (font.data), font.size, 0, &face) == 0)
        {
            index = FT_Get_Char_Index (face, character);
            FT_Done_Face (face);
        }
        FT_Done_FreeType (library);
    }

    return index;
}

TEST (EmbeddedFonts, EachLoadsAndHasTheCharactersTheEditorShows)
{
    for (const auto& font : fonts)
    {
        SCOPED_TRACE (font.role);
        ASSERT_GT (font.size, 10000);
        EXPECT_NE (juce::Typeface::createSystemTypefaceFor (font.data, (size_t) font.size), nullptr);

        for (const FT_ULong character : { 0x54 /* T */, 0x37 /* 7 */, 0xf8 /* o with stroke */, 0x221e /* infinity */ })
            EXPECT_NE (glyphIndex (font, character), 0u) << "character " << character;

        // A character of a script that none of them covers, to show the test can tell.
        EXPECT_EQ (glyphIndex (font, 0x4e2d), 0u);
    }
}
} // namespace
