/*
 * Checks the number a value box reads from its meter analyser and how it is drawn. BoxScene joins
 * an analyser on a manual clock to a box in a GLHarness, and feed() is the only thing that moves
 * the analysis on. A test feeds a block, then either asks the box for its value in decibels or
 * captures a frame and measures the lit pixels, telling the normal and the warning colour apart by
 * channel.
 */
#include "MeterTestSupport.h"
#include "opengl/GLHarness.h"

#include "brenvo_plugins_opengl/components/ValueBoxComponent.h"

#include <gtest/gtest.h>

using namespace BV;
using namespace BV::Test;

namespace
{
struct BoxScene
{
    BoxScene() : gl (120, 40)
    {
        // With no attack time the peak is reached within one feed, so a single block is enough for
        // an exact reading.
        dsp->setAttackMs (0.0f);
        dsp->setReleaseMs (500.0f);
        dsp->prepare ({ 48000.0, 480, 2 });
        const auto& font = testFontData();
        auto component = std::make_unique<DigitalValueBoxComponent> (dsp, *gl.renderer, font.getData(), font.getSize());
        component->setColour (0, juce::Colours::white);
        component->setColour (1, juce::Colours::red);
        component->setColour (2, juce::Colour (0xff000040));
        component->setFontHeight (20.0f, 1.0f);
        box = &gl.add (std::move (component), { 0, 0, 120, 40 });
        // Takes the analyser away from the shared timer, so that it ticks only in feed() and at
        // the manual clock's time. This has to follow gl.add, because showing a component
        // registers its analyser.
        VisualizersDSPRateManager::getInstance()->unregisterDSP (dsp.get(), true);
    }

    void feed (float left, float right)
    {
        TestBlock block (2, 480);
        block.set (0, 100, left).set (1, 200, right);
        dsp->push (block.block(), 1.0f);
        // The clock moves before the tick, so that the analysis sees 16 ms gone by since the last
        // one.
        clock.advance (16);
        dsp->processTick();
    }

    // Text over the dark blue background: white lifts every channel, red only the red one.
    static int countLit (const Frame& f, juce::Colour colour)
    {
        // Green tells the two text colours apart: white has it in full, while pure red and the
        // background 0x000040 have none.
        const auto white = colour == juce::Colours::white;
        return f.count ({ 0, 0, 120, 40 }, [white] (juce::Colour c)
                        { return white ? c.getGreen() > 110 : c.getRed() > 110 && c.getGreen() < 60; });
    }

    /** The middle of the lit pixels' extent. */
    static float centre (const Frame& f)
    {
        // Start values outside the 120 by 40 frame: the first lit pixel replaces both, and a
        // `right` still at -1 means that none was lit.
        int left = 1000, right = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                if (f.at ((float) x, (float) y).getGreen() > 110)
                {
                    left = std::min (left, x);
                    right = std::max (right, x);
                }
        // The + 1 accounts for the width of the last pixel: columns 55 to 64 span 55 to 65, so the
        // middle is 60.
        return right < 0 ? -1.0f : (float) (left + right + 1) / 2.0f;
    }

    // Measures by the red channel, which white and red text share, and counts both end rows: 12 to
    // 25 gives 14. Without lit pixels it returns 0.
    float textHeight (const Frame& f)
    {
        int top = 1000, bottom = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                if (f.at ((float) x, (float) y).getRed() > 128)
                {
                    top = std::min (top, y);
                    bottom = std::max (bottom, y);
                }
        return bottom < 0 ? 0.0f : (float) (bottom - top + 1);
    }

    // Declared ahead of the analyser, which is given a function of this clock, so the clock is
    // destroyed after it.
    ManualClock clock;
    std::shared_ptr<DigitalMeterDSP> dsp = std::make_shared<DigitalMeterDSP> (clock.function());
    GLHarness gl;
    DigitalValueBoxComponent* box = nullptr;
};
} // namespace

TEST (DigitalValueBoxComponent, ReadsTheHeldPeakOfTheLouderChannelInDecibels)
{
    BoxScene scene;
    scene.feed (0.25f, 0.5f);
    // The louder 0.5 reads about -6.02 dB; the 0.25 of channel 0, picked next, about -12.04 dB.
    EXPECT_NEAR (scene.box->getValue(), 20.0 * std::log10 (0.5), 1e-4);

    scene.box->setChannel (0);
    EXPECT_NEAR (scene.box->getValue(), 20.0 * std::log10 (0.25), 1e-4);

    // -1 goes back to the louder of the channels.
    scene.box->setChannel (-1);
    scene.feed (1.0f, 0.5f);
    EXPECT_FLOAT_EQ (scene.box->getValue(), 0.0f);

    scene.box->showMaximumPeak();
    // 0.1 alone would be -20 dB, but the maximum keeps the 1.0 fed before, which is 0 dB.
    scene.feed (0.1f, 0.1f);
    EXPECT_FLOAT_EQ (scene.box->getValue(), 0.0f);
}

TEST (DigitalValueBoxComponent, ShowsDigitsInTheTextColourRedAboveTheThresholdAndMinusInfinityForSilence)
{
    BoxScene scene;

    scene.feed (1.0f, 0.0f);
    const auto atFullScale = scene.gl.capture();
    atFullScale.savePng (juce::File::getCurrentWorkingDirectory().getChildFile ("DigitalValueBoxComponent.png"));
    EXPECT_GT (BoxScene::countLit (atFullScale, juce::Colours::white), 10) << "0.0 is not above the threshold";
    EXPECT_EQ (BoxScene::countLit (atFullScale, juce::Colours::red), 0);

    // 1.5 is about +3.5 dB, above full scale, so all the digits must change colour.
    scene.feed (1.5f, 0.0f);
    const auto above = scene.gl.capture();
    EXPECT_GT (BoxScene::countLit (above, juce::Colours::red), 10);
    EXPECT_EQ (BoxScene::countLit (above, juce::Colours::white), 0);
    EXPECT_EQ (above.at (2, 2), juce::Colour (0xff000040)) << "the cached background";

    // A fresh scene that is never fed, as the first one still holds its peaks.
    auto silentScene = std::make_unique<BoxScene>();
    const auto silent = silentScene->gl.capture();
    const auto signHeight = silentScene->textHeight (silent);
    EXPECT_GT (BoxScene::countLit (silent, juce::Colours::white), 5) << "-inf";
    // 60 is half the box's width of 120.
    EXPECT_NEAR (BoxScene::centre (silent), 60.0f, 3.0f) << "the sign is centred";
    EXPECT_GT (signHeight, 0.0f);
    EXPECT_EQ (scene.gl.renderer->glErrors.load(), 0);
}

TEST (DigitalValueBoxComponent, AClickClearsTheMaximaAndTheClipFlags)
{
    BoxScene scene;
    int clipNotices = 0;
    scene.dsp->clipSignals[0].connect ([&] { ++clipNotices; });
    scene.feed (1.0f, 0.0f);
    ASSERT_TRUE (scene.dsp->isClipping (0));

    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, scene.box, scene.box, juce::Time::getCurrentTime(), {},
                                  juce::Time::getCurrentTime(), 1, false);
    // Called directly, so the click takes effect before the next line.
    scene.box->mouseDown (click);
    EXPECT_FALSE (scene.dsp->isClipping (0));
    EXPECT_EQ (scene.dsp->getMaxPeak (0), 0.0f);
    // One notice when the clip was set by the feed and one when the click cleared it.
    EXPECT_EQ (clipNotices, 2);

    // The box does not keep the analyser alive: once the scene lets go of it, both the click and
    // the reading must cope without one.
    scene.dsp.reset();
    scene.box->mouseDown (click);
    EXPECT_FLOAT_EQ (scene.box->getValue(), -100.0f) << "a vanished analyser reads the floor";
}

TEST (DigitalValueBoxComponent, WithoutAFontHeightTheTextIsInvisible)
{
    BoxScene scene;
    scene.box->setFontHeight (0.0f, 1.0f);
    // 0.5 is an ordinary, visible level, so only the zero height can account for the missing text.
    scene.feed (0.5f, 0.5f);
    const auto frame = scene.gl.capture();
    EXPECT_EQ (BoxScene::countLit (frame, juce::Colours::white), 0);
    EXPECT_EQ (scene.gl.renderer->glErrors.load(), 0);
}
