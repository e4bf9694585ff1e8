#pragma once

#include "brenvo_plugins_opengl/analysis/DigitalMeterDSP.h"
#include "brenvo_plugins_opengl/analysis/LevelMeterDSP.h"
#include "brenvo_plugins_opengl/components/OpenGLVisualizerComponent.h"

#include <functional>

namespace BV
{
/** An indicator lamp: lit while a level is at or above a threshold, then fading out over one
    second. The unlit picture is the cached background (on black); the lit picture is drawn over
    it, fitted to the width at its own aspect ratio.

    Settings are made on the message thread before the component is shown. */
class LedGLComponent : public OpenGLVisualizerComponent
{
public:
    /** Milliseconds on a steady clock; tests inject their own. */
    using Clock = std::function<juce::int64()>;

    static constexpr juce::int64 fadeMs = 1000;

    /** The unlit picture is not owned and must outlive the component; it may be null. */
    LedGLComponent (std::weak_ptr<VisualizersDSP> dsp, OpenGLVisualizersRenderer& renderer, juce::Image litPicture,
                    const juce::Image* unlitPicture, Clock clock = {});
    ~LedGLComponent() override;

    /** A channel index, or -1 for the largest over all channels. */
    void setChannel (int newChannel) noexcept { channel = newChannel; }
    void setFloorDb (float db) noexcept { floorDb = db; }
    void setThresholdDb (float db) noexcept { thresholdDb = db; }

    /** The linear level the lamp shows; render thread. */
    virtual float getValue() = 0;

    /** The alpha (0 to 255) the lit picture was last drawn with; 0 when it was not drawn. */
    int getLastAlpha() const noexcept { return lastAlpha.load(); }

    void resized() override;

protected:
    void initialiseOpenGL (juce::OpenGLContext& context) override;
    void paintCachedImage (juce::Graphics& g) override;
    void renderOpenGL (juce::OpenGLContext& context) override;
    void releaseOpenGL() override;
    void handOverOpenGLObjects (std::vector<std::unique_ptr<OpenGLObject>>& objects) override;

    std::atomic<int> channel{ -1 };

private:
    juce::Image litImage;
    std::unique_ptr<OpenGLImage> lampImage;
    const juce::Image* offImage = nullptr;
    Clock clock;
    juce::int64 lastLitMs = std::numeric_limits<juce::int64>::min() / 2;
    std::atomic<float> floorDb{ -100.0f }, thresholdDb{ 0.0f };
    std::atomic<int> lastAlpha{ 0 };
};

/** A lamp on a digital meter analyser's peak level. */
class DigitalMeterLedGLComponent : public LedGLComponent
{
public:
    DigitalMeterLedGLComponent (std::weak_ptr<DigitalMeterDSP> dsp, OpenGLVisualizersRenderer& renderer,
                                juce::Image litPicture, const juce::Image* unlitPicture, Clock clock = {});
    ~DigitalMeterLedGLComponent() override;

    float getValue() override;

private:
    std::weak_ptr<DigitalMeterDSP> meter;
};

/** A lamp on a level meter analyser's level. */
class LevelMeterLedGLComponent : public LedGLComponent
{
public:
    LevelMeterLedGLComponent (std::weak_ptr<LevelMeterDSP> dsp, OpenGLVisualizersRenderer& renderer,
                              juce::Image litPicture, const juce::Image* unlitPicture, Clock clock = {});
    ~LevelMeterLedGLComponent() override;

    float getValue() override;

private:
    std::weak_ptr<LevelMeterDSP> meter;
};
} // namespace BV
