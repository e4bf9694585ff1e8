/*
 * Checks lamps that light when an analyser's level reaches a threshold, both by the alpha they
 * report and by the pixels they draw. Two clocks are kept apart: one advances the analyser with
 * each block fed, the other drives only the lamp's fade. A lamp updates its alpha when a frame is
 * captured, so the tests feed, set the lamp time, capture, and only then read the alpha. Dropping
 * the test's pointer to the analyser must leave a lamp reading zero.
 */
#include "MeterTestSupport.h"
#include "opengl/GLHarness.h"

#include "brenvo_plugins_opengl/analysis/LevelMeterDSP.h"
#include "brenvo_plugins_opengl/components/LedGLComponent.h"

#include <gtest/gtest.h>

using namespace BV;
using namespace BV::Test;

namespace
{
const juce::Colour unlit (0xff404040), litColour (0xffff0000);

juce::Image picture (juce::Colour c)
{
    juce::Image image (juce::Image::ARGB, 20, 10, false);
    image.clear (image.getBounds(), c);
    return image;
}

/** A lamp on a level meter that the test ticks by hand, with the lamp's clock in the test's hand. */
struct LampScene
{
    LampScene() : gl (40, 20)
    {
        dsp->setAttackMs (0.0f);
        dsp->setReleaseMs (0.0f);
        dsp->prepare ({ 48000.0, 256, 2 });

        auto component = std::make_unique<LevelMeterLedGLComponent> (dsp, *gl.renderer, picture (litColour), &off,
                                                                     [this] { return lampMs.load(); });
        component->setThresholdDb (-6.0f);
        lamp = &gl.add (std::move (component), { 0, 0, 40, 20 });
        // Building the lamp made the analyser run on the shared timer, so this has to follow it;
        // otherwise timer ticks could mix with those of feed().
        VisualizersDSPRateManager::getInstance()->unregisterDSP (dsp.get(), true);
        dsp->processTick();
    }

    void feed (float level)
    {
        TestBlock block (2, 256, level);
        dsp->push (block.block(), 1.0f);
        clock.advance (16);
        dsp->processTick();
    }

    // The order of these members carries lifetimes: the analyser takes its time from clock, and
    // the lamp owned by gl points at off and reads lampMs, so gl comes after them and is destroyed
    // first.
    ManualClock clock;
    std::shared_ptr<LevelMeterDSP> dsp = std::make_shared<LevelMeterDSP> (clock.function());
    juce::Image off = picture (unlit);
    std::atomic<juce::int64> lampMs{ 5000 };
    GLHarness gl;
    LevelMeterLedGLComponent* lamp = nullptr;
};

// Expects the whole 40 x 20 frame to be within 2 of the centre pixel's red, then returns that red.
// It tells the pictures apart: 64 when unlit, 255 when lit.
int uniformRed (const Frame& frame)
{
    const auto red = frame.at (20, 10).getRed();
    EXPECT_EQ (frame.count ({ 0, 0, 40, 20 }, [&] (juce::Colour c) { return std::abs (c.getRed() - red) > 2; }), 0);
    return red;
}
} // namespace

TEST (LedGLComponent, LightsAtTheThresholdAndFadesOutOverOneSecond)
{
    LampScene scene;

    auto frame = scene.gl.capture();
    EXPECT_EQ (uniformRed (frame), unlit.getRed()) << "dark before anything is loud";
    EXPECT_EQ (scene.lamp->getLastAlpha(), 0);

    scene.feed (0.5f); // -6.02 dB: just under the threshold
    frame = scene.gl.capture();
    EXPECT_EQ (uniformRed (frame), unlit.getRed());

    scene.feed (0.6f);
    frame = scene.gl.capture();
    EXPECT_EQ (scene.lamp->getLastAlpha(), 255);
    EXPECT_EQ (frame.at (20, 10), litColour) << "the lit picture covers the lamp";

    // The level drops at the lamp's time t; the fade is linear in the time since.
    scene.feed (0.0f);
    // This frame and the lit one before it are both drawn at lamp time 5000, so the fade counts
    // from there.
    scene.gl.capture();
    const struct
    {
        juce::int64 afterMs;
        // At 250 ms, 255 x 0.75 = 191.25 gives 191; at 999 ms, 0.255 already rounds to 0. The 3000
        // ms step checks that alpha stays at 0 past the end.
        int alpha;
    } steps[]{ { 250, 191 }, { 500, 128 }, { 999, 0 }, { 1000, 0 }, { 3000, 0 } };

    for (const auto& step : steps)
    {
        scene.lampMs = 5000 + step.afterMs;
        frame = scene.gl.capture();
        const auto expectedAlpha = step.alpha; // 255 (1 - t / 1000), rounded
        EXPECT_EQ (scene.lamp->getLastAlpha(), expectedAlpha) << step.afterMs << " ms";
        // The lit picture is blended over the unlit one: alpha 128 gives 64 + 191 x 128 / 255,
        // about 160.
        EXPECT_NEAR (uniformRed (frame), unlit.getRed() + (255 - unlit.getRed()) * expectedAlpha / 255.0, 2.0)
            << step.afterMs << " ms";
    }
    EXPECT_EQ (scene.gl.renderer->glErrors.load(), 0);
}

TEST (LedGLComponent, ALampWhoseAnalyserHasGoneStaysDark)
{
    LampScene scene;
    scene.feed (1.0f);
    scene.gl.capture();
    EXPECT_EQ (scene.lamp->getLastAlpha(), 255);

    scene.dsp.reset();
    // A full second passes on the lamp's clock, so no remainder of the fade can tint the frame.
    scene.lampMs = 5000 + 1000;
    const auto frame = scene.gl.capture();
    EXPECT_EQ (scene.lamp->getValue(), 0.0f);
    EXPECT_EQ (uniformRed (frame), unlit.getRed());
}

TEST (DigitalMeterLedGLComponent, LightsOnItsChannelsPeakOrOnTheLoudestChannel)
{
    ManualClock clock;
    auto dsp = std::make_shared<DigitalMeterDSP> (clock.function());
    dsp->setAttackMs (0.0f);
    dsp->setReleaseMs (500.0f);
    dsp->prepare ({ 48000.0, 480, 2 });

    const juce::Image off = picture (unlit);
    GLHarness gl (120, 20);
    // Channel -1 selects the loudest channel. The returned pointer stays usable because gl takes
    // over the component.
    const auto lampAt = [&] (int channel, int x)
    {
        auto component = std::make_unique<DigitalMeterLedGLComponent> (dsp, *gl.renderer, picture (litColour), &off,
                                                                       [] { return 0; });
        component->setThresholdDb (-6.0f);
        component->setChannel (channel);
        return &gl.add (std::move (component), { x, 0, 40, 20 });
    };
    auto* left = lampAt (0, 0);
    auto* right = lampAt (1, 40);
    auto* loudest = lampAt (-1, 80);
    VisualizersDSPRateManager::getInstance()->unregisterDSP (dsp.get(), true);

    // 100 ms at -20 dB on the left and at -1 dB on the right.
    TestBlock block (2, 4800);
    // 0.1 is -20 dB and 0.9 is -0.92 dB, on either side of the -6 dB threshold.
    for (int i = 0; i < 4800; ++i)
        block.set (0, i, 0.1f).set (1, i, 0.9f);
    dsp->push (block.block(), 1.0f);
    clock.advance (16);
    dsp->processTick();

    const auto frame = gl.capture();
    EXPECT_EQ (left->getLastAlpha(), 0);
    EXPECT_EQ (right->getLastAlpha(), 255);
    EXPECT_EQ (loudest->getLastAlpha(), 255);
    EXPECT_EQ (frame.at (20, 10), unlit) << "the left lamp stays dark";
    EXPECT_EQ (frame.at (60, 10), litColour);
    EXPECT_EQ (frame.at (100, 10), litColour);
    EXPECT_EQ (gl.renderer->glErrors.load(), 0);

    dsp.reset();
    EXPECT_EQ (loudest->getValue(), 0.0f) << "a lamp whose analyser has gone reads nothing";
}
