/*
 * Checks two ways of listening to an internal parameter's change signal: a handler that calls back
 * inside setValue, and one that moves the call to the message thread and merges changes made
 * before it runs. The test's own thread serves as the message thread, so deferred calls arrive
 * only while a test pumps messages. Both kinds must leave the signal without slots once they are
 * destroyed.
 */
#include "parameters/listeners/InternalParamBaseSignalHandler.h"
#include "parameters/internal/ButtonParameter.h"
#include "parameters/listeners/InternalParamBaseSignalHandlerAsync.h"
#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Starts as true, so a first setValue (false) is a real change.
std::shared_ptr<BV::ButtonParameter> makeHints()
{
    return std::make_shared<BV::ButtonParameter> ("HINTS", "Hints", true, nullptr, "ON", "OFF");
}

// Records the thread of each callback. The sink is held by reference, so it must outlive the
// editor; the tests declare it first.
class Editor : public juce::Component, public BV::InternalParamBaseSignalHandlerAsync<Editor>
{
public:
    Editor (std::shared_ptr<BV::ButtonParameter> hints, std::vector<std::thread::id>& sink)
    {
        registerToSignal (hints, [&sink] { sink.push_back (std::this_thread::get_id()); });
    }
};
} // namespace

TEST (InternalParamBaseSignalHandler, CallsBackInsideSetValueAndDisconnectsWhenDestroyed)
{
    auto hints = makeHints();
    int calls = 0;
    {
        BV::InternalParamBaseSignalHandler handler;
        handler.registerToSignal (hints, [&calls] { ++calls; });
        EXPECT_EQ (hints.use_count(), 2); // the handler keeps the parameter alive

        hints->setValue (false);
        EXPECT_EQ (calls, 1);
    }

    // The handler has given up its share of the parameter as well as its slot.
    EXPECT_EQ (hints.use_count(), 1);
    EXPECT_TRUE (hints->changed.isEmpty());
    hints->setValue (true);
    EXPECT_EQ (calls, 1);
}

TEST (InternalParamBaseSignalHandler, ARepeatedRegistrationIsUndoneToo)
{
    auto hints = makeHints();
    int calls = 0;
    {
        BV::InternalParamBaseSignalHandler handler;
        handler.registerToSignal (hints, [&calls] { ++calls; });
        // Adds 10 so that the total tells the outcomes apart: 11 means both callbacks ran once, 10
        // would mean the second replaced the first, and 1 that it was ignored.
        handler.registerToSignal (hints, [&calls] { calls += 10; });
        hints->setValue (false);
        EXPECT_EQ (calls, 11);
    }

    hints->setValue (true);
    EXPECT_EQ (calls, 11);
    EXPECT_TRUE (hints->changed.isEmpty());
}

TEST (InternalParamBaseSignalHandlerAsync, ChangesBeforeTheMessageThreadRunsGiveOneCallThere)
{
    auto hints = makeHints();
    std::vector<std::thread::id> calls;
    Editor editor (hints, calls);

    std::thread host (
        [&]
        {
            for (int i = 0; i < 1000; ++i)
                hints->setValue (i % 2 == 0);
        });
    host.join();
    // The changes are all made by now, but no message has been pumped yet.
    EXPECT_TRUE (calls.empty());

    const auto messageThread = std::this_thread::get_id();
    EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return !calls.empty(); }));
    // The condition is never met, so this pumps for the whole time and gives a surplus second call
    // the chance to show up.
    BV::Test::pumpMessagesUntil ([] { return false; }, 100);
    EXPECT_EQ (calls, (std::vector<std::thread::id>{ messageThread }));

    hints->setValue (true); // on the message thread too
    hints->setValue (false);
    BV::Test::pumpMessages();
    // Two more changes add a single entry, so merging applies on the message thread as well.
    EXPECT_EQ (calls, (std::vector<std::thread::id>{ messageThread, messageThread }));
}

TEST (InternalParamBaseSignalHandlerAsync, AChangeOffTheMessageThreadAllocatesNothingInTheHandler)
{
    auto hints = makeHints();
    std::vector<std::thread::id> calls;
    Editor editor (hints, calls);

    std::vector<size_t> counts;
    const auto emit = [&]
    {
        std::thread host (
            [&]
            {
                // The parameter's own signal, as setValue emits it.
                BV::Test::AllocationCounter allocations;
                // Emitting directly keeps the work of setValue itself out of the count.
                for (int i = 0; i < 100; ++i)
                    hints->changed.emit();
                counts.push_back (allocations.count());
            });
        host.join();
    };

    emit();
    EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return calls.size() == 1; }));
    // The second round starts after a delivery has completed, so it also covers arming the handler
    // again.
    emit();
    EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return calls.size() == 2; }));
    EXPECT_EQ (counts, (std::vector<size_t>{ 0, 0 }));
}

TEST (InternalParamBaseSignalHandlerAsync, AComponentDestroyedBeforeDeliveryReceivesNothing)
{
    auto hints = makeHints();
    std::vector<std::thread::id> calls;
    {
        Editor editor (hints, calls);
        // Leaves a call pending when the editor goes at the end of this scope.
        hints->setValue (false);
    }

    // Would run the pending call if it had survived the editor.
    BV::Test::pumpMessages();
    EXPECT_TRUE (calls.empty());
    EXPECT_TRUE (hints->changed.isEmpty());
}
