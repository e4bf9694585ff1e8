/*
 * Checks text drawing with real OpenGL frames: which characters are loaded, how wide strings are,
 * where justified text lands and when glyphs are rasterised. TextScene puts one font in a probe
 * and runs the current draw function each frame, while set swaps that function under a mutex. A
 * test then captures a frame and often reduces it with litBounds to the box around the ink, in
 * logical pixels with y from the top. String widths are measured inside the draw function and
 * passed out through atomics.
 */
#include "opengl/GLHarness.h"

#include "brenvo_plugins_opengl/objects/OpenGLFontRenderer.h"

#include <gtest/gtest.h>

using namespace BV;
using namespace BV::Test;

namespace
{
// A hyphen followed by the infinity sign, U+221E, which takes three bytes in UTF-8; reading byte
// by byte would give four characters instead of two.
const char* const minusInfinity = "-\xe2\x88\x9e";

/** The logical bounding box of the lit pixels, or an empty one. */
juce::Rectangle<float> litBounds (const Frame& f)
{
    // The limits start inside out, so the first lit pixel sets all four, and maxX stays at -1 if
    // there is none.
    int minX = f.width, minY = f.height, maxX = -1, maxY = -1;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.rgba[((size_t) y * (size_t) f.width + (size_t) x) * 4] > 100)
            {
                // Pixel data starts with the bottom row, so y is turned over: in a frame 60 high,
                // y = 0 becomes row 59.
                const auto top = f.height - 1 - y;
                minX = std::min (minX, x);
                maxX = std::max (maxX, x);
                minY = std::min (minY, top);
                maxY = std::max (maxY, top);
            }
    if (maxX < 0)
        return {};
    // Both end pixels belong to the box, hence the + 1. At scale 2, lit columns 20 to 59 give x =
    // 10 and a width of 40 / 2 = 20.
    return { (float) minX / f.scale, (float) minY / f.scale, (float) (maxX - minX + 1) / f.scale,
             (float) (maxY - minY + 1) / f.scale };
}

/** A probe that draws one text with one font renderer, over a 200 x 60 area. */
struct TextScene
{
    // The font is held by reference and released through a callback, so it has to outlive the
    // scene.
    TextScene (OpenGLFontRenderer& f, float scale = 1.0f) : font (f), gl (200, 60, scale)
    {
        font.setSize (200.0f, 60.0f);
        auto probe = std::make_unique<ProbeGLComponent> (std::weak_ptr<VisualizersDSP>(), *gl.renderer);
        probe->onInitialise = [this] (juce::OpenGLContext& c) { font.initialise (c, true); };
        probe->onRender = [this] (juce::OpenGLContext&)
        {
            // Held during the whole call, not just while draw is looked up, so that set cannot
            // replace the function while it runs. Once set returns, no later frame uses the old
            // one.
            const std::scoped_lock sl (mutex);
            if (draw)
                draw();
        };
        probe->onRelease = [this] { font.release(); };
        gl.add (std::move (probe), { 0, 0, 200, 60 });
    }

    void set (std::function<void()> newDraw)
    {
        const std::scoped_lock sl (mutex);
        draw = std::move (newDraw);
    }

    OpenGLFontRenderer& font;
    std::mutex mutex;
    std::function<void()> draw;
    // Last member, so it is destroyed while the mutex and the draw function that its callbacks use
    // still exist.
    GLHarness gl;
};
} // namespace

TEST (OpenGLFontRenderer, BadFontDataDrawsNothing)
{
    const char garbage[] = "definitely not a font file, only some bytes";
    OpenGLFontRenderer font (20.0f, garbage, (int) sizeof (garbage), "0123456789");
    EXPECT_FALSE (font.hasFace());

    TextScene scene (font);
    scene.set ([&] { font.drawTextAt (10, 10, "123", juce::Colours::white, 20.0f, 1.0f); });
    const auto frame = scene.gl.capture();
    // The probe did call initialise; without a face the renderer stays uninitialised, and drawing
    // must then do nothing.
    EXPECT_FALSE (font.isInitialised());
    EXPECT_TRUE (litBounds (frame).isEmpty());
    EXPECT_EQ (scene.gl.renderer->glErrors.load(), 0);

    OpenGLFontRenderer none (20.0f, nullptr, 0, {});
    EXPECT_FALSE (none.hasFace());
}

TEST (OpenGLFontRenderer, DecodesUtf8AndSkipsCharactersItDidNotLoadWithoutAGap)
{
    const auto& data = testFontData();
    ASSERT_GT (data.getSize(), 0u) << "needs the Jura font package";
    OpenGLFontRenderer font (20.0f, data.getData(), (int) data.getSize(),
                             juce::String::fromUTF8 ("0123456789-\xe2\x88\x9e"));

    TextScene scene (font);
    // Written by the draw function and read by the test after the capture.
    std::atomic<float> withUnknown{ 0 }, without{ 0 }, minus{ 0 }, infinity{ 0 }, both{ 0 };
    scene.set (
        [&]
        {
            withUnknown = font.getStringWidth ("1x2", 20.0f, 1.0f);
            without = font.getStringWidth ("12", 20.0f, 1.0f);
            minus = font.getStringWidth ("-", 20.0f, 1.0f);
            infinity = font.getStringWidth ("\xe2\x88\x9e", 20.0f, 1.0f);
            both = font.getStringWidth (minusInfinity, 20.0f, 1.0f);
            font.drawTextAt (10, 10, "1x2", juce::Colours::white, 20.0f, 1.0f);
        });
    const auto skipped = scene.gl.capture();
    EXPECT_GT (without.load(), 0.0f);
    // The x is not in the character set, so it must add no advance.
    EXPECT_FLOAT_EQ (withUnknown.load(), without.load());
    EXPECT_GT (infinity.load(), 0.0f);
    // The two advances simply add up, with no kerning between them.
    EXPECT_FLOAT_EQ (both.load(), minus.load() + infinity.load());

    scene.set ([&] { font.drawTextAt (10, 10, "12", juce::Colours::white, 20.0f, 1.0f); });
    const auto plain = scene.gl.capture();
    // Every byte must match, so the 2 lands in the same place whether or not an x came before it.
    EXPECT_EQ (skipped.rgba, plain.rgba);

    scene.set ([&] { font.drawTextAt (10, 10, minusInfinity, juce::Colours::white, 20.0f, 1.0f); });
    const auto sign = litBounds (scene.gl.capture());
    // The ink has to be wider than the hyphen's whole advance, which takes more than the hyphen
    // alone.
    EXPECT_GT (sign.getWidth(), minus.load()) << "both glyphs of the sign are drawn";
}

TEST (OpenGLFontRenderer, JustifiesWithinARectangle)
{
    const auto& data = testFontData();
    ASSERT_GT (data.getSize(), 0u);
    OpenGLFontRenderer font (24.0f, data.getData(), (int) data.getSize(), "0123456789");
    TextScene scene (font);

    const juce::Rectangle<float> box (20, 5, 160, 50);
    scene.set (
        [&] { font.drawTextInRectangle (box, "100", juce::Colours::white, 24.0f, juce::Justification::right, 1.0f); });
    const auto right = litBounds (scene.gl.capture());
    // The box runs to x = 180. The last digit may end up to 4 pixels before it, since an advance
    // usually includes some blank space beside the ink, but at most half a pixel beyond it.
    EXPECT_LE (right.getRight(), box.getRight() + 0.5f);
    EXPECT_GE (right.getRight(), box.getRight() - 4.0f);
    EXPECT_NEAR (right.getBottom(), box.getBottom(), 1.5f) << "without vertical flags the baseline is the bottom";

    scene.set (
        [&]
        { font.drawTextInRectangle (box, "100", juce::Colours::white, 24.0f, juce::Justification::centred, 1.0f); });
    const auto centred = litBounds (scene.gl.capture());
    // The middle is 5 + 25 = 30, so the baseline is expected at 30 + 0.4 x 24 = 39.6. These digits
    // stand on the baseline, so the bottom of the ink marks it.
    EXPECT_NEAR (centred.getBottom(), box.getCentreY() + 0.4f * 24.0f, 1.5f) << "baseline 0.4 h below the middle";
    EXPECT_NEAR (centred.getCentreX(), box.getCentreX(), 3.0f);

    scene.set (
        [&]
        { font.drawTextInRectangle (box, "100", juce::Colours::white, 24.0f, juce::Justification::topLeft, 1.0f); });
    const auto top = litBounds (scene.gl.capture());
    // Top alignment puts the baseline one text height below the top edge, at 5 + 24 = 29.
    EXPECT_NEAR (top.getBottom(), box.getY() + 24.0f, 1.5f);
    EXPECT_NEAR (top.getX(), box.getX(), 3.0f);
}

TEST (OpenGLFontRenderer, RasterisesAgainOnlyForANewHeightOrScaleAndKeepsItsLogicalSize)
{
    const auto& data = testFontData();
    ASSERT_GT (data.getSize(), 0u);

    juce::Rectangle<float> extent[2];
    int index = 0;
    for (const auto scale : { 1.0f, 2.0f })
    {
        OpenGLFontRenderer font (20.0f, data.getData(), (int) data.getSize(), "0123456789");
        TextScene scene (font, scale);
        scene.set ([&] { font.drawTextAt (10, 10, "2048", juce::Colours::white, 20.0f, 1.0f); });
        extent[index++] = litBounds (scene.gl.capture());

        EXPECT_FLOAT_EQ (font.getRenderScale(), scale);
        // Taken after the first capture, so the rasterising done at the start is already included
        // and only later changes add to it.
        const auto count = font.getRasteriseCount();
        font.setPixelHeight (20.0f);
        scene.gl.waitFrames (3);
        EXPECT_EQ (font.getRasteriseCount(), count) << "the same height again does nothing";

        font.setPixelHeight (30.0f);
        scene.gl.waitFrames (3);
        // Going from 20 to 30 costs exactly one more pass, although several frames are awaited
        // after it.
        EXPECT_EQ (font.getRasteriseCount(), count + 1);
    }

    // litBounds divides by the scale, so text drawn at twice the resolution must give nearly the
    // same box; the tolerances allow for rounding to whole pixels.
    EXPECT_NEAR (extent[1].getX(), extent[0].getX(), 1.0f);
    EXPECT_NEAR (extent[1].getWidth(), extent[0].getWidth(), 1.5f);
    EXPECT_NEAR (extent[1].getHeight(), extent[0].getHeight(), 1.5f);
}

TEST (OpenGLFontRenderer, AnEmptyCharacterSetLoadsTheWholeFont)
{
    const auto& data = testFontData();
    ASSERT_GT (data.getSize(), 0u);
    OpenGLFontRenderer font (16.0f, data.getData(), (int) data.getSize(), {});
    TextScene scene (font);
    std::atomic<float> width{ 0 };
    scene.set ([&] { width = font.getStringWidth ("Tolvane", 16.0f, 1.0f); });
    scene.gl.waitFrames (3);
    // Characters that are not loaded add no width, so these letters can only pass 30 if the font
    // has loaded them without being given a list.
    EXPECT_GT (width.load(), 30.0f);
}
