#pragma once

#include <juce_graphics/juce_graphics.h>

namespace BV::Test
{
/** What the X server shows in the given area of the screen, OpenGL drawing and other processes'
    windows included; invalid without a display. */
juce::Image grabScreen (juce::Rectangle<int> area);

/** Whether a picture of a window shows a drawing rather than a blank or flat window: more than 50
    colours among every seventh pixel of every seventh row. */
bool looksPainted (const juce::Image&);

/** Writes the image as a PNG into the folder named by TOLVANE_SCREENSHOTS, when it is set. */
void keepScreenshot (const juce::Image&, const juce::String& name);
} // namespace BV::Test
