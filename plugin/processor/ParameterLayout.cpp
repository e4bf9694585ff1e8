/*
 * Builds the two parameter layouts from which the processor's value trees are constructed: the
 * sound parameters, and bypass on its own. The helpers above the methods take a table index, fetch
 * the ID and name from Resources and fix the shared text format. The choice lists and several
 * ranges come from Resources too, so that other code, such as the tests for the bottom of the gain
 * and phase shift ranges, compares against the same limits.
 */
#include "processor/PluginProcessor.h"

#include "resources/Resources.h"

#include "parameters/host/Params.h"
#include "parameters/utils/FloatComparison.h"

namespace
{
using R = Resources;
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// Gives a reference into the Resources table, not a copy. In an entry, element 0 is the ID and
// element 1 the name.
const juce::StringArray& entry (R::ParamIndex index) { return R::getInstance()->paramIDs[(size_t) index]; }

std::unique_ptr<juce::AudioParameterBool> onOff (R::ParamIndex index, bool defaultValue)
{
    return BV::Params::createBoolParameter (entry (index), defaultValue, "OFF", "ON");
}

std::unique_ptr<juce::AudioParameterFloat> percent (R::ParamIndex index, float start, float end, float skew,
                                                    float defaultValue)
{
    // The step is 0.1. A skew of 0.5 squares the knob position: halfway on a range of 0 to 400
    // gives 0.5 x 0.5 x 400 = 100 %, which is the default of the width and mid/side gains. A skew
    // of 1 is linear.
    return BV::Params::createFloatParameterFromPair (entry (index), { start, end, 0.1f, skew }, defaultValue, " %");
}

/** "-inf" at the bottom of the range, else one decimal place. */
std::unique_ptr<juce::AudioParameterFloat> gainParameter (R::ParamIndex index)
{
    const auto range = R::getInstance()->gainRange;
    // The text function below captures this value by copy, since it is called long after this
    // function has returned.
    const auto floor = range.start;
    constexpr auto unity = 0.0f;

    return std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID{ entry (index)[0], 1 }, entry (index)[1], range, unity,
        juce::AudioParameterFloatAttributes()
            .withLabel (" dB")
            .withStringFromValueFunction (
                [floor] (float v, int)
                { return BV::Utils::approximatelyEqual (v, floor) ? juce::String ("-inf") : juce::String (v, 1); })
            .withValueFromStringFunction (BV::Params::createValueFromTextFunction (unity)));
}
} // namespace

Layout PluginProcessor::createMainParameterLayout()
{
    const auto& res = *R::getInstance();
    Layout layout;

    // Choice defaults are list indices: slope 1 becomes filter order 2 in updateHighPass. The
    // high-pass default of 10 Hz is also the value that updateHighPass treats as off.
    layout.add (onOff (R::PHASE_INVERT_L, false), onOff (R::PHASE_INVERT_R, false), onOff (R::PHASE_INVERT_LINK, true),
                BV::Params::createChoiceParameter (entry (R::STEREO_MODE), res.stereoModes, 0),
                BV::Params::createLogFloatParameter (entry (R::PHASE_SHIFT), res.phaseShiftRange, 10.0f, "Hz", false),
                onOff (R::PHASE_SHIFT_ENABLED, false),
                BV::Params::createLogFloatParameter (entry (R::HP_FREQ), { 10.0f, 20000.0f, 0.1f }, 10.0f, "Hz", true),
                onOff (R::HP_ENABLED, false),
                BV::Params::createChoiceParameter (entry (R::HP_SLOPE), res.highpassSlopes, 1),
                onOff (R::TIMING_ENABLED, false));

    // Samples and milliseconds are separate parameters, and TIMING_TYPE decides which pair sets
    // the delay: false reads the sample values, true the millisecond values.
    layout.add (
        BV::Params::createFloatParameterFromPair (entry (R::TIMING_SAMPLES_L), res.timingSamplesRange, 0.0f, ""),
        BV::Params::createFloatParameterFromPair (entry (R::TIMING_SAMPLES_R), res.timingSamplesRange, 0.0f, ""),
        BV::Params::createFloatParameterFromPair (entry (R::TIMING_MS_L), res.timingMsRange, 0.0f, ""),
        BV::Params::createFloatParameterFromPair (entry (R::TIMING_MS_R), res.timingMsRange, 0.0f, ""),
        onOff (R::TIMING_LINK, true), BV::Params::createBoolParameter (entry (R::TIMING_TYPE), false, "Samples", "Ms"),
        onOff (R::MONO_MODE, false), percent (R::WIDTH, 0.0f, 400.0f, 0.5f, 100.0f), onOff (R::WIDTH_MODE, false),
        percent (R::MID_GAIN, 0.0f, 400.0f, 0.5f, 100.0f), percent (R::SIDE_GAIN, 0.0f, 400.0f, 0.5f, 100.0f),
        onOff (R::WIDTH_ENABLED, true));

    // The dual pan defaults of -100 and 100 normalise to 0 and 1, which sends the two channels
    // fully to opposite sides. A trim of 100 % normalises to a factor of 1.
    layout.add (
        BV::Params::createLogFloatParameter (entry (R::BASS_MONO_FREQ), { 10.0f, 1000.0f, 0.1f }, 10.0f, "Hz", false),
        onOff (R::BASS_MONO_ENABLED, false), gainParameter (R::GAIN), gainParameter (R::GAIN_L),
        gainParameter (R::GAIN_R), percent (R::TRIM, 0.0f, 100.0f, 1.0f, 100.0f),
        percent (R::PAN, -100.0f, 100.0f, 1.0f, 0.0f), percent (R::DUAL_PAN_L, -100.0f, 100.0f, 1.0f, -100.0f),
        percent (R::DUAL_PAN_R, -100.0f, 100.0f, 1.0f, 100.0f), onOff (R::PAN_MODE, false),
        onOff (R::GAIN_MODE, false));

    return layout;
}

Layout PluginProcessor::createNotInPresetsParameterLayout()
{
    Layout layout;
    layout.add (onOff (R::BYPASS, false));
    return layout;
}
