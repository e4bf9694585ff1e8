#pragma once

#include "brenvo_plugins_opengl/components/OpenGLVisualizerComponent.h"

namespace BV
{
/** An OpenGL visualiser that draws its content with a glow and a fading trail.

    It keeps an offscreen frame buffer at the component's physical resolution. Each frame it blurs
    and darkens what the buffer holds, lets the subclass draw the new content into it, and adds a
    blurred copy of the buffer onto the screen. While the component is being resized or moved the
    effect is suspended and the subclass draws plainly.

    The pass values are set on the message thread before the component is shown. */
class OpenGLBlurredVisualizerComponent : public OpenGLVisualizerComponent
{
public:
    struct Passes
    {
        int firstKernelSize = 1, secondKernelSize = 1;
        float firstRadius = 0.0f, firstOpacity = 0.0f; // radius in texture coordinates
        float secondRadius = 0.0f, secondOpacity = 0.0f;
        float trailOpacity = 0.9f; // the share of the buffer kept from one frame to the next
    };

    OpenGLBlurredVisualizerComponent (std::weak_ptr<VisualizersDSP> dsp, OpenGLVisualizersRenderer& renderer);
    ~OpenGLBlurredVisualizerComponent() override;

    Passes passes;

    /** Runs the effect even while the component is resized or moved. */
    void setForceEffect (bool shouldForce) noexcept { forceEffect = shouldForce; }
    void consumeForceEffect() noexcept;

protected:
    /** Run before each frame with the effect, unless a release has just happened. */
    virtual void updateBeforeFrame() {}
    virtual void initialiseContent (juce::OpenGLContext&) {}
    virtual void releaseContent() {}
    virtual void drawContentIntoFrameBuffer (juce::OpenGLContext& context) = 0;
    virtual void drawContentWithoutEffect (juce::OpenGLContext& context) = 0;
    virtual void drawOnTop (juce::OpenGLContext&) {}

    void initialiseOpenGL (juce::OpenGLContext& context) override;
    void renderOpenGL (juce::OpenGLContext& context) override;
    void releaseOpenGL() override;
    void handOverOpenGLObjects (std::vector<std::unique_ptr<OpenGLObject>>& objects) override;

private:
    class Effect;
    std::unique_ptr<Effect> effect;
    double lastScale = 0.0;
    std::atomic<bool> frameBufferDirty{ true }, hooksPending{ false }, forceEffect{ false };
};
} // namespace BV
