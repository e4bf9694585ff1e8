/*
 * Copies part of the X root window into a JUCE image, judges by its distinct colours whether
 * anything was drawn, and saves it as a PNG on request.
 */
#include "editor/ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <set>

namespace BV::Test
{
juce::Image grabScreen (juce::Rectangle<int> area)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    juce::Image result;
    // The area must lie within the root window, or the request fails with BadMatch.
    if (auto* x = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(), (unsigned) area.getWidth(),
                             (unsigned) area.getHeight(), AllPlanes, ZPixmap))
    {
        result = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        const juce::Image::BitmapData pixels (result, juce::Image::BitmapData::writeOnly);
        // The pixel value is read as 0xRRGGBB; the alpha is forced to opaque because JUCE
        // premultiplies, so zero alpha would turn every pixel black.
        for (int y = 0; y < area.getHeight(); ++y)
            for (int px = 0; px < area.getWidth(); ++px)
                pixels.setPixelColour (px, y, juce::Colour ((juce::uint32) XGetPixel (x, px, y) | 0xff000000u));
        XDestroyImage (x);
    }
    XCloseDisplay (display);
    return result;
}

bool looksPainted (const juce::Image& image)
{
    std::set<juce::uint32> seen;
    // A 49 by 49 image gives only 7 x 7 = 49 samples and can never pass; an invalid one gives
    // none.
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            seen.insert (image.getPixelAt (x, y).getARGB());
    return seen.size() > 50;
}

void keepScreenshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("TOLVANE_SCREENSHOTS", {});
    if (folder.isEmpty() || !image.isValid())
        return;

    const auto file = juce::File (folder).getChildFile (name + ".png");
    // FileOutputStream appends to an existing file, so an old picture must go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace BV::Test
