#pragma once

#include "dsp/blocks/FilterCascade.h"
#include "dsp/fir/FIRLinearPhaseVariant.h"

namespace juce::vexa
{
struct FIRCascadeTraits
{
    static void copy (FilterCascade& live, FilterCascade& design)
    {
        // A live filter in mid-glide is designed at the settings it is gliding to.
        const auto& settings = live.getSettings();
        design.setFilter (live.getType(), settings.getTargetFrequency(), settings.getTargetQ(),
                          settings.getTargetGain(), live.getOrder());
    }

    static void apply (const FilterCascade&, FilterCascade& design, const dsp::AudioBlock<float>& impulse,
                       const dsp::ProcessSpec&)
    {
        // Reset snaps the smoothed settings to their targets, so the design uses the targets.
        design.reset();
        design.process (impulse);
    }

    static void prepareLive (FilterCascade& live, const dsp::ProcessSpec& spec) { live.prepare (spec); }

    static dsp::ProcessSpec designSpec (const dsp::ProcessSpec& spec)
    {
        return { spec.sampleRate, spec.maximumBlockSize, 1 };
    }

    static void prepareDesign (FilterCascade& design, const dsp::ProcessSpec& spec) { design.prepare (spec); }
    static void resetLive (FilterCascade& live, const dsp::ProcessSpec&) { live.reset(); }
};

/** Linear-phase versions of biquad cascades, one per key. */
class FIRLinearPhaseCascadeProcessor final
    : public FIRLinearPhaseVariant<FilterCascade, FilterCascade, FIRCascadeTraits>
{
public:
    using FIRLinearPhaseVariant::FIRLinearPhaseVariant;
};
} // namespace juce::vexa
