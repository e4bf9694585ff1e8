#include "brenvo_plugins_opengl/components/VisualizersRenderer.h"

#include "brenvo_plugins_opengl/components/PaintedVisualizerComponent.h"

namespace BV
{
VisualizersRenderer::VisualizersRenderer (float framesPerSecond) : VisualizersRenderer (framesPerSecond, true) {}

VisualizersRenderer::VisualizersRenderer (float framesPerSecond, bool startClock)
    : frameRate (std::max (1.0f, framesPerSecond))
{
    paintedComponents.reserve (8);
    if (startClock)
        VisualizersRenderer::setActive (true);
}

VisualizersRenderer::~VisualizersRenderer()
{
    stopTimer();
    cancelPendingUpdate();
}

void VisualizersRenderer::setActive (bool shouldBeActive)
{
    active = shouldBeActive;

    if (shouldBeActive)
        startTimer (getFrameIntervalMs());
    else
        stopTimer();

    const juce::ScopedLock sl (lock);
    for (auto* c : paintedComponents)
    {
        c->repaint();
        c->visibilityChanged();
    }
}

void VisualizersRenderer::registerPaintedComponent (PaintedVisualizerComponent* component)
{
    const juce::ScopedLock sl (lock);
    paintedComponents.push_back (component);
}

void VisualizersRenderer::unregisterPaintedComponent (PaintedVisualizerComponent* component)
{
    const juce::ScopedLock sl (lock);
    if (auto it = std::find (paintedComponents.begin(), paintedComponents.end(), component);
        it != paintedComponents.end())
        paintedComponents.erase (it);
}

void VisualizersRenderer::hiResTimerCallback() { triggerAsyncUpdate(); }

void VisualizersRenderer::handleAsyncUpdate()
{
    const juce::ScopedLock sl (lock);
    for (auto* c : paintedComponents)
        if (c != nullptr && c->isActive())
            c->repaint();
}
} // namespace BV
