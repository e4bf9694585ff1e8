#pragma once

#include "presets/folders/Folders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace BV
{
/** The bitmap folders below the install folder, smallest to largest: "./Images/VSD/",
    "./Images/SD/", "./Images/MD/", "./Images/HD/". */
extern const juce::StringArray imageResolutionFolders;

/** The bitmaps of one resolution folder; the product's image manager adds its themed sets. */
class ImagesManagerBase
{
public:
    explicit ImagesManagerBase (juce::File resolutionFolder) : folder (std::move (resolutionFolder)) {}
    virtual ~ImagesManagerBase() = default;

    const juce::File folder;
};

/** The image of a file, shared through JUCE's image cache under the hash of its full path, so
    that every plug-in instance shares the pixels of one file. A missing or damaged file gives the
    null image, which is not cached. Any thread. */
juce::Image loadCachedImage (const juce::File& file);

/** Drawables of installed SVG files. A missing, unreadable or damaged file gives an empty
    drawable that draws nothing, never a null pointer, so the users may copy, tint, turn and draw
    every result. */
namespace InstalledDrawables
{
/** Only an SVG document (root "svg"). */
std::unique_ptr<juce::Drawable> loadSvg (const juce::File& file);
/** An SVG document or a bitmap, recognised from the content. */
std::unique_ptr<juce::Drawable> load (const juce::File& file);
/** A copy; an empty drawable for a null one. */
std::unique_ptr<juce::Drawable> copy (const juce::Drawable* drawable);
/** Replaces black by the colour in every fill and stroke. */
void tint (juce::Drawable& drawable, juce::Colour colour);
/** Turns the drawable by the angle (clockwise on screen) about the centre of its own bounds. */
void turn (juce::Drawable& drawable, float radians);
} // namespace InstalledDrawables

/** The part of the product's registry that every product of the maker shares: one image manager
    per resolution folder of the install folder, and which one each plug-in instance uses.

    T is the product's registry, I its image manager (built from a resolution folder). */
template <typename T, typename I>
class ResourcesBase : public juce::DeletedAtShutdown
{
public:
    ResourcesBase() : resolutionFolders (imageResolutionFolders), numResolutions (resolutionFolders.size())
    {
        const auto installFolder = getInstallFolder();

        for (int i = 0; i < numResolutions; ++i)
            imagesManagers.add (new I (installFolder.getChildFile (resolutionFolders[i])));
    }

    ~ResourcesBase() override = default;

    /** The image manager at the index, or null. */
    I* getImagesManager (int index) const { return imagesManagers[index]; }

    juce::OwnedArray<I> imagesManagers;
    const juce::StringArray resolutionFolders;
    const int numResolutions;
    /** The resolution a plug-in instance is given when it registers. */
    const int currentResolution = 1;
};
} // namespace BV
