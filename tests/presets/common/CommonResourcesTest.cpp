/*
 * Checks the shared icon drawables by rendering them, not just by looking for null. A table pairs
 * a member of the resource singleton with the size and colour expected of it, and one test walks
 * the table: it measures the drawable, rasterises it, then recolours a copy and rasterises again.
 * Another test deletes the singleton and asks for it anew.
 */
#include "presets/common/CommonResources.h"
#include "presets/common/CommonIcons.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
struct Icon
{
    // A pointer to member, so the table needs no instance; the test applies it with
    // resources->*icon.member.
    std::unique_ptr<juce::Drawable> BV::CommonResources::*member;
    const char* text;
    float width, height;
    // ARGB colour that replaceColour must find in the drawable.
    juce::uint32 fill;
};

const Icon icons[]{
    { &BV::CommonResources::closeIcon, BV::CommonIcons::close, 30.0f, 30.0f, 0xffffffff },
    { &BV::CommonResources::makerLogo, BV::CommonIcons::makerLogo, 1920.0f, 350.0f, 0xffffffff },
    { &BV::CommonResources::partnerLogo, BV::CommonIcons::partnerLogo, 51.83f, 10.28f, 0xffeaedef },
    { &BV::CommonResources::pageIcon, BV::CommonIcons::page, 29.5f, 55.1f, 0xffffffff },
    { &BV::CommonResources::microblogIcon, BV::CommonIcons::microblog, 59.4f, 48.2f, 0xffffffff },
    { &BV::CommonResources::photoIcon, BV::CommonIcons::photo, 59.4f, 59.4f, 0xffffffff },
    { &BV::CommonResources::videoIcon, BV::CommonIcons::video, 84.5f, 59.4f, 0xffffffff },
};

/** How many pixels of the drawable, drawn into its view box, are mostly covered. */
int coveredPixels (const juce::Drawable& drawable, float width, float height)
{
    juce::Image image (juce::Image::ARGB, 64, 64, true);
    {
        // The inner scope destroys the Graphics before pixels are read, so that pending drawing
        // has reached the image.
        juce::Graphics g (image);
        drawable.drawWithin (g, { 0.0f, 0.0f, 64.0f, 64.0f }, juce::RectanglePlacement::centred, 1.0f);
    }
    juce::ignoreUnused (width, height);

    int covered = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            covered += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
    return covered;
}

TEST (CommonResources, EveryIconParsesWithItsViewBoxAndTintableFill)
{
    auto* resources = BV::CommonResources::getInstance();
    ASSERT_NE (resources, nullptr);

    for (const auto& icon : icons)
    {
        SCOPED_TRACE (juce::String (icon.text).substring (0, 120).toStdString());
        const auto& drawable = resources->*icon.member;
        ASSERT_NE (drawable, nullptr);

        auto* composite = dynamic_cast<juce::DrawableComposite*> (drawable.get());
        ASSERT_NE (composite, nullptr);
        EXPECT_FLOAT_EQ (composite->getContentArea().getWidth(), icon.width);
        EXPECT_FLOAT_EQ (composite->getContentArea().getHeight(), icon.height);

        // Something is drawn, and all of it in the colour that users and themes replace.
        const int before = coveredPixels (*drawable, icon.width, icon.height);
        EXPECT_GT (before, 20);

        // Recolouring changes a drawable in place; the copy keeps the shared singleton's icon as
        // it was.
        auto copy = drawable->createCopy();
        EXPECT_TRUE (copy->replaceColour (juce::Colour (icon.fill), juce::Colours::transparentBlack));
        // With the fill made transparent a one-colour icon covers nothing. The maker's logo has
        // other colours too, so it must only drop below a quarter: from 400 pixels to 99 or fewer.
        if (icon.member != &BV::CommonResources::makerLogo)
            EXPECT_EQ (coveredPixels (*copy, icon.width, icon.height), 0);
        else
            EXPECT_LT (coveredPixels (*copy, icon.width, icon.height), before / 4); // the accents remain
    }
}

TEST (CommonResources, IsRebuiltWhenUsedAgainAfterShutdownDeletedIt)
{
    auto* first = BV::CommonResources::getInstance();
    ASSERT_NE (first, nullptr);
    // The first pointer dangles from here on and must not be used again.
    BV::CommonResources::deleteInstance();

    auto* second = BV::CommonResources::getInstance();
    ASSERT_NE (second, nullptr);
    EXPECT_NE (second->videoIcon, nullptr);
}
} // namespace
