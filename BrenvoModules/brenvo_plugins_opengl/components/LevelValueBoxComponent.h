#pragma once

#include "brenvo_plugins_opengl/analysis/LevelMeterDSP.h"
#include "brenvo_plugins_opengl/components/ValueBoxComponent.h"

namespace BV
{
/** The value box of a level meter: its level or held value in dB, of one channel or the smallest
    or largest over channels. */
class LevelValueBoxComponent : public ValueBoxComponent
{
public:
    LevelValueBoxComponent (std::weak_ptr<LevelMeterDSP> dsp, OpenGLVisualizersRenderer& renderer,
                            const void* fontData = nullptr, size_t fontDataSize = 0);
    ~LevelValueBoxComponent() override;

    void setShowHeld (bool shouldShowHeld) noexcept { showHeld = shouldShowHeld ? 1 : 0; }
    void setUseMinimum (bool shouldUseMinimum) noexcept { useMinimum = shouldUseMinimum; }

    float getValue() override;

private:
    std::weak_ptr<LevelMeterDSP> meter;
    std::atomic<int> showHeld{ 0 };
    std::atomic<bool> useMinimum{ false };
};
} // namespace BV
