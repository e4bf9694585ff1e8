#pragma once

#include "parameters/internal/InternalParametersState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace BV
{
/** Reading values from documents that come from outside (preset files, the host's saved state,
    the settings file), so that no such document can put a value into the plug-in that its
    parameters cannot hold. */
namespace StateReading
{
/** Gives the group its element of the parent, as its own loadFromXml does, except that a choice
    index outside its list reads as that parameter's default. */
void loadGroup (InternalParametersState& group, const juce::XmlElement& parent);

/** Replaces the state's values by those of its element (a tree of "PARAM" children with "id" and
    "value"), under the state's lock, clearing its undo history.

    Every child whose "id" names a parameter counts, whatever its tag; the state keeps them as
    "PARAM" children. A child without a value, or whose value is not a finite number, counts as
    absent, and the last valid child wins. A parameter without a valid child keeps its current
    value, and so does one for which keepCurrent returns true. The parameters' listeners are called
    on this thread. */
void replaceParameterState (juce::AudioProcessorValueTreeState& state, const juce::XmlElement& element,
                            const std::function<bool (const juce::String& parameterId)>& keepCurrent = {});

/** The first child whose tag equals the name in any letter case, or null. */
const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& tag);
} // namespace StateReading
} // namespace BV
