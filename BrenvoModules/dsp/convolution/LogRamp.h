#pragma once

namespace juce::vexa
{
/** A gain ramp with a logarithmic law: progress runs from progressStart to exactly 1 in
    stepsToTarget steps, each step multiplying the remaining distance by a fixed ratio. Four of them
    drive a crossfade. Audio thread; allocates nothing. */
class LogRamp
{
public:
    /** shape (between 0 and 1) sets how sharply the ramp bends; divide applies the gain as a divisor. */
    explicit LogRamp (float shape = 0.01f, float progressStart = 0.0f, bool divide = false) noexcept;

    void reset (double sampleRate, double seconds) noexcept;
    void setTargetValue (float newTarget) noexcept;
    float getNextValue() noexcept;
    void applyGain (float* samples, int count) noexcept;

    bool isSmoothing() const noexcept { return countdown > 0; }
    float getTargetValue() const noexcept { return target; }
    float getCurrentValue() const noexcept { return currentValue; }

private:
    float currentValue = 0.0f, progress = 1.0f, target = 0.0f, source = 0.0f;
    int countdown = 0, stepsToTarget = 0;
    bool divide;
    float progressStart, shape, ratio = 1.0f, increment = 0.0f;
};
} // namespace juce::vexa
