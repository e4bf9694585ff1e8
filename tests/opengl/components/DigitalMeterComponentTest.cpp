/*
 * Checks the software-painted level meter by pixel. A scene feeds one block of constant samples,
 * ticks the analyser and paints the component into an image, whose single columns are then
 * searched for exact colours. The expected row counts follow from a level's place in the -60 to 0
 * dB range, scaled to the bar height. Showing the held values moves the bars down, so resized()
 * runs again before the layout is read.
 */
#include "MeterTestSupport.h"

#include "brenvo_plugins_opengl/components/DigitalMeterComponent.h"
#include "brenvo_plugins_opengl/components/VisualizersRenderer.h"

#include <gtest/gtest.h>

using namespace BV;
using namespace BV::Test;

namespace
{
const juce::Colour green (0xff00ff00), grey (0xff808080), red (0xffff0000), white (0xffffffff);

/** A painted meter of 40 x 100 over a -60 to 0 dB range, peak bars and hold markers in green. */
struct PaintedScene
{
    PaintedScene()
    {
        meterComponent.setBounds (0, 0, 40, 100);
        meterComponent.range = { -60.0f, 0.0f };
        meterComponent.flags.showRms = false;
        meterComponent.flags.showPeak = true;
        meterComponent.flags.showHold = true;
        meterComponent.style.colours[0] = meterComponent.style.colours[1] = green;
        meterComponent.style.colours[4] = grey;
        meterComponent.style.colours[6] = red;
        meterComponent.setColour (juce::Label::textColourId, white);
        // setBounds() ran before the flags and style were set, so the layout is worked out again
        // from the values above.
        meterComponent.resized();
    }

    void feed (float left, float right)
    {
        TestBlock block (2, 512);
        for (int i = 0; i < 512; ++i)
            block.set (0, i, left).set (1, i, right);
        meter.push (block);
        meter.tick();
    }

    juce::Image paint()
    {
        juce::Image image (juce::Image::ARGB, 40, 100, true);
        juce::Graphics g (image);
        meterComponent.paintEntireComponent (g, false);
        return image;
    }

    // Only exact matches count, so a row blended at a bar's edge is left out; checks of a bar's
    // height allow one row for that.
    static int rowsOf (const juce::Image& image, int x, juce::Colour c)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            n += image.getPixelAt (x, y) == c ? 1 : 0;
        return n;
    }

    // Declaration order matters: JUCE starts before the component is built and shuts down after it
    // is destroyed, and the meter and renderer it is given outlive it.
    juce::ScopedJuceInitialiser_GUI gui;
    ManualMeter meter;
    VisualizersRenderer renderer{ 60.0f };
    DigitalMeterComponent meterComponent{ meter.dsp, renderer };
};
} // namespace

TEST (DigitalMeterComponent, PaintsEachChannelsPeakAndHoldOnTheSharedLayout)
{
    PaintedScene scene;
    const auto& bars = scene.meterComponent.getLayout().bars;
    ASSERT_EQ (bars.size(), 2u);
    EXPECT_EQ (bars[0], juce::Rectangle<float> (0, 0, 16, 100)) << "a fifth of the width between the bars";
    EXPECT_EQ (bars[1], juce::Rectangle<float> (24, 0, 16, 100));

    // -6.02 dB fills 0.9 of the bar, the 2-pixel hold marker is centred on its top;
    // -12.04 dB fills 0.8.
    scene.feed (0.5f, 0.25f);
    const auto image = scene.paint();
    // (60 - 6.02) / 60 x 100 gives 90 rows; the marker spans y = 9 to 11, so one of its rows lies
    // above the bar's top at y = 10.
    EXPECT_NEAR (PaintedScene::rowsOf (image, 8, green), 91, 1);
    EXPECT_EQ (image.getPixelAt (8, 5), grey) << "the track above";
    EXPECT_NEAR (PaintedScene::rowsOf (image, 32, green), 81, 1);
    EXPECT_EQ (PaintedScene::rowsOf (image, 20, green), 0) << "nothing between the bars";
}

TEST (DigitalMeterComponent, TurnsOverAndShowsValuesAndSegments)
{
    PaintedScene scene;
    scene.meterComponent.flags.showHoldValue = true;
    scene.meterComponent.style.segmentCount = 10;
    scene.meterComponent.style.segmentGap = 0.2f;
    scene.meterComponent.resized();
    EXPECT_EQ (scene.meterComponent.getLayout().bars[0], juce::Rectangle<float> (0, 10, 16, 90)) << "boxes on top";

    scene.feed (1.2f, 0.5f); // above 0 dB
    const auto image = scene.paint();
    EXPECT_GT (PaintedScene::rowsOf (image, 8, red), 60) << "a full-scale channel is over";
    EXPECT_EQ (PaintedScene::rowsOf (image, 32, red), 0);
    EXPECT_GT (PaintedScene::rowsOf (image, 32, juce::Colours::black), 10) << "segment separators";

    int text = 0;
    // The bars now start at y = 10, so bright pixels in rows 0 to 9 cannot come from them.
    for (int y = 0; y < 10; ++y)
        for (int x = 2; x < 38; ++x)
            text += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
    EXPECT_GT (text, 10) << "the held values are written in the boxes";
}

TEST (DigitalMeterComponent, AnInvertedMeterHangsFromTheTopAndShowsLevelsBelowItsMaximumOnly)
{
    PaintedScene scene;
    scene.meterComponent.style.inverted = true;
    scene.meterComponent.flags.showHold = false;

    scene.feed (1.0f, 0.5f); // the display maximum, 0 dB, and -6.02 dB
    const auto image = scene.paint();
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("DigitalMeterComponent-inverted.png");
        // juce::FileOutputStream appends to an existing file, so the picture of an earlier run has
        // to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image.rescaled (160, 400), out);
    }
    // A level exactly at the display maximum must leave no green, while one 6.02 dB below it fills
    // 90 rows from the top.
    EXPECT_EQ (PaintedScene::rowsOf (image, 8, green), 0);
    EXPECT_NEAR (PaintedScene::rowsOf (image, 32, green), 89, 1) << "0.9 of the bar";
    EXPECT_EQ (image.getPixelAt (32, 2), green) << "from the top";
    EXPECT_EQ (image.getPixelAt (32, 97), grey);
}
