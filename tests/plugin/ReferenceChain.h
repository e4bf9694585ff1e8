#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <map>

namespace BV::Test
{
/** The channel chain of a settled instance, computed in double precision straight from textbook
    forms: bilinear-transformed analog prototypes for the filters, linear interpolation for
    fractional delays, and the pan and balance laws written out. Shares no code with the plug-in.
    A mono input feeds both channels of a stereo output; a mono output has polarity, filters, the
    left delay and the gain alone. */
struct ReferenceChain
{
    /** Plain values by parameter identifier, plus the three internal choices. */
    std::map<juce::String, double> values;
    int balanceLaw = 0, panLaw = 1, midSideMode = 0;
    int inputs = 2, outputs = 2;

    juce::AudioBuffer<double> process (const juce::AudioBuffer<float>& input, double sampleRate) const;
};
} // namespace BV::Test
