#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace BV::Test
{
/** Counts the gestures that a parameter reports while it lives, and the values it reports inside
    a gesture (between a begin and its end) and outside one. For a parameter of a hosted plug-in
    these are the begin, perform and end edits that the plug-in sends its host. Listen on the
    thread that reports, the message thread for a widget's gestures. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }

    GestureCounter (const GestureCounter&) = delete;
    GestureCounter& operator= (const GestureCounter&) = delete;

    void parameterValueChanged (int, float) override { ++(begins > ends ? valuesWithin : valuesOutside); }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0, valuesWithin = 0, valuesOutside = 0;
};
} // namespace BV::Test
