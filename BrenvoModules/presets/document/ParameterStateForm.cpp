/*
 * Rebuilds the state's XML from the live parameters: an empty tree of the state's type gets a
 * child per managed parameter and is then serialised.
 */
#include "presets/document/ParameterStateForm.h"

namespace BV::ParameterStateForm
{
std::unique_ptr<juce::XmlElement> toXml (juce::AudioProcessorValueTreeState& state)
{
    static const juce::Identifier parameterType ("PARAM"), idProperty ("id"), valueProperty ("value");

    juce::ValueTree tree (state.copyState().getType());

    for (auto* parameter : state.processor.getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

        // A processor can hold parameters that this state does not manage. Matching the pointer as
        // well as the id skips those, and guarantees that the raw value read below exists.
        if (ranged == nullptr || state.getParameter (ranged->paramID) != ranged)
            continue;

        // As the state's own flush writes it: the plain value, widened from float.
        const auto value = state.getRawParameterValue (ranged->paramID)->load();
        tree.appendChild (
            juce::ValueTree (parameterType, { { idProperty, ranged->paramID }, { valueProperty, value } }), nullptr);
    }

    return tree.createXml();
}
} // namespace BV::ParameterStateForm
