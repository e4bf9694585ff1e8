#pragma once

#include "brenvo_plugins_opengl/components/VisualizersRenderer.h"
#include "brenvo_plugins_opengl/objects/OpenGLObject.h"

#include <juce_opengl/juce_opengl.h>

#include <memory>
#include <vector>

namespace BV
{
class OpenGLVisualizerComponent;

/** Draws every OpenGL visualiser of one editor in one pass on the context's render thread, at the
    pace of its frame clock.

    The lock guards the component list: registration on the message thread takes it, and so does
    each frame for both of its passes, so a component that leaves waits for a frame in progress.
    Within the lock a frame waits for nothing else. The frame clock asks the message thread to
    trigger the repaint, because the context is attached and detached there. */
class OpenGLVisualizersRenderer : public VisualizersRenderer, public juce::OpenGLRenderer
{
public:
    OpenGLVisualizersRenderer (juce::OpenGLContext& context, float framesPerSecond);
    ~OpenGLVisualizersRenderer() override;

    void setActive (bool shouldBeActive) override;

    void registerComponent (OpenGLVisualizerComponent* component);
    void unregisterComponent (OpenGLVisualizerComponent* component);

    /** GL objects of a component that left while they existed; freed on the next frame, or when the
        context closes. */
    void retireOpenGLObjects (std::vector<std::unique_ptr<OpenGLObject>> objects);

    void setBackgroundColour (juce::Colour colour) noexcept { background = colour.getARGB(); }
    juce::Colour getBackgroundColour() const noexcept { return juce::Colour (background.load()); }

    bool getUseGlsl330() const noexcept { return useGlsl330; }
    void setUseGlsl330 (bool shouldUse) noexcept { useGlsl330 = shouldUse; }
    bool isAllEnabled() const noexcept { return allEnabled.load(); }

    juce::OpenGLContext& getContext() noexcept { return context; }
    juce::CriticalSection& getLock() noexcept { return lock; }

    /** Render thread: the height of the context's target in logical pixels, for viewports. */
    float getTargetHeight() const noexcept { return targetHeight; }

    int getNumRegisteredComponents() const;
    int getNumRetiredObjects() const;

    void hiResTimerCallback() override;
    void handleAsyncUpdate() override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

protected:
    /** For subclasses, which start the clock themselves once they are fully built. */
    OpenGLVisualizersRenderer (juce::OpenGLContext& context, float framesPerSecond, bool startClock);

private:
    void releaseComponentLocked (OpenGLVisualizerComponent& component);
    void freeRetiredLocked();

    juce::OpenGLContext& context;
    bool useGlsl330 = true;
    std::vector<OpenGLVisualizerComponent*> components;
    std::vector<std::unique_ptr<OpenGLObject>> retired;
    std::atomic<bool> allEnabled{ true };
    std::atomic<bool> placementsStale{ true };
    std::atomic<juce::uint32> background{ 0xff000000 };
    float targetHeight = 0.0f;
};
} // namespace BV
