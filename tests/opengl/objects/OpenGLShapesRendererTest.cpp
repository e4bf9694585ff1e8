/*
 * Checks rectangles by their pixels and by their upload count: gradients, movement, full coverage
 * and a shader that does not compile. ShapesScene initialises the renderers in a probe, runs the
 * current draw function each frame under a mutex, and releases them when the context closes.
 * Colours are set on each frame inside that function, because the order of the colour and gradient
 * calls decides what is drawn. Rectangles count y from the bottom, while pixels read from a frame
 * count it from the top.
 */
#include "opengl/GLHarness.h"

#include "brenvo_plugins_opengl/objects/OpenGLShapesRenderer.h"

#include <gtest/gtest.h>

using namespace BV;
using namespace BV::Test;

namespace
{
/** A rectangle renderer whose fragment shader does not compile. */
class BrokenRectangleRenderer : public OpenGLRectangleRenderer<float>
{
protected:
    // Plain text in place of GLSL makes compilation fail in either dialect, so the flag is
    // ignored.
    const char* getFragmentShaderSource (bool) const override { return "this is not a shader"; }
};

/** Draws with the test's renderers in a probe covering the whole target. */
struct ShapesScene
{
    // The renderers are borrowed pointers; the tests declare them before the scene so that
    // onRelease can still reach them when the harness closes.
    explicit ShapesScene (std::vector<OpenGLObject*> objects, GLHarness::Profile profile = GLHarness::Profile::core32)
        : renderers (std::move (objects)), gl (100, 50, 1.0f, profile)
    {
        auto probe = std::make_unique<ProbeGLComponent> (std::weak_ptr<VisualizersDSP>(), *gl.renderer);
        probe->onInitialise = [this] (juce::OpenGLContext& c)
        {
            for (auto* r : renderers)
                r->initialise (c, gl.renderer->getUseGlsl330());
        };
        probe->onRender = [this] (juce::OpenGLContext& c)
        {
            // Also covers whatever the draw function touches in a renderer, so a test that locks
            // the same mutex can read renderer state between frames.
            const std::scoped_lock sl (mutex);
            if (draw)
                draw (c);
        };
        probe->onRelease = [this]
        {
            for (auto* r : renderers)
                r->release();
        };
        gl.add (std::move (probe), { 0, 0, 100, 50 });
    }

    /** Sets what each frame draws. */
    void set (std::function<void (juce::OpenGLContext&)> newDraw)
    {
        // Waits for a frame that is still inside the old function. Frames before the first call
        // find draw empty and draw nothing.
        const std::scoped_lock sl (mutex);
        draw = std::move (newDraw);
    }

    std::mutex mutex;
    std::vector<OpenGLObject*> renderers;
    std::function<void (juce::OpenGLContext&)> draw;
    GLHarness gl;
};

bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    // Each channel may be off by up to 3 of 255, since a gradient seldom has its exact end colour
    // at a pixel's centre. Alpha is not compared.
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace

TEST (OpenGLRectangleRenderer, GradesFromTheBottomOfTheAreaToItsTopInBothDialects)
{
    for (const auto profile : { GLHarness::Profile::core32, GLHarness::Profile::legacy })
    {
        OpenGLRectangleRenderer<float> full, lower;
        full.setSize (100.0f, 50.0f);
        lower.setSize (100.0f, 50.0f);

        ShapesScene scene ({ &full, &lower }, profile);
        scene.set (
            [&] (juce::OpenGLContext&)
            {
                full.setColour (juce::Colours::red);
                // Has to follow setColour, which ends any gradient. The colour set first is the
                // one at the bottom and this one is at the top.
                full.setGradient (juce::Colours::blue);
                full.draw ({ 0.0f, 0.0f, 50.0f, 50.0f });
                lower.setColour (juce::Colours::red);
                lower.setGradient (juce::Colours::blue);
                lower.draw ({ 50.0f, 0.0f, 50.0f, 25.0f }); // the lower half of the right side
            });

        const auto frame = scene.gl.capture();
        EXPECT_TRUE (full.isInitialised());
        // Row 49 is the lowest row of the frame, so it shows the start of the gradient.
        EXPECT_TRUE (near (frame.at (10, 49), juce::Colours::red)) << frame.at (10, 49).toDisplayString (true);
        EXPECT_TRUE (near (frame.at (10, 0), juce::Colours::blue)) << frame.at (10, 0).toDisplayString (true);

        // Halfway up, smoothstep gives an even mix.
        const auto middle = frame.at (10, 24.5f);
        // At half height smoothstep is 0.5 x 0.5 x (3 - 2 x 0.5) = 0.5, so both channels are near
        // 255 / 2.
        EXPECT_NEAR (middle.getRed(), 128, 6);
        EXPECT_NEAR (middle.getBlue(), 128, 6);

        // A rectangle in the lower half shows only the lower half of the gradient.
        EXPECT_EQ (frame.count ({ 50, 25, 50, 25 }, [] (juce::Colour c) { return c.getBlue() > 132; }), 0);
        // The gradient spans the area, not the rectangle, so at 25 of 50 it has only reached its
        // middle, with red and blue both near 128. Fitted to the rectangle, it would run on to
        // pure blue and red would fall to 0.
        EXPECT_EQ (frame.count ({ 50, 25, 50, 25 }, [] (juce::Colour c) { return c.getRed() < 120; }), 0);
        EXPECT_EQ (frame.count ({ 50, 0, 50, 25 }, [] (juce::Colour c) { return c != juce::Colours::black; }), 0);
        EXPECT_EQ (scene.gl.renderer->glErrors.load(), 0);
    }
}

TEST (OpenGLRectangleRenderer, UploadsOnlyWhenTheRectangleOrTheAreaChanges)
{
    OpenGLRectangleRenderer<int> rect, fresh;
    rect.setSize (100.0f, 50.0f);
    std::atomic<int> moveTo{ 0 };

    ShapesScene scene ({ &rect, &fresh });
    scene.set (
        [&] (juce::OpenGLContext&)
        {
            rect.setColour (juce::Colours::white);
            rect.draw ({ moveTo.load(), 0, 10, 10 });
            fresh.draw ({});
        });

    scene.gl.waitFrames (4);
    // Draw has run in several frames with the same rectangle, yet only the first needed an upload.
    EXPECT_EQ (rect.getUploadCount(), 1);
    EXPECT_EQ (fresh.getUploadCount(), 0) << "an empty rectangle equals the initial shape";
    EXPECT_EQ (fresh.getVertexFloatCount(), 0);

    // The values are the same as before, but the call alone is enough to make the next draw upload
    // again.
    rect.setSize (100.0f, 50.0f);
    scene.gl.waitFrames (3);
    EXPECT_EQ (rect.getUploadCount(), 2) << "a new area maps the same shape differently";

    moveTo = 20;
    const auto frame = scene.gl.capture();
    EXPECT_EQ (rect.getUploadCount(), 3);
    // The square now covers columns 20 to 30 in the bottom 10 rows. Row 45 lies in that band; x =
    // 25 is inside, while x = 5 was inside only before the move.
    EXPECT_EQ (frame.at (25, 45), juce::Colours::white);
    EXPECT_EQ (frame.at (5, 45), juce::Colours::black);
}

TEST (OpenGLRectangleRenderer, FillsTheWholeViewportAndASolidColourEndsTheGradient)
{
    OpenGLRectangleRenderer<float> rect;
    rect.setSize (100.0f, 50.0f);

    ShapesScene scene ({ &rect });
    scene.set (
        [&] (juce::OpenGLContext&)
        {
            rect.setColour (juce::Colours::red);
            rect.setGradient (juce::Colours::blue);
            // The last call wins: a solid colour set after a gradient must switch it off for the
            // draw that follows.
            rect.setColour (juce::Colours::lime);
            rect.draw ({ 0.0f, 0.0f, 100.0f, 50.0f });
        });

    const auto frame = scene.gl.capture();
    {
        // Frames go on drawing while the test reads the renderer.
        const std::scoped_lock sl (scene.mutex);
        EXPECT_FALSE (rect.isUsingGradient());
    }
    // All 5000 pixels must be exactly lime, so no edge or corner may be left uncovered or blended.
    EXPECT_EQ (frame.count ({ 0, 0, 100, 50 }, [] (juce::Colour c) { return c != juce::Colours::lime; }), 0);
}

TEST (OpenGLRectangleRenderer, AShaderThatFailsLeavesARendererThatDrawsNothing)
{
    BrokenRectangleRenderer broken;
    broken.setSize (100.0f, 50.0f);

    ShapesScene scene ({ &broken });
    scene.set (
        [&] (juce::OpenGLContext&)
        {
            broken.setColour (juce::Colours::white);
            broken.draw ({ 0.0f, 0.0f, 100.0f, 50.0f });
        });

    const auto frame = scene.gl.capture();
    // The probe has called initialise by now; the failed shader leaves the object uninitialised,
    // and the draw calls made each frame must have no effect.
    EXPECT_FALSE (broken.isInitialised());
    EXPECT_EQ (frame.count ({ 0, 0, 100, 50 }, [] (juce::Colour c) { return c != juce::Colours::black; }), 0);
    // Drawing on without a working program could raise OpenGL errors even if nothing were visible.
    EXPECT_EQ (scene.gl.renderer->glErrors.load(), 0);
}
