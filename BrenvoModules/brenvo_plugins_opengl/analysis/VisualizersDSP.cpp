/*
 * Carries audio from the pushing thread to a subclass's analysis and decides when that analysis
 * runs. push hands blocks to the history, and processTick copies the newest window out and calls
 * the subclass's process. Preparing, changing a time constant or activating a component can lead
 * to reconfigureLocked, which picks the interval, clears the buffers and registers with the shared
 * timer. The ready flag gates both pushes and ticks, and coefficientsDirty passes the
 * recalculation on to the timer thread.
 */
#include "brenvo_plugins_opengl/analysis/VisualizersDSP.h"

#include "brenvo_plugins_opengl/analysis/VisualizersDSPRateManager.h"
#include "brenvo_plugins_opengl/components/VisualizerComponent.h"

#include <chrono>

namespace BV
{
juce::int64 VisualizersDSP::steadyClockMs() noexcept
{
    using namespace std::chrono;
    return (juce::int64) duration_cast<milliseconds> (steady_clock::now().time_since_epoch()).count();
}

VisualizersDSP::VisualizersDSP (Clock c) : clock (c ? std::move (c) : Clock (&steadyClockMs)) {}

VisualizersDSP::~VisualizersDSP() { detachFromTimer(); }

// Forced, so that even an always active analyser leaves its timer and the manager forgets its
// address. A second call finds no entry and changes nothing, which lets the base destructor repeat
// the subclass's call.
void VisualizersDSP::detachFromTimer()
{
    if (auto* manager = VisualizersDSPRateManager::getInstance())
        manager->unregisterDSP (this, true);

    registered = false;
}

void VisualizersDSP::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    const juce::ScopedLock sl (configLock);
    spec = newSpec;
    numChannels = (int) spec.numChannels;
    // The order matters: both hooks read the spec just stored, and reconfigureLocked sizes the
    // buffers from the window length set here.
    updateWindowLength();
    resizeChannelState();
    reconfigureLocked();
}

void VisualizersDSP::setAttackMs (float ms)
{
    attackMs = ms;
    // Marks the coefficients dirty so that the next tick picks up the new time. If the analyser is
    // in use, this also clears its history and window.
    reconfigure();
}

void VisualizersDSP::setReleaseMs (float ms)
{
    releaseMs = ms;
    reconfigure();
}

void VisualizersDSP::push (const juce::dsp::AudioBlock<float>& block, float gain) noexcept
{
    if (!ready.load())
        return;

    pushBlock (block, gain);
    markPushed();
}

void VisualizersDSP::pushBlock (const juce::dsp::AudioBlock<float>& block, float gain) noexcept
{
    const juce::ScopedLock sl (ringLock);
    ring.write (block, gain);
}

void VisualizersDSP::markPushed() noexcept
{
    // The time is stored before the flag, so a tick that sees the analyser as no longer idle also
    // sees the new push time.
    lastPushMs = now();
    idle = false;
}

void VisualizersDSP::reset()
{
    {
        // The ring lock is released before the window lock is taken. Holding both in this order
        // would be the reverse of processTick and could deadlock with it.
        const juce::ScopedLock sl (ringLock);
        ring.fill (resetValue);
    }

    const juce::ScopedLock sl (windowLock);
    for (int ch = 0; ch < window.getNumChannels(); ++ch)
        juce::FloatVectorOperations::fill (window.getWritePointer (ch), resetValue, window.getNumSamples());
}

int VisualizersDSP::getIntervalMs() const
{
    const juce::ScopedLock sl (configLock);
    return intervalMs;
}

void VisualizersDSP::reconfigure()
{
    const juce::ScopedLock sl (configLock);
    reconfigureLocked();
}

int VisualizersDSP::shortestActiveIntervalLocked() const
{
    // Doubles as the answer for no active component. Active components at 16 and 33 ms give 16.
    auto shortest = 1000;

    for (auto* c : components)
        if (c->isActiveForAnalysis())
            shortest = std::min (shortest, c->getPublishedRefreshIntervalMs());

    return shortest;
}

bool VisualizersDSP::anyActiveLocked() const
{
    for (auto* c : components)
        if (c->isActiveForAnalysis())
            return true;

    return false;
}

void VisualizersDSP::detachLocked (bool force)
{
    if (!alwaysActive || force)
        if (auto* manager = VisualizersDSPRateManager::getInstance())
            manager->unregisterDSP (this, force);

    registered = false;
}

void VisualizersDSP::reconfigureLocked()
{
    if (spec.sampleRate <= 0.0 || spec.numChannels == 0 || spec.maximumBlockSize == 0)
        return;

    // Pushes and new ticks are turned away from here on; the early returns below leave it that
    // way.
    ready = false;

    if (!fixedInterval)
    {
        intervalMs = shortestActiveIntervalLocked();

        // A non-positive interval would mean a component that is not being drawn at all.
        if (intervalMs >= 1000 || intervalMs <= 0)
        {
            intervalMs = std::clamp (intervalMs, 1, 1000);
            detachLocked (false);
            return;
        }

        // Whole-number division: 16 ms gives 62 Hz.
        rateHz = 1000 / intervalMs;
    }
    else if (!alwaysActive && !anyActiveLocked())
    {
        detachLocked (false);
        return;
    }

    // A window length of zero means that the subclass keeps no history, so neither buffer is
    // touched.
    if (const auto length = windowLength.load(); length > 0)
    {
        const auto channels = (int) spec.numChannels;

        {
            const juce::ScopedLock sl (ringLock);
            ring.setSize (channels, 2 * length);
            ring.fill (resetValue);
        }

        const juce::ScopedLock sl (windowLock);
        if (window.getNumChannels() != channels || window.getNumSamples() != length)
            window.setSize (channels, length);

        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (window.getWritePointer (ch), resetValue, length);
    }

    tickIntervalMs = intervalMs;
    coefficientsDirty = true;

    if (auto* manager = VisualizersDSPRateManager::getInstance())
    {
        manager->registerDSP (intervalMs, this);
        registered = true;
        // Set last: registering may start the timer at once, and a tick that comes before this
        // line returns without analysing.
        ready = true;
    }
}

void VisualizersDSP::addComponent (VisualizerComponent* component)
{
    const juce::ScopedLock sl (configLock);
    components.push_back (component);
}

void VisualizersDSP::removeComponent (VisualizerComponent* component)
{
    const juce::ScopedLock sl (configLock);

    if (auto it = std::find (components.begin(), components.end(), component); it != components.end())
        components.erase (it);

    componentStateChangedLocked (false);
}

void VisualizersDSP::onComponentStateChanged (VisualizerComponent*, bool active)
{
    const juce::ScopedLock sl (configLock);
    componentStateChangedLocked (active);
}

void VisualizersDSP::componentStateChangedLocked (bool active)
{
    if (active)
    {
        // Reconfiguring would clear the history, so it is skipped when the interval stays the
        // same. At 16 ms, a component asking for 33 changes nothing, while one asking for 8 moves
        // the analyser to a faster timer.
        if (!(fixedInterval && !registered.load()))
            if (registered.load() && shortestActiveIntervalLocked() == intervalMs)
                return;

        reconfigureLocked();
        return;
    }

    if (anyActiveLocked())
        return;

    if (registered.load())
        detachLocked (false);
}

void VisualizersDSP::processTick()
{
    if (!ready.load())
        return;

    if (coefficientsDirty.exchange (false))
        updateCoefficients();

    // With the default of 0.2 s, a push at 1000 ms still counts at 1200 and has lapsed at 1201.
    // The idle flag limits the reset to one per pause, though process goes on running so that a
    // display can settle.
    if (!idle.load() && now() > lastPushMs.load() + (juce::int64) (idleTimeoutSeconds * 1000.0))
    {
        reset();
        idle = true;
    }

    // Held through process, so that a prepare on another thread cannot resize the window during
    // the analysis. The ring lock below covers only the copy, which keeps the audio thread's wait
    // short.
    const juce::ScopedLock sl (windowLock);

    if (windowLength.load() > 0 && !skipWindowCopy)
    {
        juce::dsp::AudioBlock<float> block (window);
        const juce::ScopedLock rl (ringLock);
        ring.readLatest (block, 1.0f);
    }

    process();
}
} // namespace BV
