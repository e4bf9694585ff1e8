#pragma once

#include "support/TestSignals.h"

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

/** Sets the value of the "PARAM" child `id` of the group element `group` in a saved document. */
void setInternal (juce::XmlElement& document, const char* group, const char* id, int value);

/** The main buses of a layout the plug-in offers: 1 is mono, 2 stereo. */
juce::AudioProcessor::BusesLayout busesLayout (int inputs, int outputs);

/** What the plug-in keeps in the VST3 hosting's document: its own saved state, and the
    framework's private trailer after it. */
struct ComponentState
{
    juce::MemoryBlock own, trailer;
};

/** What a host keeps of the plug-in: the VST3 hosting's document. */
juce::MemoryBlock hostStateOf (juce::AudioProcessor& plugin);
ComponentState componentStateOf (const juce::MemoryBlock& hostState);

/** The plug-in's own document inside what the host keeps, unwrapped as JUCE does. */
std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& hostState);

/** A document in the plug-in's binary form (JUCE's copyXmlToBinary). */
juce::MemoryBlock wrap (const juce::XmlElement& document);

/** Gives the plug-in `own` as its own saved state inside a copy of `hostTemplate`, the way a host
    restores a project. */
void restoreOwnState (juce::AudioProcessor& plugin, const juce::MemoryBlock& hostTemplate,
                      const juce::MemoryBlock& own);

/** What a host does to play at another layout, rate or block size: releases first when asked,
    then sets the layout and prepares. */
void prepareAt (juce::AudioProcessor& plugin, int inputs, int outputs, double sampleRate, int blockSize, bool release);

/** A new instance as a host reopening a project makes it: given `hostState` before its first
    preparation, then prepared; null when it does not load. */
std::unique_ptr<juce::AudioPluginInstance> reopenedTolvane (const juce::MemoryBlock& hostState, int inputs, int outputs,
                                                            double sampleRate, int blockSize);

/** Runs `input` through the plug-in in blocks of at most `blockSize` and returns the output. The
    input has as many channels as the plug-in's larger bus. */
juce::AudioBuffer<float> processInBlocks (juce::AudioProcessor& plugin, const juce::AudioBuffer<float>& input,
                                          int blockSize);

/** What an XML 1.0 reader refuses in a written document: the first character, or character
    reference, outside the characters XML 1.0 allows (a control character, a lone surrogate,
    U+FFFE, U+FFFF), described; empty when there is none. A reference to an allowed character,
    such as a non-ASCII letter that JUCE writes as one, is fine. */
juce::String refusedByXml10 (const juce::String& written);

/** True when no sample of the buffer is infinite or NaN. */
bool allFinite (const juce::AudioBuffer<float>& buffer);
} // namespace BV::Test
