#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

/** The phase-shift stage: a first-order all-pass in topology-preserving form, the same filter as
    JUCE's FirstOrderTPTFilter set to its all-pass type (G = g / (1 + g), g = tan (pi f / fs),
    output 2 lp - x), but with its state in double precision and both channels run in one pass.

    Audio thread, after prepare; up to two channels. */
class PhaseShiftAllPass
{
public:
    /** Clears the state. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    /** Takes effect from the next sample; limited to just below half the sample rate. */
    void setCutoffFrequency (float frequency) noexcept;
    float getCutoffFrequency() const noexcept { return cutoff; }

    void process (const juce::dsp::AudioBlock<float>& block) noexcept;

private:
    void update() noexcept;

    double sampleRate = 44100.0;
    float cutoff = 1000.0f;
    double G = 0.0;
    std::array<double, 2> state{};
};
