#pragma once

#include "brenvo_plugins_opengl/analysis/LevelMeterDSP.h"
#include "brenvo_plugins_opengl/components/LevelBarMapping.h"
#include "brenvo_plugins_opengl/components/OpenGLVisualizerComponent.h"
#include "brenvo_plugins_opengl/objects/OpenGLShapesRenderer.h"

namespace BV
{
/** The settings a level bar is drawn with. */
struct LevelBarSettings
{
    LevelBarMapping mapping;
    int channel = -1; // -1: over all channels
    bool showHeld = false;
    bool useMinimum = false; // the smallest over channels, and the bar hangs from the top
    float floorDb = -60.0f, thresholdDb = 0.0f;
    juce::Colour base{ 0xff00c000 }, farEnd{ 0xffc0c000 }, background{ 0xff000000 }, over{ 0xffff0000 };
};

/** A bar of a level or gain-reduction meter, drawn with OpenGL, with an optional held-value line.
    Settings change on the message thread; each frame reads one consistent copy. */
class LevelBarGLComponent : public OpenGLVisualizerComponent
{
public:
    LevelBarGLComponent (std::weak_ptr<LevelMeterDSP> dsp, OpenGLVisualizersRenderer& renderer);
    ~LevelBarGLComponent() override;

    void setSettings (const LevelBarSettings& newSettings);
    LevelBarSettings getSettings() const;

    void resized() override;

protected:
    void initialiseOpenGL (juce::OpenGLContext& context) override;
    void paintCachedImage (juce::Graphics& g) override;
    void renderOpenGL (juce::OpenGLContext& context) override;
    void releaseOpenGL() override;
    void handOverOpenGLObjects (std::vector<std::unique_ptr<OpenGLObject>>& objects) override;

private:
    std::weak_ptr<LevelMeterDSP> meter;
    std::unique_ptr<OpenGLRectangleRenderer<float>> bar;
    mutable juce::SpinLock settingsLock;
    LevelBarSettings settings;
};

} // namespace BV
