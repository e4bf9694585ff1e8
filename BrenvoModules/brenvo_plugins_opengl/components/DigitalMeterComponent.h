#pragma once

#include "brenvo_plugins_opengl/analysis/DigitalMeterDSP.h"
#include "brenvo_plugins_opengl/components/DigitalMeterGLComponent.h"
#include "brenvo_plugins_opengl/components/DigitalMeterLayout.h"
#include "brenvo_plugins_opengl/components/PaintedVisualizerComponent.h"

namespace BV
{
/** The digital meter painted with the framework's graphics: the same layout as the OpenGL meter,
    vertical bars only. Message thread. */
class DigitalMeterComponent : public PaintedVisualizerComponent
{
public:
    using Flags = DigitalMeterGLComponent::Flags;

    struct Style
    {
        int segmentCount = 0;
        float segmentGap = 0.1f; // of a segment's height
        DigitalMeterLayout::Ratios ratios;
        float cornerRadius = 0.0f;
        bool inverted = false;
        juce::Font font{ 12.0f };
        // 0, 1: peak bar gradient; 2, 3: RMS bar gradient; 4: track; 5: unused; 6: over.
        std::array<juce::Colour, 7> colours{ juce::Colour (0xff78c678), juce::Colour (0xff78c678),
                                             juce::Colour (0xff90ee90), juce::Colour (0xff90ee90),
                                             juce::Colour (0xff808080), juce::Colour (0xff000000),
                                             juce::Colour (0xffff0000) };
    };

    DigitalMeterComponent (std::weak_ptr<DigitalMeterDSP> dsp, VisualizersRenderer& renderer);
    ~DigitalMeterComponent() override;

    Style style;
    Flags flags;
    juce::NormalisableRange<float> range{ -100.0f, 0.0f };
    float fullScale = 1.0f; // the normalised level that fills a bar
    float rmsOffsetDb = -6.0f;
    int channelCount = 2;

    /** An index above 6 reads as opaque black. */
    juce::Colour getStyleColour (int index) const noexcept;

    /** The layout for the current size; recomputed by resized. */
    const DigitalMeterLayout& getLayout() const noexcept { return layout; }

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    bool showsBar (float db) const noexcept;
    float filledLength (const juce::Rectangle<float>& bar, float db) const noexcept;
    void paintBar (juce::Graphics& g, const juce::Rectangle<float>& bar, float db, bool over, int base, int far) const;
    void paintValue (juce::Graphics& g, juce::Rectangle<float> box, float db) const;

    std::weak_ptr<DigitalMeterDSP> meter;
    DigitalMeterLayout layout;
};
} // namespace BV
