#pragma once

#include "presets/folders/Folders.h"
#include "resources/Resources.h"

#include <gtest/gtest.h>

namespace BV::Test
{
/** Installed artwork in the install folder of this test program (a folder beside it), with a
    registry built on it; both are gone at the end of the test. The tests run as processes of
    their own, perhaps at once, and share that folder, so each holds it for its whole length. */
class InstalledArtwork : public ::testing::Test
{
protected:
    InstalledArtwork()
    {
        folderLock.enter();
        Resources::deleteInstance();
    }

    ~InstalledArtwork() override
    {
        Resources::deleteInstance();
        juce::ImageCache::releaseUnusedImages();
        install.deleteRecursively();
        folderLock.exit();
    }

    void installFile (const juce::String& path, const juce::String& text)
    {
        const auto file = install.getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
    }

    void installImage (const juce::String& path, juce::Colour colour, int width = 4)
    {
        const auto file = install.getChildFile (path);
        file.getParentDirectory().createDirectory();
        juce::Image image (juce::Image::ARGB, width, 3, true);
        image.clear (image.getBounds(), colour);
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    /** A black right-pointing arrow in a 10 by 20 box. */
    static juce::String blackSvg()
    {
        return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 20" width="10" height="20"><path d="M0 0 L10 10 L0 20 Z" fill="#000000"/></svg>)";
    }

    juce::InterProcessLock folderLock{ "tolvane-test-install-folder" };
    const juce::File install = getInstallFolder();
};

/** Whether the drawable has something drawn in the colour. */
inline bool hasColour (const juce::Drawable& drawable, juce::Colour colour)
{
    return drawable.createCopy()->replaceColour (colour, juce::Colours::transparentBlack);
}

/** Whether the drawable draws anything at all. */
inline bool drawsSomething (const juce::Drawable& drawable)
{
    juce::Image image (juce::Image::ARGB, 32, 32, true);
    {
        juce::Graphics g (image);
        drawable.drawWithin (g, { 0.0f, 0.0f, 32.0f, 32.0f }, juce::RectanglePlacement::centred, 1.0f);
    }
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return true;
    return false;
}
} // namespace BV::Test
