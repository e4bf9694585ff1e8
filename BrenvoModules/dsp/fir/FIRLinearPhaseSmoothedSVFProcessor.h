/*
 * Connects smoothed live filters to the shared linear-phase design code, using a plain
 * StateVariableFilter as the design copy. Settings flow one way, from live to copy, and the design
 * then runs the impulse through the copy alone, so the live filter's audio state is not disturbed.
 */
#pragma once

#include "dsp/blocks/SmoothedStateVariableFilter.h"
#include "dsp/fir/FIRLinearPhaseVariant.h"

namespace juce::vexa
{
struct FIRSmoothedSVFTraits
{
    static void copy (const SmoothedStateVariableFilter& live, StateVariableFilter& design)
    {
        // A live filter in mid-glide is designed at the settings it is gliding to.
        const auto& settings = live.getSettings();
        design.setFrequency (settings.getTargetFrequency());
        design.setQ (settings.getTargetQ());
        design.setGain (settings.getTargetGain());
        // Saturation is read from the inner filter, not from the smoothed settings, and has no
        // glide target.
        design.setSaturation (live.getFilter().isSaturating());
        design.update();
    }

    static void apply (const SmoothedStateVariableFilter&, StateVariableFilter& design,
                       const dsp::AudioBlock<float>& impulse, const dsp::ProcessSpec& spec)
    {
        design.prepare (spec); // zeroes the state
        design.process (impulse);
    }

    static void prepareLive (SmoothedStateVariableFilter& live, const dsp::ProcessSpec& spec) { live.prepare (spec); }
    // The design keeps the live spec unchanged, channel count included, although the impulse block
    // has one channel.
    static dsp::ProcessSpec designSpec (const dsp::ProcessSpec& spec) { return spec; }
    static void prepareDesign (StateVariableFilter& design, const dsp::ProcessSpec& spec) { design.prepare (spec); }

    static void resetLive (SmoothedStateVariableFilter& live, const dsp::ProcessSpec& spec)
    {
        live.getFilter().prepare (spec);
        live.reset();
    }
};

/** Linear-phase versions of smoothed state-variable filters, one per key. */
class FIRLinearPhaseSmoothedSVFProcessor final
    : public FIRLinearPhaseVariant<SmoothedStateVariableFilter, StateVariableFilter, FIRSmoothedSVFTraits>
{
public:
    using FIRLinearPhaseVariant::FIRLinearPhaseVariant;
};
} // namespace juce::vexa
