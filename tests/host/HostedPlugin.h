#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Shared by the Linux host tests and the Windows host program.

namespace BV::Test
{
/** The VST3 plug-in in `file` (a bundle, or the binary inside one), loaded through JUCE's VST3
    hosting as any host would. Adds a test failure and returns null when it does not load. */
std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::File& file, double sampleRate = 48000.0,
                                                     int blockSize = 512);

/** Tolvane.vst3 where this platform's tests find it: on Linux the bundle of this build, on
    Windows the installed bundle. */
std::unique_ptr<juce::AudioPluginInstance> loadTolvane (double sampleRate = 48000.0, int blockSize = 512);

/** Tolvane loaded, given two inputs and two outputs, and prepared; null when it does not load. */
std::unique_ptr<juce::AudioPluginInstance> preparedTolvane (double sampleRate = 48000.0, int blockSize = 512);

/** The hosted parameter whose name is `name`, or null. */
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& plugin, const juce::String& name);

/** Sets a parameter from its plain value, through the text the plug-in itself parses. */
void setParameterText (juce::AudioProcessor& plugin, const juce::String& name, const juce::String& text);

/** True when no sample of the buffer is infinite or NaN. */
bool allFinite (const juce::AudioBuffer<float>& buffer);
} // namespace BV::Test
