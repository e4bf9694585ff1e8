/*
 * Connects groups of state-variable stages to the shared linear-phase design code, with a vector
 * of plain filters as the design copy. Copying settings sizes the vector to the live group, and
 * the design later runs the impulse through the stages in series.
 */
#pragma once

#include "dsp/fir/FIRLinearPhaseVariant.h"
#include "dsp/fir/SVFStageGroup.h"

#include <vector>

namespace juce::vexa
{
struct FIRStageGroupTraits
{
    static void copy (SVFStageGroup& live, std::vector<StateVariableFilter>& design)
    {
        // The vector grows but never shrinks: if a group drops from 4 stages to 2, four copies
        // remain and apply runs the first two.
        if ((int) design.size() < live.getNumStages())
            design.resize ((size_t) live.getNumStages());

        for (int i = 0; i < live.getNumStages(); ++i)
        {
            auto& copy = design[(size_t) i];
            copy.setFrequency (live.getFrequency());
            // Q is each stage's own, while frequency and gain are the group's.
            copy.setQ (live.getStage (i)->get().getQ());
            copy.setGain (live.getGain());
            copy.setSaturation (false);
            copy.update();
        }
    }

    static void apply (const SVFStageGroup& live, std::vector<StateVariableFilter>& design,
                       const dsp::AudioBlock<float>& impulse, const dsp::ProcessSpec& spec)
    {
        // Both bounds matter, since the live stage count may have changed after the last copy.
        for (int i = 0; i < live.getNumStages() && i < (int) design.size(); ++i)
        {
            auto& stage = design[(size_t) i];
            stage.prepare (spec); // zeroes the state
            stage.process (impulse);
        }
    }

    static void prepareLive (SVFStageGroup& live, const dsp::ProcessSpec& spec) { live.prepare (spec, 0.05f); }
    static dsp::ProcessSpec designSpec (const dsp::ProcessSpec& spec) { return spec; }

    static void prepareDesign (std::vector<StateVariableFilter>& design, const dsp::ProcessSpec& spec)
    {
        for (auto& stage : design)
            stage.prepare (spec);
    }

    static void resetLive (SVFStageGroup& live, const dsp::ProcessSpec& spec) { live.reset (spec); }
};

/** Linear-phase versions of groups of state-variable stages, one group per key. */
class FIRLinearPhaseStageGroupProcessor final
    : public FIRLinearPhaseVariant<SVFStageGroup, std::vector<StateVariableFilter>, FIRStageGroupTraits>
{
public:
    using FIRLinearPhaseVariant::FIRLinearPhaseVariant;
};
} // namespace juce::vexa
