/*
 * Keeps the component registered with its renderer from construction to destruction and derives
 * its refresh interval and activity from that renderer.
 */
#include "brenvo_plugins_opengl/components/PaintedVisualizerComponent.h"

#include "brenvo_plugins_opengl/components/VisualizersRenderer.h"

namespace BV
{
PaintedVisualizerComponent::PaintedVisualizerComponent (std::weak_ptr<VisualizersDSP> dsp, VisualizersRenderer& r)
    : VisualizerComponent (std::move (dsp)), renderer (r)
{
    renderer.registerPaintedComponent (this);
}

PaintedVisualizerComponent::~PaintedVisualizerComponent() { renderer.unregisterPaintedComponent (this); }

int PaintedVisualizerComponent::getRefreshIntervalMs() const
{
    return renderer.isRendererActive() ? renderer.getFrameIntervalMs() : 0;
}

bool PaintedVisualizerComponent::isActive() const
{
    // isShowing on the parent covers all ancestors; without a parent, the component's own visible
    // flag stands in for that test.
    auto* parent = getParentComponent();
    return isVisible() && (parent == nullptr || parent->isShowing()) && isVisualizerEnabled()
           && renderer.isRendererActive();
}
} // namespace BV
