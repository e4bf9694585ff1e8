/*
 * Checks level bars drawn through OpenGL and through juce::Graphics, and a box that reports a
 * level as a number. A shared meter wraps an analyser on a manual clock: a component is attached
 * first, takeOver() then removes the analyser from the shared timer, and feed() pushes a block and
 * ticks. With instant attack and release, the bar heights follow from the last block alone, while
 * held values survive from earlier ones. The bars are measured by counting exact colours down
 * column 10.
 */
#include "MeterTestSupport.h"
#include "opengl/GLHarness.h"

#include "brenvo_plugins_opengl/components/LevelBarComponent.h"
#include "brenvo_plugins_opengl/components/LevelBarGLComponent.h"
#include "brenvo_plugins_opengl/components/LevelValueBoxComponent.h"
#include "brenvo_plugins_opengl/components/VisualizersRenderer.h"

#include <gtest/gtest.h>

using namespace BV;
using namespace BV::Test;

namespace
{
const juce::Colour green (0xff00ff00), red (0xffff0000), black (0xff000000);

/** A level meter that the test ticks by hand; attack and release are instant. */
struct Meter
{
    Meter (bool inverted = false)
    {
        dsp->setInverted (inverted);
        // feed() advances the clock by 16 ms, so a peak is still held after the one or two blocks
        // a test feeds.
        dsp->setHoldTimeMs (1000);
        dsp->setAttackMs (0.0f);
        dsp->setReleaseMs (0.0f);
        dsp->prepare ({ 48000.0, 256, 2 });
    }

    /** After a component made the analyser run, the test drives the ticks itself. */
    void takeOver()
    {
        // Call this after the component has been added or shown, since that is what registers the
        // analyser.
        VisualizersDSPRateManager::getInstance()->unregisterDSP (dsp.get(), true);
        dsp->processTick();
    }

    void feed (float left, float right)
    {
        TestBlock block (2, 256);
        for (int i = 0; i < 256; ++i)
            block.set (0, i, left).set (1, i, right);
        dsp->push (block.block(), 1.0f);
        clock.advance (16);
        dsp->processTick();
    }

    ManualClock clock;
    std::shared_ptr<LevelMeterDSP> dsp = std::make_shared<LevelMeterDSP> (clock.function());
};

LevelBarSettings plainBar()
{
    LevelBarSettings s;
    s.mapping.range = { -60.0f, 0.0f };
    s.floorDb = -60.0f;
    // Equal ends make the gradient a single flat colour, which rows() can then match exactly.
    s.base = s.farEnd = green;
    s.over = red;
    s.background = black;
    return s;
}

/** Rows from the top of column 10 whose pixels pass the test. */
int rows (const Frame& frame, float from, float to, juce::Colour colour)
{
    return frame.count ({ 10, from, 1, to - from }, [&] (juce::Colour c) { return c == colour; });
}
} // namespace

TEST (LevelBarGLComponent, StandsAtTheLevelsPlaceInTheRangeAndTurnsToTheOverColour)
{
    // 0.5 is -6.02 dB: 0.9 of the way up a -60 to 0 dB range, so 90 of 100 rows.
    struct Case
    {
        const char* name;
        float thresholdDb;
        bool useMinimum;
        juce::Colour colour;
        float litFrom, litTo;
    };
    // The left channel at -6.02 dB stays under a threshold of 0 but passes one of -10, which turns
    // the same 90 rows red. With useMinimum the bar covers the part above the level instead:
    // -12.04 dB leaves 1 - 0.8 of the height, rows 0 to 20.
    const Case cases[]{
        { "from the bottom", 0.0f, false, green, 10.0f, 100.0f },
        { "over the threshold", -10.0f, false, red, 10.0f, 100.0f },
        { "hanging from the top, of the smaller channel", 0.0f, true, green, 0.0f, 20.0f },
    };

    for (const auto& c : cases)
    {
        Meter meter;
        GLHarness gl (20, 100);
        auto settings = plainBar();
        settings.thresholdDb = c.thresholdDb;
        settings.useMinimum = c.useMinimum;
        auto& bar = gl.add (std::make_unique<LevelBarGLComponent> (meter.dsp, *gl.renderer), { 0, 0, 20, 100 });
        bar.setSettings (settings);
        meter.takeOver();
        meter.feed (0.5f, 0.25f); // the smaller channel is at -12.04 dB: 0.8 of the range

        const auto frame = gl.capture();
        const auto lit = c.litTo - c.litFrom;
        EXPECT_NEAR (rows (frame, c.litFrom, c.litTo, c.colour), lit, 1.0) << c.name;
        // Equal counts over the full height and the expected span mean that none of the bar's
        // colour lies outside it.
        EXPECT_EQ (rows (frame, 0, 100, c.colour), rows (frame, c.litFrom, c.litTo, c.colour)) << c.name;
        EXPECT_NEAR (rows (frame, 0, 100, black), 100 - lit, 1.0) << c.name;
        EXPECT_EQ (gl.renderer->glErrors.load(), 0);
    }
}

TEST (LevelBarGLComponent, DrawsTheHeldValueAsATwoPixelLine)
{
    Meter meter;
    GLHarness gl (20, 100);
    auto settings = plainBar();
    settings.showHeld = true;
    auto& bar = gl.add (std::make_unique<LevelBarGLComponent> (meter.dsp, *gl.renderer), { 0, 0, 20, 100 });
    bar.setSettings (settings);
    meter.takeOver();

    meter.feed (0.5f, 0.5f);
    // Only 16 ms pass between the blocks, well within the 1000 ms hold time, so the bar falls
    // while the line stays.
    meter.feed (0.1f, 0.1f); // -20 dB: two thirds up; the -6 dB peak is held

    const auto frame = gl.capture();
    EXPECT_NEAR (rows (frame, 34, 100, green), 66, 1.0) << "the bar";
    EXPECT_EQ (rows (frame, 8, 12, green), 2) << "the held line at 0.9 of the height";
    // -20 dB puts the bar's top at y = 33.3, so the range stops short of row 33, which the bar
    // partly covers.
    EXPECT_EQ (rows (frame, 12, 33, green), 0);
}

TEST (LevelBarComponent, PaintsTheSmallestLevelWithARoundedGradientBar)
{
    juce::ScopedJuceInitialiser_GUI gui;
    VisualizersRenderer renderer (60.0f);
    Meter meter (true);
    ProbeComponent probe (meter.dsp, 16); // runs the analyser, as a shown meter would
    // The probe has to be visible before takeOver(), which undoes the registration this brings
    // about.
    probe.setVisible (true);
    meter.takeOver();

    for (const auto inverted : { false, true })
    {
        LevelBarComponent bar (meter.dsp, renderer);
        bar.setBounds (0, 0, 20, 100);
        bar.mapping.range = { -60.0f, 0.0f };
        bar.colour1 = bar.colour2 = green;
        bar.background = black;
        bar.inverted = inverted;

        // Gain factors: a reduction to 0.5 on the left shows 1 - 0.5 = -6.02 dB, 0.9 of the range.
        meter.feed (0.5f, 0.9f);
        juce::Image image (juce::Image::ARGB, 20, 100, true);
        juce::Graphics g (image);
        bar.paintEntireComponent (g, false);

        int greenRows = 0;
        // Column 10 is the middle of the bar, away from its rounded corners.
        for (int y = 0; y < 100; ++y)
            greenRows += image.getPixelAt (10, y) == green ? 1 : 0;

        // Inverted it grows from the top over 0.9 of the height; else it stands from there down.
        EXPECT_NEAR (greenRows, inverted ? 90 : 10, 1) << inverted;
        EXPECT_EQ (image.getPixelAt (10, inverted ? 5 : 95), green) << inverted;
        EXPECT_EQ (image.getPixelAt (10, inverted ? 95 : 5), black) << inverted;
    }
}

TEST (LevelValueBoxComponent, ReadsTheLevelOrTheHeldValueOfAChannelOrTheExtremes)
{
    Meter meter;
    GLHarness gl (40, 20);
    auto& box = gl.add (std::make_unique<LevelValueBoxComponent> (meter.dsp, *gl.renderer), { 0, 0, 40, 20 });
    meter.takeOver();
    meter.feed (0.5f, 0.25f);
    meter.feed (0.1f, 0.0f); // held: 0.5 and 0.25; levels: 0.1 and 0

    // Takes positive factors only, as the logarithm of 0 is minus infinity; the silent cases below
    // spell out the -100 dB floor instead.
    const auto db = [] (double x) { return (float) (20.0 * std::log10 (x)); };
    struct Case
    {
        bool held, minimum;
        int channel;
        float expected;
    };
    // Channel -1 asks for an extreme over both channels: the largest, or the smallest when minimum
    // is set. Levels are then 0.1 and 0, held values 0.5 and 0.25, so held with minimum gives
    // 0.25, or -12.04 dB.
    const Case cases[]{
        { false, false, 0, db (0.1) }, { false, false, 1, -100.0f },  { false, false, -1, db (0.1) },
        { false, true, -1, -100.0f },  { true, false, -1, db (0.5) }, { true, true, -1, db (0.25) },
        { true, false, 1, db (0.25) },
    };

    for (const auto& c : cases)
    {
        box.setShowHeld (c.held);
        box.setUseMinimum (c.minimum);
        box.setChannel (c.channel);
        // The value is read straight from the box, so no frame has to be captured between the
        // settings and the check.
        EXPECT_NEAR (box.getValue(), c.expected, 1e-4) << c.held << c.minimum << c.channel;
    }

    meter.dsp.reset();
    EXPECT_EQ (box.getValue(), -100.0f) << "the floor once the analyser has gone";
}
