#pragma once

#include <juce_graphics/juce_graphics.h>

namespace BV::Test
{
/** What the X server shows in the given area of the screen, OpenGL drawing and other processes'
    windows included; invalid without a display. */
juce::Image grabScreen (juce::Rectangle<int> area);

/** Writes the image as a PNG into the folder named by TOLVANE_SCREENSHOTS, when it is set. */
void keepScreenshot (const juce::Image&, const juce::String& name);
} // namespace BV::Test
