#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace BV
{
class VisualizersDSP;

/** One high-resolution timer thread that analyses, tick after tick, every analyser registered at
    its interval. Its list lock is held for a whole tick, so an analyser that leaves the list is
    never analysed afterwards. */
class VisualizersDSPProcessingTimer : public juce::HighResolutionTimer
{
public:
    explicit VisualizersDSPProcessingTimer (int intervalMs);
    ~VisualizersDSPProcessingTimer() override;

    /** Appends the analyser (once) and starts the timer when it is stopped. */
    void addDSP (VisualizersDSP* dsp);

    /** Removes the analyser, waiting for a tick in progress; stops the timer when the list empties. */
    void removeDSP (VisualizersDSP* dsp);

    bool contains (const VisualizersDSP* dsp) const;
    int getNumDSPs() const;
    int getIntervalMs() const noexcept { return intervalMs; }

    void hiResTimerCallback() override;

private:
    const int intervalMs;
    std::vector<VisualizersDSP*> analysers;
    juce::CriticalSection listLock;
};
} // namespace BV
