#pragma once

#include "dsp/blocks/SmoothedFilterSettings.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

/** A multi-channel IIR filter: up to four second- or first-order sections per channel in series,
    designed from one of eleven responses with an order of 1 to 8, a frequency, a Q and a gain.

    Frequency, Q and gain glide to new values in ten redesigns, one every 20 samples. At rest the whole
    cascade runs over the block for all channels in one pass, with its state held in locals.

    Sections are designed and run in double precision: a low cutoff at a high sample rate puts the
    poles so close to z = 1 that single-precision sections leave the curve and add a noise floor.
    Cutoffs are designed at most just below half the sample rate.

    Threads: prepare while audio is stopped. The setters, reset and process run on the audio thread
    (the redesign request itself is atomic). Nothing but prepare allocates. */
class FilterCascade
{
public:
    enum Type : int
    {
        lowPassButterworth = 0,
        lowPassMatchedNyquist = 1,
        lowPassMatchedCorner = 2,
        highPassButterworth = 3,
        highPassMatchedNyquist = 4,
        highPassMatchedCorner = 5,
        peak = 6,
        peakMatched = 7,
        lowShelf = 8,
        highShelf = 9,
        tilt = 10
    };

    static constexpr int maximumSections = 4;
    static constexpr int maximumOrder = 2 * maximumSections;
    /** The highest designed frequency, as a fraction of the sample rate. */
    static constexpr double maximumFrequencyRatio = 0.499;

    FilterCascade() = default;

    /** Sets order and type (each raising the redesign request) and the targets of the three
        smoothed values. */
    void setFilter (int type, float frequency, float q, float gain, int order) noexcept;
    /** An unknown type designs nothing: every section then passes its input unchanged. */
    void setType (int type) noexcept;
    /** Limited to 1 to 8; stores the order and its section count and raises the redesign request. */
    void setOrder (int order) noexcept;
    /** Targets: reached in ten redesigns once prepared, at once before. */
    void setFrequency (float frequency) noexcept { settings.setFrequency (frequency); }
    void setQ (float q) noexcept { settings.setQ (q); }
    void setGain (float gain) noexcept { settings.setGain (gain); }

    int getType() const noexcept { return type; }
    int getOrder() const noexcept { return order; }
    int getNumSections() const noexcept { return numSections; }
    float getFrequency() const noexcept { return settings.getFrequency(); }
    float getQ() const noexcept { return settings.getQ(); }
    float getGain() const noexcept { return settings.getGain(); }
    bool isSmoothing() const noexcept { return settings.isSmoothing(); }
    /** Frequency, Q and gain with their targets. */
    const SmoothedFilterSettings& getSettings() const noexcept { return settings; }

    /** Allocates the per-channel state; ends in reset. */
    void prepare (const juce::dsp::ProcessSpec& spec);
    /** Clears the state, snaps the smoothed values to their targets and designs for them. */
    void reset() noexcept;
    /** Filters in place; the block must not have more channels than were prepared. */
    void process (const juce::dsp::AudioBlock<float>& block) noexcept;
    /** Designs the sections for the current type and order and loads them into every channel. */
    void updateCoefficients (float frequency, float q, float gain) noexcept;

private:
    /** Normalised transposed direct form II coefficients; a first-order section has b2 = a2 = 0. */
    struct Section
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    struct State
    {
        double s1 = 0.0, s2 = 0.0;
    };

    using ChannelState = std::array<State, maximumSections>;

    /** An unnormalised biquad (b0, b1, b2, a0, a1, a2) or first-order (b0, b1, a0, a1) design. */
    struct Design
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a0 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    void design (double frequency, double q, double gain) noexcept;
    void addBiquad (const Design& biquad) noexcept;
    void redesign() noexcept;
    void runSections (const juce::dsp::AudioBlock<float>& block, size_t start, size_t count) noexcept;
    template <int sectionCount, int channelCount>
    void runCascade (float* const* channels, ChannelState* const* channelStates, size_t count) const noexcept;
    void clearSections (int first) noexcept;

    juce::dsp::ProcessSpec spec{ 44100.0, 128, 2 };
    std::vector<ChannelState> states;
    std::array<Section, maximumSections> sections{};

    Design firstOrderDesign;
    std::array<Design, maximumSections> biquadDesigns{};
    int numBiquadDesigns = 0;

    int type = lowPassButterworth;
    SmoothedFilterSettings settings{ 1000.0f, 0.707f, 1.0f };
    int sampleCounter = 0;
    int updateInterval = 20;
    int rampSteps = 10;
    int order = 2;
    int numSections = 1;
    std::atomic<bool> redesignRequested{ true };

    // A raised request holds the per-sample path until one redesign has happened, also across
    // blocks shorter than the update interval.
    bool redesignPending = false;
    // Sections that were idle start from a clear state when the section count grows.
    int runningSections = 1;
};
