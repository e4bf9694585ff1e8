/*
 * Checks images that hold many frames in one strip: picking a frame, fitting at the size of one
 * frame, and swapping the strip. Each frame of the test strip has its own colour, so counting
 * pixels of a colour tells which frame was drawn. StripScene draws the frame number held in an
 * atomic, which a test can change while frames go on. The last test works on sizes alone and opens
 * no context.
 */
#include "opengl/GLHarness.h"

#include "brenvo_plugins_opengl/objects/OpenGLStripImage.h"

#include <gtest/gtest.h>

using namespace BV;
using namespace BV::Test;

namespace
{
juce::Colour frameColour (int i)
{
    // For frames 0 to 9 red runs from 5 to 230, green from 250 down to 70 and blue from 60 to 150,
    // so nothing overflows a byte. Neighbours differ by 25 in red and 20 in green, far more than
    // the tolerance used when counting.
    return juce::Colour ((juce::uint8) (25 * i + 5), (juce::uint8) (250 - 20 * i), (juce::uint8) (60 + 10 * i));
}

/** Ten frames of 64 x 64, each in its own colour, stacked vertically or side by side. */
juce::Image strip (bool vertical)
{
    // The pixels need no clearing at creation because the ten fills cover the strip completely: 10
    // x 64 = 640.
    juce::Image image (juce::Image::ARGB, vertical ? 64 : 640, vertical ? 640 : 64, false);
    for (int i = 0; i < 10; ++i)
        image.clear (vertical ? juce::Rectangle<int> (0, 64 * i, 64, 64) : juce::Rectangle<int> (64 * i, 0, 64, 64),
                     frameColour (i));
    return image;
}

/** Draws one frame of a strip image over a 64 x 64 target. */
struct StripScene
{
    // The callbacks refer to the caller's image and frame number, not to copies, so both must
    // outlive the scene.
    StripScene (OpenGLStripImage& imageToDraw, std::atomic<int>& frameToDraw, GLHarness::Profile profile)
        : gl (64, 64, 1.0f, profile)
    {
        auto probe = std::make_unique<ProbeGLComponent> (std::weak_ptr<VisualizersDSP>(), *gl.renderer);
        probe->onInitialise = [&, this] (juce::OpenGLContext& c)
        { imageToDraw.initialise (c, gl.renderer->getUseGlsl330()); };
        probe->onRender = [&] (juce::OpenGLContext&) { imageToDraw.drawFrame (frameToDraw.load()); };
        probe->onRelease = [&] { imageToDraw.release(); };
        gl.add (std::move (probe), { 0, 0, 64, 64 });
    }

    GLHarness gl;
};

int pixelsOf (const Frame& frame, juce::Colour colour)
{
    return frame.count ({ 0, 0, 64, 64 },
                        [&] (juce::Colour c)
                        {
                            // A difference of up to 2 per channel absorbs rounding in the shader
                            // without letting a neighbouring frame count as a match.
                            return std::abs (c.getRed() - colour.getRed()) <= 2
                                   && std::abs (c.getGreen() - colour.getGreen()) <= 2
                                   && std::abs (c.getBlue() - colour.getBlue()) <= 2;
                        });
}
} // namespace

TEST (OpenGLStripImage, ShowsTheChosenFrameOfAVerticalOrHorizontalStrip)
{
    struct Case
    {
        const char* name;
        bool vertical, arrayTexture;
    };
    const Case cases[]{ { "texture buffer, vertical", true, false },
                        { "texture buffer, horizontal", false, false },
                        { "array texture", true, true } };

    for (const auto& c : cases)
    {
        auto pixels = strip (c.vertical);
        std::unique_ptr<OpenGLStripImage> image;
        // The array variant takes no direction argument; it is only tried with a vertical strip.
        if (c.arrayTexture)
            image = std::make_unique<OpenGLStripArrayImage> (&pixels, 10);
        else
            image = std::make_unique<OpenGLStripImage> (&pixels, 10, c.vertical);

        EXPECT_EQ (image->getFrameWidth(), 64.0f) << c.name;
        EXPECT_EQ (image->getFrameHeight(), 64.0f) << c.name;
        image->setSize (64.0f, 64.0f);
        EXPECT_EQ (image->getBounds(), juce::Rectangle<float> (0, 0, 64, 64)) << "fitted at the frame's aspect ratio";

        std::atomic<int> frameToDraw{ 3 };
        StripScene scene (*image, frameToDraw, GLHarness::Profile::core32);
        auto frame = scene.gl.capture();
        EXPECT_TRUE (image->isInitialised()) << c.name;
        // 64 x 62 is 3968 of 4096 pixels, which leaves room for two rows or columns of edge error.
        // Frame 3 starts at 3 x 64 = 192.
        EXPECT_GE (pixelsOf (frame, frameColour (3)), 64 * 62) << c.name << ": frame 3, 192 pixels into the strip";
        // No pixel may come from the frame before, which a start position slightly too low would
        // let in.
        EXPECT_EQ (pixelsOf (frame, frameColour (2)), 0) << c.name;

        // The last frame covers 576 to 640, so a position one frame too far would read beyond the
        // strip.
        frameToDraw = 9;
        frame = scene.gl.capture();
        EXPECT_GE (pixelsOf (frame, frameColour (9)), 64 * 62) << c.name << ": the last frame";
        EXPECT_EQ (scene.gl.renderer->glErrors.load(), 0) << c.name;
    }
}

TEST (OpenGLStripImage, TheLegacyDialectBuildsNothingAndDrawsNothing)
{
    auto pixels = strip (true);
    OpenGLStripImage image (&pixels, 10, true);
    image.setSize (64.0f, 64.0f);
    std::atomic<int> frameToDraw{ 0 };
    StripScene scene (image, frameToDraw, GLHarness::Profile::legacy);

    const auto frame = scene.gl.capture();
    // Initialise was called, but this dialect leaves the image uninitialised, and drawFrame must
    // then leave the target black.
    EXPECT_FALSE (image.isInitialised());
    EXPECT_EQ (frame.count ({ 0, 0, 64, 64 }, [] (juce::Colour c) { return c != juce::Colours::black; }), 0);
}

TEST (OpenGLStripImage, AnotherImageChangesTheFrameSizeAndTheFit)
{
    auto tall = strip (true);
    juce::Image wide (juce::Image::ARGB, 100, 500, true); // five frames of 100 x 100
    OpenGLStripImage image (&tall, 10, true);
    image.fitToWidth (0.0f, 0.0f, 32.0f);
    // The fit uses one 64 x 64 frame; the whole 64 x 640 strip would give a height of 320.
    EXPECT_EQ (image.getBounds().getHeight(), 32.0f);

    OpenGLStripImage five (&wide, 5, true);
    five.fitToHeight (0.0f, 0.0f, 50.0f);
    EXPECT_EQ (five.getBounds().getWidth(), 50.0f);

    juce::Image halves (juce::Image::ARGB, 64, 320, true); // ten frames of 64 x 32
    // A frame is now 320 / 10 = 32 high and still 64 wide. At the kept width of 32 the fitted
    // height is 32 x 32 / 64 = 16.
    image.setImage (&halves);
    EXPECT_EQ (image.getFrameHeight(), 32.0f);
    EXPECT_EQ (image.getBounds().getHeight(), 16.0f) << "fitted again at the current width";
    // The new strip still has to be uploaded, and no context has run here to do it.
    EXPECT_TRUE (image.needsTextureReload());
}
