#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace BV
{
/** The host this process runs in, detected once from the host's executable; safe from any
    thread. */
const juce::PluginHostType& getHostType();

/** In Pro Tools a press or release with Ctrl held belongs to the host. */
bool isHostGesture (const juce::ModifierKeys&);
} // namespace BV
