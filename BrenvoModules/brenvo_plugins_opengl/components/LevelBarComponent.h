#pragma once

#include "brenvo_plugins_opengl/analysis/LevelMeterDSP.h"
#include "brenvo_plugins_opengl/components/LevelBarMapping.h"
#include "brenvo_plugins_opengl/components/PaintedVisualizerComponent.h"

namespace BV
{
/** The software-painted twin of the level bar: a rounded bar with a vertical gradient of two
    colours over a background, growing from the bottom or, inverted, from the top. Message
    thread. */
class LevelBarComponent : public PaintedVisualizerComponent
{
public:
    LevelBarComponent (std::weak_ptr<LevelMeterDSP> dsp, VisualizersRenderer& renderer);
    ~LevelBarComponent() override;

    LevelBarMapping mapping;
    int channel = -1; // -1: the smallest over channels
    juce::Colour colour1{ 0xff00c000 }, colour2{ 0xffc0c000 }, background{ 0xff000000 };
    float cornerRadius = 0.0f;
    bool inverted = false;

    void paint (juce::Graphics& g) override;

private:
    std::weak_ptr<LevelMeterDSP> meter;
};

} // namespace BV
