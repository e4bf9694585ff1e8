#pragma once

#include "brenvo_plugins_opengl/analysis/CircularAudioBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <functional>
#include <vector>

namespace BV
{
class VisualizerComponent;

/** The base of every analyser that feeds a visualiser.

    The audio thread pushes its blocks into a short history; a processing timer shared by every
    analyser at the same interval analyses the newest window of it, but only while some component
    showing this analyser is active, at the fastest rate those components ask for.

    Threads:
    - audio thread: push (a copy under the ring lock, then two atomic stores; no allocation);
    - processing timer thread: processTick;
    - message thread, or the host's thread for prepare: prepare, the attack and release setters,
      reconfigure and the component links. These are serialised by one lock, so a host that
      prepares while the editor's components come and go is safe.
    Lock order: timer list lock -> window lock -> ring lock -> the subclass's own locks. The
    configuration lock is never taken on the timer or audio thread.

    A subclass must call detachFromTimer() first in its destructor, so no tick runs while its
    state is torn down. */
class VisualizersDSP
{
public:
    /** Milliseconds on a steady clock; tests inject their own. */
    using Clock = std::function<juce::int64()>;
    static juce::int64 steadyClockMs() noexcept;

    explicit VisualizersDSP (Clock clock = {});
    virtual ~VisualizersDSP();

    VisualizersDSP (const VisualizersDSP&) = delete;
    VisualizersDSP& operator= (const VisualizersDSP&) = delete;

    /** Stores the spec, sizes the window and the per-channel state, then reconfigures. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    void setAttackMs (float ms);
    void setReleaseMs (float ms);
    float getAttackMs() const noexcept { return attackMs.load(); }
    float getReleaseMs() const noexcept { return releaseMs.load(); }

    /** Audio thread. Ignored unless the analyser is ready. */
    void push (const juce::dsp::AudioBlock<float>& block, float gain) noexcept;
    void markPushed() noexcept;

    /** Fills the history and the window with the reset value. */
    virtual void reset();

    /** Re-derives the interval from the active components and (re)attaches to its timer, or
        detaches when no component needs the analysis. */
    void reconfigure();

    void addComponent (VisualizerComponent* component);
    void removeComponent (VisualizerComponent* component);
    void onComponentStateChanged (VisualizerComponent* component, bool active);

    /** One analysis tick; processing timer thread. */
    void processTick();

    int getNumChannels() const noexcept { return numChannels.load(); }

    /** Configured and attached to a timer: pushes are taken only while this holds. */
    bool isReady() const noexcept { return ready.load(); }
    bool isIdle() const noexcept { return idle.load(); }
    bool isRegistered() const noexcept { return registered.load(); }
    int getRateHz() const noexcept { return rateHz.load(); }
    int getWindowLength() const noexcept { return windowLength.load(); }
    int getIntervalMs() const;

    /** The interval of the current registration, readable on the timer thread without the
        configuration lock. */
    int getTickIntervalMs() const noexcept { return tickIntervalMs.load(); }

    bool isAlwaysActive() const noexcept { return alwaysActive; }

protected:
    virtual void updateCoefficients() {}
    virtual void resizeChannelState() {}
    virtual void updateWindowLength() = 0;
    virtual void pushBlock (const juce::dsp::AudioBlock<float>& block, float gain) noexcept;
    virtual void process() {}

    /** For a subclass constructor, once its state exists: sizes it for the starting spec and
        reconfigures, as preparing with that spec would. */
    void startOnTheCurrentSpec() { prepare (spec); }

    /** Leaves the processing timer, waiting for a tick in progress. */
    void detachFromTimer();

    juce::int64 now() const noexcept { return clock(); }

    /** Guarded by configLock; subclasses read it in updateWindowLength and resizeChannelState. */
    juce::dsp::ProcessSpec spec{ 44100.0, 128, 2 };

    juce::CriticalSection ringLock;
    juce::CriticalSection windowLock;

    std::atomic<juce::int64> lastPushMs{ 0 };
    double idleTimeoutSeconds = 0.2;

    CircularAudioBuffer ring;
    juce::AudioBuffer<float> window;

    std::atomic<bool> ready{ false }, idle{ true }, registered{ false }, coefficientsDirty{ true };
    std::atomic<int> rateHz{ 0 }, windowLength{ 0 }, numChannels{ 0 }, tickIntervalMs{ 1000 };

    bool fixedInterval = false;
    bool alwaysActive = false;
    bool skipWindowCopy = false;

    std::atomic<float> attackMs{ 50.0f }, releaseMs{ 400.0f };
    float resetValue = 0.0f;

private:
    int shortestActiveIntervalLocked() const;
    bool anyActiveLocked() const;
    void reconfigureLocked();
    void detachLocked (bool force);
    void componentStateChangedLocked (bool active);

    const Clock clock;
    juce::CriticalSection configLock;
    std::vector<VisualizerComponent*> components;
    int intervalMs = 1000;
};
} // namespace BV
