#include "parameters/attachments/ParameterAttachments.h"
#include "support/MessagePump.h"

#include "support/BareProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using BV::Test::pumpMessages;

std::shared_ptr<BV::ChoiceParameter> makeChoice (juce::StringArray choices = { "None", "Encode", "Decode" })
{
    return std::make_shared<BV::ChoiceParameter> ("MODE", "Mode", std::move (choices), 0);
}

/** Counts the values a parameter is set to. */
template <typename Parameter>
struct SetCounter
{
    explicit SetCounter (Parameter& p) : parameter (p)
    {
        id = parameter.changed.connect ([this] { ++sets; });
    }
    ~SetCounter() { parameter.changed.disconnect (id); }

    Parameter& parameter;
    int id = 0;
    int sets = 0;
};

TEST (ChoiceParameterAttachment, FillsTheBoxAndSelectsTheCurrentChoice)
{
    auto parameter = makeChoice();
    parameter->setValue (1);
    juce::ComboBox box;
    BV::ChoiceParameterAttachment attachment (*parameter, box);

    EXPECT_EQ (box.getNumItems(), 3);
    EXPECT_EQ (box.getItemId (2), 3);
    EXPECT_EQ (box.getItemText (2), "Decode");
    EXPECT_EQ (box.getSelectedId(), 2);
}

TEST (ChoiceParameterAttachment, AUserChoiceSetsTheParameterOnceAndComesBackWithoutEcho)
{
    auto parameter = makeChoice();
    juce::ComboBox box;
    BV::ChoiceParameterAttachment attachment (*parameter, box);
    SetCounter counter (*parameter);

    int boxChanges = 0;
    box.onChange = [&] { ++boxChanges; };
    box.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (parameter->getValue(), 2);
    EXPECT_EQ (counter.sets, 1);

    pumpMessages(); // the box receives its own value again under the guard
    EXPECT_EQ (box.getSelectedId(), 3);
    EXPECT_EQ (counter.sets, 1);
}

TEST (ChoiceParameterAttachment, AChangeFromAnotherThreadReachesTheBoxOnlyThroughTheMessageThread)
{
    auto parameter = makeChoice();
    juce::ComboBox box;
    BV::ChoiceParameterAttachment attachment (*parameter, box);
    SetCounter counter (*parameter);

    std::thread (
        [&]
        {
            parameter->setValue (1);
            parameter->setValue (2);
        })
        .join();
    EXPECT_EQ (box.getSelectedId(), 1); // nothing has run on the message thread yet

    pumpMessages();
    EXPECT_EQ (box.getSelectedId(), 3); // the last of two quick changes wins
    EXPECT_EQ (counter.sets, 2);        // nothing was written back
}

TEST (ChoiceParameterAttachment, AnUpdateQueuedForADestroyedWidgetIsDropped)
{
    auto parameter = makeChoice();
    {
        juce::ComboBox box;
        BV::ChoiceParameterAttachment attachment (*parameter, box);
        parameter->setValue (2);
    }
    pumpMessages(); // would touch the destroyed box if it were not dropped
    SUCCEED();
}

TEST (ChoiceParameterAttachment, AnIndexOutsideTheChoicesSelectsNothing)
{
    auto parameter = makeChoice();
    juce::ComboBox box;
    BV::ChoiceParameterAttachment attachment (*parameter, box);
    parameter->setValue (7);
    pumpMessages();
    EXPECT_EQ (box.getSelectedId(), 0);

    auto empty = makeChoice ({});
    juce::ComboBox untouched;
    untouched.addItem ("own", 5);
    BV::ChoiceParameterAttachment emptyAttachment (*empty, untouched);
    EXPECT_EQ (untouched.getNumItems(), 1);
}

TEST (ButtonParameterAttachment, BindsTheToggleStateBothWays)
{
    BV::ButtonParameter parameter ("HINTS", "Hints", true, nullptr, "On", "Off");
    juce::ToggleButton button;
    BV::ButtonParameterAttachment attachment (parameter, button);
    SetCounter counter (parameter);
    EXPECT_TRUE (button.getToggleState());

    button.triggerClick();
    pumpMessages();
    EXPECT_FALSE (parameter.getValue());
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (counter.sets, 1);

    std::thread ([&] { parameter.setValue (true); }).join();
    EXPECT_FALSE (button.getToggleState());
    pumpMessages();
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (counter.sets, 2);
}

TEST (SliderParameterAttachment, BindsTheValueBothWaysWithoutEcho)
{
    BV::SliderParameter parameter ("PLG_W", "Width", "px", { 250.0, 4000.0 }, 750.0);
    juce::Slider slider;
    slider.setRange (250.0, 4000.0);
    BV::SliderParameterAttachment attachment (parameter, slider);
    SetCounter counter (parameter);
    EXPECT_EQ (slider.getValue(), 750.0);

    slider.setValue (1000.0, juce::sendNotificationSync);
    EXPECT_EQ (parameter.getValue(), 1000.0f);
    pumpMessages();
    EXPECT_EQ (counter.sets, 1);

    std::thread ([&] { parameter.setValue (2000.0f); }).join();
    pumpMessages();
    EXPECT_EQ (slider.getValue(), 2000.0);
    EXPECT_EQ (counter.sets, 2);
}

TEST (SliderChoiceParameterAttachment, TruncatesTheValueAndShowsTheChoiceText)
{
    auto parameter = makeChoice();
    juce::Slider slider;
    slider.setRange (0.0, 5.0);
    BV::SliderChoiceParameterAttachment attachment (*parameter, slider);

    slider.setValue (2.9, juce::sendNotificationSync);
    EXPECT_EQ (parameter->getValue(), 2);
    EXPECT_EQ (slider.getTextFromValue (1.0), "Encode");
    EXPECT_EQ (slider.getTextFromValue (4.0), ""); // outside the choices
}

TEST (RadioChoiceParameterAttachment, OffSelectsTheFirstChoiceWhenAsked)
{
    auto parameter = makeChoice();
    juce::ToggleButton button;
    BV::RadioChoiceParameterAttachment attachment (*parameter, button, 2, true);

    button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (parameter->getValue(), 2);
    button.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (parameter->getValue(), 0);

    parameter->setValue (2);
    pumpMessages();
    EXPECT_TRUE (button.getToggleState());
    parameter->setValue (1);
    pumpMessages();
    EXPECT_FALSE (button.getToggleState());
}

//==================================================================================================
struct HostedParameter : BV::Test::BareProcessor
{
    HostedParameter()
    {
        auto p = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID ("ROUTE", 1), "Route",
                                                              juce::NormalisableRange<float> (0.0f, 5.0f), 0.0f);
        parameter = p.get();
        addParameter (p.release());
    }

    juce::AudioParameterFloat* parameter = nullptr;
};

TEST (RadioButtonParameterAttachment, IsOnWithinHalfAUnitOfItsValue)
{
    HostedParameter host;
    *host.parameter = 2.0f;
    juce::ToggleButton button;
    BV::APVT::RadioButtonAttachment::RadioButtonParameterAttachment attachment (*host.parameter, button, 2);
    EXPECT_TRUE (button.getToggleState()); // the current state at once

    struct Case
    {
        float value;
        bool on;
    };
    for (const auto& c : { Case{ 2.4f, true }, Case{ 2.5f, false }, Case{ 1.5f, true }, Case{ 1.4f, false } })
    {
        *host.parameter = c.value;
        pumpMessages();
        EXPECT_EQ (button.getToggleState(), c.on) << c.value;
    }
}

TEST (RadioButtonParameterAttachment, AClickSetsItsValueAsOneGesture)
{
    HostedParameter host;
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
        int begins = 0, ends = 0;
    } gestures;
    host.parameter->addListener (&gestures);

    juce::TextButton button;
    BV::APVT::RadioButtonAttachment::RadioButtonParameterAttachment attachment (*host.parameter, button, 3);
    button.triggerClick();
    pumpMessages();

    EXPECT_EQ (host.parameter->get(), 3.0f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_TRUE (button.getToggleState());
    host.parameter->removeListener (&gestures);
}
} // namespace
