#include "gui/widgets/Buttons.h"
#include "gui/look_and_feel/LookAndFeel.h"
#include "gui/widgets/HostType.h"
#include "presets/resources/ResourceIds.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace Ids = BV::Ids;

juce::AudioProcessorValueTreeState::ParameterLayout boolLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID ("PHASE", 1), "Phase", false));
    return layout;
}

struct ButtonFixture : ::testing::Test
{
    ButtonFixture()
    {
        button.setLookAndFeel (&lf);
        button.setBounds (0, 0, 40, 20);
    }
    ~ButtonFixture() override { button.setLookAndFeel (nullptr); }

    BV::LookAndFeel lf;
    BV::Button button{ "button" };
};

TEST_F (ButtonFixture, TheFirstStateChangeOnlyRecordsTheState)
{
    int emitted = 0;
    button.toggleStateChanged.connect ([&] { ++emitted; });

    button.setState (juce::Button::buttonOver); // first state seen: recorded only
    button.setState (juce::Button::buttonDown); // hover and press leave the toggle alone
    button.setState (juce::Button::buttonNormal);
    EXPECT_EQ (emitted, 0);
    EXPECT_FALSE (button.isValueSpecified (Ids::Button::crossFadeRunning)
                  && button.findBoolValue (Ids::Button::crossFadeRunning));

    button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (emitted, 1);
}

TEST_F (ButtonFixture, TogglingOnCrossFadesInTenStepsThenStops)
{
    button.setState (juce::Button::buttonOver); // the first state seen
    button.setState (juce::Button::buttonNormal);
    button.setToggleState (true, juce::sendNotificationSync);

    EXPECT_TRUE (button.findBoolValue (Ids::Button::crossFadeRunning));
    EXPECT_EQ (button.findFloatValue (Ids::Button::crossFadeOnOpacity), 0.0f);
    EXPECT_EQ (button.findFloatValue (Ids::Button::crossFadeOffOpacity), 1.0f);
    EXPECT_TRUE (button.isTimerRunning (1));
    EXPECT_EQ (button.getTimerInterval (1), 10);

    for (int tick = 0; tick < 10; ++tick)
        button.timerCallback (1);
    EXPECT_NEAR (button.findFloatValue (Ids::Button::crossFadeOnOpacity), 1.0f, 1e-6f);
    EXPECT_NEAR (button.findFloatValue (Ids::Button::crossFadeOffOpacity), 0.0f, 1e-6f);
    EXPECT_TRUE (button.findBoolValue (Ids::Button::crossFadeRunning));

    button.timerCallback (1);
    EXPECT_FALSE (button.findBoolValue (Ids::Button::crossFadeRunning));
    EXPECT_EQ (button.findFloatValue (Ids::Button::crossFadeOnOpacity), 0.0f);
    EXPECT_EQ (button.findFloatValue (Ids::Button::crossFadeOffOpacity), 1.0f);
    EXPECT_FALSE (button.isTimerRunning (1));
    EXPECT_FALSE (button.isTimerRunning (0));
}

TEST_F (ButtonFixture, ZeroFadeStepsShowTheNewStateAtOnce)
{
    button.setValue (Ids::Button::crossFadeSteps, 0);
    button.setState (juce::Button::buttonOver);
    button.setState (juce::Button::buttonNormal);
    button.setToggleState (true, juce::sendNotificationSync);

    EXPECT_FALSE (button.findBoolValue (Ids::Button::crossFadeRunning));
    EXPECT_FALSE (button.isTimerRunning (1));
    button.timerCallback (1); // a stray tick divides by nothing either
    EXPECT_FALSE (button.findBoolValue (Ids::Button::crossFadeRunning));
}

TEST_F (ButtonFixture, HitsOnlyWhereTheOffImageIsOpaqueEnough)
{
    juce::Image mask (juce::Image::ARGB, 4, 2, true); // half the width of the button, a tenth of its height
    mask.setPixelAt (0, 0, juce::Colours::white);
    mask.setPixelAt (1, 0, juce::Colour (0x01FFFFFF));
    button.setImage (Ids::Button::offImage, mask);

    EXPECT_TRUE (button.hitTest (5, 5));   // pixel (0, 0)
    EXPECT_TRUE (button.hitTest (15, 5));  // pixel (1, 0): alpha 1 beats the threshold 0
    EXPECT_FALSE (button.hitTest (25, 5)); // alpha 0
    EXPECT_FALSE (button.hitTest (5, 15)); // pixel (0, 1)

    button.setValue (Ids::Button::alphaThreshold, 1.0);
    EXPECT_FALSE (button.hitTest (15, 5));

    button.setValue (Ids::Button::alphaHitTest, false);
    EXPECT_TRUE (button.hitTest (25, 15));
}

TEST_F (ButtonFixture, WithoutAnOffImageEveryPointHits)
{
    EXPECT_TRUE (button.hitTest (0, 0));
    EXPECT_TRUE (button.hitTest (39, 19));
}

TEST_F (ButtonFixture, TakesItsCursorFromAValue)
{
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor());
    button.setValue (Ids::Button::cursor, juce::MouseCursor::PointingHandCursor);
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST (Button, AReleaseWithCtrlClicksOutsideProTools)
{
    ASSERT_FALSE (BV::getHostType().isProTools());
    BV::Test::ParameterHost host (boolLayout());
    BV::Button button (&host.state, "PHASE", "Phase");
    button.setBounds (10, 10, 40, 20);
    BV::Test::TestWindow window (button);

    window.click ({ 20, 20 }, juce::ModifierKeys::ctrlModifier);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_GT (host.state.getRawParameterValue ("PHASE")->load(), 0.5f);
}

TEST (Button, BindsItsHostParameterBothWays)
{
    BV::Test::ParameterHost host (boolLayout());
    BV::Button button (&host.state, "PHASE", "Phase");
    EXPECT_EQ (button.getComponentID(), "PHASE");

    host.state.getParameter ("PHASE")->setValueNotifyingHost (1.0f);
    BV::Test::pumpMessagesUntil ([&] { return button.getToggleState(); });
    EXPECT_TRUE (button.getToggleState());
}

TEST (Button, AnUnknownParameterLeavesAnUnboundButtonThatStillToggles)
{
    BV::Test::ParameterHost host (boolLayout());
    BV::SVGButton button (&host.state, "MISSING", "Missing");
    button.setBounds (0, 0, 40, 20);
    BV::Test::TestWindow window (button);

    EXPECT_EQ (button.getComponentID(), "MISSING");
    window.click ({ 10, 10 });
    EXPECT_TRUE (button.getToggleState());
}

TEST (Button, BindsAnInternalParameterWhoseShareItKeeps)
{
    auto parameter = std::make_shared<BV::ButtonParameter> ("THEME_BTN", "Theme", false, nullptr, "on", "off");
    std::weak_ptr<BV::ButtonParameter> watch = parameter;
    {
        BV::Button button (parameter, "Theme");
        parameter.reset();
        EXPECT_FALSE (watch.expired());

        button.setBounds (0, 0, 40, 20);
        BV::Test::TestWindow window (button);
        window.click ({ 10, 10 });
        const auto shared = watch.lock();
        ASSERT_NE (shared, nullptr);
        EXPECT_TRUE (shared->getValue());
    }
    EXPECT_TRUE (watch.expired());
}

//==================================================================================================
TEST (SVGButton, FallsBackToTheNormalDrawableAtTheStateOpacity)
{
    BV::LookAndFeel lf;
    BV::SVGButton button ("svg");
    button.setLookAndFeel (&lf);
    button.setBounds (0, 0, 20, 20);

    juce::DrawableRectangle offShape, onShape;
    offShape.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0, 0, 10, 10)));
    offShape.setFill (juce::Colours::blue);
    onShape.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0, 0, 10, 10)));
    onShape.setFill (juce::Colours::white);
    button.setSVG (Ids::SvgButton::offDrawable, &offShape);
    button.setSVG (Ids::SvgButton::onDrawable, &onShape);
    button.setToggleState (true, juce::dontSendNotification);

    const auto paint = [&] (bool over, bool down)
    {
        return BV::Test::paintWith (20, 20, [&] (juce::Graphics& g) { button.paintButton (g, over, down); })
            .getPixelAt (10, 10);
    };

    EXPECT_EQ (paint (false, false), juce::Colours::white);
    const auto pressed = paint (true, true);
    EXPECT_EQ (pressed.getRed(), 255);
    EXPECT_NEAR (pressed.getAlpha(), 191, 2); // 0.75

    button.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (paint (false, false), juce::Colours::blue);
    EXPECT_NEAR (paint (true, false).getAlpha(), 204, 2); // 0.8

    button.setLookAndFeel (nullptr);
}

TEST (SVGButton, WithoutDrawablesDrawsOnlyItsBackgroundAndText)
{
    BV::LookAndFeel lf;
    BV::SVGButton button ("svg");
    button.setLookAndFeel (&lf);
    button.setBounds (0, 0, 60, 20);
    button.setButtonText ("Go");
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::darkgreen);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);

    const auto paint = [&]
    { return BV::Test::paintWith (60, 20, [&] (juce::Graphics& g) { button.paintButton (g, false, false); }); };
    const auto whiteIn = [] (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.9f)
                    return true;
        return false;
    };

    EXPECT_EQ (paint().getPixelAt (2, 10), juce::Colours::darkgreen);
    EXPECT_FALSE (whiteIn (paint()));
    button.setValue (Ids::SvgButton::textShown, true);
    EXPECT_TRUE (whiteIn (paint()));

    button.setLookAndFeel (nullptr);
}

TEST (ButtonColours, DownAndOverColoursCountOnlyWhenSetOnTheButton)
{
    struct ColourRecorder : BV::LookAndFeel
    {
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& colour, bool, bool) override
        {
            last = colour;
        }
        juce::Colour last;
    };

    // Both buttons choose their background alike.
    const auto check = [] (auto& button)
    {
        ColourRecorder lf;
        button.setLookAndFeel (&lf);
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::grey);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::orange);
        lf.setColour (Ids::Button::backgroundOffOverColour, juce::Colours::red);

        const auto colourFor = [&] (bool over, bool down)
        {
            BV::Test::paintWith (10, 10, [&] (juce::Graphics& g) { button.paintButton (g, over, down); });
            return lf.last;
        };

        EXPECT_EQ (colourFor (true, false), juce::Colours::grey); // set on the look-and-feel only
        button.setColour (Ids::Button::backgroundOffOverColour, juce::Colours::red);
        EXPECT_EQ (colourFor (true, false), juce::Colours::red);
        EXPECT_EQ (colourFor (true, true), juce::Colours::grey); // pressed: the over colour does not count
        button.setToggleState (true, juce::dontSendNotification);
        button.setColour (Ids::Button::backgroundOnDownColour, juce::Colours::pink);
        EXPECT_EQ (colourFor (true, true), juce::Colours::pink);
        EXPECT_EQ (colourFor (true, false), juce::Colours::orange);

        button.setLookAndFeel (nullptr);
    };

    BV::Button text ("b");
    check (text);
    BV::SVGButton drawable ("s");
    check (drawable);
}
} // namespace
