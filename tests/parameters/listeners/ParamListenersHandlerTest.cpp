/*
 * Drives two parameter listener handlers through parameter changes and checks how many callbacks
 * run, with which value and on which thread. The synchronous handler calls back inside the change
 * itself. The asynchronous one leaves a delivery for the message loop, so its tests change a
 * parameter, look at the still untouched results, then pump messages and look again. Work on a
 * second thread is joined before results are read, which lets plain vectors and counters be shared
 * without locks. The stress tests at the end create and destroy handlers while another thread
 * keeps changing P0.
 */
#include "ListenerFixtures.h"

#include "parameters/listeners/ParamListenersHandlerAsync.h"
#include "parameters/listeners/ParamListenersHandlerSync.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <thread>
#include <vector>

using BV::Test::StateWithParameters;

namespace
{
struct Call
{
    float value;
    std::thread::id thread;

    // Compares value and thread together, so one comparison with an expected list checks the
    // values, their order and the calling thread.
    bool operator== (const Call&) const = default;

    friend std::ostream& operator<< (std::ostream& out, const Call& call)
    {
        // Thread ids mean little in a failure message, so the id is shown relative to the thread
        // that prints it.
        return out << call.value << (call.thread == std::this_thread::get_id() ? " here" : " elsewhere");
    }
};

// Adds nothing to its base, so what the tests observe is the behaviour of the synchronous handler
// itself.
class Listener : public BV::ParamListenersHandlerSync
{
};

class ListeningComponent : public juce::Component, public BV::ParamListenersHandlerAsync<ListeningComponent>
{
public:
    // The callback keeps a reference to sink, so the vector must outlive the component and any
    // delivery to it.
    ListeningComponent (juce::AudioProcessorValueTreeState& state, std::vector<Call>& sink)
    {
        addParamValueListener ("P0", &state, [&sink] (float v) { sink.push_back ({ v, std::this_thread::get_id() }); });
    }
};

void runOnAnotherThread (const std::function<void()>& work)
{
    std::thread other (work);
    // Joining before returning means the work is finished and its writes are visible to the
    // caller.
    other.join();
}

/** Runs the message loop for the time given, whatever arrives meanwhile. */
void pumpFor (int milliseconds)
{
    // The condition is never true, so the timeout alone ends the loop. Tests use this to give a
    // surplus callback time to show up.
    BV::Test::pumpMessagesUntil ([] { return false; }, milliseconds);
}
} // namespace

TEST (ParamListenersHandlerSync, CallsBackAtOnceOnTheThreadThatChangedTheParameter)
{
    StateWithParameters s;
    Listener listener;
    std::vector<Call> calls;
    listener.addParamValueListener ("P0", &s.state,
                                    [&calls] (float v) {
                                        calls.push_back ({ v, std::this_thread::get_id() });
                                    });

    // Filled in from inside the thread, because a std::thread no longer reports its id once it has
    // been joined.
    std::thread::id other;
    runOnAnotherThread (
        [&]
        {
            other = std::this_thread::get_id();
            s.set ("P0", 2.5f);
            s.set ("P0", 7.0f);
        });

    // The vector is filled by the other thread but read after the join. Two entries in this order
    // show that changes are neither merged nor postponed.
    EXPECT_EQ (calls, (std::vector<Call>{ { 2.5f, other }, { 7.0f, other } }));
}

TEST (ParamListenersHandlerSync, RegistrationFormsAndTheirInitialCalls)
{
    StateWithParameters s;
    Listener listener;
    juce::StringArray calls;

    listener.addParamListener ("P0", &s.state, [&calls] { calls.add ("plain"); });
    listener.addParamListenerAndInit ("P1", &s.state, [&calls] { calls.add ("init"); });
    EXPECT_EQ (calls, (juce::StringArray{ "init" })); // once, before any change

    // One callback is stored under two identifiers. For P0 it takes the place of the earlier one
    // rather than joining it.
    listener.addParamsListener ({ "P0", "P2" }, &s.state, [&calls] { calls.add ("many"); });
    EXPECT_EQ (calls, (juce::StringArray{ "init" })); // no initial call

    s.set ("P0", 1.0f); // the later registration replaced "plain"
    s.set ("P1", 1.0f);
    s.set ("P2", 1.0f);
    // P0 gives "many", P1 gives "init" from its registration above, and P2 gives "many". A
    // surviving "plain" would add a fifth entry.
    EXPECT_EQ (calls, (juce::StringArray{ "init", "many", "init", "many" }));

    calls.clear();
    // Two identifiers still produce a single initial call, not one per identifier.
    listener.addParamsListenerAndInit ({ "P1", "P2" }, &s.state, [&calls] { calls.add ("both"); });
    EXPECT_EQ (calls, (juce::StringArray{ "both" }));
}

TEST (ParamListenersHandlerSync, IgnoresIdentifiersWithoutAnEntry)
{
    StateWithParameters s;
    Listener listener;
    int calls = 0;
    listener.addParamListener ("P0", &s.state, [&calls] { ++calls; });
    listener.addParamListener ("NOT_IN_STATE", &s.state, [&calls] { ++calls; }); // stored, never notified

    // The handler is called directly here, as a state would call it, to reach its lookup with
    // identifiers that have no entry.
    listener.parameterChanged ("P1", 3.0f);
    listener.parameterChanged ("", 3.0f);
    s.set ("P1", 3.0f);
    EXPECT_EQ (calls, 0);

    // The lookup goes by the identifier stored at registration, so a direct call finds the entry
    // although the state has no such parameter.
    listener.parameterChanged ("NOT_IN_STATE", 1.0f);
    EXPECT_EQ (calls, 1);
}

TEST (ParamListenersHandlerSync, ANotificationAllocatesNothing)
{
    StateWithParameters s;
    Listener listener;
    std::atomic<float> last{ 0.0f };
    listener.addParamValueListener ("P0", &s.state, [&last] (float v) { last = v; });
    listener.addParamValueListener ("P1", &s.state, [] (float) {});

    // The strings are built before the counter exists, so that their own heap use is not
    // attributed to the notification.
    const juce::String id ("P0"), unknown ("P9");
    BV::Test::AllocationCounter allocations;
    listener.parameterChanged (id, 4.0f);
    // An unknown identifier takes the failing path of the lookup, which must not allocate either.
    listener.parameterChanged (unknown, 5.0f);
    EXPECT_EQ (allocations.count(), 0u);
    EXPECT_EQ (last.load(), 4.0f);
}

TEST (ParamListenersHandler, DestructionUnregistersFromTheStates)
{
    StateWithParameters s;
    int calls = 0;
    {
        Listener listener;
        listener.addParamListener ("P0", &s.state, [&calls] { ++calls; });
        s.set ("P0", 1.0f);
    }

    s.set ("P0", 2.0f); // the sanitizer build reports a call into the destroyed handler
    EXPECT_EQ (calls, 1);
}

TEST (ParamListenersHandler, AfterClearingItNeitherCallsBackNorTouchesTheStatesAgain)
{
    // The processor's order: the handler outlives the states it listens to.
    int calls = 0;
    Listener listener;
    {
        StateWithParameters s;
        listener.addParamListener ("P0", &s.state, [&calls] { ++calls; });
        // Clearing has to happen while the state still exists, since unregistering needs it.
        listener.clearParamListeners();
        s.set ("P0", 1.0f);
    }

    EXPECT_EQ (calls, 0);
    // The handler's destructor runs after the state is gone: the sanitizer build reports it if it
    // still unregisters.
}

TEST (ParamListenersHandler, NotificationsOnTheAudioThreadWhileTheMessageThreadRegisters)
{
    StateWithParameters s (40);
    Listener listener;
    std::atomic<int> audioCalls{ 0 };
    // P0 is registered before the thread starts and the loop below begins at 1, so this entry is
    // not replaced and no change to P0 may be missed.
    listener.addParamListener ("P0", &s.state, [&audioCalls] { audioCalls.fetch_add (1); });

    std::atomic<bool> registering{ true };
    // A plain int is enough: the audio thread alone writes it, and it is read after the join.
    int changes = 0;

    std::thread audio (
        [&]
        {
            // The floor of 200 rounds guarantees changes even if registration ends before the
            // thread gets going. Values alternate between 0 and 5, so consecutive ones differ.
            for (int i = 0; registering || i < 200; ++i, ++changes)
                s.set ("P0", (float) (i % 2) * 5.0f);
        });

    // The first round adds 39 entries and the other 19 replace them, so notifications meet both a
    // growing table and one being rewritten.
    for (int round = 0; round < 20; ++round)
        for (int i = 1; i < 40; ++i)
            listener.addParamListener ("P" + juce::String (i), &s.state, [] {});

    registering = false;
    audio.join();

    // A notification lost or doubled during a registration would make the two counts differ.
    EXPECT_EQ (audioCalls.load(), changes);
}

TEST (ParamListenersHandlerAsync, ChangesBeforeTheMessageThreadRunsGiveOneCallWithTheLatestValue)
{
    StateWithParameters s;
    std::vector<Call> calls;
    ListeningComponent component (s.state, calls);

    runOnAnotherThread (
        [&]
        {
            s.set ("P0", 1.0f);
            s.set ("P0", 2.0f);
            s.set ("P0", 3.0f);
        });
    // The three changes are complete, yet nothing has run, because the message loop has not been
    // pumped.
    EXPECT_TRUE (calls.empty());

    const auto messageThread = std::this_thread::get_id();
    EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return !calls.empty(); }));
    // Waiting on after the first call would reveal separate deliveries for 1 and 2.
    pumpFor (100);
    EXPECT_EQ (calls, (std::vector<Call>{ { 3.0f, messageThread } }));

    // Also posted, and merged, when the changes happen on the message thread itself.
    s.set ("P0", 4.0f);
    s.set ("P0", 5.0f);
    EXPECT_EQ (calls.size(), 1u);
    BV::Test::pumpMessages();
    EXPECT_EQ (calls, (std::vector<Call>{ { 3.0f, messageThread }, { 5.0f, messageThread } }));

    // A change after a delivery is delivered again.
    runOnAnotherThread ([&] { s.set ("P0", 6.0f); });
    EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return calls.size() == 3; }));
    EXPECT_EQ (calls.back(), (Call{ 6.0f, messageThread }));
}

TEST (ParamListenersHandlerAsync, AtMostOneDeliveryWaitsPerRegistrationHoweverManyChanges)
{
    StateWithParameters s (4);
    std::vector<Call> calls;
    ListeningComponent component (s.state, calls); // P0
    juce::StringArray others;
    component.addParamListener ("P1", &s.state, [&others] { others.add ("P1"); });
    component.addParamListener ("P2", &s.state, [&others] { others.add ("P2"); });
    // P0 from the component's constructor, plus P1 and P2. P3 is changed below but has no
    // listener, so it must not add a delivery.
    constexpr int registrations = 3;
    // A negative count means the queue cannot be inspected. The upper bound checked below would
    // then pass without proving anything, so the test stops here.
    ASSERT_GE (BV::Test::queuedMessageCount(), 0) << "the message queue's socket is not found";

    const auto flipAll = [&] (int times)
    {
        runOnAnotherThread (
            [&]
            {
                for (int i = 0; i < times; ++i)
                    for (const auto* id : { "P0", "P1", "P2", "P3" })
                        s.set (id, (float) (i % 2) * 5.0f + 1.0f);
            });
    };

    // Ten times as many changes must meet the same bound, which shows that the queue does not grow
    // with them.
    for (const auto times : { 300, 3000 })
    {
        calls.clear();
        others.clear();
        flipAll (times);

        // Counted, not timed: every change is made, nothing of it has run yet.
        EXPECT_LE (BV::Test::queuedMessageCount(), registrations) << times << " changes each";

        const auto delivered = [&] { return (int) calls.size() + others.size(); };
        EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return delivered() >= registrations; }));
        pumpFor (100);
        EXPECT_EQ (delivered(), registrations) << times << " changes each";
        ASSERT_FALSE (calls.empty());
        EXPECT_EQ (calls.back().value, 6.0f); // the last change, times - 1 being odd
    }
}

TEST (ParamListenersHandlerAsync, ANotificationOffTheMessageThreadAllocatesNothing)
{
    StateWithParameters s;
    std::vector<Call> calls;
    ListeningComponent component (s.state, calls);
    component.addParamValueListener ("P1", &s.state, [] (float) {});

    const juce::String id ("P0"), other ("P1"), unknown ("P9");
    std::vector<size_t> counts;

    const auto notify = [&]
    {
        runOnAnotherThread (
            [&]
            {
                // Created inside the thread, after it has started, so that launching the thread is
                // not counted.
                BV::Test::AllocationCounter allocations;
                for (int i = 0; i < 100; ++i)
                {
                    component.parameterChanged (id, (float) i);
                    component.parameterChanged (other, (float) i);
                    component.parameterChanged (unknown, (float) i);
                }
                // The count is taken before push_back runs, so growth of the vector does not enter
                // it.
                counts.push_back (allocations.count());
            });
    };

    notify(); // the first changes after registration
    // The first delivery has to be consumed before the second round, otherwise that round would
    // merge into a pending one and not post afresh.
    EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return !calls.empty(); }));
    notify(); // and those after a delivery
    EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return calls.size() == 2; }));

    EXPECT_EQ (counts, (std::vector<size_t>{ 0, 0 }));
    EXPECT_EQ (calls.back().value, 99.0f);
}

TEST (ParamListenersHandlerAsync, AComponentDestroyedBeforeDeliveryReceivesNothing)
{
    StateWithParameters s;
    std::vector<Call> calls;
    {
        ListeningComponent component (s.state, calls);
        // One change comes from the message thread and one from another thread, so both ways of
        // posting are pending when the component goes.
        s.set ("P0", 4.0f);
        runOnAnotherThread ([&] { s.set ("P0", 5.0f); });
    }

    BV::Test::pumpMessages();
    EXPECT_TRUE (calls.empty());
}

TEST (ParamListenersHandlerAsync, DeliversToTheCallbackRegisteredAtDeliveryTime)
{
    StateWithParameters s;
    std::vector<Call> calls;
    ListeningComponent component (s.state, calls);
    juce::StringArray newer;

    s.set ("P0", 5.0f);
    // The change above is already waiting when its callback is replaced. The delivery looks up the
    // current entry, so the old callback stays silent.
    component.addParamListener ("P0", &s.state, [&newer] { newer.add ("newer"); });
    BV::Test::pumpMessages();

    EXPECT_TRUE (calls.empty());
    EXPECT_EQ (newer, (juce::StringArray{ "newer" }));
}

/** A host's automation: another thread moves P0 as fast as it can while this lives. */
class Automation
{
public:
    explicit Automation (StateWithParameters& s)
        : thread (
            [this, &s]
            {
                for (int i = 0; running; ++i)
                    s.set ("P0", (float) (i % 10));
            })
    {
    }

    ~Automation()
    {
        // The flag must be cleared before joining, as the thread's loop has no other end.
        running = false;
        thread.join();
    }

private:
    // Declared before the thread because members are initialised in declaration order and the new
    // thread reads this flag at once.
    std::atomic<bool> running{ true };
    std::thread thread;
};

TEST (ParamListenersHandler, HandlersComeAndGoWhileTheAudioThreadNotifies)
{
    StateWithParameters s;
    // Declared after the state, so it is destroyed first and its thread has stopped before the
    // state goes away.
    const Automation automation (s);

    std::atomic<int> calls{ 0 };
    for (int i = 0; i < 3000; ++i)
    {
        auto listener = std::make_unique<Listener>();
        listener->addParamListener ("P0", &s.state, [&calls] { calls.fetch_add (1); });
        // Gives the other thread a chance to notify between registration and destruction, which is
        // the overlap under test.
        std::this_thread::yield();
    }

    SUCCEED(); // a handler notified while half destroyed aborts the process
}

TEST (ParamListenersHandlerAsync, ComponentsComeAndGoWhileTheAudioThreadNotifies)
{
    StateWithParameters s;
    // Lives outside the inner block because the component callbacks write into it.
    std::vector<Call> calls;
    {
        const Automation automation (s);
        for (int i = 0; i < 2000; ++i)
        {
            auto component = std::make_unique<ListeningComponent> (s.state, calls);
            std::this_thread::yield();
            if (i % 50 == 0)
                BV::Test::pumpMessages(); // deliveries for components that are gone and for one that is here
        }
    }

    // Automation has been joined and the components are gone, so whatever is still queued runs
    // here without a receiver.
    BV::Test::pumpMessagesUntil ([] { return false; }, 100);
    SUCCEED(); // the sanitizer builds report a delivery that touches a destroyed component
}
