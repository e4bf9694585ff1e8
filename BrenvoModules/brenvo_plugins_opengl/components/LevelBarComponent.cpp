#include "brenvo_plugins_opengl/components/LevelBarComponent.h"

namespace BV
{
LevelBarComponent::LevelBarComponent (std::weak_ptr<LevelMeterDSP> dsp, VisualizersRenderer& r)
    : PaintedVisualizerComponent (std::weak_ptr<VisualizersDSP> (dsp.lock()), r), meter (std::move (dsp))
{
}

LevelBarComponent::~LevelBarComponent() = default;

void LevelBarComponent::paint (juce::Graphics& g)
{
    g.fillAll (background);

    const auto analyser = meter.lock();
    if (analyser == nullptr)
        return;

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto level = analyser->getValue (channel, false, true);
    const auto a =
        std::clamp (mapping.proportion (juce::Decibels::gainToDecibels (level, mapping.range.start)), 0.0f, 1.0f);
    // Inverted, the bar grows from the top with the level; otherwise it stands from the level's
    // height down to the bottom, so it lengthens as the level (1 - a reduction) falls.
    const auto area = inverted ? juce::Rectangle<float> (0.0f, 0.0f, w, a * h)
                               : juce::Rectangle<float> (0.0f, a * h, w, (1.0f - a) * h);

    g.setGradientFill (juce::ColourGradient::vertical (colour1, 0.0f, colour2, h));
    g.fillRoundedRectangle (area, cornerRadius);
}

} // namespace BV
