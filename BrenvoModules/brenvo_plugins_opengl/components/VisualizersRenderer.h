#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

namespace BV
{
class PaintedVisualizerComponent;

/** Paces the visualisers of one editor: a high-resolution frame clock, an on/off switch and the
    lock that guards the component lists. This plain form repaints its software-painted
    components on the message thread at each tick.

    Message thread: construction, registration, setActive, destruction. The frame clock runs on
    its own thread and only posts. */
class VisualizersRenderer : public juce::HighResolutionTimer, public juce::AsyncUpdater
{
public:
    explicit VisualizersRenderer (float framesPerSecond);
    ~VisualizersRenderer() override;

    /** Starts or stops the frame clock and lets every component re-evaluate its analysers. */
    virtual void setActive (bool shouldBeActive);

    bool isRendererActive() const noexcept { return active.load(); }
    float getFrameRate() const noexcept { return frameRate; }

    /** The frame clock's period: trunc (1000 / frame rate), 16 ms at 60 frames a second. */
    int getFrameIntervalMs() const noexcept { return (int) (1000.0f / frameRate); }

    void registerPaintedComponent (PaintedVisualizerComponent* component);
    void unregisterPaintedComponent (PaintedVisualizerComponent* component);

    void hiResTimerCallback() override;
    void handleAsyncUpdate() override;

protected:
    /** For subclasses, which start the clock themselves once they are fully built, so that the
        clock's thread never meets a half-built renderer. */
    VisualizersRenderer (float framesPerSecond, bool startClock);

    juce::CriticalSection lock;
    std::vector<PaintedVisualizerComponent*> paintedComponents;

private:
    std::atomic<bool> active{ false };
    const float frameRate;
};
} // namespace BV
