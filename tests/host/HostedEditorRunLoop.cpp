// Two instances' editors open at once in a Linux host, which lends both views its thread's one run
// loop: the plug-in's messages, timers and repaints run on that loop for as long as any view of
// it is attached, whichever of the views goes first. Spoken to through the VST3 interfaces, on a
// display of its own (see CMakeLists.txt), so that the editors' pictures are read back from the
// screen.

#include "host/HostedEditorSession.h"

#include <gtest/gtest.h>

#if JUCE_LINUX

#include <iostream>
#include <map>

using namespace BV::Test::Vst3;

namespace
{
/** Two instances whose editors lie side by side on the screen, their views lent one run loop. */
struct TwoEditors : ::testing::Test
{
    void SetUp() override
    {
        auto* factory = pluginFactory();
        ASSERT_NE (factory, nullptr) << "the bundle's module does not load";
        // Apart by a margin, so that neither window covers the other's picture.
        first = std::make_unique<Session> (*factory, &loop, juce::Point<int> (0, 0));
        second = std::make_unique<Session> (*factory, &loop,
                                            juce::Point<int> (first->editor.window.getRight() + windowGap, 0));
        for (auto* s : { first.get(), second.get() })
        {
            ASSERT_TRUE (s->editor.attached);
            ASSERT_TRUE (s->player->isReady());
            ASSERT_TRUE (s->drawn());
        }

        // The plug-in's message queue, known by its wake-up socket among the descriptors that it
        // gave the loop, for reading after it has left the loop.
        for (const auto fd : loop.getDescriptors())
            if (BV::Test::messagesWaitingOn (fd) >= 0)
                queue = fd;
        ASSERT_GE (queue, 0) << "the plug-in's message queue is not among its descriptors";

        // What each editor shows with every switch on and off.
        for (auto* s : { first.get(), second.get() })
            for (const auto on : { true, false })
            {
                s->automate (on);
                s->settle ({});
                pictures[s][on] = s->picture();
            }
        for (auto* s : { first.get(), second.get() })
            ASSERT_GT (difference (pictures[s][true], pictures[s][false]), switchesApart);
        ASSERT_TRUE (queueDrains()) << BV::Test::messagesWaitingOn (queue)
                                    << " messages waiting before any view was removed";
    }

    void TearDown() override
    {
        second.reset();
        first.reset();
    }

    /** Automation from the host's audio thread turns every switch of the session on, then off:
        each time its editor shows it within catchUpMs of the host's loop, and the plug-in's
        queue drains. */
    void expectFollows (Session& session, const char* which)
    {
        for (const auto on : { true, false })
        {
            SCOPED_TRACE (std::string (which) + (on ? ", all on" : ", all off"));
            session.automate (on);
            const auto caughtUpMs = session.settle (pictures[&session][on]);
            EXPECT_LT (caughtUpMs, catchUpMs) << "the editor had not caught up";
            EXPECT_TRUE (queueDrains()) << BV::Test::messagesWaitingOn (queue) << " messages still waiting";
            std::cout << "[ figures  ] " << which << (on ? ", all on" : ", all off") << ": caught up in " << caughtUpMs
                      << " ms; " << loop.getDescriptors().size() << " descriptors registered" << std::endl;
            if (::testing::Test::HasFailure())
                BV::Test::keepScreenshot (session.picture(), juce::String ("run-loop-") + which);
        }
    }

    /** True once the plug-in's queue is empty, within catchUpMs of the host's loop. */
    bool queueDrains()
    {
        return BV::Test::pumpMessagesUntil ([&] { return BV::Test::messagesWaitingOn (queue) == 0; }, (int) catchUpMs);
    }

    static constexpr int windowGap = 50;

    HostRunLoop loop;
    std::unique_ptr<Session> first, second;
    std::map<Session*, juce::Image[2]> pictures;
    int queue = -1;
};
} // namespace

TEST_F (TwoEditors, WhenOneOfTwoViewsOnOneRunLoopIsRemovedTheOtherRunsOn)
{
    first->editor.remove();
    EXPECT_FALSE (loop.getDescriptors().empty()) << "the plug-in left the loop with a view still attached";
    expectFollows (*second, "the view left");
}

TEST_F (TwoEditors, AViewRemovedAndAttachedAgainRunsOnAndTheLastViewRemovedLeavesNoRegistration)
{
    first->editor.remove();
    first->editor.attach();
    ASSERT_TRUE (first->editor.attached);
    expectFollows (*first, "the view attached again");
    expectFollows (*second, "the other view");

    second->editor.remove();
    expectFollows (*first, "the last view");

    first->editor.remove();
    EXPECT_TRUE (loop.getDescriptors().empty()) << loop.getDescriptors().size() << " registrations left";
}

#endif
