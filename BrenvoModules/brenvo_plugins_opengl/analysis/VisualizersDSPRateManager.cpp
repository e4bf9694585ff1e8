/*
 * Creates the single manager on demand and maps intervals to timers and analysers to the timer
 * they were last given. registerDSP moves an analyser between timers, and unregisterDSP takes it
 * off but forgets it only when forced. A timer whose list has emptied stays in the map, stopped,
 * and is reused when its interval is asked for again.
 */
#include "brenvo_plugins_opengl/analysis/VisualizersDSPRateManager.h"

#include "brenvo_plugins_opengl/analysis/VisualizersDSP.h"

namespace BV
{
namespace
{
std::atomic<VisualizersDSPRateManager*> instance{ nullptr };
std::atomic<bool> constructing{ false };

// A function-local static is built on first use, so the lock exists even for a call made during
// static initialisation.
juce::CriticalSection& creationLock()
{
    static juce::CriticalSection l;
    return l;
}
} // namespace

VisualizersDSPRateManager* VisualizersDSPRateManager::getInstance()
{
    if (auto* existing = instance.load())
        return existing;

    const juce::ScopedLock sl (creationLock());

    // Another thread may have created the manager while this one waited for the lock.
    if (auto* existing = instance.load())
        return existing;

    // The lock is re-entrant, so a nested call on the constructing thread gets this far; it
    // receives null instead of starting a second construction.
    if (constructing.load())
        return nullptr;

    constructing = true;
    auto* created = new VisualizersDSPRateManager();
    instance = created;
    constructing = false;
    return created;
}

VisualizersDSPRateManager::~VisualizersDSPRateManager()
{
    {
        const juce::ScopedLock sl (creationLock());
        instance = nullptr;
    }

    decltype (intervalTimers) timers;
    {
        const juce::ScopedLock sl (lock);
        analyserTimers.clear();
        // Moved to a local so that the waits for running ticks happen after the lock is released.
        timers.swap (intervalTimers);
    }
    // The timers are destroyed here, each waiting for its tick in progress.
}

void VisualizersDSPRateManager::registerDSP (int intervalMs, VisualizersDSP* dsp)
{
    const juce::ScopedLock sl (lock);

    auto& timer = intervalTimers[intervalMs];

    // The analyser leaves its old timer before joining the new one, so two timer threads do not
    // process it at once. A new interval's entry is still null here and therefore counts as
    // different.
    if (auto previous = analyserTimers.find (dsp); previous != analyserTimers.end() && previous->second != timer)
        previous->second->removeDSP (dsp);

    if (timer == nullptr)
        timer = std::make_shared<VisualizersDSPProcessingTimer> (intervalMs);

    // Also needed when the timer is unchanged, because an unforced unregister empties the list but
    // keeps the map entry.
    timer->addDSP (dsp);
    analyserTimers[dsp] = timer;
}

void VisualizersDSPRateManager::unregisterDSP (VisualizersDSP* dsp, bool force)
{
    const juce::ScopedLock sl (lock);

    auto it = analyserTimers.find (dsp);
    if (it == analyserTimers.end())
        return;

    if (!dsp->isAlwaysActive() || force)
        it->second->removeDSP (dsp);

    // A destroyed analyser's address may be reused by a new one.
    if (force)
        analyserTimers.erase (it);
}

std::shared_ptr<VisualizersDSPProcessingTimer> VisualizersDSPRateManager::getTimerForInterval (int intervalMs) const
{
    const juce::ScopedLock sl (lock);
    auto it = intervalTimers.find (intervalMs);
    return it != intervalTimers.end() ? it->second : nullptr;
}

std::shared_ptr<VisualizersDSPProcessingTimer> VisualizersDSPRateManager::getTimerOf (const VisualizersDSP* dsp) const
{
    const juce::ScopedLock sl (lock);
    auto it = analyserTimers.find (dsp);
    return it != analyserTimers.end() ? it->second : nullptr;
}
} // namespace BV
