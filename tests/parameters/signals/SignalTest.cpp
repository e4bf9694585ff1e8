/*
 * Exercises a signal that keeps a table of slots, hands out an id per connection and calls the
 * slots in connection order. Tests connect slots that record what they receive, emit, and compare
 * the record with the expected calls. Much of it concerns slots that change the table while it is
 * being walked, by connecting, disconnecting or clearing. The rest covers the lifetime of stored
 * callables, how arguments are passed, what copies share with their original, and that emitting
 * does not allocate.
 */
#include "parameters/signals/Signal.h"
#include "support/AllocationCounter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
/** Connects a slot that records its name, so that a test can read the calling order. */
struct Recorder
{
    int connect (const BV::Signal<>& signal, const std::string& name)
    {
        // The slot keeps a pointer to this recorder, so the recorder must stay in place while the
        // signal can emit. The name is copied into the slot.
        return signal.connect ([this, name] { calls.push_back (name); });
    }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;
} // namespace

TEST (Signal, HandsOutIdsFromOneAndStartsAgainAfterDisconnectAll)
{
    BV::Signal<> signal;
    EXPECT_EQ (signal.connect ([] {}), 1);
    EXPECT_EQ (signal.connect ([] {}), 2);
    // Removing a slot leaves a gap in the ids. An old id therefore cannot end up naming a newer
    // slot until disconnectAll starts the count again.
    signal.disconnect (1);
    EXPECT_EQ (signal.connect ([] {}), 3); // ids are not reused

    signal.disconnectAll();
    EXPECT_EQ (signal.connect ([] {}), 1);
}

TEST (Signal, CallsSlotsInConnectionOrderWhateverWasDisconnected)
{
    BV::Signal<> signal;
    Recorder r;
    r.connect (signal, "a");
    const auto b = r.connect (signal, "b");
    r.connect (signal, "c");
    signal.disconnect (b);
    r.connect (signal, "d");

    signal.disconnect (b);  // already gone
    signal.disconnect (42); // never handed out
    signal.disconnect (0);
    signal.emit();

    EXPECT_EQ (r.calls, (Calls{ "a", "c", "d" }));
}

TEST (Signal, EmitWithoutSlotsDoesNothing)
{
    BV::Signal<int> signal;
    signal.emit (1);
    signal.disconnectAll();
    signal.emit (2);
    EXPECT_TRUE (signal.isEmpty());
}

TEST (Signal, SlotsChangingTheTableDuringEmission)
{
    struct Case
    {
        const char* what;
        // Fills a fresh signal with slots. Emitting twice separates what a change does to the
        // running emission from what it leaves behind.
        std::function<void (BV::Signal<>&, Recorder&)> build;
        Calls firstEmission, secondEmission;
    };

    const Case cases[]{
        { "a slot connects another, which runs in the same emission",
          [] (BV::Signal<>& s, Recorder& r)
          {
              s.connect (
                  [&s, &r, done = false]() mutable
                  {
                      r.calls.push_back ("a");
                      // The flag lives in the stored slot and survives between emissions. Without
                      // it the second emission would connect another "late" and record it twice.
                      if (!std::exchange (done, true))
                          r.connect (s, "late");
                  });
              r.connect (s, "b");
          },
          { "a", "b", "late" },
          { "a", "b", "late" } },
        { "a slot disconnects one not yet reached, which is not called",
          [] (BV::Signal<>& s, Recorder& r)
          {
              s.connect (
                  [&s, &r]
                  {
                      r.calls.push_back ("a");
                      // Id 3 is "c", the third slot connected. In the second emission the id is
                      // already gone and the call has no effect.
                      s.disconnect (3);
                  });
              r.connect (s, "b");
              r.connect (s, "c");
              r.connect (s, "d");
          },
          { "a", "b", "d" },
          { "a", "b", "d" } },
        { "a slot disconnects itself, and the later slots still run",
          [] (BV::Signal<>& s, Recorder& r)
          {
              r.connect (s, "a");
              s.connect (
                  [&s, &r]
                  {
                      r.calls.push_back ("self");
                      // Id 2 is this very slot. The walk must go on to "c" although the entry it
                      // stands on has just been removed.
                      s.disconnect (2);
                  });
              r.connect (s, "c");
          },
          { "a", "self", "c" },
          { "a", "c" } },
        { "a slot clears the signal, and nothing after it runs",
          [] (BV::Signal<>& s, Recorder& r)
          {
              r.connect (s, "a");
              s.connect (
                  [&s, &r]
                  {
                      r.calls.push_back ("clear");
                      // Empties the table in the middle of the walk, so "c" is skipped now and the
                      // second emission finds nothing to call.
                      s.disconnectAll();
                  });
              r.connect (s, "c");
          },
          { "a", "clear" },
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BV::Signal<> signal;
        Recorder r;
        c.build (signal, r);

        signal.emit();
        EXPECT_EQ (r.calls, c.firstEmission);

        r.calls.clear();
        signal.emit();
        EXPECT_EQ (r.calls, c.secondEmission);
    }
}

TEST (Signal, ASlotThatDisconnectsItselfStaysAliveUntilItReturns)
{
    BV::Signal<> signal;
    auto state = std::make_shared<std::vector<int>> (1000, 7);
    int sum = 0;

    signal.connect (
        [&signal, &sum, state]
        {
            // Id 1 is this slot. The signal has to keep the running callable alive past this call,
            // because its captures are used next.
            signal.disconnect (1);
            // Still ours: the sanitizer build would report a use after free here.
            for (const auto v : *state)
                sum += v;
        });
    // Leaves the slot's capture as the owner of the vector, so destroying the callable early would
    // free the numbers being summed.
    state.reset();

    signal.emit();
    EXPECT_EQ (sum, 7000);
}

TEST (Signal, DisconnectingReleasesTheCallable)
{
    BV::Signal<> signal;
    const auto captured = std::make_shared<int> (0);

    const auto id = signal.connect ([captured] {});
    // One owner is the local pointer and one is the stored slot; a higher count would mean a
    // leftover copy.
    EXPECT_EQ (captured.use_count(), 2);

    signal.disconnect (id);
    EXPECT_EQ (captured.use_count(), 1);

    signal.connect ([captured] {});
    signal.disconnectAll();
    EXPECT_EQ (captured.use_count(), 1);
}

TEST (Signal, ByValueStringsAreCopiedForEachSlotAndReferencesAreShared)
{
    BV::Signal<juce::String> byValue;
    std::vector<juce::String> received;

    for (int i = 0; i < 3; ++i)
        byValue.connect (
            [&received] (juce::String text)
            {
                received.push_back (text);
                // Each slot gets its own copy, so this must not show up in what the next slot
                // receives.
                text = "changed";
            });

    byValue.emit ("preset");
    EXPECT_EQ (received, (std::vector<juce::String>{ "preset", "preset", "preset" }));

    BV::Signal<const juce::String&> byReference;
    std::vector<const juce::String*> addresses;

    for (int i = 0; i < 3; ++i)
        byReference.connect ([&addresses] (const juce::String& text) { addresses.push_back (&text); });

    const juce::String id ("PAN_LAW");
    byReference.emit (id);
    // Equal addresses prove that the caller's object itself reached the slots, with no copy in
    // between.
    EXPECT_EQ (addresses, (std::vector<const juce::String*>{ &id, &id, &id }));
}

TEST (Signal, ACopyCallsCopiesOfTheSameSlotsAndCountsOnFromTheOriginal)
{
    BV::Signal<int> original;
    std::vector<std::pair<char, int>> calls;
    original.connect ([&calls] (int v) { calls.emplace_back ('a', v); });
    original.connect ([&calls] (int v) { calls.emplace_back ('b', v); });

    BV::Signal<int> copy (original);
    copy.emit (5);
    EXPECT_EQ (calls, (std::vector<std::pair<char, int>>{ { 'a', 5 }, { 'b', 5 } }));

    // The copy takes over the id counter as well as the slots: ids 1 and 2 are in use, so the next
    // is 3.
    EXPECT_EQ (copy.connect ([] (int) {}), 3);
    copy.disconnect (1);

    calls.clear();
    original.emit (6); // the copy's changes do not reach the original
    EXPECT_EQ (calls, (std::vector<std::pair<char, int>>{ { 'a', 6 }, { 'b', 6 } }));
    EXPECT_EQ (original.connect ([] (int) {}), 3);

    BV::Signal<int> assigned;
    assigned.connect ([&calls] (int v) { calls.emplace_back ('x', v); });
    // Assignment replaces the 'x' slot. What arrives is 'b' and the silent slot 3, as slot 1 was
    // removed from the copy.
    assigned = copy;
    calls.clear();
    assigned.emit (7);
    EXPECT_EQ (calls, (std::vector<std::pair<char, int>>{ { 'b', 7 } }));
    // The counter is assigned too. The target had handed out one id itself, and continuing from
    // that would give 2.
    EXPECT_EQ (assigned.connect ([] (int) {}), 4);
}

TEST (Signal, VectorsOfSignalsKeepTheirSlotsWhenTheyGrow)
{
    std::vector<BV::Signal<>> signals (1);
    int calls = 0;
    signals[0].connect ([&calls] { ++calls; });

    // Growing from 1 to 21 elements relocates the first signal, which must take its slot along.
    for (int i = 0; i < 20; ++i)
        signals.emplace_back();

    signals[0].emit();
    EXPECT_EQ (calls, 1);
    // An id of 2 shows that the counter survived the moves too.
    EXPECT_EQ (signals[0].connect ([] {}), 2);
}

TEST (Signal, ConnectsAMemberFunction)
{
    struct Target
    {
        void onChange() { ++count; }
        int count = 0;
    } target;

    // Both signals are const, so connecting and emitting must work through a const signal.
    const BV::Signal<> plain;
    const BV::Signal<float> withValue;
    plain.connect (&target, &Target::onChange);
    // The member function takes no argument, so the emitted value is dropped on the way to it.
    withValue.connect (&target, &Target::onChange);

    plain.emit();
    withValue.emit (0.5f);
    EXPECT_EQ (target.count, 2);
}

TEST (Signal, EmitAllocatesNothing)
{
    BV::Signal<juce::String> signal;
    int total = 0;
    for (int i = 0; i < 4; ++i)
        signal.connect ([&total] (const juce::String& text) { total += text.length(); });

    // Built before the counter starts. Copying a juce::String shares its reference-counted text,
    // so passing it by value need not allocate.
    const juce::String text ("some text long enough to live on the heap");

    BV::Test::AllocationCounter allocations;
    signal.emit (text);
    EXPECT_EQ (allocations.count(), 0u);
    // Confirms that the four slots really ran; an emission that did nothing would also allocate
    // nothing.
    EXPECT_EQ (total, 4 * text.length());
}
