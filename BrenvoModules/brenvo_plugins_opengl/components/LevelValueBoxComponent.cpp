/*
 * Supplies a value box with the level meter's current or held reading, converted to dB.
 */
#include "brenvo_plugins_opengl/components/LevelValueBoxComponent.h"

namespace BV
{
LevelValueBoxComponent::LevelValueBoxComponent (std::weak_ptr<LevelMeterDSP> dsp, OpenGLVisualizersRenderer& r,
                                                const void* fontData, size_t fontDataSize)
    : ValueBoxComponent (std::weak_ptr<VisualizersDSP> (dsp.lock()), r, fontData, fontDataSize), meter (std::move (dsp))
{
}

LevelValueBoxComponent::~LevelValueBoxComponent() { leaveRenderer(); }

float LevelValueBoxComponent::getValue()
{
    const auto s = getSettings();
    const auto analyser = meter.lock();
    // A vanished analyser reads the same as silence, since gainToDecibels also returns the floor
    // for a level of 0.
    if (analyser == nullptr)
        return s.floorDb;

    return juce::Decibels::gainToDecibels (analyser->getValue (s.channel, showHeld.load() != 0, useMinimum.load()),
                                           s.floorDb);
}
} // namespace BV
