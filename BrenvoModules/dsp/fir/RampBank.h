#pragma once

#include "dsp/convolution/LogRamp.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace juce::vexa
{
/** A gain ramp with a linear law. */
struct LinearRamp
{
    /** Snaps to the target and sets the length of the next ramp. */
    void reset (double sampleRate, double seconds) noexcept
    {
        stepsToTarget = (int) std::floor (seconds * sampleRate);
        currentValue = target;
        countdown = 0;
    }

    float currentValue = 0.0f, target = 0.0f, step = 0.0f;
    int countdown = 0, stepsToTarget = 0;
};

/** count pairs of ramps, one linear and one logarithmic, that share a rate and a length. */
class RampBank
{
public:
    RampBank (double sampleRate, double rampSeconds, int count);

    /** Snaps every ramp to its target; nothing while the rate is 0. */
    void reset() noexcept;

    int getNumRamps() const noexcept { return count; }
    LinearRamp& getLinearRamp (int index) noexcept { return *linearRamps[index]; }
    LogRamp& getLogRamp (int index) noexcept { return *logRamps[index]; }

private:
    double sampleRate, rampSeconds;
    Array<uint32> values;
    int count;
    AudioBuffer<float> workBuffers[2];
    OwnedArray<LinearRamp> linearRamps;
    OwnedArray<LogRamp> logRamps;
};
} // namespace juce::vexa
