#include "MeterTestSupport.h"
#include "opengl/GLHarness.h"

#include "brenvo_plugins_opengl/components/DigitalMeterGLComponent.h"

#include <gtest/gtest.h>

using namespace BV;
using namespace BV::Test;

namespace
{
const juce::Colour background (0xff000000), track (0xff202020);

/** A meter on a real context, fed by an analyser that the test ticks by hand. */
struct MeterScene
{
    MeterScene (int w, int h, float scale, bool withFont, std::function<void (DigitalMeterGLComponent&)> configure)
        : gl (w, h, scale)
    {
        dsp->setAttackMs (0.0f);
        dsp->setReleaseMs (500.0f);
        dsp->prepare ({ 48000.0, 480, 2 });

        const auto& font = testFontData();
        auto component = std::make_unique<DigitalMeterGLComponent> (
            dsp, *gl.renderer, withFont ? font.getData() : nullptr, withFont ? font.getSize() : 0);
        configure (*component);
        meter = &gl.add (std::move (component), { 0, 0, w, h });

        // The meter made the analyser run on the shared timer; the test drives the ticks itself.
        VisualizersDSPRateManager::getInstance()->unregisterDSP (dsp.get(), true);
    }

    /** Feeds 100 ms of a constant level per channel and ticks once. */
    void feed (float left, float right, juce::int64 afterMs = 16)
    {
        TestBlock block (2, 4800);
        for (int i = 0; i < 4800; ++i)
            block.set (0, i, left).set (1, i, right);
        dsp->push (block.block(), 1.0f);
        clock.advance (afterMs);
        dsp->processTick();
    }

    ManualClock clock;
    std::shared_ptr<DigitalMeterDSP> dsp = std::make_shared<DigitalMeterDSP> (clock.function());
    GLHarness gl;
    DigitalMeterGLComponent* meter = nullptr;
};

juce::Rectangle<float> litExtent (const Frame& frame, juce::Rectangle<float> area,
                                  const std::function<bool (juce::Colour)>& test)
{
    juce::Rectangle<float> extent;
    bool any = false;
    for (auto y = area.getY(); y < area.getBottom(); y += 1.0f / frame.scale)
        for (auto x = area.getX(); x < area.getRight(); x += 1.0f / frame.scale)
            if (test (frame.at (x, y)))
            {
                const juce::Rectangle<float> pixel (x, y, 1.0f / frame.scale, 1.0f / frame.scale);
                extent = any ? extent.getUnion (pixel) : pixel;
                any = true;
            }
    return extent;
}

bool isBar (juce::Colour c) { return c.getRed() > 150 || c.getBlue() > 150 || c.getGreen() > 150; }
} // namespace

TEST (DigitalMeterGLComponent, LaysOutBarsAndValueBoxesFromTheStyle)
{
    auto dsp = std::make_shared<DigitalMeterDSP>();
    juce::OpenGLContext context;
    OpenGLVisualizersRenderer renderer (context, 60.0f);
    const auto& font = testFontData();

    DigitalMeterGLComponent meter (dsp, renderer, font.getData(), font.getSize());
    meter.setSize (100, 200);
    EXPECT_TRUE (meter.isShowingRms());
    EXPECT_TRUE (meter.isShowingRmsValue()) << "font data turns the RMS read-out on";
    ASSERT_EQ (meter.getChannelCount(), 2);

    // Gap 0.2 x 100 between two bars of 40; a box of 0.1 x 200 under each bar.
    EXPECT_EQ (meter.getBars()[0], juce::Rectangle<float> (0, 0, 40, 180));
    EXPECT_EQ (meter.getBars()[1], juce::Rectangle<float> (60, 0, 40, 180));
    EXPECT_EQ (meter.getRmsValueBoxes()[1], juce::Rectangle<float> (60, 180, 40, 20));

    // With both read-outs, the hold row sits above the bars and the RMS row under them.
    auto style = meter.getStyle();
    style.textGapRatio = 0.05f;
    DigitalMeterGLComponent both (dsp, renderer, font.getData(), font.getSize());
    auto flags = both.getFlags();
    flags.showHoldValue = true;
    both.setFlags (flags);
    both.setStyle (style);
    both.setSize (100, 200);
    EXPECT_EQ (both.getHoldValueBoxes()[0], juce::Rectangle<float> (0, 0, 40, 20));
    EXPECT_EQ (both.getBars()[0], juce::Rectangle<float> (0, 30, 40, 140));
    EXPECT_EQ (both.getRmsValueBoxes()[0], juce::Rectangle<float> (0, 180, 40, 20));

    meter.setPeakAndHoldMode();
    meter.hideValues();
    EXPECT_EQ (meter.getBars()[0], juce::Rectangle<float> (0, 0, 40, 200));
    EXPECT_TRUE (meter.isShowingPeak() && meter.isShowingHold() && !meter.isShowingRms());

    EXPECT_EQ (meter.getColour (10), juce::Colour (0xff000000));
    meter.setColour (10, juce::Colours::white);
    EXPECT_EQ (meter.getColour (10), juce::Colour (0xff000000));
    EXPECT_EQ (meter.getColour (4), juce::Colour (0xffff0000));
}

TEST (DigitalMeterGLComponent, AMonoAnalyserGivesTwoBarsOfChannelZero)
{
    auto dsp = std::make_shared<DigitalMeterDSP>();
    dsp->prepare ({ 48000.0, 512, 1 });
    juce::OpenGLContext context;
    OpenGLVisualizersRenderer renderer (context, 60.0f);
    DigitalMeterGLComponent meter (dsp, renderer);
    EXPECT_EQ (meter.getChannelCount(), 2);
    EXPECT_FALSE (meter.isShowingRmsValue()) << "no font, no text";
}

TEST (DigitalMeterGLComponent, DrawsPeakBarsHoldMarkersAndGradientsWhereTheLevelsSayAtScaleOneAndTwo)
{
    for (const auto scale : { 1.0f, 2.0f })
    {
        MeterScene scene (100, 200, scale, false,
                          [] (DigitalMeterGLComponent& m)
                          {
                              m.setPeakAndHoldMode();
                              m.hideValues();
                              m.setRange ({ -60.0f, 0.0f });
                              auto style = m.getStyle();
                              style.colours[0] = juce::Colours::red;  // base of the gradient
                              style.colours[1] = juce::Colours::blue; // far end
                              style.colours[6] = track;
                              m.setStyle (style);
                          });

        // Left: a -3 dB peak, then -6 dB; right: -30 dB, then silence.
        scene.feed (0.70795f, 0.031623f);
        for (int k = 0; k < 40; ++k)
            scene.feed (0.50119f, 0.0f);

        const auto frame = scene.gl.capture();
        frame.savePng (juce::File::getCurrentWorkingDirectory().getChildFile ("DigitalMeterGLComponent-scale"
                                                                              + juce::String ((int) scale) + ".png"));

        // -6 dB on -60..0 fills 90 % of 200: the bar ends at y = 20.
        EXPECT_TRUE (isBar (frame.at (20, 24))) << scale;
        EXPECT_FALSE (isBar (frame.at (20, 16))) << scale;
        EXPECT_EQ (frame.at (50, 100), background) << "the gap between the bars";
        EXPECT_EQ (frame.at (20, 2), track) << "the cached track shows above the bar";

        // The gradient runs over the whole height: red at the bottom, blue towards the top.
        const auto low = frame.at (20, 198), high = frame.at (20, 26);
        EXPECT_GT (low.getRed(), 240);
        EXPECT_GT (high.getBlue(), 200);
        EXPECT_LT (high.getRed(), 60);

        // The hold marker stays at -3 dB: centre 190 px up (y = 10), 4 px thick.
        EXPECT_TRUE (isBar (frame.at (20, 10))) << scale;
        EXPECT_EQ (frame.at (20, 6), track) << scale;
        EXPECT_EQ (frame.at (20, 14), track) << scale;

        // The right channel's peak decayed to silence, but its -30 dB hold marker stays at y = 100.
        EXPECT_NE (frame.at (80, 100), track) << scale;
        EXPECT_EQ (frame.at (80, 150), track) << scale;
        EXPECT_EQ (frame.at (80, 92), track) << scale;
        EXPECT_EQ (scene.gl.renderer->glErrors.load(), 0);
    }
}

TEST (DigitalMeterGLComponent, AnOverChannelTurnsRedAndAFullScaleMarkerStaysInside)
{
    MeterScene scene (100, 200, 1.0f, false,
                      [] (DigitalMeterGLComponent& m)
                      {
                          m.setPeakAndHoldMode();
                          m.hideValues();
                          m.setRange ({ -60.0f, 0.0f });
                          auto style = m.getStyle();
                          style.colours[6] = track;
                          m.setStyle (style);
                      });
    scene.feed (1.5f, 1.0f);

    const auto frame = scene.gl.capture();
    EXPECT_TRUE (scene.dsp->isOver (0));
    EXPECT_EQ (frame.at (20, 100), juce::Colour (0xffff0000)) << "over: the red of colour 4, no gradient";
    EXPECT_EQ (frame.at (20, 199), juce::Colour (0xffff0000));
    EXPECT_FALSE (scene.dsp->isOver (1)) << "exactly full scale is not over";
    EXPECT_NE (frame.at (80, 100), juce::Colour (0xffff0000));
    EXPECT_TRUE (isBar (frame.at (80, 1))) << "a 0 dB peak fills the bar";
}

TEST (DigitalMeterGLComponent, PrintsTheRmsLevelOrMinusInfinityUnderEachBar)
{
    const auto text = [] (juce::Colour c) { return c.getGreen() > 100; };
    float compactDigits = 0.0f, compactWidth = 0.0f;

    for (const auto scale : { 1.0f, 2.0f })
    {
        MeterScene scene (100, 200, scale, true, [] (DigitalMeterGLComponent&) {});
        scene.feed (0.5f, 0.0f);
        scene.feed (0.5f, 0.0f);

        const auto frame = scene.gl.capture();
        if (scale == 1.0f)
            frame.savePng (
                juce::File::getCurrentWorkingDirectory().getChildFile ("DigitalMeterGLComponent-values.png"));

        const auto leftBox = scene.meter->getRmsValueBoxes()[0];
        const auto rightBox = scene.meter->getRmsValueBoxes()[1];

        // -6 dB in the left box, the sign of silence centred in the right one.
        EXPECT_GT (frame.count (leftBox, text), 3) << scale;
        EXPECT_GT (frame.count (rightBox, text), 3) << scale;
        EXPECT_NEAR (litExtent (frame, rightBox, text).getCentreX(), rightBox.getCentreX(), 2.5f) << scale;
        const auto digits = litExtent (frame, leftBox, text);
        EXPECT_GT (digits.getWidth(), 4.0f);
        compactDigits = digits.getHeight();
        compactWidth = digits.getWidth();

        // RMS bars are drawn 6 dB low: -6 dB RMS shows at -12 dB on -100..0, 88 % of 180 px.
        EXPECT_TRUE (isBar (frame.at (20, 180 - 0.88f * 180 + 4))) << scale;
        EXPECT_FALSE (isBar (frame.at (20, 180 - 0.88f * 180 - 4))) << scale;
        EXPECT_EQ (scene.gl.renderer->glErrors.load(), 0);
    }

    // A box of 21 px or more prints one decimal at 0.36 of its height instead of integers at 0.54:
    // a 40 px box prints 14.4 px digits against 10.8 px in a 20 px box.
    MeterScene tall (100, 400, 1.0f, true, [] (DigitalMeterGLComponent&) {});
    tall.feed (0.5f, 0.0f);
    const auto frame = tall.gl.capture();
    const auto box = tall.meter->getRmsValueBoxes()[0];
    const auto digits = litExtent (frame, box, text);
    EXPECT_NEAR (digits.getHeight() / compactDigits, 14.4f / 10.8f, 0.2f);
    EXPECT_GT (digits.getWidth() / compactWidth, 1.6f) << "\"-6.0\" against \"-6\"";
}

TEST (DigitalMeterGLComponent, StopsDrawingWhenItsAnalyserIsGone)
{
    MeterScene scene (100, 200, 1.0f, false, [] (DigitalMeterGLComponent& m) { m.setRange ({ -60.0f, 0.0f }); });
    scene.feed (0.5f, 0.5f);
    ASSERT_TRUE (isBar (scene.gl.capture().at (20, 150)));

    scene.dsp.reset();
    const auto frame = scene.gl.capture();
    EXPECT_FALSE (isBar (frame.at (20, 150)));
    EXPECT_EQ (scene.gl.renderer->glErrors.load(), 0);
}

TEST (DigitalMeterGLComponent, GrowsFromTheBaseInEveryOrientation)
{
    struct Case
    {
        bool vertical, inverted;
        juce::Point<float> filled, empty;
    };

    // A -6 dB peak on -60..0 fills 90 % of each bar from its base (bars of 200 px, 80 px thick).
    const Case cases[]{
        { true, false, { 20, 25 }, { 20, 15 } },      // from the bottom; the bar ends at y = 20
        { true, true, { 20, 175 }, { 20, 185 } },     // from the top; it ends at y = 180
        { false, false, { 170, 150 }, { 190, 150 } }, // from the left; it ends at x = 180
        { false, true, { 30, 150 }, { 10, 150 } },    // from the right; it ends at x = 20
    };

    for (const auto& c : cases)
    {
        MeterScene scene (200, 200, 1.0f, false,
                          [&] (DigitalMeterGLComponent& m)
                          {
                              m.setPeakAndHoldMode();
                              m.setRange ({ -60.0f, 0.0f });
                              auto style = m.getStyle();
                              style.vertical = c.vertical;
                              style.inverted = c.inverted;
                              style.colours[6] = track;
                              m.setStyle (style);
                              auto flags = m.getFlags();
                              flags.showHold = false;
                              m.setFlags (flags);
                          });
        scene.feed (0.50119f, 0.50119f);

        const auto frame = scene.gl.capture();
        EXPECT_TRUE (isBar (frame.at (c.filled.x, c.filled.y))) << c.vertical << c.inverted;
        EXPECT_EQ (frame.at (c.empty.x, c.empty.y), track) << c.vertical << c.inverted;
    }
}

TEST (DigitalMeterGLComponent, DrawsSegmentDividersBelowTheFilledEnd)
{
    const juce::Colour divider (0xff808080);
    MeterScene scene (100, 200, 1.0f, false,
                      [] (DigitalMeterGLComponent& m)
                      {
                          m.setPeakAndHoldMode();
                          m.setRange ({ -60.0f, 0.0f });
                          auto style = m.getStyle();
                          style.segmentCount = 10; // a divider of 2 px every 20 px
                          style.colours[0] = style.colours[1] = juce::Colours::white;
                          style.colours[6] = track;
                          m.setStyle (style);
                      });
    scene.feed (0.50119f, 0.0f); // 180 px of bar: from y = 20 down

    const auto frame = scene.gl.capture();
    // The first divider starts one spacing minus its gap above the base: rows 180 and 181.
    EXPECT_EQ (frame.at (20, 181), divider);
    EXPECT_EQ (frame.at (20, 175), juce::Colours::white);
    EXPECT_EQ (frame.at (20, 41), divider);
    EXPECT_NE (frame.at (20, 21), divider) << "no divider reaches past the filled end";
    EXPECT_EQ (frame.at (80, 181), track) << "nothing on an empty bar";
}
