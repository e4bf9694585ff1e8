// What reaches the message thread from parameter changes: in every lifetime of JUCE inside one
// process (as in a module that a host keeps loaded while JUCE shuts down and starts again), on the
// thread that JUCE takes for the message thread, and never more than a share of that thread.

#include "parameters/listeners/MessageThreadDelivery.h"
#include "parameters/attachments/ParameterAttachments.h"
#include "parameters/listeners/ParamListenersHandlerAsync.h"
#include "support/BareProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>
#include <vector>

namespace
{
using BV::Test::pumpMessages;
using BV::Test::pumpMessagesUntil;

/** A processor's parameters as a host sees them: a switch and two levels on 0..10. */
struct Channel : BV::Test::BareProcessor
{
    Channel() : state (*this, nullptr, "STATE", layout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        l.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID{ "SWITCH", 1 }, "Switch", false));
        for (const auto* id : { "LEVEL", "TRIM" })
            l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{ id, 1 }, id,
                                                                juce::NormalisableRange<float> (0.0f, 10.0f), 0.0f));
        return l;
    }

    /** Sets the parameter in its own units on this thread. */
    void set (const juce::String& id, float value)
    {
        auto* p = state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    /** Sets it on another thread, as a host's automation does, and waits for that. */
    void setElsewhere (const juce::String& id, float value)
    {
        std::thread host ([&] { set (id, value); });
        host.join();
    }

    juce::AudioProcessorValueTreeState state;
};

/** Whether this is the thread that JUCE takes for the message thread. */
bool onJucesMessageThread() { return juce::MessageManager::getInstance()->isThisTheMessageThread(); }

/** A component listening to one parameter: the values it was given, and whether any came on a
    thread that was not the message thread. */
class Listening : public juce::Component, public BV::ParamListenersHandlerAsync<Listening>
{
public:
    Listening (Channel& channel, const juce::String& id)
    {
        addParamValueListener (id, &channel.state,
                               [this] (float v)
                               {
                                   values.push_back (v);
                                   offMessageThread = offMessageThread || !onJucesMessageThread();
                               });
    }

    bool lastIs (float v) const { return !values.empty() && values.back() == v; }

    std::vector<float> values;
    bool offMessageThread = false;
};

/** A toggle button that counts the changes of state it shows, and tells whether any came on a
    thread that was not the message thread. */
struct WatchedButton : juce::ToggleButton
{
    void buttonStateChanged() override
    {
        if (getToggleState() != shown)
        {
            shown = getToggleState();
            ++changes;
            offMessageThread = offMessageThread || !onJucesMessageThread();
        }
    }

    bool shown = false;
    int changes = 0;
    std::atomic<bool> offMessageThread{ false };
};

/** A button bound to the switch. */
struct SwitchButton
{
    explicit SwitchButton (Channel& channel) : attachment (*channel.state.getParameter ("SWITCH"), button) {}

    WatchedButton button;
    BV::HostButtonAttachment attachment;
};

/** A timer of JUCE's that counts its callbacks. */
struct CountingTimer : juce::Timer
{
    void timerCallback() override { ++ticks; }
    int ticks = 0;
};
} // namespace

TEST (MessageThreadDelivery, EveryLifetimeOfJuceInOneProcessDeliversAsTheFirstDid)
{
    {
        // The host's last instance goes with deliveries still waiting: one for a change made off
        // the message thread, one for a change made on it, whose flush is still queued.
        Channel channel;
        Listening level (channel, "LEVEL"), trim (channel, "TRIM");
        const SwitchButton button (channel);
        const auto waitingBefore = BV::MessageThreadDelivery::waitingInProcess();
        channel.setElsewhere ("LEVEL", 1.0f);
        channel.set ("TRIM", 2.0f);
        ASSERT_EQ (BV::MessageThreadDelivery::waitingInProcess(), waitingBefore + 2);
    }

    juce::shutdownJuce_GUI();
    EXPECT_EQ (BV::MessageThreadDelivery::waitingInProcess(), 0) << "deliveries outlived JUCE";
    juce::initialiseJuce_GUI();

    CountingTimer timer;
    timer.startTimer (5);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        Channel channel;
        Listening level (channel, "LEVEL");
        const SwitchButton button (channel);

        const auto value = 3.0f + (float) round;
        channel.setElsewhere ("LEVEL", value);
        channel.setElsewhere ("SWITCH", 1.0f);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return level.lastIs (value) && button.button.getToggleState(); }))
            << "listener " << (level.values.empty() ? -1.0f : level.values.back()) << ", button "
            << button.button.getToggleState();
        EXPECT_FALSE (level.offMessageThread);
        EXPECT_EQ (BV::MessageThreadDelivery::waitingInProcess(), 0);
    }

    // The last delivery has gone, and with it the deliveries' timer: the others run on.
    const auto ticks = timer.ticks;
    EXPECT_TRUE (pumpMessagesUntil ([&] { return timer.ticks >= ticks + 3; })) << "a timer of JUCE's was stopped";
    timer.stopTimer();
}

// A host's wrapper may build the editor on the host's own thread, under the message manager's lock,
// while JUCE's thread is the message thread, and change a parameter there.
TEST (MessageThreadDelivery, AChangeOnAThreadThatJuceDoesNotTakeForTheMessageThreadReachesTheButtonOnTheMessageThread)
{
    Channel channel;
    std::unique_ptr<SwitchButton> button;
    std::atomic<bool> changed{ false };

    std::thread host (
        [&]
        {
            {
                const juce::MessageManagerLock lock;
                button = std::make_unique<SwitchButton> (channel);
            }
            channel.set ("SWITCH", 1.0f);
            changed = true;
        });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return changed.load(); }, 20000));
    host.join();

    EXPECT_TRUE (pumpMessagesUntil ([&] { return button->button.getToggleState(); }));
    EXPECT_FALSE (button->button.offMessageThread) << "the button was changed on the host's thread";
}

// Another thread sets the switch on; before the next flush, the message thread sets it off.
TEST (MessageThreadDelivery, AChangeOnTheMessageThreadOverAWaitingDeliveryIsTheOneThatStays)
{
    Channel channel;
    Listening listener (channel, "SWITCH");
    const SwitchButton button (channel);

    // Once a flush has run, the message thread's own changes reach the button at once.
    channel.setElsewhere ("SWITCH", 1.0f);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return listener.lastIs (1.0f) && button.button.getToggleState(); }));
    channel.setElsewhere ("SWITCH", 0.0f);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return listener.lastIs (0.0f) && !button.button.getToggleState(); }));

    channel.setElsewhere ("SWITCH", 1.0f);
    channel.set ("SWITCH", 0.0f);
    EXPECT_FALSE (button.button.getToggleState()) << "not at once on the message thread";

    pumpMessagesUntil ([] { return false; }, 10 * BV::MessageThreadDelivery::flushIntervalMs);
    EXPECT_FALSE (button.button.getToggleState()) << "the waiting delivery brought the other thread's value";
    EXPECT_TRUE (listener.lastIs (0.0f));
    EXPECT_EQ (BV::MessageThreadDelivery::waitingInProcess(), 0);
}

TEST (HostButtonAttachment, AHostsChangeShowsOnTheButtonAndRunsNoClickCallback)
{
    struct Case
    {
        const char* kind;
        const char* parameter;
        float on;
    };

    for (const auto& c : { Case{ "switch", "SWITCH", 1.0f }, Case{ "radio", "LEVEL", 3.0f } })
    {
        SCOPED_TRACE (c.kind);
        Channel channel;
        WatchedButton button;
        auto& parameter = *channel.state.getParameter (c.parameter);
        std::unique_ptr<BV::HostButtonAttachment> toggle;
        std::unique_ptr<BV::APVT::RadioButtonAttachment::RadioButtonParameterAttachment> radio;
        if (c.kind == std::string ("switch"))
            toggle = std::make_unique<BV::HostButtonAttachment> (parameter, button);
        else
            radio = std::make_unique<BV::APVT::RadioButtonAttachment::RadioButtonParameterAttachment> (
                parameter, button, (int) c.on);
        int clicks = 0;
        button.onClick = [&] { ++clicks; };

        channel.set (c.parameter, c.on); // on the message thread
        channel.setElsewhere (c.parameter, 0.0f);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return !button.getToggleState(); }));
        EXPECT_EQ (clicks, 0);
        EXPECT_EQ (button.changes, 2);

        button.triggerClick();
        pumpMessages();
        EXPECT_EQ (clicks, 1);
        EXPECT_EQ (channel.state.getParameter (c.parameter)->convertFrom0to1 (parameter.getValue()), c.on);
    }
}

// A hundred registrations, each taking 2 ms on the message thread (on the clock the deliveries are
// paced by), changed without pause from another thread, while a host's loop turns: each turn posts
// a message and runs the queue, as JUCE's loop step does, until it is empty.
TEST (MessageThreadDelivery, FlushesTakeAQuarterOfTheMessageThreadAtMostAndEveryRegistrationEndsOnItsLatestValue)
{
    constexpr int registrations = 100;
    constexpr double targetMs = 2.0;
    using Delivery = BV::MessageThreadDelivery;

    double spent = 0.0; // what the targets took, on top of the steady clock
    const auto now = [&] { return juce::Time::getMillisecondCounterHiRes() + spent; };

    struct Call
    {
        int registration;
        double start;
    };
    std::vector<Call> calls;
    std::vector<float> received (registrations, -1.0f);
    std::vector<Delivery::Ptr> deliveries;
    for (int i = 0; i < registrations; ++i)
        deliveries.push_back (Delivery::make (
            [&, i] (float value)
            {
                calls.push_back ({ i, now() });
                received[(size_t) i] = value;
                spent += targetMs;
            }));
    Delivery::setClock (now);

    // The host's loop: how many calls had been made when each of its messages ran, and how long
    // each had waited.
    struct Turn
    {
        size_t callsBefore;
        double waitedMs;
    };
    std::vector<Turn> turns;
    bool posted = false;
    const auto runLoop = [&] (double ms, const std::function<bool()>& done)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
        while (!done() && juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (!posted)
            {
                posted = true;
                juce::MessageManager::callAsync (
                    [&, at = now()]
                    {
                        turns.push_back ({ calls.size(), now() - at });
                        posted = false;
                    });
            }
            if (!juce::dispatchNextMessageOnSystemQueue (true))
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    };
    const auto never = [] { return false; };

    std::atomic<bool> changing{ true };
    std::thread automation (
        [&]
        {
            for (int v = 0; changing; ++v)
                for (auto& d : deliveries)
                    d->notify ((float) (v % 1000));
        });

    runLoop (200, never); // under way

    // The loop run for 100 ms returns within a flush of that.
    const auto loopStart = now();
    runLoop (100, never);
    const auto loopMs = now() - loopStart;
    runLoop (400, never);

    changing = false;
    automation.join();
    for (int i = 0; i < registrations; ++i)
        deliveries[(size_t) i]->notify (5000.0f + (float) i);

    const auto allLatest = [&]
    {
        for (int i = 0; i < registrations; ++i)
            if (received[(size_t) i] != 5000.0f + (float) i)
                return false;
        return true;
    };
    runLoop (20000, allLatest);
    EXPECT_TRUE (allLatest()) << "a registration did not end on its latest value";
    runLoop (100, [&] { return !posted; });

    // What the loop must get: flushes of one interval at most (15 ms), each followed by a rest
    // three times as long at least, so that they take a quarter of the thread at most, and a
    // posted message that waits a few intervals plus one flush at most.
    constexpr double longestFlushMs = 15.0, restShare = 3.0, bound = 4 * 15.0 + longestFlushMs + targetMs;
    const auto perFlush = (size_t) std::ceil (longestFlushMs / targetMs);
    size_t longestFlush = 0;
    double longestWaitMs = 0.0, shortestRestShare = 1.0e9;
    struct Flush
    {
        double start, end;
    };
    std::vector<Flush> flushes;
    for (size_t t = 1; t < turns.size(); ++t)
    {
        const auto first = turns[t - 1].callsBefore, last = turns[t].callsBefore;
        longestWaitMs = std::max (longestWaitMs, turns[t].waitedMs);
        if (last > first)
        {
            longestFlush = std::max (longestFlush, last - first);
            flushes.push_back ({ calls[first].start, calls[last - 1].start + targetMs });
        }
    }
    // Each rest lasts restFactor times the flush before it, at least.
    for (size_t f = 1; f < flushes.size(); ++f)
    {
        const auto took = flushes[f - 1].end - flushes[f - 1].start;
        shortestRestShare = std::min (shortestRestShare, (flushes[f].start - flushes[f - 1].end) / took);
    }

    EXPECT_LE (longestFlush, perFlush);
    EXPECT_GE (shortestRestShare, restShare);
    EXPECT_LT (longestWaitMs, bound) << "a message posted to the loop waited that long";
    EXPECT_LT (loopMs, 100.0 + bound);
    EXPECT_GE (flushes.size(), 10u);
    std::cout << "[ figures  ] " << calls.size() << " deliveries in " << flushes.size() << " flushes, at most "
              << longestFlush << " in one; shortest rest " << shortestRestShare
              << " times the flush before; longest wait of a posted message " << longestWaitMs
              << " ms; the loop run for 100 ms took " << loopMs << " ms" << std::endl;

    deliveries.clear();
}
