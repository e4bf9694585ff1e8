/*
 * Paces and draws the frames of all registered components. A clock tick posts an async update; on
 * the message thread handleAsyncUpdate refreshes stale placements and asks the context for a
 * repaint; renderOpenGL then frees retired objects, serves release requests, and draws the
 * components that are enabled and active. One re-entrant lock guards both the component list and
 * the retired objects, and a frame holds it from start to end. Closing the context frees the GL
 * resources but keeps the components registered, so a new context can draw them again.
 */
#include "brenvo_plugins_opengl/components/OpenGLVisualizersRenderer.h"

#include "brenvo_plugins_opengl/components/OpenGLVisualizerComponent.h"

namespace BV
{
using namespace juce::gl;

OpenGLVisualizersRenderer::OpenGLVisualizersRenderer (juce::OpenGLContext& c, float framesPerSecond)
    : OpenGLVisualizersRenderer (c, framesPerSecond, true)
{
}

OpenGLVisualizersRenderer::OpenGLVisualizersRenderer (juce::OpenGLContext& c, float framesPerSecond, bool startClock)
    : VisualizersRenderer (framesPerSecond, false), context (c)
{
    components.reserve (16);
    context.setRenderer (this);
    context.setContinuousRepainting (false);

    if (startClock)
        VisualizersRenderer::setActive (true);
}

OpenGLVisualizersRenderer::~OpenGLVisualizersRenderer()
{
    // The clock stops first; a tick after cancelPendingUpdate would post a new update.
    stopTimer();
    cancelPendingUpdate();

    // No GL here: the owner detaches the context first, which frees everything on its thread.
    const juce::ScopedLock sl (lock);
    retired.clear();
    components.clear();
}

void OpenGLVisualizersRenderer::setActive (bool shouldBeActive)
{
    VisualizersRenderer::setActive (shouldBeActive);

    const juce::ScopedLock sl (lock);
    // isActive depends on the renderer's state, so each component must publish its activity again;
    // visibilityChanged does that.
    for (auto* c : components)
    {
        c->repaint();
        c->visibilityChanged();
    }
}

void OpenGLVisualizersRenderer::registerComponent (OpenGLVisualizerComponent* component)
{
    const juce::ScopedLock sl (lock);
    components.push_back (component);
}

void OpenGLVisualizersRenderer::unregisterComponent (OpenGLVisualizerComponent* component)
{
    const juce::ScopedLock sl (lock);
    if (auto it = std::find (components.begin(), components.end(), component); it != components.end())
        components.erase (it);
}

void OpenGLVisualizersRenderer::retireOpenGLObjects (std::vector<std::unique_ptr<OpenGLObject>> objects)
{
    const juce::ScopedLock sl (lock);
    for (auto& o : objects)
        if (o != nullptr)
            retired.push_back (std::move (o));
}

int OpenGLVisualizersRenderer::getNumRegisteredComponents() const
{
    const juce::ScopedLock sl (lock);
    return (int) components.size();
}

int OpenGLVisualizersRenderer::getNumRetiredObjects() const
{
    const juce::ScopedLock sl (lock);
    return (int) retired.size();
}

void OpenGLVisualizersRenderer::hiResTimerCallback() { triggerAsyncUpdate(); }

void OpenGLVisualizersRenderer::handleAsyncUpdate()
{
    VisualizersRenderer::handleAsyncUpdate();

    // exchange reads and clears the flag in one step, so a context created while the loop runs
    // sets it again for the next update.
    if (placementsStale.exchange (false))
    {
        const juce::ScopedLock sl (lock);
        for (auto* c : components)
            c->refreshPlacement();
    }

    if (context.isAttached())
        context.triggerRepaint();
}

void OpenGLVisualizersRenderer::newOpenGLContextCreated()
{
    context.setSwapInterval (0);

    // Components placed before the context was attached measured themselves against no target.
    placementsStale = true;
    triggerAsyncUpdate();
}

void OpenGLVisualizersRenderer::freeRetiredLocked()
{
    for (auto& o : retired)
        o->release();

    retired.clear();
}

void OpenGLVisualizersRenderer::releaseComponentLocked (OpenGLVisualizerComponent& c) { c.releaseOpenGLResources(); }

void OpenGLVisualizersRenderer::renderOpenGL()
{
    const juce::ScopedLock sl (lock);

    freeRetiredLocked();

    // The framework has set the viewport to the whole target.
    GLint viewport[4] = {};
    glGetIntegerv (GL_VIEWPORT, viewport);
    const auto scale = (float) context.getRenderingScale();
    // A viewport 1200 pixels high at scale 2 gives 600 logical pixels.
    targetHeight = scale > 0.0f ? (float) viewport[3] / scale : 0.0f;

    auto everyoneEnabled = true;
    for (auto* c : components)
    {
        if (c->isReleaseRequested())
        {
            // Disabled before the release, because releasedSignal leads a Group to ask whether any
            // member is still enabled. It also keeps the second loop from initialising the
            // component again in this frame.
            c->setEnabled (false);
            releaseComponentLocked (*c);
            c->clearReleaseRequest();
            everyoneEnabled = false;
        }
        else if (!c->isVisualizerEnabled())
        {
            everyoneEnabled = false;
        }
    }

    allEnabled = everyoneEnabled;

    // The target is cleared only when no component is disabled; an empty list counts as all
    // enabled and clears too.
    if (everyoneEnabled)
    {
        const auto colour = getBackgroundColour();
        glClearColor (colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
        glClear (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    for (auto* c : components)
        if (c->isVisualizerEnabled() && c->isActiveForDrawing())
            c->renderFrame (context);
}

void OpenGLVisualizersRenderer::openGLContextClosing()
{
    const juce::ScopedLock sl (lock);
    freeRetiredLocked();

    for (auto* c : components)
        releaseComponentLocked (*c);
}
} // namespace BV
