/*
 * Runs a signal with one thread emitting while the test's own thread connects and disconnects
 * slots. Atomic counters and flags, held by reference in the slots, carry the results and the
 * handshakes between the two threads, and each case joins the emitter before its final checks and
 * before those locals go out of scope.
 */
#include "parameters/signals/Signal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// These cases are written for the thread-sanitizer build, which reports any unsynchronised access
// between the emitting thread and the connecting one; the other builds check the counts.

TEST (SignalThreads, EmitOnOneThreadWhileAnotherConnectsAndDisconnects)
{
    BV::Signal<int> signal;
    std::atomic<int> steadyCalls{ 0 };
    std::atomic<long> churnCalls{ 0 };
    signal.connect ([&steadyCalls] (int) { steadyCalls.fetch_add (1, std::memory_order_relaxed); });

    constexpr int emissions = 20000;
    std::atomic<bool> emitting{ true };

    std::thread audio (
        [&]
        {
            for (int i = 0; i < emissions; ++i)
                signal.emit (i);
            emitting = false;
        });

    std::vector<int> ids;
    int rounds = 0;

    // The minimum number of rounds keeps the churn going even when all 20000 emissions end before
    // this loop starts; otherwise nothing would be connected.
    while (emitting || rounds < 100)
    {
        ids.push_back (signal.connect ([&churnCalls] (int) { churnCalls.fetch_add (1, std::memory_order_relaxed); }));

        if (ids.size() > 8)
        {
            signal.disconnect (ids.front());
            ids.erase (ids.begin());
        }

        ++rounds;
    }

    audio.join();

    // Exact, because the steady slot is connected before the thread starts and stays connected.
    // The calls of the churned slots depend on timing and are not checked.
    EXPECT_EQ (steadyCalls.load(), emissions);
    EXPECT_GE (rounds, 100);
}

TEST (SignalThreads, SlotsDisconnectThemselvesOnTheEmittingThreadWhileAnotherConnects)
{
    BV::Signal<> signal;
    std::atomic<int> oneShotCalls{ 0 };
    std::atomic<int> connected{ 0 };
    constexpr int oneShots = 2000;

    std::thread audio (
        [&]
        {
            while (oneShotCalls.load() < oneShots)
                signal.emit();
        });

    for (int i = 0; i < oneShots; ++i)
    {
        // The slot can be called before connect has returned its id. It reads 0 until then and
        // does nothing, so it fires on a later emission.
        auto id = std::make_shared<std::atomic<int>> (0);
        id->store (signal.connect (
            [&signal, &oneShotCalls, id]
            {
                const auto own = id->load();
                if (own != 0)
                {
                    signal.disconnect (own);
                    oneShotCalls.fetch_add (1);
                }
            }));
        ++connected;

        // Wait until this one has fired, so that every one-shot is counted exactly once.
        while (oneShotCalls.load() < connected.load())
            std::this_thread::yield();
    }

    audio.join();
    EXPECT_EQ (oneShotCalls.load(), oneShots);
    EXPECT_TRUE (signal.isEmpty());
}

TEST (SignalThreads, TheEmittingThreadNeverFreesASlotDisconnectedDuringItsCall)
{
    struct Witness
    {
        explicit Witness (std::atomic<std::thread::id>& w) : where (w) {}
        ~Witness() { where = std::this_thread::get_id(); }
        std::atomic<std::thread::id>& where;
    };

    std::atomic<std::thread::id> freedOn;
    std::atomic<bool> inSlot{ false }, disconnected{ false };
    BV::Signal<> signal;

    // Copies of the callable share one Witness, which is destroyed with the last of them.
    const auto id = signal.connect (
        [witness = std::make_shared<Witness> (freedOn), &inSlot, &disconnected]
        {
            inSlot = true;
            while (!disconnected)
                std::this_thread::yield();
        });

    std::thread audio ([&] { signal.emit(); });
    // Read before the join, after which the thread object no longer reports this id.
    const auto audioThread = audio.get_id();

    while (!inSlot)
        std::this_thread::yield();

    signal.disconnect (id);
    disconnected = true;
    audio.join();

    // Still the default id if nothing was freed yet, or else this thread's id; either passes.
    EXPECT_NE (freedOn.load(), audioThread);

    signal.connect ([] {}); // a later change, with no emission running, frees the old table
    EXPECT_EQ (freedOn.load(), std::this_thread::get_id());
}
