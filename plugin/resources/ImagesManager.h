#pragma once

#include "presets/images/ImageSets.h"

#include <array>

/** The themed bitmaps of one resolution: a "Dark" and a "Light" set, indexed by the theme index.
    Built inside the registry, read on the message thread. A missing or damaged file gives a null
    image, which draws nothing. */
struct ImagesManager : public BV::ImagesManagerBase
{
    /** One theme's bitmaps at one resolution, each loaded from the file of its name. */
    struct ImageSet
    {
        explicit ImageSet (juce::File themeFolder);

        /** The image of the file "./<name>" in the set's folder, through the shared image cache. */
        juce::Image loadImage (const juce::String& fileName) const;

        juce::File folder;
        juce::Image background, screens, screensOutput;
        std::array<juce::Image, 2> roundButton, phaseLeftButton, phaseRightButton, monoButton; // off, on
        juce::Image stereoButtonOn, knob, gainFader, trimFader, bassMonoScreen, meterScreen, clipLed;
    };

    explicit ImagesManager (juce::File resolutionFolder);

    std::array<ImageSet, 2> imageSets;
};
