#pragma once

#include <juce_dsp/juce_dsp.h>

/** A 2 x 2 gain matrix whose four coefficients ramp linearly to their targets:
    left' = ll * left + rl * right, right' = lr * left + rr * right.
    While a coefficient moves, each advances one step per sample; at rest the block is one
    vectorised pass. Audio thread only, after prepare. */
class StereoMatrix
{
public:
    struct Gains
    {
        float ll = 1.0f, lr = 0.0f, rl = 0.0f, rr = 1.0f;
    };

    /** Sets the ramp length and snaps every coefficient to its target. */
    void reset (double sampleRate, float rampSeconds) noexcept;
    void setTargets (const Gains& targets) noexcept;
    Gains getTargets() const noexcept;
    bool isSmoothing() const noexcept;

    /** Processes left and right (two channel views of the same length) in place; `scratch` holds
        at least as many samples, for the rest path's copy. */
    void process (float* left, float* right, float* scratch, int numSamples) noexcept;

    /** One channel: left' = ll * left. */
    void processMono (float* left, int numSamples) noexcept;

private:
    juce::SmoothedValue<float> ll{ 1.0f }, lr{ 0.0f }, rl{ 0.0f }, rr{ 1.0f };
};
