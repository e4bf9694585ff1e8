/*
 * Checks the shared Resources instance: its colours, its themes, the drawables made from installed
 * SVG files, and the image sets handed to processors. The fixture deletes the instance before and
 * after each test, so the first getInstance call in a test builds a new one from whatever is
 * installed by then. Artwork therefore has to be installed before that call. Drawables are judged
 * by rendering them or by looking for a colour in a copy, which leaves the registry's own
 * drawables unchanged.
 */
#include "InstalledArtwork.h"

#include "presets/common/CommonResources.h"

namespace
{
using ResourceRegistry = BV::Test::InstalledArtwork;
using BV::Test::drawsSomething;
using BV::Test::hasColour;

// Collects the drawables of the registry and of both themes for the test that runs without
// artwork. A drawable added to Resources is covered there only once it is listed here too.
std::vector<const juce::Drawable*> everyDrawable (const Resources& r)
{
    std::vector<const juce::Drawable*> all{ r.bassMonoIcon.get(), r.moonIcon.get(), r.moonIconBright.get(),
                                            r.sunIcon.get(), r.sunIconBright.get() };
    for (const auto& t : r.themes)
        for (const auto* d :
             { t->powerIcon.get(), t->powerIconAccent.get(), t->settingsIcon.get(), t->settingsIconAccent.get(),
               t->arrowIcon180.get(), t->arrowIcon.get(), t->arrowIcon90Accent.get(), t->arrowIcon90.get(),
               t->arrowIconMinus90Accent.get(), t->linkIcon.get(), t->linkIconAccent.get(), t->headphonesIcon.get(),
               t->headphonesIconAccent.get(), t->highpassIcon.get(), t->highpassIconText.get(), t->makerLogo.get(),
               t->partnerLogo.get(), t->productLogo.get(), t->productLogomark.get() })
            all.push_back (d);
    return all;
}

TEST_F (ResourceRegistry, ThePaletteThemesAndTypefaceAreThoseOfTheProduct)
{
    const auto& r = *Resources::getInstance();
    EXPECT_EQ (r.lightGrey.getARGB(), 0xffdcdcdcu);
    EXPECT_EQ (r.nearBlack.getARGB(), 0xff0c0c0cu);
    EXPECT_EQ (r.midGrey.getARGB(), 0xff868483u);
    EXPECT_EQ (r.silver.getARGB(), 0xffb4b4b4u);
    EXPECT_EQ (r.orange.getARGB(), 0xffff6e1eu);
    EXPECT_EQ (r.red.getARGB(), 0xffff5050u);

    // One row per theme, Dark then Light, with the columns in the order of the actual array below.
    const juce::uint32 colours[2][6]{ { 0xffdcdcdc, 0xffb4b4b4, 0xffff6e1e, 0xff0c0c0c, 0xff0c0c0c, 0xff0c0c0c },
                                      { 0xff505050, 0xff878582, 0xffff7c3b, 0xff232323, 0xffb4b4b4, 0xffdcdcdc } };
    for (size_t i = 0; i < 2; ++i)
    {
        const auto& t = *r.themes[i];
        const juce::Colour actual[]{
            t.textColour, t.iconColour, t.accentColour, t.panelColour, t.hintsBackgroundColour, t.alertBackgroundColour
        };
        for (size_t c = 0; c < 6; ++c)
            EXPECT_EQ (actual[c].getARGB(), colours[i][c]) << "theme " << i << " colour " << c;
    }

    ASSERT_NE (r.defaultTypeface, nullptr);
    // Laying out real text shows that the typeface has usable glyphs: a font without them could
    // give a non-null pointer and still no width.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (r.defaultTypeface).withHeight (20.0f), "Tolvane", 0, 0);
    // Start 0 and count -1 take in the whole line.
    EXPECT_GT (glyphs.getBoundingBox (0, -1, true).getWidth(), 30.0f);
}

TEST_F (ResourceRegistry, AThemeValueOutsideTheListGivesTheDefaultTheme)
{
    const auto& r = *Resources::getInstance();
    // Addresses are compared, so this asks for the very same theme object and not one with equal
    // colours.
    EXPECT_EQ (&r.getTheme (1), r.themes[1].get());
    for (const int outside : { 2, 7, -1 })
        EXPECT_EQ (&r.getTheme (outside), r.themes[0].get()) << outside;
}

TEST_F (ResourceRegistry, WithoutInstalledArtworkEveryDrawableExistsAndDrawsNothing)
{
    const auto& r = *Resources::getInstance();
    for (const auto* drawable : everyDrawable (r))
    {
        ASSERT_NE (drawable, nullptr);
        // The maker and partner logos draw even with an empty install folder, so they don't depend
        // on installed files. The product logo does, and is expected to be blank here.
        const bool isLogo = drawable == r.themes[0]->makerLogo.get() || drawable == r.themes[0]->partnerLogo.get()
                            || drawable == r.themes[1]->makerLogo.get() || drawable == r.themes[1]->partnerLogo.get();
        EXPECT_EQ (drawsSomething (*drawable), isLogo);
    }
}

TEST_F (ResourceRegistry, DamagedArtworkDrawsNothing)
{
    // Four kinds of damage: markup that is cut off, bytes that aren't XML, nesting 200000 levels
    // deep, and well-formed XML whose root isn't svg.
    installFile ("Images/SVG/icon_power.svg", "<svg viewBox=\"0 0 10 10\"><path d=\"M0 0 L10");
    installFile ("Images/SVG/icon_settings.svg", "\x89PNG garbage");
    installFile ("Images/SVG/icon_arrow.svg", juce::String::repeatedString ("<svg>", 200000));
    installFile ("Images/SVG/bassmono_outline.svg", "<notsvg><path d=\"M0 0 L10 10 L0 10 Z\"/></notsvg>");

    const auto& r = *Resources::getInstance();
    for (const auto* drawable : { r.themes[0]->powerIcon.get(), r.themes[0]->settingsIcon.get(),
                                  r.themes[1]->arrowIcon90.get(), r.bassMonoIcon.get() })
    {
        ASSERT_NE (drawable, nullptr);
        EXPECT_FALSE (drawsSomething (*drawable));
    }
}

TEST_F (ResourceRegistry, EachThemeTintsAndTurnsItsIconsInTheOrderItBuildsThem)
{
    // Every file gets the same black arrow, so a colour or a turn found below was applied by the
    // registry and doesn't come from the artwork.
    for (const auto* name :
         { "icon_power.svg", "icon_settings.svg", "icon_arrow.svg", "icon_link.svg", "icon_headphones.svg",
           "icon_highpass.svg", "icon_moon.svg", "icon_sun.svg", "tolvane_logo_black.svg" })
        installFile (juce::String ("Images/SVG/") + name, blackSvg());

    const auto& r = *Resources::getInstance();
    const auto& dark = *r.themes[0];
    const auto& light = *r.themes[1];

    // Light's icons carry the colours it is built with, not the ones it shows.
    EXPECT_TRUE (hasColour (*light.highpassIconText, juce::Colour (0xff727272)));
    // Light's iconColour is 0xff878582 in the palette test, while its power icon holds 0xff918f8c.
    // Changing one of them doesn't change the other.
    EXPECT_TRUE (hasColour (*light.powerIcon, juce::Colour (0xff918f8c)));
    EXPECT_TRUE (hasColour (*light.linkIconAccent, juce::Colour (0xffff7c3b)));
    EXPECT_TRUE (hasColour (*light.productLogo, juce::Colour (0xff505050)));
    EXPECT_TRUE (hasColour (*dark.productLogo, r.lightGrey));
    EXPECT_TRUE (hasColour (*dark.settingsIconAccent, r.orange));
    EXPECT_TRUE (hasColour (*dark.headphonesIcon, r.silver));
    // The moon and sun icons belong to the registry itself and use its silver and light grey,
    // whichever theme is shown.
    EXPECT_TRUE (hasColour (*r.moonIcon, r.silver));
    EXPECT_TRUE (hasColour (*r.moonIconBright, r.lightGrey));
    EXPECT_TRUE (hasColour (*r.sunIcon, r.silver));
    EXPECT_TRUE (hasColour (*r.sunIconBright, r.lightGrey));

    // The arrows: a turn about the centre of the 10 by 20 box, +pi/2 is clockwise on screen.
    const auto turnedBy = [] (const juce::Drawable& d, float angle)
    {
        // The pivot (5, 10) is half of the 10 by 20 box. For a quarter turn the arrow's tip at
        // (10, 10) lands on (5, 15), so it points down.
        const auto actual = d.getTransform(), expected = juce::AffineTransform::rotation (angle, 5.0f, 10.0f);
        const float a[]{ actual.mat00, actual.mat01, actual.mat02, actual.mat10, actual.mat11, actual.mat12 };
        const float e[]{
            expected.mat00, expected.mat01, expected.mat02, expected.mat10, expected.mat11, expected.mat12
        };
        // The tolerance is needed because the cosine of pi / 2 isn't exactly zero in floating
        // point.
        for (size_t i = 0; i < 6; ++i)
            if (std::abs (a[i] - e[i]) > 1.0e-4f)
                return false;
        return true;
    };
    constexpr auto pi = juce::MathConstants<float>::pi;
    EXPECT_TRUE (turnedBy (*dark.arrowIcon90, pi / 2));
    EXPECT_TRUE (turnedBy (*dark.arrowIcon90Accent, pi / 2));
    EXPECT_TRUE (turnedBy (*dark.arrowIconMinus90Accent, -pi / 2));
    EXPECT_TRUE (turnedBy (*dark.arrowIcon180, pi));
    // The artwork already points right, so the plain arrow carries no transform at all.
    EXPECT_TRUE (dark.arrowIcon->getTransform().isIdentity());
    EXPECT_TRUE (hasColour (*dark.arrowIcon90, r.silver));
    EXPECT_TRUE (hasColour (*dark.arrowIcon90Accent, r.orange));
    EXPECT_TRUE (hasColour (*dark.arrowIconMinus90Accent, r.orange));
    EXPECT_TRUE (hasColour (*dark.arrowIcon, r.silver));

    // The logos come from the shared icons; Light recolours them.
    EXPECT_TRUE (hasColour (*dark.makerLogo, juce::Colours::white));
    // Dark still holds white although Light has been built too, so Light's recolouring must work
    // on its own copy of the logo.
    EXPECT_FALSE (hasColour (*light.makerLogo, juce::Colours::white));
    EXPECT_TRUE (hasColour (*light.makerLogo, juce::Colour (0xff505050)));
    EXPECT_TRUE (hasColour (*light.partnerLogo, juce::Colour (0xff505050)));
}

TEST_F (ResourceRegistry, InstancesShareOneRegistryEachWithTheSecondResolution)
{
    auto& r = *Resources::getInstance();
    juce::AudioProcessorGraph a, b; // any two processors
    r.registerProcessor (&a);
    r.registerProcessor (&b);

    EXPECT_EQ (r.processorImages.size(), 2u);
    // A newly registered processor is given the second image manager, the one on the SD folder.
    EXPECT_EQ (r.processorImages[&a], r.imagesManagers[1]);
    EXPECT_EQ (r.imagesManagers[1]->folder, install.getChildFile ("Images/SD"));

    r.unregisterProcessor (&a);
    // Unregistering a processor that is no longer there does nothing: b's entry remains and the
    // size stays 1.
    r.unregisterProcessor (&a);
    EXPECT_EQ (r.processorImages.size(), 1u);
    r.unregisterProcessor (&b);

    // This leaves r dangling, so the last check asks getInstance for the new registry, whose
    // tables must be filled again.
    Resources::deleteInstance();
    EXPECT_EQ (Resources::getInstance()->paramIDs[Resources::PAN_LAW][1], "Stereo Pan Law");
}
} // namespace
