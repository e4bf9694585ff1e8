/*
 * Draws a component on the render thread from values the message thread has published: its
 * rectangle in the context's target, its size and whether it is active. Layout and visibility
 * hooks call publishPlacement and publishActivity, and the renderer then calls renderFrame, which
 * sets up GL objects on first use, repaints the cached image when imageDirty is set, and draws
 * that image below the subclass's own output. Release clears glInitialised and sets imageDirty, so
 * a later frame builds everything again. On destruction the component must leave the renderer's
 * list before its parts go.
 */
#include "brenvo_plugins_opengl/components/OpenGLVisualizerComponent.h"

#include "brenvo_plugins_opengl/components/OpenGLVisualizersRenderer.h"

namespace BV
{
using namespace juce::gl;

/** Follows moves and visibility of the component and of every parent, so the published placement
    and activity stay right: a hidden ancestor tells the component nothing itself. */
class OpenGLVisualizerComponent::PlacementWatcher : public juce::ComponentMovementWatcher
{
public:
    explicit PlacementWatcher (OpenGLVisualizerComponent& c) : juce::ComponentMovementWatcher (&c), owner (c) {}

    void componentMovedOrResized (bool, bool) override { owner.publishPlacement(); }

    void componentPeerChanged() override
    {
        owner.publishPlacement();
        owner.publishActivity();
    }

    void componentVisibilityChanged() override
    {
        owner.publishPlacement();
        owner.publishActivity();
    }

private:
    OpenGLVisualizerComponent& owner;
};

OpenGLVisualizerComponent::OpenGLVisualizerComponent (std::weak_ptr<VisualizersDSP> dsp, OpenGLVisualizersRenderer& r)
    : OpenGLVisualizerComponent (std::vector<std::weak_ptr<VisualizersDSP>>{ std::move (dsp) }, r)
{
}

OpenGLVisualizerComponent::OpenGLVisualizerComponent (std::vector<std::weak_ptr<VisualizersDSP>> analysers,
                                                      OpenGLVisualizersRenderer& r)
    : VisualizerComponent (std::move (analysers)), renderer (r), image (std::make_unique<OpenGLImage> (&cachedImage))
{
    placementWatcher = std::make_unique<PlacementWatcher> (*this);
    // A frame can meet the component while the subclass constructor is still running;
    // activeForDrawing starts false, so renderOpenGL passes over it until a hook publishes its
    // activity.
    renderer.registerComponent (this);
}

OpenGLVisualizerComponent::~OpenGLVisualizerComponent()
{
    leaveRenderer();
    destroyedSignal.emit (this);
    stopTimer (resizeTimer);
    stopTimer (moveTimer);
    placementWatcher.reset();
}

void OpenGLVisualizerComponent::leaveRenderer()
{
    if (!inRenderer)
        return;

    inRenderer = false;

    std::vector<std::unique_ptr<OpenGLObject>> objects;
    // renderOpenGL holds this lock for a whole frame, so taking it here waits for that frame to
    // end. The lock is re-entrant, which lets unregisterComponent and retireOpenGLObjects take it
    // again.
    const juce::ScopedLock sl (renderer.getLock());
    renderer.unregisterComponent (this);

    // Frames are over for this component; GL names that exist go to the render thread to be freed.
    if (glInitialised)
    {
        // The move leaves image null, which is why releaseOpenGLResources tests it. Without GL
        // names the image is simply freed with the component.
        objects.push_back (std::move (image));
        handOverOpenGLObjects (objects);
        renderer.retireOpenGLObjects (std::move (objects));
        glInitialised = false;
    }
}

int OpenGLVisualizerComponent::getRefreshIntervalMs() const
{
    return renderer.isRendererActive() ? renderer.getFrameIntervalMs() : 0;
}

bool OpenGLVisualizerComponent::isActive() const
{
    auto* parent = getParentComponent();
    return isVisible() && (parent == nullptr || parent->isShowing()) && isVisualizerEnabled()
           && renderer.isRendererActive();
}

void OpenGLVisualizerComponent::visibilityChanged()
{
    publishActivity();
    VisualizerComponent::visibilityChanged();
}

void OpenGLVisualizerComponent::parentHierarchyChanged()
{
    publishPlacement();
    publishActivity();
    VisualizerComponent::parentHierarchyChanged();
}

void OpenGLVisualizerComponent::componentVisibilityChanged (juce::Component& c)
{
    publishActivity();
    VisualizerComponent::componentVisibilityChanged (c);
}

void OpenGLVisualizerComponent::publishPlacement()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    auto area = juce::Rectangle<float> (w, h);

    // Converts to the target's coordinates: a 200 by 100 component whose corner lies at (30, 40)
    // in the target gives (30, 40, 200, 100). If the target is absent, is this component, or is no
    // ancestor of it, the area stays at the origin.
    if (auto* target = renderer.getContext().getTargetComponent(); target != nullptr && target != this)
        if (target->isParentOf (this))
            area = target->getLocalArea (this, area);

    {
        const juce::SpinLock::ScopedLockType sl (placementLock);
        areaInTarget = area;
    }

    publishedWidth = w;
    publishedHeight = h;
}

void OpenGLVisualizerComponent::resized()
{
    // The render thread owns the cached image; it fits the quad to the new size when it paints
    // the image again, which the dirty flag asks for.
    publishPlacement();
    // Starting a running timer restarts its count, so a run of quick changes yields one
    // onResizedDebounced, about 100 ms after the last of them.
    startTimer (resizeTimer, 100);
    imageDirty = true;
}

void OpenGLVisualizerComponent::moved()
{
    publishPlacement();
    startTimer (moveTimer, 100);
}

void OpenGLVisualizerComponent::timerCallback (int timerID)
{
    if (timerID == resizeTimer)
        onResizedDebounced();
    else if (timerID == moveTimer)
        onMovedDebounced();

    stopTimer (timerID);
}

bool OpenGLVisualizerComponent::useGlsl330() const noexcept { return renderer.getUseGlsl330(); }

void OpenGLVisualizerComponent::renderFrame (juce::OpenGLContext& context)
{
    if (!glInitialised)
    {
        image->initialise (context, useGlsl330());
        initialiseOpenGL (context);
        glInitialised = true;
    }

    setViewport (context);

    const auto scale = (float) context.getRenderingScale();
    if (scale != lastScale)
    {
        lastScale = scale;
        imageDirty = true;
    }

    if (useCachedImage)
    {
        if (imageDirty.load())
            repaintCachedImage();

        image->draw (juce::Colour (0xffffffff));
    }

    if (renderEnabled)
        renderOpenGL (context);
}

void OpenGLVisualizerComponent::repaintCachedImage()
{
    const auto w = getPublishedWidth();
    const auto h = getPublishedHeight();

    // Below one logical pixel there is nothing to paint; imageDirty stays set, so the next frame
    // tries again.
    if (w < 1.0f || h < 1.0f)
        return;

    // The image is in physical pixels: 200 by 100 at scale 1.5 becomes 300 by 150. The transform
    // below lets paintCachedImage draw in logical units.
    cachedImage = juce::Image (juce::Image::ARGB, juce::roundToInt (w * lastScale), juce::roundToInt (h * lastScale),
                               true, juce::NativeImageType());

    if (cachedImage.isValid())
    {
        {
            juce::Graphics g (cachedImage);
            g.addTransform (juce::AffineTransform::scale (lastScale));
            paintCachedImage (g);
        }

        image->setImage (&cachedImage);
        image->markImageChanged();
        imageDirty = false;
    }

    image->setSize (w, h);
    image->fitToWidth (0.0f, 0.0f, w);
}

void OpenGLVisualizerComponent::releaseOpenGLResources()
{
    if (image != nullptr)
        image->release();

    glInitialised = false;
    imageDirty = true;
    releaseOpenGL();
    releasedSignal.emit (this);
}

void OpenGLVisualizerComponent::setViewport (juce::OpenGLContext& context)
{
    setViewport (context, { getPublishedWidth(), getPublishedHeight() });
}

void OpenGLVisualizerComponent::setViewport (juce::OpenGLContext& context, juce::Rectangle<float> area)
{
    juce::Rectangle<float> placement;
    {
        const juce::SpinLock::ScopedLockType sl (placementLock);
        placement = areaInTarget;
    }

    const auto s = (float) context.getRenderingScale();
    const auto x = placement.getX() + area.getX();
    // GL counts y upwards from the bottom edge, JUCE downwards from the top. With a target 600
    // high, y 40 and height 100 give 600 - 140 = 460, or 920 physical pixels at scale 2.
    const auto y = renderer.getTargetHeight() - (placement.getY() + area.getY() + area.getHeight());

    glViewport ((GLint) (x * s), (GLint) (y * s), (GLsizei) (area.getWidth() * s), (GLsizei) (area.getHeight() * s));
}
} // namespace BV
