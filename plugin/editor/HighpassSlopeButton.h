#pragma once

#include "gui/widgets/Buttons.h"
#include "parameters/listeners/ParamListenersHandlerAsync.h"

class PluginEditor;

/** Shows the high-pass slope beside the high-pass knob: the filter icon and the dB per octave
    ("6" to "24"), bright while the filter is on. Not bound: a click runs the owner's callback,
    which offers the slopes. It repaints when the slope or the switch changes. Message thread
    only. */
class HighpassSlopeButton : public BV::Button, public BV::ParamListenersHandlerAsync<HighpassSlopeButton>
{
public:
    HighpassSlopeButton (PluginEditor&, juce::AudioProcessorValueTreeState&, const juce::String& parameterId,
                         const juce::String& name);

    void paint (juce::Graphics&) override;

    /** The number drawn for a slope index; empty outside 0 to 3. */
    static juce::String slopeText (int slopeIndex);

private:
    PluginEditor& editor;
    juce::AudioProcessorValueTreeState& state;
    juce::String slopeParameterId;
};
