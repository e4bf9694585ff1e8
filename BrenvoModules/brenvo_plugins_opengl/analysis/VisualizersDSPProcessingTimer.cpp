/*
 * Runs the analysers of one interval in turn on a single timer thread. The timer runs only while
 * the list has entries: the first addDSP starts it and the removeDSP that empties the list stops
 * it. The list lock ties these together, since a removal cannot finish while a tick is under way.
 */
#include "brenvo_plugins_opengl/analysis/VisualizersDSPProcessingTimer.h"

#include "brenvo_plugins_opengl/analysis/VisualizersDSP.h"

namespace BV
{
VisualizersDSPProcessingTimer::VisualizersDSPProcessingTimer (int interval) : intervalMs (interval)
{
    analysers.reserve (16);
}

VisualizersDSPProcessingTimer::~VisualizersDSPProcessingTimer() { stopTimer(); }

void VisualizersDSPProcessingTimer::addDSP (VisualizersDSP* dsp)
{
    const juce::ScopedLock sl (listLock);

    // A second entry would have the analyser processed twice per tick.
    if (std::find (analysers.begin(), analysers.end(), dsp) != analysers.end())
        return;

    analysers.push_back (dsp);

    if (!isTimerRunning())
        startTimer (intervalMs);
}

void VisualizersDSPProcessingTimer::removeDSP (VisualizersDSP* dsp)
{
    bool nowEmpty = false;

    {
        const juce::ScopedLock sl (listLock);

        if (auto it = std::find (analysers.begin(), analysers.end(), dsp); it != analysers.end())
            analysers.erase (it);

        nowEmpty = analysers.empty();
    }

    // Stopping waits for a callback in progress, which needs the list lock.
    if (nowEmpty)
        stopTimer();
}

bool VisualizersDSPProcessingTimer::contains (const VisualizersDSP* dsp) const
{
    const juce::ScopedLock sl (listLock);
    return std::find (analysers.begin(), analysers.end(), dsp) != analysers.end();
}

int VisualizersDSPProcessingTimer::getNumDSPs() const
{
    const juce::ScopedLock sl (listLock);
    return (int) analysers.size();
}

// An analyser must not add or remove itself from within its tick: the lock is re-entrant, so the
// list would change under this loop.
void VisualizersDSPProcessingTimer::hiResTimerCallback()
{
    const juce::ScopedLock sl (listLock);

    for (auto* dsp : analysers)
        dsp->processTick();
}
} // namespace BV
