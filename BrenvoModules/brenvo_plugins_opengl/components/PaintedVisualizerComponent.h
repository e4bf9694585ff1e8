#pragma once

#include "brenvo_plugins_opengl/components/VisualizerComponent.h"

namespace BV
{
class VisualizersRenderer;

/** A visualiser painted in software, repainted on the message thread at each frame of its
    renderer. Subclasses paint. */
class PaintedVisualizerComponent : public VisualizerComponent
{
public:
    PaintedVisualizerComponent (std::weak_ptr<VisualizersDSP> dsp, VisualizersRenderer& renderer);
    ~PaintedVisualizerComponent() override;

    int getRefreshIntervalMs() const override;
    bool isActive() const override;

private:
    VisualizersRenderer& renderer;
};
} // namespace BV
