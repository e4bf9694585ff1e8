// The bundle's editor open while a host's automation flips every switch of the plug-in in every
// block, spoken to through the VST3 interfaces as a Linux host does (see HostEditorAttachTest):
// what the changes leave waiting in the plug-in's message queue, and whether a host that attaches
// the editor meanwhile, or runs its loop, gets its thread back.

#include "host/Vst3Host.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#if JUCE_LINUX

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace
{
using namespace BV::Test::Vst3;
using Clock = std::chrono::steady_clock;

constexpr int32 blockSize = 256;

/** Long enough for a view to attach under the sanitizers on a busy machine; a view that has not
    attached by then waits for changes that never stop. */
constexpr int attachDeadlineMs = 60000;

/** The editor's listener registrations: 12 toggle sliders, 7 of the main section, 1 of the gain
    section, 2 of the slope button and the editor's theme. Each has at most one delivery waiting,
    and so has each button bound to a switch; none of those waits in the plug-in's queue itself,
    where only the flush that brings them goes, so what the changes leave there stays well below
    this. */
constexpr int editorRegistrations = 23;

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

/** An instance with its editor attached to a window of the host's, on this thread. */
struct OpenEditor : HostWindowView
{
    explicit OpenEditor (Instance& instance) : HostWindowView (*instance.controller) {}

    ~OpenEditor()
    {
        remove();
        release();
        BV::Test::pumpMessages();
    }
};

/** Runs the host's loop for a second, then until the plug-in's queue is empty. */
void settle (const HostFrame& frame)
{
    BV::Test::pumpMessagesUntil ([] { return false; }, 1000);
    BV::Test::pumpMessagesUntil ([&] { return frame.pluginMessagesWaiting() == 0; }, 60000);
}
} // namespace

TEST (HostedEditorFlood, BlocksThatFlipEverySwitchLeaveNoMoreWaitingThanTheEditorHasRegistrations)
{
    auto* factory = pluginFactory();
    ASSERT_NE (factory, nullptr) << "the bundle's module does not load";
    Instance instance (*factory);
    ASSERT_NE (instance.controller, nullptr);

    const auto switches = switchesOf (*instance.controller);
    ASSERT_GE (switches.size(), 12u);
    BlockChanges changes (switches);
    Player player (instance, blockSize);
    ASSERT_TRUE (player.isReady());

    OpenEditor editor (instance);
    ASSERT_TRUE (editor.attached);
    settle (editor.frame);
    ASSERT_GE (editor.frame.pluginMessagesWaiting(), 0) << "the plug-in's message queue is not among its descriptors";

    int played = 0;

    for (const auto blocks : { 300, 3000 })
    {
        // The host's audio thread plays while its own thread is busy elsewhere.
        const auto start = Clock::now();
        std::thread audio ([&] { player.play (blocks, changes, played); });
        audio.join();
        const auto playedMs = millisecondsSince (start);
        played += blocks;

        // Counted, not timed: the queue's socket holds one byte per message, up to 128.
        const auto waiting = editor.frame.pluginMessagesWaiting();
        settle (editor.frame);

        // What the editor queues of its own while the host's loop does not run, changes or none
        // (its drawing and timers: a few messages a second): as long again with no change.
        std::this_thread::sleep_for (std::chrono::duration<double, std::milli> (playedMs));
        const auto idle = editor.frame.pluginMessagesWaiting();
        settle (editor.frame);

        EXPECT_LE (waiting, idle + editorRegistrations) << "after " << blocks << " blocks";
        EXPECT_LT (idle + editorRegistrations, 128) << "the editor's own messages hide what the changes left";
        std::cout << "[ figures  ] after " << blocks << " blocks (" << playedMs << " ms): " << waiting
                  << " messages waiting, " << idle << " after as long with no change" << std::endl;
    }
}

TEST (HostedEditorFlood, AViewAttachesAndTheHostsLoopReturnsWhileAnotherThreadFlipsTheSwitchesAsFastAsItCan)
{
    auto* factory = pluginFactory();
    ASSERT_NE (factory, nullptr) << "the bundle's module does not load";

    // Two instances played from two threads; the editor is the first one's.
    std::vector<std::unique_ptr<Instance>> instances;
    std::vector<std::unique_ptr<BlockChanges>> changes;
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < 2; ++i)
    {
        instances.push_back (std::make_unique<Instance> (*factory));
        ASSERT_NE (instances.back()->controller, nullptr);
        changes.push_back (std::make_unique<BlockChanges> (switchesOf (*instances.back()->controller)));
        players.push_back (std::make_unique<Player> (*instances.back(), blockSize));
        ASSERT_TRUE (players.back()->isReady());
    }

    std::atomic<bool> changing{ true };
    std::vector<std::thread> audio;
    std::atomic<int> blocks{ 0 };
    for (size_t i = 0; i < players.size(); ++i)
        audio.emplace_back (
            [&, i]
            {
                for (int b = 0; changing; b += 2)
                {
                    players[i]->play (2, *changes[i], b);
                    blocks.fetch_add (2);
                }
            });

    // Should the host's thread not come back within the deadline, the case fails there and then:
    // the changes made meanwhile would take the plug-in far longer than that to work through.
    // The host beats each time it has its thread back.
    std::atomic<const char*> waitingFor{ "attaching the view" };
    std::atomic<Clock::rep> lastBeat{ Clock::now().time_since_epoch().count() };
    std::atomic<bool> watching{ true };
    const auto beat = [&] { lastBeat = Clock::now().time_since_epoch().count(); };
    std::thread watchdog (
        [&]
        {
            while (watching)
            {
                const auto since = Clock::now() - Clock::time_point (Clock::duration (lastBeat.load()));
                if (since > std::chrono::milliseconds (attachDeadlineMs))
                {
                    std::cerr << "Failure: " << waitingFor.load() << " did not return within " << attachDeadlineMs
                              << " ms while another thread flipped the switches" << std::endl;
                    std::_Exit (1);
                }
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
            }
        });

    {
        beat();
        const auto start = Clock::now();
        OpenEditor editor (*instances[0]);
        const auto attachMs = millisecondsSince (start);
        waitingFor = "a turn of the host's loop";
        beat();

        EXPECT_TRUE (editor.attached);
        std::cout << "[ figures  ] attached in " << attachMs << " ms, " << blocks.load() << " blocks played"
                  << std::endl;

        // The host's loop, run while the changes go on: every turn gives the thread back (or the
        // watchdog ends the case), five turns and two seconds at least. The first second paints
        // the new editor, and is not counted.
        const auto runLoop = [&] (int turnsToRun, double forMs)
        {
            double longestTurnMs = 0;
            int turns = 0;
            const auto loopStart = Clock::now();
            while (turns < turnsToRun || millisecondsSince (loopStart) < forMs)
            {
                const auto turnStart = Clock::now();
                if (!juce::dispatchNextMessageOnSystemQueue (true))
                    juce::Thread::sleep (1);
                longestTurnMs = std::max (longestTurnMs, millisecondsSince (turnStart));
                ++turns;
                beat();
            }
            return std::pair (longestTurnMs, turns);
        };
        runLoop (0, 1000.0);
        const auto [longestTurnMs, turns] = runLoop (5, 2000.0);

        std::cout << "[ figures  ] longest of " << turns << " turns of the host's loop: " << longestTurnMs << " ms, "
                  << blocks.load() << " blocks played" << std::endl;

        changing = false;
        for (auto& t : audio)
            t.join();
        watching = false;
        watchdog.join();
    }

    players.clear();
    BV::Test::pumpMessages();
}

#endif
