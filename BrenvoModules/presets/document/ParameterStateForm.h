#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace BV::ParameterStateForm
{
/** A host parameter state as presets and the host's saved state store it: the framework's XML of
    the state's tree, an element named by the state's type with one <PARAM id value/> per
    parameter, in the order of the processor's parameter list, each value the plain value the
    parameter holds.

    The values are taken from the parameters, not from the tree: a document read earlier may have
    left any text in the tree that reads as the value (a stray control character, digits past the
    parameter's interval), and only what the plug-in holds is ever written back. Any thread; takes
    the state's lock for the copy of its type only. */
std::unique_ptr<juce::XmlElement> toXml (juce::AudioProcessorValueTreeState& state);
} // namespace BV::ParameterStateForm
