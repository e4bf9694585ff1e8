#include "dsp/fir/SVFStageGroup.h"

namespace juce::vexa
{
SVFStageGroup::SVFStageGroup (int count) : numStages (jmax (0, count))
{
    for (int i = 0; i < numStages; ++i)
        stages.push_back (std::make_unique<BypassableProcessor<StateVariableFilter>>());
}

void SVFStageGroup::setFrequency (float newFrequency) noexcept
{
    frequency = newFrequency;

    for (auto& stage : stages)
    {
        stage->get().setFrequency (frequency);
        stage->get().update();
    }
}

void SVFStageGroup::setGain (float newGain) noexcept
{
    gain = newGain;

    for (auto& stage : stages)
    {
        stage->get().setGain (gain);
        stage->get().update();
    }
}

BypassableProcessor<StateVariableFilter>* SVFStageGroup::getStage (int index) const noexcept
{
    return isPositiveAndBelow (index, (int) stages.size()) ? stages[(size_t) index].get() : nullptr;
}

void SVFStageGroup::prepare (const dsp::ProcessSpec& spec, float seconds)
{
    for (auto& stage : stages)
    {
        stage->prepare (spec, seconds);
        stage->get().prepare (spec);
    }
}

void SVFStageGroup::reset (const dsp::ProcessSpec& spec)
{
    // Preparing again zeroes the two state vectors without reallocating them.
    for (auto& stage : stages)
        stage->get().prepare (spec);
}

void SVFStageGroup::process (const dsp::AudioBlock<float>& block) noexcept
{
    for (auto& stage : stages)
        stage->process (block);
}
} // namespace juce::vexa
