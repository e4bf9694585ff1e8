#include "dsp/convolution/LogRamp.h"

#include <cmath>

namespace juce::vexa
{
LogRamp::LogRamp (float rampShape, float start, bool applyAsDivisor) noexcept
    : divide (applyAsDivisor), progressStart (start), shape (rampShape)
{
}

void LogRamp::reset (double sampleRate, double seconds) noexcept
{
    stepsToTarget = (int) std::floor (sampleRate * seconds);
    ratio = (float) std::pow (1.0 / (double) shape - 1.0, 2.0 / (double) stepsToTarget);
    const double rN = std::pow ((double) ratio, (double) stepsToTarget);
    progress = 1.0f;
    currentValue = target;
    countdown = 0;
    increment = (float) ((1.0 - (double) progressStart * rN) * ((double) ratio - 1.0) / (rN - 1.0));
}

void LogRamp::setTargetValue (float newTarget) noexcept
{
    target = newTarget;
    countdown = stepsToTarget;

    if (stepsToTarget > 0)
    {
        source = currentValue;
        progress = progressStart;
    }
    else
    {
        currentValue = newTarget;
        progress = 1.0f;
    }
}

float LogRamp::getNextValue() noexcept
{
    if (countdown <= 0)
        return target;

    --countdown;
    progress = progress * ratio + increment;
    currentValue = source + (target - source) * progress;
    return currentValue;
}

void LogRamp::applyGain (float* samples, int count) noexcept
{
    if (countdown < 1)
    {
        const float gain = divide ? 1.0f / target : target;

        for (int i = 0; i < count; ++i)
            samples[i] *= gain;

        return;
    }

    for (int i = 0; i < count; ++i)
    {
        const float value = getNextValue();
        samples[i] = divide ? samples[i] / value : samples[i] * value;
    }
}
} // namespace juce::vexa
