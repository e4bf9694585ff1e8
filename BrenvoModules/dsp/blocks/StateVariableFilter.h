#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

/** A multi-mode, multi-channel second-order filter in the trapezoidal state-variable form. One
    structure gives low-pass, band-pass and high-pass outputs; nine responses are weighted sums of
    them. The two states can be saturated with tanh. Responses that need only some of the outputs
    run on paths of their own that skip the products with a weight of 0.

    The frequency is designed at most just below half the sample rate. Gains for the bell, shelves
    and tilt must be positive, and Q must be positive.

    Not thread-safe: prepare while audio is stopped; setters and process on the audio thread,
    between blocks. */
class StateVariableFilter
{
public:
    enum Type : int
    {
        lowPass = 0,
        bandPass = 1,
        highPass = 2,
        bell = 3,
        lowShelf = 4,
        highShelf = 5,
        notch = 6,
        allPass = 7,
        tilt = 8
    };

    static constexpr double maximumFrequencyRatio = 0.499;

    StateVariableFilter();

    /** Also switches saturation off and the specialised paths on. */
    void setFilter (int type, float frequency, float q, float gain) noexcept;
    /** Each setter stores its value and runs update. */
    void setType (int newType) noexcept { store (type, newType); }
    void setFrequency (float newFrequency) noexcept { store (frequency, newFrequency); }
    void setQ (float newQ) noexcept { store (q, newQ); }
    void setGain (float newGain) noexcept { store (gain, newGain); }
    void setSaturation (bool shouldSaturate) noexcept { store (saturateStates, shouldSaturate); }
    void setSpecialisedPaths (bool allowed) noexcept { store (specialisedPaths, allowed); }

    int getType() const noexcept { return type; }
    float getFrequency() const noexcept { return frequency; }
    float getQ() const noexcept { return q; }
    float getGain() const noexcept { return gain; }
    bool isSaturating() const noexcept { return saturateStates; }

    /** Chooses the processing path and recomputes the coefficients and output weights. */
    void update() noexcept;

    /** Allocates the per-channel states and clears them. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** In place; the block must not have more channels than were prepared. */
    void process (const juce::dsp::AudioBlock<float>& block) noexcept;

    /** One step of the general form for one channel, saturating when switched on. */
    float processSample (int channel, float input) noexcept;

private:
    friend class SmoothedStateVariableFilter;

    enum Path : int
    {
        generic = 0,
        saturating = 1,
        lowPassOnly = 2,
        highPassOnly = 3,
        bandPassOnly = 4,
        notchOnly = 5,
        allPassOnly = 6
    };

    template <typename Value>
    void store (Value& field, Value value) noexcept
    {
        field = value;
        update();
    }

    struct Outputs
    {
        float lowPass, bandPass, highPass;
    };

    /** One step of the structure: its three outputs for input x, moving the states s1 and s2 on. */
    template <bool saturate>
    static Outputs step (float x, float& s1, float& s2, float g, float gPlusK, float h) noexcept
    {
        const auto hp = (x - gPlusK * s1 - s2) * h;
        const auto bp = g * hp + s1;
        const auto lp = g * bp + s2;
        s1 = bp + g * hp;
        s2 = lp + g * bp;

        if constexpr (saturate)
        {
            s1 = std::tanh (s1);
            s2 = std::tanh (s2);
        }

        return { lp, bp, hp };
    }

    template <int channelCount, bool saturate, typename Output>
    void run (float* const* channels, size_t firstChannel, size_t numSamples, Output output) noexcept;
    template <int channelCount>
    void runPath (float* const* channels, size_t firstChannel, size_t numSamples) noexcept;

    double sampleRate = 44100.0;
    int path = generic;
    float g = 0.0f, k = 0.0f, gPlusK = 0.0f, h = 0.0f;
    std::vector<float> s1, s2;
    float lowPassWeight = 0.0f, bandPassWeight = 0.0f, highPassWeight = 0.0f;
    int type = lowPass;
    float frequency = 1000.0f;
    float q = 0.70710677f;
    float gain = 1.0f;
    bool saturateStates = false;
    bool specialisedPaths = true;
};
