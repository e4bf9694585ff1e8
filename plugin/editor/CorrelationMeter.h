#pragma once

#include "brenvo_plugins_opengl/components/OpenGLVisualizerComponent.h"
#include "brenvo_plugins_opengl/objects/OpenGLShapesRenderer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

class PluginEditor;

/** The stereo correlation of the output as a small bar on a track: left end for -1, middle for 0,
    right end for +1, moving with 0.3 s of linear smoothing. Drawn by the editor's renderer on the
    OpenGL thread, which reads the processor's correlation atomically; the smoothing and the bar
    belong to that thread, the drawing area is published from the message thread. */
class CorrelationMeter : public BV::OpenGLVisualizerComponent
{
public:
    static constexpr float smoothingSeconds = 0.3f;
    static constexpr float barWidthRatio = 0.06f;

    explicit CorrelationMeter (PluginEditor&);
    ~CorrelationMeter() override;

    void resized() override;

    /** The bar's left edge, for a meter of the given width, at a (smoothed) correlation. */
    static float barLeft (float width, float correlation) noexcept;

    /** Starts the smoothing at the bar position of this correlation, without a glide. */
    void startSmoothing (float correlation) noexcept;
    /** One frame: moves toward the bar position of this correlation (a new value restarts the
        ramp from where the bar is) and returns the correlation the bar shows now. */
    float advanceSmoothing (float correlation) noexcept;

protected:
    void initialiseOpenGL (juce::OpenGLContext&) override;
    void paintCachedImage (juce::Graphics&) override;
    void renderOpenGL (juce::OpenGLContext&) override;
    void releaseOpenGL() override {}
    void handOverOpenGLObjects (std::vector<std::unique_ptr<BV::OpenGLObject>>&) override;

private:
    PluginEditor& editor;
    // The panel colour of the theme the meter was built for: a theme change builds a new meter, and
    // the cached image is painted on the OpenGL thread, which must not read the editor's theme.
    const juce::Colour panelColour;
    std::unique_ptr<BV::OpenGLRectangleRenderer<float>> bar;
    juce::LinearSmoothedValue<float> position; // the negated correlation
    int stepsToTarget = 18;
};
