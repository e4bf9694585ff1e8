#pragma once

#include "brenvo_plugins_opengl/components/VisualizerComponent.h"
#include "brenvo_plugins_opengl/objects/OpenGLImage.h"
#include "parameters/signals/Signal.h"

#include <juce_opengl/juce_opengl.h>

namespace BV
{
class OpenGLVisualizersRenderer;

/** The base of every meter drawn with OpenGL. It registers with the editor's renderer, which draws
    it on the render thread, and keeps a software-painted image of its static layer that is shown
    under the per-frame drawing.

    Threads: construction, destruction, layout and the visibility hooks on the message thread;
    renderFrame, releaseOpenGLResources and the subclass's GL operations on the render thread. The
    render thread never reads the component's JUCE geometry: the message thread publishes the
    placement, the size and the activity (also when an ancestor is shown or hidden), and each frame
    reads those.

    A subclass calls leaveRenderer() first in its destructor, so that no frame can reach it while
    its parts are freed; GL objects it hands over then are released by the renderer on its next
    frame, so a component destroyed while the context stays leaves nothing behind. */
class OpenGLVisualizerComponent : public VisualizerComponent, public juce::MultiTimer
{
public:
    /** Watches a set of visualisers; see OpenGLVisualizerComponentGroup.h. */
    class Group;

    OpenGLVisualizerComponent (std::weak_ptr<VisualizersDSP> dsp, OpenGLVisualizersRenderer& renderer);
    OpenGLVisualizerComponent (std::vector<std::weak_ptr<VisualizersDSP>> dsps, OpenGLVisualizersRenderer& renderer);
    ~OpenGLVisualizerComponent() override;

    int getRefreshIntervalMs() const override;
    bool isActive() const override;

    /** isActive as last published on the message thread; the renderer draws by it. Unlike the
        analysers' view it also follows every ancestor's visibility. Any thread. */
    bool isActiveForDrawing() const noexcept { return activeForDrawing.load(); }

    void resized() override;
    void moved() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void componentVisibilityChanged (juce::Component&) override;
    void timerCallback (int timerID) override;

    bool isResizing() const { return isTimerRunning (resizeTimer); }
    bool isMoving() const { return isTimerRunning (moveTimer); }
    bool isResizingOrMoving() const { return isResizing() || isMoving(); }
    bool isOpenGLInitialised() const noexcept { return glInitialised; }

    Signal<OpenGLVisualizerComponent*>& getDestroyedSignal() noexcept { return destroyedSignal; }
    Signal<OpenGLVisualizerComponent*>& getReleasedSignal() noexcept { return releasedSignal; }

    /** Has the renderer free this component's GL resources on its next frame (which also
        disables it). Any thread. */
    void requestRelease() noexcept { releaseRequested = true; }
    bool isReleaseRequested() const noexcept { return releaseRequested.load(); }
    void clearReleaseRequest() noexcept { releaseRequested = false; }

    /** Whether the cached image must be painted again. */
    bool isImageDirty() const noexcept { return imageDirty.load(); }

    // Render thread, called by the renderer.
    void renderFrame (juce::OpenGLContext& context);
    void releaseOpenGLResources();
    void setViewport (juce::OpenGLContext& context);
    void setViewport (juce::OpenGLContext& context, juce::Rectangle<float> area);

    /** Publishes where the component lies in the context's target; message thread. The renderer
        calls it for every component once a context is attached, since components are often
        laid out before that. */
    void refreshPlacement() { publishPlacement(); }

    /** The size published on the message thread; any thread. */
    float getPublishedWidth() const noexcept { return publishedWidth.load(); }
    float getPublishedHeight() const noexcept { return publishedHeight.load(); }

    bool renderEnabled = true;
    bool useCachedImage = true;

protected:
    virtual void onMovedDebounced() {}
    virtual void onResizedDebounced() {}
    virtual void initialiseOpenGL (juce::OpenGLContext&) {}
    virtual void paintCachedImage (juce::Graphics&) = 0;
    virtual void renderOpenGL (juce::OpenGLContext&) = 0;
    virtual void releaseOpenGL() = 0;

    /** Moves the subclass's GL objects out, for the renderer to release on its thread. */
    virtual void handOverOpenGLObjects (std::vector<std::unique_ptr<OpenGLObject>>&) {}

    /** Leaves the renderer's list, waiting for a frame in progress. Idempotent. */
    void leaveRenderer();

    bool useGlsl330() const noexcept;
    OpenGLVisualizersRenderer& getRenderer() noexcept { return renderer; }

private:
    class PlacementWatcher;
    enum TimerIds
    {
        resizeTimer = 0,
        moveTimer = 1
    };

    void publishPlacement();
    void publishActivity() { activeForDrawing = isActive(); }
    void repaintCachedImage();

    OpenGLVisualizersRenderer& renderer;
    juce::Image cachedImage;
    std::unique_ptr<OpenGLImage> image;
    std::atomic<bool> imageDirty{ true };
    std::atomic<bool> releaseRequested{ false };
    bool glInitialised = false;
    float lastScale = -1.0f;
    bool inRenderer = true;

    Signal<OpenGLVisualizerComponent*> destroyedSignal, releasedSignal;

    juce::SpinLock placementLock;
    juce::Rectangle<float> areaInTarget;
    std::atomic<float> publishedWidth{ 0.0f }, publishedHeight{ 0.0f };
    std::atomic<bool> activeForDrawing{ false };
    std::unique_ptr<PlacementWatcher> placementWatcher;
};
} // namespace BV
