/*
 * Builds widgets on one parameter host, puts them into various states, and saves rows of their
 * snapshots as PNG pictures. The look-and-feel is made the default before the first widget is
 * built and is given up at the end. Values are set silently, because several widgets share a
 * parameter and would otherwise follow each other. Besides the pictures, one pixel of the knob row
 * is compared in code.
 */
#include "gui/look_and_feel/LookAndFeel.h"
#include "gui/widgets/AnimatedSprites.h"
#include "gui/widgets/Buttons.h"
#include "gui/widgets/ComboBox.h"
#include "gui/widgets/LabelForSlider.h"
#include "gui/widgets/Slider.h"
#include "presets/resources/ResourceIds.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace Ids = BV::Ids;

juce::AudioProcessorValueTreeState::ParameterLayout galleryLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // FREQ carries its unit inside the value text, whereas GAIN below returns a bare number and
    // names dB as its label. The knobs therefore show both ways in which a unit can reach a
    // slider.
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID ("FREQ", 1), "Frequency", juce::NormalisableRange<float> (0.02f, 20.0f, 0.01f), 1.5f,
        juce::AudioParameterFloatAttributes().withStringFromValueFunction ([] (float v, int)
                                                                           { return juce::String (v, 2) + " kHz"; })));
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID ("GAIN", 1), "Gain", juce::NormalisableRange<float> (-24.0f, 24.0f, 0.1f), 6.0f,
        juce::AudioParameterFloatAttributes().withLabel ("dB").withStringFromValueFunction (
            [] (float v, int) { return juce::String (v, 1); })));
    // The default index 1 makes the combo boxes open on "12 dB/oct".
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID ("SLOPE", 1), "Slope",
                                                              juce::StringArray{ "6 dB/oct", "12 dB/oct" }, 1));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID ("MONO", 1), "Mono", true));
    return layout;
}

/** Paints a row of components, each in turn, into one picture on a dark ground. */
juce::Image row (const std::vector<juce::Component*>& components, int cell)
{
    // One square cell for each component: four knobs at 130 give a picture of 520 by 130.
    juce::Image image (juce::Image::ARGB, cell * static_cast<int> (components.size()), cell, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xFF202020));

    for (size_t i = 0; i < components.size(); ++i)
    {
        auto* c = components[i];
        // A snapshot paints the component off screen, so none of the widgets needs a window or a
        // parent.
        const auto snapshot = c->createComponentSnapshot (c->getLocalBounds(), true, 1.0f);
        // Centres the component in its cell. A knob of 110 in a cell of 130 starts 10 pixels in,
        // and the second one starts at 130 + 10 = 140. The cell must be at least as large as the
        // largest component, or the offset turns negative and neighbours overlap.
        g.drawImageAt (snapshot, static_cast<int> (i) * cell + (cell - c->getWidth()) / 2, (cell - c->getHeight()) / 2);
    }
    return image;
}

TEST (WidgetGallery, PaintsEveryWidgetInItsStates)
{
    BV::LookAndFeel lf;
    // Components without a parent or a look-and-feel of their own take the default, so this one
    // setting reaches all the widgets below. As the first local, lf is also destroyed after them.
    juce::LookAndFeel::setDefaultLookAndFeel (&lf);
    lf.setColour (juce::Slider::thumbColourId, juce::Colour (0xFFFF6E1E));
    lf.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xFFFF6E1E));
    lf.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xFF505050));
    BV::Test::ParameterHost host (galleryLayout());

    // Knobs: low, high, disabled, unit below.
    std::vector<std::unique_ptr<BV::Slider>> knobs;
    for (int i = 0; i < 4; ++i)
    {
        // The reference is used before the next emplace_back, which may move the vector's elements
        // and leave it invalid.
        auto& k = knobs.emplace_back (
            std::make_unique<BV::Slider> (host.state, i == 3 ? "GAIN" : "FREQ", juce::Slider::RotaryVerticalDrag));
        k->setBounds (0, 0, 110, 110);
    }
    // The first three knobs share FREQ. With a notification, 0.5 would reach the parameter and
    // pull the other two along; set silently, each knob keeps its own value.
    knobs[0]->setValue (0.5, juce::dontSendNotification);
    knobs[1]->setValue (17.0, juce::dontSendNotification);
    knobs[2]->setEnabled (false);
    // This overload takes an identifier and sets a display option; the ones above take a number
    // and set the slider's value.
    knobs[3]->setValue (Ids::Rotary::unitBelow, true);
    for (auto& k : knobs)
        k->updateTextBox();
    // Kept in a variable for the pixel check at the end. Pixel (65, 16) is in the middle of the
    // first cell and 6 below the top of the knob. The outline's red is 0x50 and the ground's 0x20,
    // which are 48 apart, so the tolerance of 8 cannot be met by a knob that painted nothing.
    const auto knobRow = row ({ knobs[0].get(), knobs[1].get(), knobs[2].get(), knobs[3].get() }, 130);
    BV::Test::savePng (knobRow, "gallery-knobs");

    // Faders: horizontal with value bar, vertical, bar.
    BV::Slider horizontal (host.state, "GAIN", juce::Slider::LinearHorizontal);
    horizontal.setValue (Ids::Linear::valueBarShown, true);
    horizontal.setColour (Ids::Linear::valueBarColour, juce::Colour (0xFFFF6E1E));
    horizontal.setValue (Ids::Linear::thumbSize, 0.5);
    horizontal.setBounds (0, 0, 180, 40);
    BV::Slider vertical (host.state, "GAIN", juce::Slider::LinearVertical);
    vertical.setValue (Ids::Linear::thumbSize, 0.3);
    vertical.setBounds (0, 0, 60, 170);
    for (auto* s : { &horizontal, &vertical })
        s->updateTextBox();
    BV::Test::savePng (row ({ &horizontal, &vertical }, 200), "gallery-faders");

    // Buttons: text button off, on, disabled; SVG button off and on; toggle button.
    BV::Button off ("Off"), on ("On"), disabled ("Disabled");
    for (auto* b : { &off, &on, &disabled })
    {
        b->setButtonText (b->getName());
        b->setBounds (0, 0, 90, 30);
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF3A3A3A));
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xFFFF6E1E));
        b->setColour (Ids::Button::outlineColour, juce::Colours::white);
    }
    on.setToggleState (true, juce::dontSendNotification);
    disabled.setEnabled (false);

    juce::DrawablePath power;
    juce::Path ring;
    // Angles are in radians, clockwise from the top. Running from 0.6 to 5.7 out of about 6.28
    // leaves the ring open by about 1.2 around the top.
    ring.addCentredArc (12, 12, 9, 9, 0, 0.6f, 5.7f, true);
    power.setPath (ring);
    power.setStrokeFill (juce::Colours::white);
    power.setStrokeType (juce::PathStrokeType (2.5f));
    BV::SVGButton svgOff ("svg"), svgOn ("svg");
    for (auto* b : { &svgOff, &svgOn })
    {
        b->setSVG (Ids::SvgButton::offDrawable, &power);
        b->setBounds (0, 0, 40, 40);
    }
    juce::DrawablePath powerOn;
    powerOn.setPath (ring);
    powerOn.setStrokeFill (juce::Colour (0xFFFF6E1E));
    powerOn.setStrokeType (juce::PathStrokeType (2.5f));
    // Both buttons share the white ring as their off drawing; this one alone gets an orange ring
    // for its on state.
    svgOn.setSVG (Ids::SvgButton::onDrawable, &powerOn);
    svgOn.setToggleState (true, juce::dontSendNotification);

    juce::ToggleButton toggle ("Listen");
    toggle.setBounds (0, 0, 90, 24);
    toggle.setToggleState (true, juce::dontSendNotification);
    BV::Test::savePng (row ({ &off, &on, &disabled, &svgOff, &svgOn, &toggle }, 110), "gallery-buttons");

    // Combo box, closed, and a caption showing its name and its slider's value.
    BV::ComboBox combo (host.state, "SLOPE");
    combo.setBounds (0, 0, 140, 28);
    combo.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xFF808080));
    // The captions point at knobs owned by the vector, which is declared earlier and so outlives
    // them. The second one follows the knob set to 17.
    BV::LabelForSlider nameCaption (knobs[0].get(), "Frequency", "FREQUENCY"), valueCaption (knobs[1].get(), "f", "F");
    for (auto* c : { &nameCaption, &valueCaption })
        c->setBounds (0, 0, 120, 24);
    // Switches to the value directly, where a user would have to press the slider.
    valueCaption.showValue();
    BV::Test::savePng (row ({ &combo, &nameCaption, &valueCaption }, 160), "gallery-combo-captions");

    // The rest: a disabled combo box, the floating box, a label, a rolling label mid-pass, a sprite
    // frame and an unticked toggle.
    BV::ComboBox disabledCombo (host.state, "SLOPE");
    disabledCombo.setBounds (0, 0, 140, 28);
    disabledCombo.setEnabled (false);
    BV::Slider::FloatingTextBox floating ("Frequency", knobs[0].get());
    floating.setBounds (0, 0, 110, 50);
    BV::Label label ("A label, right-justified");
    label.setJustificationType (juce::Justification::centredRight);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setBounds (0, 0, 150, 24);
    BV::RollingLabel rolling;
    rolling.setBounds (0, 0, 150, 24);
    rolling.setVisible (true);
    // The text has to be wider than the 150 pixels of the label, or there would be nothing to
    // roll. Calling tick() by hand moves it on without a timer or a message loop.
    rolling.setText ("A hint far too long to fit in the strip");
    for (int i = 0; i < 90; ++i)
        rolling.tick();
    // Four frames of 30 by 30 side by side, each with a circle of 20 set 5 pixels in.
    juce::Image sheet (juce::Image::ARGB, 120, 30, true);
    {
        // The inner block ends the graphics context, and with it the drawing, before the sprite is
        // given the sheet.
        juce::Graphics g (sheet);
        for (int i = 0; i < 4; ++i)
        {
            // The hue moves by a quarter turn per frame, so the colour in the picture tells which
            // frame is shown: frame 1 has hue 0.25.
            g.setColour (juce::Colour::fromHSV (static_cast<float> (i) / 4.0f, 0.8f, 1.0f, 1.0f));
            g.fillEllipse (static_cast<float> (i * 30 + 5), 5.0f, 20.0f, 20.0f);
        }
    }
    BV::AnimatedSprites sprite ({ &sheet, 4, 40, false, 0, false, false });
    sprite.setBounds (0, 0, 60, 40);
    sprite.setCurrentFrame (1);
    juce::ToggleButton unticked ("Off");
    unticked.setBounds (0, 0, 90, 24);
    BV::Test::savePng (row ({ &disabledCombo, &floating, &label, &rolling, &sprite, &unticked }, 170), "gallery-more");

    // The pictures hold ink where the widgets are.
    EXPECT_NEAR (knobRow.getPixelAt (65, 16).getRed(), 0x50, 8); // the top of the first knob's outline arc

    // lf is about to go out of scope, so the default returns to JUCE's own, which later tests in
    // the same process then start from.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
} // namespace
