#pragma once

#include "brenvo_plugins_opengl/analysis/DigitalMeterDSP.h"
#include "brenvo_plugins_opengl/components/OpenGLVisualizerComponent.h"
#include "brenvo_plugins_opengl/objects/OpenGLFontRenderer.h"

namespace BV
{
/** A small OpenGL read-out of one level in decibels: a filled background and the value with one
    decimal, centred, in a second colour above a threshold, or "-∞" at and below a floor. The
    number comes from the subclass.

    Settings change on the message thread; the render thread reads them through one lock-guarded
    copy, so a frame never mixes old and new settings. */
class ValueBoxComponent : public OpenGLVisualizerComponent
{
public:
    /** Without font data no text is drawn. The data must outlive the component. */
    ValueBoxComponent (std::weak_ptr<VisualizersDSP> dsp, OpenGLVisualizersRenderer& renderer,
                       const void* fontData = nullptr, size_t fontDataSize = 0);
    ~ValueBoxComponent() override;

    void setFontHeight (float height, float advanceFactor);

    /** 0 text, 1 text above the threshold, 2 background; other indices are ignored. */
    void setColour (int index, juce::Colour colour);

    /** A channel index, or -1 for the largest over all channels. */
    void setChannel (int channel);

    void resized() override;

    /** The level shown, in dB; render thread. */
    virtual float getValue() = 0;

    struct Settings
    {
        std::array<juce::Colour, 3> colours{ juce::Colour (0xffffffff), juce::Colour (0xffff0000),
                                             juce::Colour (0xff000000) };
        float floorDb = -100.0f;
        float thresholdDb = 0.0f;
        float fontHeight = 0.0f;
        float advanceFactor = 1.0f;
        float infinityScale = 1.5f;
        int decimals = 1;
        int channel = -1;
    };

    Settings getSettings() const;

protected:
    void onResizedDebounced() override;
    void initialiseOpenGL (juce::OpenGLContext& context) override;
    void paintCachedImage (juce::Graphics& g) override;
    void renderOpenGL (juce::OpenGLContext& context) override;
    void releaseOpenGL() override;
    void handOverOpenGLObjects (std::vector<std::unique_ptr<OpenGLObject>>& objects) override;

    template <typename Change>
    void changeSettings (Change&& change)
    {
        const juce::SpinLock::ScopedLockType sl (settingsLock);
        change (settings);
    }

private:
    std::unique_ptr<OpenGLFontRenderer> digitsFont, infinityFont;
    std::atomic<bool> fontsDirty{ false };

    mutable juce::SpinLock settingsLock;
    Settings settings;
};

/** The value box of a level-meter analyser: the held peak or the maximum peak since the last
    reset, of one channel or the loudest. A click resets the analyser's maxima and clip flags. */
class DigitalValueBoxComponent : public ValueBoxComponent
{
public:
    DigitalValueBoxComponent (std::weak_ptr<DigitalMeterDSP> dsp, OpenGLVisualizersRenderer& renderer,
                              const void* fontData = nullptr, size_t fontDataSize = 0);
    ~DigitalValueBoxComponent() override;

    void showMaximumPeak() noexcept { showMaximum = 1; }

    float getValue() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    std::weak_ptr<DigitalMeterDSP> dsp;
    std::atomic<int> showMaximum{ 0 };
};
} // namespace BV
