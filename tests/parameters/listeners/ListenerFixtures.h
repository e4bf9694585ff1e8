#pragma once

#include "support/BareProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace BV::Test
{
/** A state with a few float parameters "P0", "P1" ... on 0..10, each starting at 0. */
struct StateWithParameters
{
    explicit StateWithParameters (int count = 3) : state (processor, nullptr, "STATE", makeLayout (count)) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout makeLayout (int count)
    {
        juce::AudioProcessorValueTreeState::ParameterLayout layout;
        for (int i = 0; i < count; ++i)
            layout.add (std::make_unique<juce::AudioParameterFloat> (
                juce::ParameterID{ "P" + juce::String (i), 1 }, "P" + juce::String (i),
                juce::NormalisableRange<float> (0.0f, 10.0f), 0.0f));
        return layout;
    }

    /** Sets the parameter in its own units, as host automation would, on the calling thread. */
    void set (const juce::String& id, float value)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    BareProcessor processor;
    juce::AudioProcessorValueTreeState state;
};
} // namespace BV::Test
