#include "brenvo_plugins_opengl/components/VisualizerComponent.h"

#include "brenvo_plugins_opengl/analysis/VisualizersDSP.h"

namespace BV
{
VisualizerComponent::VisualizerComponent (std::weak_ptr<VisualizersDSP> dsp)
    : VisualizerComponent (std::vector<std::weak_ptr<VisualizersDSP>>{ std::move (dsp) })
{
}

VisualizerComponent::VisualizerComponent (std::vector<std::weak_ptr<VisualizersDSP>> list) : dsps (std::move (list))
{
    for (auto& weak : dsps)
        if (auto dsp = weak.lock())
            dsp->addComponent (this);
}

VisualizerComponent::~VisualizerComponent() { unlinkFromAnalysers(); }

void VisualizerComponent::unlinkFromAnalysers()
{
    if (!linked)
        return;

    linked = false;
    publishedActive = false;

    for (auto& weak : dsps)
        if (auto dsp = weak.lock())
            dsp->removeComponent (this);
}

void VisualizerComponent::setEnabled (bool shouldBeEnabled) { enabled = shouldBeEnabled; }

void VisualizerComponent::notifyAnalysers()
{
    if (!linked)
        return;

    const auto active = isActive();
    publishedIntervalMs = getRefreshIntervalMs();
    publishedActive = active;

    for (auto& weak : dsps)
        if (auto dsp = weak.lock())
            dsp->onComponentStateChanged (this, active);
}

void VisualizerComponent::visibilityChanged() { notifyAnalysers(); }
void VisualizerComponent::parentHierarchyChanged() { notifyAnalysers(); }
void VisualizerComponent::componentVisibilityChanged (juce::Component&) { notifyAnalysers(); }
} // namespace BV
