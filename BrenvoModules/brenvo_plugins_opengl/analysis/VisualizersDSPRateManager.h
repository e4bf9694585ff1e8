#pragma once

#include "brenvo_plugins_opengl/analysis/VisualizersDSPProcessingTimer.h"

#include <juce_events/juce_events.h>

#include <map>
#include <memory>

namespace BV
{
class VisualizersDSP;

/** The process-wide keeper of processing timers: one per distinct analysis interval, shared by
    every analyser of every plug-in instance at that interval. Deleted at framework shutdown.

    registerDSP and unregisterDSP run on whichever thread reconfigures or destroys an analyser;
    a lock guards both maps. Lock order: this lock -> a timer's list lock. */
class VisualizersDSPRateManager : public juce::DeletedAtShutdown
{
public:
    /** Creates the manager on first use; null while it is being constructed. */
    static VisualizersDSPRateManager* getInstance();

    ~VisualizersDSPRateManager() override;

    /** Moves the analyser to the timer of the interval, creating that timer when needed. */
    void registerDSP (int intervalMs, VisualizersDSP* dsp);

    /** Takes the analyser off its timer, unless it is always active and this is not forced. */
    void unregisterDSP (VisualizersDSP* dsp, bool force);

    /** The timer that serves the interval, or null. */
    std::shared_ptr<VisualizersDSPProcessingTimer> getTimerForInterval (int intervalMs) const;

    /** The timer the analyser was last given, or null. */
    std::shared_ptr<VisualizersDSPProcessingTimer> getTimerOf (const VisualizersDSP* dsp) const;

private:
    VisualizersDSPRateManager() = default;

    juce::CriticalSection lock;
    std::map<int, std::shared_ptr<VisualizersDSPProcessingTimer>> intervalTimers;
    std::map<const VisualizersDSP*, std::shared_ptr<VisualizersDSPProcessingTimer>> analyserTimers;
};
} // namespace BV
