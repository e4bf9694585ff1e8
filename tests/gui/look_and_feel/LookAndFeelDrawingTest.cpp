/*
 * Calls the drawing and layout methods of the look-and-feel directly and checks their results
 * without opening a window. Most tests paint into a small image and read single pixels, chosen to
 * lie just inside or just outside the expected shape; others check returned sizes or replace a
 * drawing method to record how it is called. Styling reaches the drawing code as colours, images
 * and values stored on the component, set either through the widget base class or as properties
 * under a prefixed key. Tests therefore change one setting at a time and draw again. Tolerances
 * cover the rounding of blended alpha values.
 */
#include "gui/look_and_feel/LookAndFeel.h"
#include "gui/widgets/ComponentBase.h"
#include "presets/resources/ResourceIds.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <cmath>

namespace
{
namespace Ids = BV::Ids;
using BV::Test::paintWith;

constexpr auto pi = juce::MathConstants<float>::pi;

/** A slider of the widget set's kind, with resource overrides. */
struct TestSlider : BV::ComponentBase<juce::Slider>
{
    TestSlider() : BV::ComponentBase<juce::Slider> (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
    {
        setBounds (0, 0, 100, 100);
        // Three different colours, so that a pixel tells which part painted it: red the pointer,
        // lime the value arc, blue the outline arc.
        setColour (juce::Slider::thumbColourId, juce::Colours::red);
        setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::lime);
        setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::blue);
    }
};

// The pixel at an angle measured clockwise from the top, as JUCE measures rotary angles. Angle 1
// at radius 45 gives x = 50 + 37.9 and y = 50 - 24.3, so (88, 26); angle pi gives (50, 95),
// straight below the centre.
juce::Point<int> onCircle (float angle, float radius, float cx = 50.0f, float cy = 50.0f)
{
    return { juce::roundToInt (cx + radius * std::sin (angle)), juce::roundToInt (cy - radius * std::cos (angle)) };
}

// Draws over the whole 100 x 100 area with a sweep of three quarters of a turn: position 0 is at
// -0.75 pi, 0.5 points straight up and 1 is at 0.75 pi. The quarter around the bottom stays free.
juce::Image drawRotary (BV::LookAndFeel& lf, TestSlider& slider, float sliderPos)
{
    return paintWith (100, 100,
                      [&] (juce::Graphics& g)
                      { lf.drawRotarySlider (g, 0, 0, 100, 100, sliderPos, -0.75f * pi, 0.75f * pi, slider); });
}

TEST (RotarySliderDrawing, DefaultsDrawTheVectorArcAndPointer)
{
    BV::LookAndFeel lf;
    TestSlider slider;
    const auto image = drawRotary (lf, slider, 0.5f); // angle 0: pointing up

    // Pointer: a square of 20 % of the width, 33 % of the width above the centre, in the thumb colour.
    EXPECT_EQ (image.getPixelAt (50, 17), juce::Colours::red);
    // The pointer's centre is at y = 50 - 33 = 17 and its side is 20, so it spans y 7 to 27: 26 is
    // still inside, 30 is not.
    EXPECT_EQ (image.getPixelAt (50, 26), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (50, 30).getAlpha(), 0);

    // Arc: radius 45 with a line of 10; the value part runs from the start to the position.
    EXPECT_EQ (image.getPixelAt (onCircle (-1.0f, 45.0f).x, onCircle (-1.0f, 45.0f).y), juce::Colours::lime);
    // At position 0.5 the value part ends at angle 0, so -1 lies in it and 1 shows only the
    // outline arc.
    EXPECT_EQ (image.getPixelAt (onCircle (1.0f, 45.0f).x, onCircle (1.0f, 45.0f).y), juce::Colours::blue);
    // Nothing inside the ring or beyond the sweep (the gap at the bottom).
    EXPECT_EQ (image.getPixelAt (onCircle (pi, 45.0f).x, onCircle (pi, 45.0f).y).getAlpha(), 0);

    BV::Test::savePng (image, "rotary-defaults");
}

TEST (RotarySliderDrawing, ADisabledSliderDimsOnlyTheValueArc)
{
    BV::LookAndFeel lf;
    juce::Component parent;
    TestSlider slider;
    // The slider itself is never disabled: a JUCE component counts as disabled when its parent is,
    // and the drawing has to respect that.
    parent.addChildComponent (slider);
    parent.setEnabled (false);

    const auto image = drawRotary (lf, slider, 0.5f);
    const auto value = image.getPixelAt (onCircle (-1.0f, 45.0f).x, onCircle (-1.0f, 45.0f).y);
    // The value arc at 60 % of its alpha over the opaque outline arc.
    EXPECT_NEAR (value.getGreen(), 153, 2);
    // Lime at 60 % over blue leaves 0.6 x 255 = 153 of green and 0.4 x 255 = 102 of blue.
    EXPECT_NEAR (value.getBlue(), 102, 2);
    EXPECT_EQ (image.getPixelAt (onCircle (1.0f, 45.0f).x, onCircle (1.0f, 45.0f).y), juce::Colours::blue);
}

TEST (RotarySliderDrawing, ArcFromTheMiddleDrawsNothingAtTheCentrePosition)
{
    BV::LookAndFeel lf;
    TestSlider slider;
    slider.setValue (Ids::Rotary::arcStart, 2);

    // With the arc starting in the middle, position 0.5 gives it no length, so the outline colour
    // shows on both sides. All four angles lie within the sweep, which ends at about 2.36 either
    // way.
    for (const auto angle : { -2.0f, -1.0f, 1.0f, 2.0f })
    {
        const auto p = onCircle (angle, 45.0f);
        EXPECT_EQ (drawRotary (lf, slider, 0.5f).getPixelAt (p.x, p.y), juce::Colours::blue) << angle;
    }

    // At position 1 the value part runs from the top to the right-hand end of the sweep, so angle
    // 1 is now covered.
    const auto p = onCircle (1.0f, 45.0f);
    EXPECT_EQ (drawRotary (lf, slider, 1.0f).getPixelAt (p.x, p.y), juce::Colours::lime);
}

/** A filmstrip of frames side by side, frame i filled with colours[i]. */
juce::Image filmstrip (const std::vector<juce::Colour>& colours)
{
    // Each frame is 10 x 10, so the width grows with the number of colours: five colours give a
    // strip of 50 x 10.
    juce::Image strip (juce::Image::ARGB, 10 * static_cast<int> (colours.size()), 10, true);
    juce::Graphics g (strip);
    for (size_t i = 0; i < colours.size(); ++i)
    {
        g.setColour (colours[i]);
        g.fillRect (static_cast<int> (i) * 10, 0, 10, 10);
    }
    return strip;
}

TEST (RotarySliderDrawing, FilmstripFramesFollowThePosition)
{
    BV::LookAndFeel lf;
    TestSlider slider;
    // With arc and pointer off, the strip is the only thing left to draw.
    slider.setValue (Ids::Rotary::arcShown, false);
    slider.setValue (Ids::Rotary::pointerShown, false);

    // Every frame has a colour of its own, so the centre pixel tells which frame was drawn.
    const std::vector<juce::Colour> colours{ juce::Colours::red, juce::Colours::orange, juce::Colours::yellow,
                                             juce::Colours::green, juce::Colours::blue };
    const auto strip = filmstrip (colours);
    slider.setImage (Ids::Rotary::filmstrip, strip);
    slider.setValue (Ids::Rotary::filmstripFrames, 5);

    struct Case
    {
        float position;
        bool reversed;
        size_t frame;
    };

    // Five frames have indices 0 to 4, so the position is scaled by 4: 0.5 gives frame 2.
    // Reversed, the index counts from the end: 0.25 gives 4 - 1 = 3, and 1 gives 0.
    for (const auto& c : { Case{ 0.0f, false, 0 }, Case{ 0.5f, false, 2 }, Case{ 1.0f, false, 4 },
                           Case{ 1.0f, true, 0 }, Case{ 0.25f, true, 3 } })
    {
        slider.setValue (Ids::Rotary::filmstripReversed, c.reversed);
        EXPECT_EQ (drawRotary (lf, slider, c.position).getPixelAt (50, 50), colours[c.frame])
            << c.position << " " << c.reversed;
    }
}

TEST (RotarySliderDrawing, AFilmstripOfUnderTwoFramesFallsBackToTheVectorKnob)
{
    // Replaces the vector knob with a counter that paints nothing, so the fallback is seen in the
    // number of calls and not in pixels.
    struct KnobCounter : BV::LookAndFeel
    {
        void drawRotarySliderKnob (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&) override
        {
            ++calls;
        }
        int calls = 0;
    };

    KnobCounter lf;
    TestSlider slider;
    const auto strip = filmstrip ({ juce::Colours::red, juce::Colours::green });
    slider.setImage (Ids::Rotary::filmstrip, strip);
    slider.setValue (Ids::Rotary::pointerShown, false);

    // None of these counts is a usable strip. The centre staying transparent shows that the strip
    // was not drawn, and the three draws make three knob calls.
    for (const auto frames : { 0, 1, -3 })
    {
        slider.setValue (Ids::Rotary::filmstripFrames, frames);
        const auto image = drawRotary (lf, slider, 0.5f);
        EXPECT_EQ (image.getPixelAt (50, 50).getAlpha(), 0) << frames;
    }
    EXPECT_EQ (lf.calls, 3); // a replaced own operation is what the base draws with

    // Two is the smallest count that uses the strip: position 1 shows the last frame, green, and
    // the knob counter stays at 3.
    slider.setValue (Ids::Rotary::filmstripFrames, 2);
    EXPECT_EQ (drawRotary (lf, slider, 1.0f).getPixelAt (50, 50), juce::Colours::green);
    EXPECT_EQ (lf.calls, 3);
}

TEST (RotarySliderDrawing, TheCapImageFadesInWithThePosition)
{
    BV::LookAndFeel lf;
    TestSlider slider;
    slider.setValue (Ids::Rotary::arcShown, false);
    slider.setValue (Ids::Rotary::pointerShown, false);

    // The last argument leaves the new image uncleared, so the fill on the next line is what
    // defines its pixels.
    juce::Image cap (juce::Image::ARGB, 8, 8, false);
    cap.clear (cap.getBounds(), juce::Colours::white);
    slider.setImage (Ids::Rotary::capImage, cap);

    EXPECT_EQ (drawRotary (lf, slider, 0.0f).getPixelAt (50, 50).getAlpha(), 0);
    // The position acts as the opacity of the opaque white cap: 0.5 x 255 is about 128, while 0
    // leaves nothing and 1 the full white.
    EXPECT_NEAR (drawRotary (lf, slider, 0.5f).getPixelAt (50, 50).getAlpha(), 128, 2);
    EXPECT_EQ (drawRotary (lf, slider, 1.0f).getPixelAt (50, 50), juce::Colours::white);
}

//==================================================================================================
TEST (LinearSliderDrawing, TheValueBarRunsFromTheTrackStartToThePosition)
{
    BV::LookAndFeel lf;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setBounds (0, 0, 120, 20);
    // A plain juce::Slider lacks the setter of the widget base class, so the values go straight
    // into its properties under the prefixed key the drawing code looks up. The thumb is hidden to
    // leave the bar alone.
    slider.getProperties().set (BV::makeResourceID (Ids::Linear::valueBarShown, BV::ResourcePrefix::value), true);
    slider.getProperties().set (BV::makeResourceID (Ids::Linear::thumbShown, BV::ResourcePrefix::value), false);
    slider.setColour (Ids::Linear::valueBarColour, juce::Colours::red);

    const auto image =
        paintWith (120, 20,
                   [&] (juce::Graphics& g)
                   { lf.drawLinearSlider (g, 10, 0, 100, 20, 30.0f, 10.0f, 110.0f, slider.getSliderStyle(), slider); });

    // 20 pixels long (x 10 to 29), half the height thick around the centre line.
    EXPECT_EQ (image.getPixelAt (10, 10), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (29, 10), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (30, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (9, 10).getAlpha(), 0);
    // Half of the height of 20 is 10, centred on y 10, so the bar covers rows 5 to 14 and row 4
    // stays empty.
    EXPECT_EQ (image.getPixelAt (20, 5), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (20, 4).getAlpha(), 0);
}

TEST (LinearSliderDrawing, ThumbRadiusFollowsTheCrossSize)
{
    BV::LookAndFeel lf;
    juce::Slider horizontal (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    horizontal.setBounds (0, 0, 200, 20);
    // Without any setting the radius is the full height of 20.
    EXPECT_EQ (lf.getSliderThumbRadius (horizontal), 20);

    horizontal.getProperties().set (BV::makeResourceID (Ids::Linear::thumbRadiusFactor, BV::ResourcePrefix::value),
                                    0.5);
    // A factor of 0.5 gives a quarter of the height, not half, so the factor does not simply scale
    // the default radius above.
    EXPECT_EQ (lf.getSliderThumbRadius (horizontal), 5);

    juce::Slider bar (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    bar.setBounds (0, 0, 200, 20);
    // A bar style has no thumb to make room for, so its radius is 0.
    EXPECT_EQ (lf.getSliderThumbRadius (bar), 0);
}

TEST (SliderLayout, AVerticalFadersTextBoxFollowsTheThumb)
{
    BV::LookAndFeel lf;
    juce::Slider fader (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    fader.setRange (0.0, 10.0);
    fader.setBounds (0, 0, 40, 200);
    fader.getProperties().set (BV::makeResourceID (Ids::Linear::thumbSize, BV::ResourcePrefix::value), 0.25); // r = 10

    const auto r = lf.getSliderThumbRadius (fader);
    // The positions below are worked out from this radius, 0.25 x the width of 40, so the test
    // stops here if it differs.
    ASSERT_EQ (r, 10);

    fader.setValue (0.0, juce::dontSendNotification);
    // The lowest value puts the thumb at the bottom, where its centre is kept one radius away from
    // the edge: 200 - 10 = 190. The highest value mirrors this at y 10.
    EXPECT_NEAR (lf.getSliderLayout (fader).textBoxBounds.toFloat().getCentreY(), 200.0f - 10.0f, 1.0f);
    fader.setValue (10.0, juce::dontSendNotification);
    EXPECT_NEAR (lf.getSliderLayout (fader).textBoxBounds.toFloat().getCentreY(), 10.0f, 1.0f);
    // One radius is taken off at the top and at the bottom, which leaves 200 - 2 x 10 = 180.
    EXPECT_EQ (lf.getSliderLayout (fader).sliderBounds, juce::Rectangle<int> (0, 10, 40, 180));
}

TEST (SliderLayout, HiddenValueTextGivesNoTextBox)
{
    BV::LookAndFeel lf;
    juce::Slider rotary (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    juce::Slider linear (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    rotary.setBounds (0, 0, 80, 80);
    linear.setBounds (0, 0, 80, 20);

    // The slider's own NoTextBox style does not decide this: the layout gives the rotary slider a
    // text box until the valueShown setting turns it off.
    EXPECT_FALSE (lf.getSliderLayout (rotary).textBoxBounds.isEmpty());
    rotary.getProperties().set (BV::makeResourceID (Ids::Rotary::valueShown, BV::ResourcePrefix::value), false);
    linear.getProperties().set (BV::makeResourceID (Ids::Linear::valueShown, BV::ResourcePrefix::value), false);
    EXPECT_TRUE (lf.getSliderLayout (rotary).textBoxBounds.isEmpty());
    EXPECT_TRUE (lf.getSliderLayout (linear).textBoxBounds.isEmpty());
}

TEST (ValueBarFill, ADisabledSliderScalesTheAlphaByTheFactor)
{
    BV::LookAndFeel lf;
    juce::Component parent;
    juce::Slider slider (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    parent.setLookAndFeel (&lf);
    parent.addChildComponent (slider);
    slider.setColour (Ids::BarSlider::valueBarColour, juce::Colours::red);

    // Draws anew on each call, so the change of the enabled state between the checks shows in the
    // pixels.
    const auto draw = [&]
    {
        return paintWith (50, 10,
                          [&] (juce::Graphics& g)
                          { lf.drawValueBar (g, 0, 0, 50, 10, 20.0f, 0, 50, slider.getSliderStyle(), slider); });
    };

    // The bar runs from 0 to the position 20, so 19 is its last column.
    EXPECT_EQ (draw().getPixelAt (19, 5), juce::Colours::red);
    EXPECT_EQ (draw().getPixelAt (20, 5).getAlpha(), 0);
    slider.setEnabled (false);
    // The alpha is scaled by 0.6, and 0.6 x 255 = 153.
    EXPECT_NEAR (draw().getPixelAt (10, 5).getAlpha(), 153, 1);

    parent.setLookAndFeel (nullptr);
}

//==================================================================================================
TEST (ButtonDrawing, DefaultsDrawNoFillNoOutlineAndNoImage)
{
    BV::LookAndFeel lf;
    juce::TextButton button ("b");
    button.setBounds (0, 0, 40, 20);

    const auto image = paintWith (
        40, 20,
        [&] (juce::Graphics& g)
        { lf.drawButtonBackground (g, button, lf.findColour (juce::TextButton::buttonColourId), false, false); });

    // The two corners would show an outline and the middle a fill or an image.
    for (const auto p : { juce::Point<int> (0, 0), juce::Point<int> (20, 10), juce::Point<int> (39, 19) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0);
}

TEST (ButtonDrawing, AStateColourTurnsTheImageIntoASilhouette)
{
    BV::LookAndFeel lf;
    BV::ComponentBase<juce::TextButton> button ("b");
    button.setLookAndFeel (&lf);
    button.setBounds (0, 0, 20, 20);

    // An image whose left half is opaque blue and right half transparent.
    juce::Image stateImage (juce::Image::ARGB, 20, 20, true);
    // The two halves tell a silhouette from a plain fill: a fill would colour the transparent half
    // as well.
    stateImage.clear ({ 0, 0, 10, 20 }, juce::Colours::blue);
    button.setImage (Ids::Button::offImage, stateImage);

    const auto draw = [&]
    {
        return paintWith (
            20, 20, [&] (juce::Graphics& g) { lf.drawButtonBackground (g, button, juce::Colour(), false, false); });
    };

    EXPECT_EQ (draw().getPixelAt (5, 10), juce::Colours::blue);
    button.setColour (Ids::Button::stateOffColour, juce::Colours::yellow);
    // The state colour replaces the blue of the image but keeps its alpha, so the right half stays
    // empty.
    EXPECT_EQ (draw().getPixelAt (5, 10), juce::Colours::yellow);
    EXPECT_EQ (draw().getPixelAt (15, 10).getAlpha(), 0);
    button.setLookAndFeel (nullptr);
}

TEST (ButtonDrawing, ACrossFadeDrawsBothImagesAtTheirOpacities)
{
    BV::LookAndFeel lf;
    BV::ComponentBase<juce::TextButton> button ("b");
    button.setLookAndFeel (&lf);
    button.setBounds (0, 0, 10, 10);

    juce::Image off (juce::Image::ARGB, 10, 10, true), on (juce::Image::ARGB, 10, 10, true);
    // The images cover opposite halves, so each pixel read below shows the opacity of just one of
    // them.
    off.clear ({ 0, 0, 5, 10 }, juce::Colours::white);
    on.clear ({ 5, 0, 5, 10 }, juce::Colours::white);
    button.setImage (Ids::Button::offImage, off);
    button.setImage (Ids::Button::onImage, on);
    // The state of the fade is stored on the button, so a moment in its middle can be set up
    // without running an animation.
    button.setValue (Ids::Button::crossFadeRunning, true);
    button.setValue (Ids::Button::crossFadeOffOpacity, 0.25);
    button.setValue (Ids::Button::crossFadeOnOpacity, 0.75);

    // Highlighted: the off image also takes the state opacity (0.8).
    const auto image = paintWith (
        10, 10, [&] (juce::Graphics& g) { lf.drawButtonBackground (g, button, juce::Colour(), true, false); });
    // The off image comes to 0.25 x 0.8 x 255 = 51. The on image does not take the state opacity
    // and comes to 0.75 x 255, about 191.
    EXPECT_NEAR (image.getPixelAt (2, 5).getAlpha(), juce::roundToInt (0.25f * 0.8f * 255.0f), 2);
    EXPECT_NEAR (image.getPixelAt (7, 5).getAlpha(), juce::roundToInt (0.75f * 255.0f), 2);
    button.setLookAndFeel (nullptr);
}

TEST (ButtonDrawing, AnOutlineNeedsItsColourOnTheButtonItself)
{
    BV::LookAndFeel lf;
    juce::TextButton button ("b");
    button.setBounds (0, 0, 40, 20);
    // Setting the colour on the look-and-feel alone must not produce an outline; only the colour
    // set on the button further down does.
    lf.setColour (Ids::Button::outlineColour, juce::Colours::white);

    const auto draw = [&]
    {
        return paintWith (
            40, 20, [&] (juce::Graphics& g) { lf.drawButtonBackground (g, button, juce::Colour(), false, false); });
    };

    EXPECT_EQ (draw().getPixelAt (20, 0).getAlpha(), 0);
    button.setColour (Ids::Button::outlineColour, juce::Colours::white);
    // Asks only for a clearly visible line in the top row, not for an exact alpha.
    EXPECT_GT (draw().getPixelAt (20, 0).getAlpha(), 60);
}

TEST (ToggleButtonDrawing, PlacesTheTickBoxByPosition)
{
    // Records the rectangle that drawToggleButton hands to drawTickBox and paints nothing, so the
    // placement is checked apart from the look of the box.
    struct BoxRecorder : BV::LookAndFeel
    {
        void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool, bool, bool,
                          bool) override
        {
            box = { x, y, w, h };
        }
        juce::Rectangle<float> box;
    };

    BoxRecorder lf;
    juce::ToggleButton toggle ("toggle");
    toggle.setBounds (0, 0, 100, 20);

    const auto draw = [&]
    { paintWith (100, 20, [&] (juce::Graphics& g) { lf.drawToggleButton (g, toggle, false, false); }); };

    draw();
    // By default the box is a square as high as the button, at the left edge.
    EXPECT_EQ (lf.box, juce::Rectangle<float> (0, 0, 20, 20));

    toggle.getProperties().set (BV::makeResourceID (Ids::ToggleButton::boxPosition, BV::ResourcePrefix::value), 1);
    draw();
    // Position 1 moves the box to the right edge: 100 - 20 = 80.
    EXPECT_EQ (lf.box, juce::Rectangle<float> (80, 0, 20, 20));

    toggle.getProperties().set (BV::makeResourceID (Ids::ToggleButton::boxSize, BV::ResourcePrefix::value), 0.5);
    draw();
    // The position set before still applies. At size 0.5 the box is 10 wide and centred in the
    // 20-pixel square at the right: x = 80 + 5 and y = 0 + 5.
    EXPECT_EQ (lf.box, juce::Rectangle<float> (85, 5, 10, 10));
}

TEST (TickBoxDrawing, ADisabledFillTakesTheGivenAlpha)
{
    BV::LookAndFeel lf;
    juce::Component parent;
    juce::ToggleButton toggle;
    parent.addChildComponent (toggle);
    toggle.setColour (Ids::TickBox::fillColour, juce::Colours::red);
    // Made transparent so that only the fill can show in the pixel read below.
    toggle.setColour (juce::ToggleButton::tickDisabledColourId, juce::Colours::transparentBlack);

    // The enabled argument stays true in every draw; what changes between the checks is the
    // parent's state and the toggle's property.
    const auto draw = [&]
    {
        return paintWith (
            20, 20, [&] (juce::Graphics& g) { lf.drawTickBox (g, toggle, 0, 0, 20, 20, false, true, false, false); });
    };

    EXPECT_EQ (draw().getPixelAt (10, 10), juce::Colours::red);
    parent.setEnabled (false);
    EXPECT_EQ (draw().getPixelAt (10, 10), juce::Colours::red); // no alpha value: the colour's own
    toggle.getProperties().set (BV::makeResourceID (Ids::TickBox::disabledFillAlpha, BV::ResourcePrefix::value), 0.5);
    // The fill takes half of the full alpha: 0.5 x 255 is about 128.
    EXPECT_NEAR (draw().getPixelAt (10, 10).getAlpha(), 128, 1);
}

TEST (FittedText, DrawsNothingOutsideTheClipOrForEmptyText)
{
    // The image is fixed at 60 x 20 while the text area is free, so an area can lie outside
    // everything that is painted.
    const auto draw = [] (juce::Rectangle<float> area, const juce::String& text)
    {
        return paintWith (60, 20,
                          [&] (juce::Graphics& g)
                          {
                              g.setColour (juce::Colours::white);
                              g.setFont (14.0f);
                              BV::drawFittedText (g, text, area, juce::Justification::centred, 1, 1.0f);
                          });
    };
    // True as soon as one pixel is not fully transparent, so even a faint trace of text counts.
    const auto inked = [] (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    return true;
        return false;
    };

    // Shows that ordinary text does leave ink; without it the three checks for nothing would also
    // pass if no text were ever drawn.
    EXPECT_TRUE (inked (draw ({ 0, 0, 60, 20 }, "Text")));
    EXPECT_FALSE (inked (draw ({ 0, 0, 60, 20 }, "")));
    // The area starts at x 70, to the right of the 60-pixel image; the next one has no width at
    // all.
    EXPECT_FALSE (inked (draw ({ 70, 0, 60, 20 }, "Text")));
    EXPECT_FALSE (inked (draw ({ 0, 0, 0, 20 }, "Text")));
}
TEST (AlertDrawing, AnInformationAlertCarriesACentredWatermark)
{
    BV::LookAndFeel lf;
    juce::AlertWindow alert ("Title", "Message", juce::MessageBoxIconType::InfoIcon);
    alert.setLookAndFeel (&lf);
    alert.setSize (400, 200);
    // Left empty, so no message text can cover the pixels that are read.
    juce::TextLayout layout;

    const auto image = paintWith (400, 200,
                                  [&] (juce::Graphics& g) {
                                      lf.drawAlertBox (g, alert, { 0, 0, 400, 200 }, layout);
                                  });
    const auto background = juce::Colour (0xFF28292A);
    // The expected colour is the blue at an alpha of 0x33, a fifth of full, laid over the
    // background, which comes to roughly (32, 62, 80).
    const auto watermark =
        background.overlaidWith (juce::Colour (0xFF0091E6).withAlpha (static_cast<juce::uint8> (0x33)));

    // Allows 2 steps per channel for the rounding of the blend; alpha is not compared.
    const auto near = [] (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) <= 2 && std::abs (a.getGreen() - b.getGreen()) <= 2
               && std::abs (a.getBlue() - b.getBlue()) <= 2;
    };

    // A 240-pixel circle round the centre (reaching past the top and bottom edges), with the "i".
    for (const auto p : { juce::Point<int> (100, 100), juce::Point<int> (300, 150), juce::Point<int> (200, 5) })
        EXPECT_TRUE (near (image.getPixelAt (p.x, p.y), watermark)) << p.toString();
    // The circle has a radius of 120 round (200, 100). These points are 160 and more than 190
    // away, while the farthest of those above, (300, 150), is about 112 away.
    for (const auto p : { juce::Point<int> (40, 100), juce::Point<int> (390, 10) })
        EXPECT_TRUE (near (image.getPixelAt (p.x, p.y), background)) << p.toString();

    alert.setLookAndFeel (nullptr);
}

TEST (BubbleDrawing, FillsTheBodyOnly)
{
    BV::LookAndFeel lf;
    juce::BubbleMessageComponent bubble;
    bubble.setLookAndFeel (&lf);
    const auto image = paintWith (40, 40,
                                  [&] (juce::Graphics& g) {
                                      lf.drawBubble (g, bubble, { 0, 0 }, { 10, 10, 20, 20 });
                                  });
    EXPECT_EQ (image.getPixelAt (20, 20), juce::Colour (0xB2000000));
    // This pixel lies between the given tip at (0, 0) and the body, which starts at (10, 10), so
    // an arrow would have crossed it.
    EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0); // no tip towards (0, 0)
    bubble.setLookAndFeel (nullptr);
}
} // namespace
