#include "opengl/GLHarness.h"

#include "brenvo_plugins_opengl/components/OpenGLBlurredVisualizerComponent.h"

#include <gtest/gtest.h>

using namespace BV;
using namespace BV::Test;

namespace
{
using namespace juce::gl;

/** Fills a rectangle of the current target, in physical pixels from the bottom left. */
void fill (int x, int y, int w, int h, juce::Colour c)
{
    glEnable (GL_SCISSOR_TEST);
    glScissor (x, y, w, h);
    glClearColor (c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), 1.0f);
    glClear (GL_COLOR_BUFFER_BIT);
    glDisable (GL_SCISSOR_TEST);
}

/** Draws a white square into the trail while `lit` is set, and a blue one when the effect is off. */
class TrailComponent : public OpenGLBlurredVisualizerComponent
{
public:
    using OpenGLBlurredVisualizerComponent::OpenGLBlurredVisualizerComponent;
    ~TrailComponent() override { leaveRenderer(); }

    std::atomic<bool> lit{ true };
    std::atomic<int> plainFrames{ 0 }, effectFrames{ 0 };

protected:
    void paintCachedImage (juce::Graphics&) override {}
    void drawContentIntoFrameBuffer (juce::OpenGLContext&) override
    {
        ++effectFrames;
        if (lit.load())
            fill (10, 10, 20, 20, juce::Colours::white);
    }
    void drawContentWithoutEffect (juce::OpenGLContext&) override
    {
        ++plainFrames;
        fill (40, 10, 10, 10, juce::Colours::blue);
    }
};

int brightness (const Frame& frame) { return frame.at (20, 20).getRed(); }
} // namespace

TEST (OpenGLBlurredVisualizerComponent, ATrailDiesAwayOnceItsContentStops)
{
    for (const auto profile : { GLHarness::Profile::core32, GLHarness::Profile::legacy })
    {
        GLHarness gl (60, 40, 1.0f, profile);
        auto component = std::make_unique<TrailComponent> (std::weak_ptr<VisualizersDSP>(), *gl.renderer);
        component->useCachedImage = false;
        component->passes.trailOpacity = 0.8f;
        auto& trail = gl.add (std::move (component), { 0, 0, 60, 40 });
        trail.setForceEffect (true); // no waiting for the debounce of the first layout

        auto frame = gl.capture();
        EXPECT_GE (brightness (frame), 250) << "the lit square reaches the screen";
        EXPECT_EQ (frame.at (45, 5).getRed(), 0) << "outside the square the buffer stays black";

        trail.lit = false;
        auto previous = brightness (gl.capture());
        EXPECT_LT (previous, 250) << "one darkening step at least";

        for (int k = 0; k < 3; ++k)
        {
            const auto now = brightness (gl.capture());
            EXPECT_LT (now, previous) << "it keeps fading, capture " << k;
            previous = now;
        }

        gl.waitFrames (60); // 0.8^60 leaves nothing above the rounding of the darkening step
        EXPECT_LE (brightness (gl.capture()), 3);
        EXPECT_EQ (trail.plainFrames.load(), 0);
        EXPECT_EQ (gl.renderer->glErrors.load(), 0);
    }
}

TEST (OpenGLBlurredVisualizerComponent, WhileResizingItDrawsPlainlyUnlessForced)
{
    GLHarness gl (60, 40);
    auto component = std::make_unique<TrailComponent> (std::weak_ptr<VisualizersDSP>(), *gl.renderer);
    component->useCachedImage = false;
    auto& trail = gl.add (std::move (component), { 0, 0, 60, 40 });

    // Each resize starts the 100 ms debounce; a slow software renderer may need a few tries to
    // draw a frame within it.
    Frame frame;
    for (int attempt = 0; attempt == 0 || (attempt < 20 && frame.at (45, 25) != juce::Colours::blue); ++attempt)
    {
        trail.setBounds (0, 0, 60, 39);
        trail.setBounds (0, 0, 60, 40);
        frame = gl.capture();
    }
    EXPECT_GT (trail.plainFrames.load(), 0);
    EXPECT_EQ (frame.at (45, 25), juce::Colours::blue) << "the plain drawing while resizing";
    EXPECT_EQ (brightness (frame), 0) << "no trail while resizing";

    trail.setForceEffect (true);
    frame = gl.capture();
    EXPECT_GT (trail.effectFrames.load(), 0);
    EXPECT_GE (brightness (frame), 250);
}
