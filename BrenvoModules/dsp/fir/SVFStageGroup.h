#pragma once

#include "dsp/blocks/BypassableProcessor.h"
#include "dsp/blocks/StateVariableFilter.h"

#include <memory>
#include <vector>

namespace juce::vexa
{
/** State-variable stages in series that share one frequency and one gain; each stage has its own
    Q and its own bypass crossfade. Not thread-safe, like the filters it holds. */
class SVFStageGroup
{
public:
    explicit SVFStageGroup (int numStages = 1);

    void setFrequency (float frequency) noexcept;
    void setGain (float gain) noexcept;
    float getFrequency() const noexcept { return frequency; }
    float getGain() const noexcept { return gain; }
    int getNumStages() const noexcept { return numStages; }

    /** Null beyond the list. */
    BypassableProcessor<StateVariableFilter>* getStage (int index) const noexcept;

    /** Each stage's crossfade over `seconds`, and each stage's filter. Allocates. */
    void prepare (const dsp::ProcessSpec& spec, float seconds);
    /** Zeroes every stage's state. */
    void reset (const dsp::ProcessSpec& spec);
    /** The stages in list order, each with its own bypass rule, in place. */
    void process (const dsp::AudioBlock<float>& block) noexcept;

private:
    std::vector<std::unique_ptr<BypassableProcessor<StateVariableFilter>>> stages;
    float frequency = 1000.0f, gain = 1.0f;
    int numStages;
};
} // namespace juce::vexa
