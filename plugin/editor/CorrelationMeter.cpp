/*
 * Draws a bar whose place follows the processor's correlation, read afresh in each frame.
 * Initialisation sets the smoother to the current value, and each render call then advances it by
 * one step and turns the result into a left edge.
 */
#include "editor/CorrelationMeter.h"

#include "editor/PluginEditor.h"

#include <cmath>

namespace
{
const juce::Colour barColour{ 0xffff6e1e };
constexpr float framesPerSecond = 60.0f;
} // namespace

CorrelationMeter::CorrelationMeter (PluginEditor& e)
    : BV::OpenGLVisualizerComponent (std::vector<std::weak_ptr<BV::VisualizersDSP>>{}, e.getRenderer()), editor (e),
      panelColour (e.getTheme().panelColour), bar (std::make_unique<BV::OpenGLRectangleRenderer<float>>())
{
    bar->setColour (juce::Colours::black);
}

// Done in the body, while the bar and the smoother that rendering uses still exist.
CorrelationMeter::~CorrelationMeter() { leaveRenderer(); }

float CorrelationMeter::barLeft (float width, float correlation) noexcept
{
    // At a width of 100 the bar is 6 wide: -1 gives 50 - 44 - 3 = 3, 0 gives 47 and +1 gives 91,
    // which leaves 3 free at either end.
    const auto b = barWidthRatio * width;
    const auto v = -correlation;
    return width / 2.0f - (width / 2.0f - b) * v - b / 2.0f;
}

void CorrelationMeter::initialiseOpenGL (juce::OpenGLContext& context)
{
    // handOverOpenGLObjects moves the bar out, so initialising again needs a new one.
    if (bar == nullptr)
        bar = std::make_unique<BV::OpenGLRectangleRenderer<float>>();

    bar->initialise (context, useGlsl330());
    bar->setColour (barColour);
    bar->setSize (getPublishedWidth(), getPublishedHeight());

    startSmoothing (editor.getProcessor().getCorrelation());
}

void CorrelationMeter::startSmoothing (float correlation) noexcept
{
    // 60 frames times 0.3 s gives 18 steps; 0.3f lies just above 0.3, so floor does not drop to
    // 17.
    stepsToTarget = (int) std::floor ((double) framesPerSecond * (double) smoothingSeconds);
    position.reset (stepsToTarget);
    // The bar starts where the correlation puts it, not on the mirrored side.
    position.setCurrentAndTargetValue (-correlation);
}

float CorrelationMeter::advanceSmoothing (float correlation) noexcept
{
    position.setTargetValue (-correlation);
    return -position.getNextValue();
}

void CorrelationMeter::renderOpenGL (juce::OpenGLContext&)
{
    if (bar == nullptr)
        return;

    const auto shown = advanceSmoothing (editor.getProcessor().getCorrelation());
    const auto w = getPublishedWidth();
    const auto h = getPublishedHeight();
    bar->setSize (w, h);
    bar->draw ({ barLeft (w, shown), 0.0f, barWidthRatio * w, h });
}

void CorrelationMeter::paintCachedImage (juce::Graphics& g) { g.fillAll (panelColour); }

void CorrelationMeter::handOverOpenGLObjects (std::vector<std::unique_ptr<BV::OpenGLObject>>& objects)
{
    if (bar != nullptr)
        objects.push_back (std::move (bar));
}

void CorrelationMeter::resized()
{
    BV::OpenGLVisualizerComponent::resized();
    // The render thread reads the published size; the bar takes it each frame.
}
