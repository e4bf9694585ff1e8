#pragma once

#include "brenvo_plugins_opengl/analysis/DigitalMeterDSP.h"
#include "brenvo_plugins_opengl/components/OpenGLVisualizerComponent.h"
#include "brenvo_plugins_opengl/objects/OpenGLFontRenderer.h"
#include "brenvo_plugins_opengl/objects/OpenGLShapesRenderer.h"

namespace BV
{
/** Draws one level-meter analyser with OpenGL: per channel a peak bar and/or an RMS bar, a hold
    marker, optional value read-outs and optional LED segments, mapped through a decibel range.

    The owner sets style, range and flags on the message thread, before the first layout or at any
    time after: every change publishes a complete new layout, and each frame draws from one
    published layout, never from one that is being changed. */
class DigitalMeterGLComponent : public OpenGLVisualizerComponent
{
public:
    static constexpr int numColours = 10;

    struct Style
    {
        float barGapRatio = 0.2f;
        float textHeightRatio = 0.1f;
        float textGapRatio = 0.0f;
        float textToBoxRatio = 0.36f;
        float compactTextScale = 1.5f;
        float compactBoxHeight = 21.0f;
        float cornerRadius = 0.0f;
        float holdLineRatio = 0.02f;
        int segmentCount = 0;
        float segmentGapRatio = 0.1f;
        bool inverted = false;
        bool vertical = true;
        std::array<juce::Colour, numColours> colours{ juce::Colour (0xff78c678), juce::Colour (0xff78c678),
                                                      juce::Colour (0xff90ee90), juce::Colour (0xff90ee90),
                                                      juce::Colour (0xffff0000), juce::Colour (0xffb60000),
                                                      juce::Colour (0x00ffffff), juce::Colour (0xff808080),
                                                      juce::Colour (0xff8b0000), juce::Colour (0xff000000) };
    };

    /** What the meter shows. Font data given at construction turns showRmsValue on. */
    struct Flags
    {
        bool showRms = true, showPeak = false, showHold = false, showRmsValue = false, showHoldValue = false;
        bool rmsValueAtTop = false, holdValueAtTop = true;
    };

    /** Without font data no text is drawn. The data must outlive the component. */
    DigitalMeterGLComponent (std::weak_ptr<DigitalMeterDSP> dsp, OpenGLVisualizersRenderer& renderer,
                             const void* fontData = nullptr, size_t fontDataSize = 0);
    ~DigitalMeterGLComponent() override;

    /** Three or more bars show as many channels; fewer give two bars (a mono analyser shows
        channel 0 on both). */
    void setChannelCount (int numChannels);
    void showFirstTwoChannels();
    void setRange (juce::NormalisableRange<float> newRange);
    void setPeakAndHoldMode();
    void hideValues();

    Flags getFlags() const;
    void setFlags (const Flags& flags);

    Style getStyle() const { return layout.style; }
    void setStyle (const Style& newStyle);
    juce::Colour getColour (int index) const;
    void setColour (int index, juce::Colour colour);

    int getChannelCount() const noexcept { return layout.channelCount; }
    bool isShowingRms() const noexcept { return layout.showRms; }
    bool isShowingPeak() const noexcept { return layout.showPeak; }
    bool isShowingHold() const noexcept { return layout.showHold; }
    bool isShowingRmsValue() const noexcept { return layout.showRmsValue; }
    bool isShowingHoldValue() const noexcept { return layout.showHoldValue; }

    /** The bars and value boxes of the current layout, in component coordinates. */
    std::vector<juce::Rectangle<float>> getBars() const { return layout.bars; }
    std::vector<juce::Rectangle<float>> getRmsValueBoxes() const { return layout.rmsValueBoxes; }
    std::vector<juce::Rectangle<float>> getHoldValueBoxes() const { return layout.holdValueBoxes; }

    void resized() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

protected:
    void onResizedDebounced() override;
    void initialiseOpenGL (juce::OpenGLContext& context) override;
    void paintCachedImage (juce::Graphics& g) override;
    void renderOpenGL (juce::OpenGLContext& context) override;
    void releaseOpenGL() override;
    void handOverOpenGLObjects (std::vector<std::unique_ptr<OpenGLObject>>& objects) override;

private:
    struct Layout
    {
        Style style;
        juce::NormalisableRange<float> range{ -100.0f, 0.0f };
        float displayMax = 0.0f;
        float fullScale = 1.0f;
        float rmsOffsetDb = -6.0f;
        bool showRms = true, showPeak = false, showHold = false, showRmsValue = false, showHoldValue = false;
        bool rmsValueAtTop = false, holdValueAtTop = true;
        int channelCount = 2, firstChannel = 0;
        bool monoSource = false;
        std::vector<juce::Rectangle<float>> holdValueBoxes, rmsValueBoxes, bars;
        std::vector<int> segmentStarts;
        float width = 0.0f, height = 0.0f, holdThickness = 1.0f;
        int segmentSpacing = 0, segmentGap = 0;
        juce::Colour textColour{ 0xff000000 };
    };

    struct TextMetrics
    {
        bool compactText = false;
        float fontHeight = 0.0f, textXOffset = 0.0f, infinityXOffset = 0.0f, infinityFontHeight = 0.0f;
        juce::String sampleText;
    };

    void layOut();
    void publish();
    float filledLength (const Layout& l, const juce::Rectangle<float>& bar, float db) const noexcept;
    void drawBar (const Layout& l, int bar, float db, bool over, int base, int far, int overColour);
    void drawHoldMarker (const Layout& l, int bar, float db, bool over);
    void drawDividers (const Layout& l, int bar, float db, bool over);
    void drawValueBox (const Layout& l, juce::Rectangle<float> box, float db);
    void updateTextMetrics (const Layout& l);
    juce::String formatLevel (float db, bool compact) const;
    float descent (float fontHeight) const;

    std::weak_ptr<DigitalMeterDSP> dsp;

    Layout layout; // message thread's working copy
    std::shared_ptr<const Layout> loadLayout() const;

    mutable juce::SpinLock publishLock;
    std::shared_ptr<const Layout> published;

    std::unique_ptr<OpenGLRectangleRenderer<int>> barRenderer, dividerRenderer;
    std::unique_ptr<OpenGLFontRenderer> digitsFont, infinityFont;
    std::atomic<bool> fontsDirty{ false };
    bool fontsInitialised = false;
    TextMetrics metrics; // render thread only
};
} // namespace BV
