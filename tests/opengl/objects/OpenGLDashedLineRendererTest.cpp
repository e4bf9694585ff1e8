/*
 * Checks dashed lines, bracketed lines, rays and arcs in two ways: by counting lit pixels in
 * captured frames, and by building vertices with no OpenGL context. For the pixel checks,
 * DashScene hands the renderers to a probe whose callbacks initialise, draw and release them, and
 * the test then captures a frame. Builder derives from a renderer and reports how much of its
 * vertex storage a shape fills. Spans give y from the bottom while captured frames count rows from
 * the top, so rows must be converted between the two.
 */
#include "opengl/GLHarness.h"

#include "brenvo_plugins_opengl/objects/OpenGLDashedLineRenderer.h"

#include <gtest/gtest.h>

#include <limits>

using namespace BV;
using namespace BV::Test;

namespace
{
/** Draws the test's renderers each frame in a probe over the whole 100 x 50 target. */
struct DashScene
{
    // The callbacks capture this and use the renderer list, the draw function and gl, so a scene
    // must stay where it was built. The renderers are plain pointers that the scene does not own;
    // each test declares them before the scene so that they are still alive when the callbacks
    // run.
    DashScene (std::vector<OpenGLObject*> objects, std::function<void()> drawFrame,
               GLHarness::Profile profile = GLHarness::Profile::core32)
        : renderers (std::move (objects)), draw (std::move (drawFrame)), gl (100, 50, 1.0f, profile)
    {
        auto probe = std::make_unique<ProbeGLComponent> (std::weak_ptr<VisualizersDSP>(), *gl.renderer);
        probe->onInitialise = [this] (juce::OpenGLContext& c)
        {
            for (auto* r : renderers)
                r->initialise (c, gl.renderer->getUseGlsl330());
        };
        probe->onRender = [this] (juce::OpenGLContext&) { draw(); };
        probe->onRelease = [this]
        {
            for (auto* r : renderers)
                r->release();
        };
        gl.add (std::move (probe), { 0, 0, 100, 50 });
    }

    std::vector<OpenGLObject*> renderers;
    std::function<void()> draw;
    // Declared last, so it is built after the members the callbacks use and destroyed before them.
    GLHarness gl;
};

bool lit (juce::Colour c) { return c.getBrightness() > 0.5f; }

/** Lit pixels in the columns [x0, x1) within two rows of the given row (from the top). */
int litAround (const Frame& frame, float x0, float x1, float row)
{
    // A horizontal line at 25 lies on the border between pixel rows 24 and 25, so the window takes
    // rows 23 to 26 and accepts a line that lands on either.
    return frame.count ({ x0, row - 2.0f, x1 - x0, 4.0f }, lit);
}

/** Builds the vertices without a context, to look at what a shape reserves and writes. */
template <typename Renderer, typename Shape>
struct Builder : Renderer
{
    // The size is set first because the vertices are built for an area. The pair holds the number
    // of floats written, then the size of the vector they went into.
    std::pair<int, int> build (const Shape& shape)
    {
        this->setSize (100.0f, 50.0f);
        this->rebuildVertices (shape);
        return { this->vertexFloatCount, (int) this->vertices.size() };
    }
};
} // namespace

TEST (OpenGLDashedLineRenderer, DrawsSevenDashesOverAHundredPixelsInBothDialects)
{
    for (const auto profile : { GLHarness::Profile::core32, GLHarness::Profile::legacy })
    {
        OpenGLDashedLineRenderer line;
        line.setSize (100.0f, 50.0f);
        line.setDash (10.0f, 5.0f);
        line.setColour (juce::Colours::white);

        DashScene scene (
            { &line },
            [&] {
                line.draw ({ 0.0f, 25.0f, 100.0f });
            },
            profile);
        const auto frame = scene.gl.capture();
        // One period is 10 + 5 = 15, so dashes start at 0, 15 and so on up to 90, and the seventh
        // ends exactly at 100.
        EXPECT_EQ (line.getSegmentCount(), 7);

        // Dashes at 0-10, 15-25, ... 90-100; the gaps between them stay dark.
        for (int k = 0; k < 7; ++k)
        {
            const auto start = 15.0f * (float) k;
            // Leaves out one pixel at both ends of the dash, which leaves 8 columns; 8 lit pixels
            // amount to one full row of them.
            EXPECT_GE (litAround (frame, start + 1.0f, start + 9.0f, 25.0f), 8) << "dash " << k;
            if (k < 6)
            {
                EXPECT_EQ (litAround (frame, start + 11.0f, start + 14.0f, 25.0f), 0) << "gap " << k;
            }
        }
        EXPECT_EQ (frame.count ({ 0, 0, 100, 20 }, lit), 0) << "y counts from the bottom, at the middle";
        EXPECT_EQ (scene.gl.renderer->glErrors.load(), 0);
    }
}

TEST (OpenGLDashedLineRenderer, BracketsAddTheirEndsAndTicks)
{
    OpenGLBracketedLineRenderer line;
    line.setSize (100.0f, 50.0f);
    line.setDash (10.0f, 5.0f);
    line.setColour (juce::Colours::white);
    line.top = 10.0f;
    line.bottom = 40.0f;
    line.tickLength = 6.0f;

    DashScene scene ({ &line }, [&] { line.draw ({ 20.0f, 25.0f, 80.0f }); });
    const auto frame = scene.gl.capture();
    // The span from 20 to 80 holds dashes starting at 20, 35, 50 and 65, which makes 4. The other
    // 6 are two upright brackets and four ticks, one at each end of each bracket.
    EXPECT_EQ (line.getSegmentCount(), 4 + 6);

    // From the top: rows 10 and 40 (y from the bottom) are rows 40 and 10.
    EXPECT_GE (frame.count ({ 18, 15, 4, 20 }, lit), 18) << "left bracket";
    // The 20 rows from 15 to 35 lie inside the bracket's 10 to 40, so a bracket one pixel wide
    // lights about 20 pixels; 18 leaves a little slack.
    EXPECT_GE (frame.count ({ 78, 15, 4, 20 }, lit), 18) << "right bracket";
    for (const auto row : { 10.0f, 40.0f })
    {
        EXPECT_GE (litAround (frame, 21.0f, 25.0f, row), 3) << "left tick at " << row;
        EXPECT_GE (litAround (frame, 75.0f, 79.0f, row), 3) << "right tick at " << row;
        EXPECT_EQ (litAround (frame, 30.0f, 70.0f, row), 0) << "ticks end at their length";
    }
}

TEST (OpenGLDashedLineRenderer, ARayRunsFromItsInnerRadiusAlongItsAngle)
{
    OpenGLDashedRayArcRenderer ray;
    ray.setSize (100.0f, 50.0f);
    ray.setDash (4.0f, 2.0f);
    ray.setColour (juce::Colours::white);
    ray.innerRadius = 10.0f;
    ray.angle = juce::MathConstants<float>::halfPi; // to the right
    // Angles are in radians, with 0 pointing up and positive values turning clockwise, so the arc
    // goes from the left round to the top.
    ray.arcStart = -juce::MathConstants<float>::halfPi;
    ray.arcEnd = 0.0f; // the upper-left quarter

    // Component coordinates: the start point is 25 down from the top.
    DashScene scene ({ &ray }, [&] { ray.draw ({ 50.0f, 25.0f, 50.0f, 65.0f }); });
    const auto frame = scene.gl.capture();

    // The centre is at x = 50, so the ray starts at 60 and the arc begins at 40; columns 42 to 59
    // fall between the two.
    EXPECT_EQ (litAround (frame, 42.0f, 59.0f, 25.0f), 0) << "nothing inside the inner radius but the arc's end";
    EXPECT_GE (litAround (frame, 61.0f, 90.0f, 25.0f), 12) << "dashes out to the length";
    EXPECT_GT (frame.count ({ 38, 13, 13, 13 }, lit), 6) << "the arc over the upper-left quarter";
    EXPECT_EQ (frame.count ({ 50, 10, 12, 13 }, lit), 0) << "no arc over the upper-right quarter";
    // The line passed to draw points straight down, so lit pixels here would mean that its
    // direction was used in place of the angle.
    EXPECT_EQ (frame.count ({ 0, 28, 100, 22 }, lit), 0) << "nothing below";
}

TEST (OpenGLDashedLineRenderer, BuildingEndsWithinItsReservationForAnyPattern)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float dash, gap;
    };
    // Where dash plus gap is zero, negative or not a number, a plain stepping loop would never
    // reach the end of the span, and 1e-30 would ask for about 1e32 dashes over 100 pixels. An
    // infinite dash outlasts the span.
    const Case cases[]{ { 10, 5 },  { 0, 0 },   { 5, -5 },  { 5, -10 },   { -3, 1 },
                        { nan, 1 }, { 1, nan }, { inf, 0 }, { 1e-30f, 0 } };

    for (const auto [dash, gap] : cases)
    {
        Builder<OpenGLDashedLineRenderer, DashedSpan> line;
        Builder<OpenGLBracketedLineRenderer, DashedSpan> bracketed;
        Builder<OpenGLDashedRayRenderer, juce::Line<float>> ray;
        Builder<OpenGLDashedRayArcRenderer, juce::Line<float>> arc;
        ray.innerRadius = arc.innerRadius = 5.0f;
        arc.arcEnd = 6.0f;

        // The comma operator sets the pattern before each build, and a braced list evaluates its
        // items from left to right.
        const std::pair<int, int> results[]{
            (line.setDash (dash, gap), line.build ({ 0.0f, 10.0f, 100.0f })),
            (bracketed.setDash (dash, gap), bracketed.build ({ 0.0f, 10.0f, 100.0f })),
            (ray.setDash (dash, gap), ray.build ({ 0.0f, 0.0f, 0.0f, 100.0f })),
            (arc.setDash (dash, gap), arc.build ({ 0.0f, 0.0f, 0.0f, 100.0f })),
        };

        for (const auto& [written, reserved] : results)
        {
            // More floats written than reserved would mean that the build ran past the end of its
            // vector.
            EXPECT_LE (written, reserved) << dash << " / " << gap;
            EXPECT_GE (written, 4) << "a span always shows something: " << dash << " / " << gap;
        }
    }
}
