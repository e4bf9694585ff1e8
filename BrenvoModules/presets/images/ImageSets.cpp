/*
 * Loads the installed bitmaps and icons. Bitmaps go through JUCE's shared cache, which is asked
 * before the disk is touched, while the drawable loaders read their file on every call. Their
 * failure paths all end in empty(), so callers can chain copy, tint and turn without null checks.
 */
#include "presets/images/ImageSets.h"

#include "presets/document/SafeXml.h"

namespace BV
{
const juce::StringArray imageResolutionFolders{ "./Images/VSD/", "./Images/SD/", "./Images/MD/", "./Images/HD/" };

juce::Image loadCachedImage (const juce::File& file)
{
    const auto hash = file.hashCode64();
    auto image = juce::ImageCache::getFromHashCode (hash);

    if (image.isNull())
    {
        image = juce::ImageFileFormat::loadFrom (file);

        // A failed load leaves no entry, so a file that appears later is picked up by the next
        // call.
        if (image.isValid())
            juce::ImageCache::addImageToCache (image, hash);
    }

    return image;
}

namespace InstalledDrawables
{
namespace
{
std::unique_ptr<juce::Drawable> empty() { return std::make_unique<juce::DrawableComposite>(); }

std::unique_ptr<juce::Drawable> fromSvgText (const juce::String& text)
{
    if (const auto xml = SafeXml::parse (text); xml != nullptr && xml->hasTagName ("svg"))
        if (auto drawable = juce::Drawable::createFromSVG (*xml))
            return drawable;

    // Null here only means "not an SVG": loadSvg then falls back to empty(), load goes on to try a
    // bitmap.
    return {};
}
} // namespace

std::unique_ptr<juce::Drawable> loadSvg (const juce::File& file)
{
    if (file.existsAsFile())
        if (auto drawable = fromSvgText (file.loadFileAsString()))
            return drawable;

    return empty();
}

std::unique_ptr<juce::Drawable> load (const juce::File& file)
{
    if (!file.existsAsFile())
        return empty();

    juce::MemoryBlock data;

    if (!file.loadFileAsData (data))
        return empty();

    if (auto drawable = fromSvgText (data.toString()))
        return drawable;

    const auto image = juce::ImageFileFormat::loadFrom (data.getData(), data.getSize());

    if (image.isValid())
    {
        auto drawable = std::make_unique<juce::DrawableImage>();
        drawable->setImage (image);
        return drawable;
    }

    return empty();
}

std::unique_ptr<juce::Drawable> copy (const juce::Drawable* drawable)
{
    if (drawable != nullptr)
        if (auto result = drawable->createCopy())
            return result;

    return empty();
}

// A tinted drawable has no black left to replace, so tint a fresh copy for each new colour.
void tint (juce::Drawable& drawable, juce::Colour colour) { drawable.replaceColour (juce::Colours::black, colour); }

// setTransform replaces the earlier transform: turning by 0.5 twice leaves 0.5, not 1.0.
void turn (juce::Drawable& drawable, float radians)
{
    const auto bounds = drawable.getDrawableBounds();
    drawable.setTransform (
        juce::AffineTransform::rotation (radians, bounds.getWidth() * 0.5f, bounds.getHeight() * 0.5f));
}
} // namespace InstalledDrawables
} // namespace BV
