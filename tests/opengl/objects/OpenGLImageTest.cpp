/*
 * Checks an image quad's fitting arithmetic, its rule for reloading the texture and its drawing.
 * The first two tests use no OpenGL context, since the bounds and the reload flag can be read
 * without one. The last runs two renderers of the same picture in a probe, switches between their
 * draw calls with an atomic flag, then releases the probe and enables it again to see that texture
 * and quad are both restored.
 */
#include "opengl/GLHarness.h"

#include "brenvo_plugins_opengl/objects/OpenGLImage.h"

#include <gtest/gtest.h>

using namespace BV;
using namespace BV::Test;

TEST (OpenGLImage, FitsKeepingTheImagesAspectRatio)
{
    juce::Image picture (juce::Image::ARGB, 600, 200, true);
    OpenGLImage image (&picture);

    // The picture is 3 to 1, so a width of 300 gives a height of 100, and the height of 100
    // further down gives a width of 300.
    image.fitToWidth (5.0f, 7.0f, 300.0f);
    EXPECT_EQ (image.getBounds(), juce::Rectangle<float> (5.0f, 7.0f, 300.0f, 100.0f));
    image.fitToHeight (1.0f, 2.0f, 100.0f);
    EXPECT_EQ (image.getBounds(), juce::Rectangle<float> (1.0f, 2.0f, 300.0f, 100.0f));

    // Without pixels there is no aspect ratio; the extent is empty rather than 0 / 0.
    juce::Image empty;
    OpenGLImage blank (&empty);
    blank.fitToWidth (0.0f, 0.0f, 300.0f);
    EXPECT_EQ (blank.getBounds().getHeight(), 0.0f);
}

TEST (OpenGLImage, ReloadsOnlyForANewImageOrOnceItHasPixels)
{
    juce::Image a (juce::Image::ARGB, 4, 4, true), none;
    OpenGLImage image (&a);
    EXPECT_FALSE (image.needsTextureReload());
    // The same pointer again is not a change, so the flag stays clear.
    image.setImage (&a);
    EXPECT_FALSE (image.needsTextureReload());
    image.setImage (&none);
    EXPECT_TRUE (image.needsTextureReload());
    // With no pixels to upload, the request stays pending instead of being ticked off.
    image.reloadTexture();
    EXPECT_TRUE (image.needsTextureReload()) << "an image without pixels is not uploaded";
}

TEST (OpenGLImage, DrawsItsImageAndUploadsTheQuadOnlyAfterAChange)
{
    juce::Image picture (juce::Image::ARGB, 60, 40, true);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::red);
        g.setColour (juce::Colours::blue);
        g.fillRect (0, 0, 60, 10); // the first rows are at the top
    }
    // A second object for the transformed path keeps its draws out of the upload count read from
    // image further down.
    OpenGLImage image (&picture), transformed (&picture);
    std::atomic<bool> useTransform{ false };
    std::atomic<int> initialisations{ 0 };

    GLHarness gl (60, 40);
    auto probeOwner = std::make_unique<ProbeGLComponent> (std::weak_ptr<VisualizersDSP>(), *gl.renderer);
    // Ownership moves to the harness, so the test keeps this reference to control the probe; it is
    // valid while gl holds the probe.
    auto& probe = *probeOwner;
    probe.onInitialise = [&] (juce::OpenGLContext& c)
    {
        image.initialise (c, true);
        transformed.initialise (c, true);
        image.setSize (60.0f, 40.0f);
        transformed.setSize (60.0f, 40.0f);
        ++initialisations;
    };
    probe.onRender = [&] (juce::OpenGLContext&)
    {
        if (useTransform)
            transformed.drawTransformed (juce::Colours::white, {});
        else
            image.draw (juce::Colours::white);
    };
    probe.onRelease = [&]
    {
        image.release();
        transformed.release();
    };
    gl.add (std::move (probeOwner), { 0, 0, 60, 40 });

    auto frame = gl.capture();
    EXPECT_EQ (frame.at (30, 3), juce::Colours::blue);
    EXPECT_EQ (frame.at (30, 30), juce::Colours::red);

    useTransform = true;
    const auto viaTransform = gl.capture();
    EXPECT_EQ (viaTransform.rgba, frame.rgba) << "the identity transform draws the same quad";

    useTransform = false;
    gl.waitFrames (2);
    const auto uploads = image.getVertexUploadCount();
    EXPECT_EQ (uploads, 1);
    gl.waitFrames (3);
    EXPECT_EQ (image.getVertexUploadCount(), uploads) << "unchanged bounds are not uploaded again";

    // This is only a request: frames must pass for the release to run before the probe is enabled
    // again.
    probe.requestRelease();
    gl.waitFrames (2);
    probe.setEnabled (true);
    const auto again = gl.capture();
    EXPECT_EQ (initialisations.load(), 2);
    EXPECT_EQ (image.getVertexUploadCount(), uploads + 1) << "a release makes the next draw upload the quad";
    EXPECT_EQ (again.at (30, 30), juce::Colours::red) << "the texture is reloaded after a new initialise";
    EXPECT_EQ (gl.renderer->glErrors.load(), 0);
}
