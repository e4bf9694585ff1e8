/*
 * Binds JUCE buttons, sliders and combo boxes to parameters and checks that a value travels both
 * ways without being sent back. A change made in a widget reaches its parameter before the
 * widget's call returns. A change in one of the plug-in's own parameters waits in the message
 * queue, so those tests run the loop with pumpMessages before they read the widget. Host
 * parameters live in a small processor and are also checked for balanced gestures, for allocations
 * on the changing thread and for how many updates arrive. Attachments are declared after their
 * widget and parameter, so they are destroyed first.
 */
#include "parameters/attachments/ParameterAttachments.h"
#include "support/MessagePump.h"

#include "support/AllocationCounter.h"
#include "support/BareProcessor.h"
#include "support/GestureCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

namespace
{
using BV::Test::GestureCounter;
using BV::Test::pumpMessages;

// The default index is 0, so a box bound to a fresh parameter starts on item id 1. Passing another
// list replaces the three choices.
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
        // A parameter reports a set even when the value is unchanged, so an echo of the same value
        // would still raise the count.
        id = parameter.changed.connect ([this] { ++sets; });
    }
    // The connected lambda holds this counter's address, so it has to be disconnected before the
    // counter goes, while the parameter is still alive.
    ~SetCounter() { parameter.changed.disconnect (id); }

    Parameter& parameter;
    int id = 0;
    int sets = 0;
};

TEST (ChoiceParameterAttachment, FillsTheBoxAndSelectsTheCurrentChoice)
{
    auto parameter = makeChoice();
    // Set before the attachment exists, so the box can only learn the value from the attachment's
    // constructor; no messages are pumped here.
    parameter->setValue (1);
    juce::ComboBox box;
    BV::ChoiceParameterAttachment attachment (*parameter, box);

    EXPECT_EQ (box.getNumItems(), 3);
    // Item ids are the choice index plus one, because JUCE keeps id 0 for "nothing selected".
    // Index 2 is therefore id 3, and the current index 1 is id 2.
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
    // The synchronous notification runs the box's listeners before the call returns, so the
    // parameter can be read on the next line. Id 3 becomes index 2.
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

    // Joining at once fixes the order: both sets are finished before the first check, and this
    // thread, which is the message thread, was blocked and could deliver nothing.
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
        // The inner scope ends the attachment and then the box while the parameter lives on, which
        // leaves the update for index 2 queued with no widget to receive it.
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
    // The parameter stores 7 without checking it against its list. No item has the matching id, so
    // the box shows no selection and reports 0.
    parameter->setValue (7);
    pumpMessages();
    EXPECT_EQ (box.getSelectedId(), 0);

    // With no choices to offer, the attachment leaves the box's own items as they were: the one
    // added here is still the only one.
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

    // triggerClick only posts the click, so the loop has to run before the toggle state and the
    // parameter change. The single set counted afterwards shows that the new state was not written
    // back.
    button.triggerClick();
    pumpMessages();
    EXPECT_FALSE (parameter.getValue());
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (counter.sets, 1);

    // The set comes from another thread and the button still shows the old state after the join;
    // only the pump brings it over.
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
    // A new JUCE slider spans 0 to 10, so its range is set before binding to make room for 750.
    slider.setRange (250.0, 4000.0);
    BV::SliderParameterAttachment attachment (parameter, slider);
    SetCounter counter (parameter);
    EXPECT_EQ (slider.getValue(), 750.0);

    slider.setValue (1000.0, juce::sendNotificationSync);
    // The values in this test are whole numbers that a float holds exactly, so the slider's
    // doubles and the parameter's floats can be compared without a tolerance.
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
    // The range reaches past the last choice, index 2, so that a position without a text can be
    // asked for below.
    slider.setRange (0.0, 5.0);
    BV::SliderChoiceParameterAttachment attachment (*parameter, slider);

    // 2.9 tells truncation from rounding: truncated it is index 2, rounded it would be 3, which is
    // outside the list.
    slider.setValue (2.9, juce::sendNotificationSync);
    EXPECT_EQ (parameter->getValue(), 2);
    EXPECT_EQ (slider.getTextFromValue (1.0), "Encode");
    EXPECT_EQ (slider.getTextFromValue (4.0), ""); // outside the choices
}

TEST (RadioChoiceParameterAttachment, OffSelectsTheFirstChoiceWhenAsked)
{
    auto parameter = makeChoice();
    juce::ToggleButton button;
    // The button stands for index 2. The final true makes switching it off select index 0; the two
    // toggles below step the parameter to 2 and back to 0.
    BV::RadioChoiceParameterAttachment attachment (*parameter, button, 2, true);

    button.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (parameter->getValue(), 2);
    button.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (parameter->getValue(), 0);

    parameter->setValue (2);
    pumpMessages();
    EXPECT_TRUE (button.getToggleState());
    // Index 1 belongs neither to this button nor to its off state, yet the button must still go
    // off, since it is on for index 2 alone.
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
        // The raw pointer is taken before release hands the parameter to the processor, which owns
        // and deletes it. The pointer is valid only as long as this object.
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
    // The on range includes its lower edge and excludes its upper one: 1.5 is on, 2.5 is off. With
    // a neighbour bound to 3, the value 2.5 would thus light one button, not two. From the second
    // case on, each value flips the button, so a state left over from the case before cannot pass.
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
    GestureCounter gestures (*host.parameter);

    // Unlike a ToggleButton, a TextButton does not flip on a click by default, so the on state
    // checked at the end has to come from the attachment.
    juce::TextButton button;
    BV::APVT::RadioButtonAttachment::RadioButtonParameterAttachment attachment (*host.parameter, button, 3);
    button.triggerClick();
    pumpMessages();

    EXPECT_EQ (host.parameter->get(), 3.0f);
    // A host groups automation and undo by gesture, so a begin without its end, or a second pair
    // for one click, would be wrong.
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_TRUE (button.getToggleState());
}

/** A switch held by a processor, as a host parameter is. */
struct HostedSwitch : BV::Test::BareProcessor
{
    HostedSwitch()
    {
        auto p = std::make_unique<juce::AudioParameterBool> (juce::ParameterID{ "SWITCH", 1 }, "Switch", false);
        parameter = p.get();
        addParameter (p.release());
    }

    juce::AudioParameterBool* parameter = nullptr;
};

/** A toggle button that counts the changes of state it shows. A host's change runs the button's
    own state hook, not its listeners. */
struct CountingToggle : juce::ToggleButton
{
    // JUCE also runs this hook when the pointer enters or presses the button. Comparing with the
    // last toggle state keeps those calls out of the count.
    void buttonStateChanged() override
    {
        if (getToggleState() != last)
        {
            last = getToggleState();
            ++changes;
        }
    }

    // Starts off like the switch it is bound to, so binding alone does not count as a change.
    bool last = false;
    int changes = 0;
};

TEST (HostButtonAttachment, BindsTheToggleStateBothWaysAndAClickIsOneGesture)
{
    HostedSwitch host;
    GestureCounter gestures (*host.parameter);

    *host.parameter = true;
    juce::ToggleButton button;
    BV::HostButtonAttachment attachment (*host.parameter, button);
    EXPECT_TRUE (button.getToggleState()); // at once

    // Changes made by the host are not gestures: neither this call nor the assignment above adds
    // to the counts, so the single pair seen below belongs to the click.
    host.parameter->setValueNotifyingHost (0.0f); // on the message thread: at once too
    EXPECT_FALSE (button.getToggleState());

    button.triggerClick();
    pumpMessages();
    EXPECT_TRUE (host.parameter->get());
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
}

TEST (HostButtonAttachment, FlipsOffTheMessageThreadAllocateNothingThereAndBringTheLatestStateOnce)
{
    HostedSwitch host;
    CountingToggle button;
    BV::HostButtonAttachment attachment (*host.parameter, button);

    // Written on the audio thread and read here only after its join, so it needs no lock.
    std::vector<size_t> allocations;
    const auto flip = [&] (int times)
    {
        std::thread audio (
            [&]
            {
                // Counting starts inside the thread, so the allocations made to launch it are left
                // out.
                BV::Test::AllocationCounter counted;
                for (int i = 0; i < times; ++i)
                    host.parameter->setValueNotifyingHost (i % 2 == 0 ? 1.0f : 0.0f);
                // The count is taken as the argument, before push_back runs, so the vector's own
                // growth is not included.
                allocations.push_back (counted.count());
            });
        audio.join();
    };

    // Even steps switch on and odd ones off. With 1001 flips the last step is 1000, so the switch
    // ends on; with 1000 flips it is 999, so it ends off.
    flip (1001); // ends on
    EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return button.getToggleState(); }));
    // The condition is never true, so the loop runs for its whole time limit. Any further delivery
    // would arrive in that time and push the count above one.
    BV::Test::pumpMessagesUntil ([] { return false; }, 100);
    EXPECT_EQ (button.changes, 1);

    // A second burst shows that the first delivery left the attachment ready to announce changes
    // again.
    flip (1000); // ends off, after a delivery
    EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return !button.getToggleState(); }));
    BV::Test::pumpMessagesUntil ([] { return false; }, 100);
    EXPECT_EQ (button.changes, 2);

    EXPECT_EQ (allocations, (std::vector<size_t>{ 0, 0 }));
}

TEST (HostButtonAttachment, ALoopThatRunsTheQueueUntilEmptyGetsItsThreadBackWhileAnotherThreadFlips)
{
    HostedSwitch host;
    // Buttons and attachments are held by pointer, so the vectors can grow without moving a button
    // that an attachment is bound to. The attachments, declared last, are destroyed before their
    // buttons.
    std::vector<std::unique_ptr<juce::ToggleButton>> buttons;
    std::vector<std::unique_ptr<BV::HostButtonAttachment>> attachments;
    for (int i = 0; i < 8; ++i)
    {
        buttons.push_back (std::make_unique<juce::ToggleButton>());
        attachments.push_back (std::make_unique<BV::HostButtonAttachment> (*host.parameter, *buttons.back()));
    }

    std::atomic<bool> changing{ true };
    std::thread audio (
        [&]
        {
            for (int i = 0; changing; ++i)
                host.parameter->setValueNotifyingHost (i % 2 == 0 ? 1.0f : 0.0f);
        });

    // Should a turn of the loop not come back, the changes stop after the deadline, and the case
    // fails rather than hangs.
    std::atomic<bool> stoppedByDeadline{ false };
    juce::WaitableEvent loopIsBack;
    std::thread watchdog (
        [&]
        {
            if (!loopIsBack.wait (20000))
            {
                // The flag is set before the changes stop. A turn that returns only because they
                // stopped then finds it already set, and both the loop and the final check see it.
                stoppedByDeadline = true;
                changing = false;
            }
        });

    // As a host's loop, or JUCE's own message thread, runs the plug-in's queue: each turn
    // delivers what is queued, and what that queues in turn, until it is empty.
    using Clock = std::chrono::steady_clock;
    const auto since = [] (Clock::time_point t)
    { return std::chrono::duration<double, std::milli> (Clock::now() - t).count(); };
    const auto start = Clock::now();
    double longestTurnMs = 0;
    for (int turn = 0; turn < 50 && !stoppedByDeadline; ++turn)
    {
        const auto turnStart = Clock::now();
        // With true the call returns at once when the queue is empty, and gives false. The short
        // sleep then lets the other thread queue more instead of spinning through the fifty turns.
        if (!juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        longestTurnMs = std::max (longestTurnMs, since (turnStart));
    }
    const auto elapsed = since (start);

    // The signal lets the watchdog end without waiting out its 20 seconds. Both threads are joined
    // before the buttons and attachments go out of scope, because the flips still reach them until
    // then.
    loopIsBack.signal();
    watchdog.join();
    changing = false;
    audio.join();

    EXPECT_FALSE (stoppedByDeadline) << "a turn of the loop returned only once the changes had stopped, after "
                                     << elapsed << " ms";
    // A turn delivers what one flush brings: eight buttons' states, not a stream of them.
    EXPECT_LT (longestTurnMs, 1000.0);
    // These figures are printed for the reader; only the limit on the longest turn is checked.
    std::cout << "[ figures  ] 50 turns in " << elapsed << " ms, the longest " << longestTurnMs << " ms" << std::endl;
}
TEST (HostSliderAttachment, TakesTheParametersRangeAndDefaultAndBringsTheLatestValueFromAnotherThread)
{
    HostedParameter host; // 0 to 5, default 0
    *host.parameter = 4.0f;
    juce::Slider slider;
    BV::HostSliderAttachment attachment (*host.parameter, slider);
    // The constructor alone has brought the value, the limits and the double-click default;
    // nothing has been pumped.
    EXPECT_EQ (slider.getValue(), 4.0);
    EXPECT_EQ (slider.getMinimum(), 0.0);
    EXPECT_EQ (slider.getMaximum(), 5.0);
    EXPECT_EQ (slider.getDoubleClickReturnValue(), 0.0);

    // Starts at 1 so that the check for zero passes only if the thread has really stored its
    // count.
    size_t allocations = 1;
    std::thread audio (
        [&]
        {
            BV::Test::AllocationCounter counted;
            // The steps run through 1, 2, 3, 4, 0, and step 100 gives 0. The host call takes a
            // position within 0 to 1, so 3 is sent as 0.6.
            for (int i = 1; i <= 100; ++i) // ends on 0
                host.parameter->setValueNotifyingHost (host.parameter->convertTo0to1 ((float) (i % 5)));
            allocations = counted.count();
        });
    audio.join();

    EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return slider.getValue() == 0.0; }));
    EXPECT_EQ (allocations, 0u);

    slider.setValue (3.0, juce::sendNotificationSync);
    EXPECT_EQ (host.parameter->get(), 3.0f);
}

/** What a user's pointer gives a slider for one drag: a press at `from`, moves with the button
    held through `through`, and the release where the last move ended. */
void drag (juce::Slider& slider, float from, std::initializer_list<float> through)
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto y = (float) slider.getHeight() / 2.0f;
    const auto pressed = juce::Time::getCurrentTime();
    auto time = pressed;
    // Builds one event and moves the clock on 20 ms afterwards. The press therefore still carries
    // the time of pressing, which makes its "was dragged" argument false, while later events get
    // true.
    const auto event = [&] (float x, juce::ModifierKeys mods)
    {
        const juce::MouseEvent e (source, { x, y }, mods, juce::MouseInputSource::defaultPressure,
                                  juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                  juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &slider,
                                  &slider, time, { from, y }, pressed, 1, time != pressed);
        time = time + juce::RelativeTime::milliseconds (20);
        return e;
    };

    const juce::ModifierKeys held (juce::ModifierKeys::leftButtonModifier);
    slider.mouseDown (event (from, held));
    auto last = from;
    for (const auto x : through)
        slider.mouseDrag (event (last = x, held));
    // The release has no button held and repeats the last position, so it adds no movement of its
    // own.
    slider.mouseUp (event (last, {}));
}

TEST (HostSliderAttachment, EachDragIsOneGestureThatHoldsEveryValueItSends)
{
    HostedParameter host; // 0 to 5, continuous: each position below is a value of its own
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    // Without a text box the track takes nearly the whole 200 pixels, so 140 lies near 3.5 and 40
    // near 1. The checks below leave room for the margin around the thumb.
    slider.setBounds (0, 0, 200, 24);
    BV::HostSliderAttachment attachment (*host.parameter, slider);
    GestureCounter gestures (*host.parameter);

    drag (slider, 20.0f, { 60.0f, 100.0f, 140.0f });
    const auto afterFirst = host.parameter->get();
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (gestures.valuesWithin, 4); // the press moves the value too

    drag (slider, 160.0f, { 100.0f, 40.0f });
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (gestures.ends, 2);
    // The second drag adds three values, one for the press and two for the moves, to the four of
    // the first.
    EXPECT_EQ (gestures.valuesWithin, 7);
    EXPECT_EQ (gestures.valuesOutside, 0);

    EXPECT_GT (afterFirst, 2.5f);
    EXPECT_LT (host.parameter->get(), 1.5f);
    pumpMessages();
    EXPECT_EQ (gestures.valuesOutside, 0); // nothing comes back from the slider afterwards
}

TEST (HostComboBoxAttachment, MapsTheItemsOntoTheRangeBothWaysAndAChoiceIsOneGesture)
{
    HostedSwitch host; // two values: items 1 and 2
    GestureCounter gestures (*host.parameter);

    juce::ComboBox box;
    // Two items spread over the normalised range put index 0 at 0 and index 1 at 1, which are the
    // switch's off and on.
    box.addItemList ({ "Off", "On" }, 1);
    BV::HostComboBoxAttachment attachment (*host.parameter, box);
    EXPECT_EQ (box.getSelectedItemIndex(), 0);

    host.parameter->setValueNotifyingHost (1.0f);
    EXPECT_EQ (box.getSelectedItemIndex(), 1);

    box.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_FALSE (host.parameter->get());
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
}
} // namespace
