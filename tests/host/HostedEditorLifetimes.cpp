// The bundle's module kept loaded while its instances come and go, as a host keeps it when the
// plug-in is taken off every track and put on again later: the plug-in's copy of JUCE shuts down
// with the last instance and view and starts again with the next. Spoken to through the VST3
// interfaces, on a display of its own (see CMakeLists.txt), so that the editor's picture is read
// back from the screen.

#include "host/HostedEditorSession.h"

#include <gtest/gtest.h>

#if JUCE_LINUX

#include <iostream>

using namespace BV::Test::Vst3;

TEST (HostedEditorLifetimes, EveryEditorFollowsTheAutomationWhileTheModuleStaysLoadedAndItsJuceStartsAgain)
{
    auto* factory = pluginFactory();
    ASSERT_NE (factory, nullptr) << "the bundle's module does not load";

    // The pictures of the first editor, with every switch on and off.
    juce::Image firstOn, firstOff;

    for (int cycle = 0; cycle < 5; ++cycle)
    {
        SCOPED_TRACE ("instance " + std::to_string (cycle + 1));
        Session session (*factory);
        ASSERT_TRUE (session.editor.attached);
        ASSERT_TRUE (session.player->isReady());
        ASSERT_TRUE (session.drawn());

        // Within a second of the host's loop the editor shows the last value the automation
        // gave, and keeps showing it.
        juce::Image shown[2];
        double caughtUpMs[2]{};
        for (const auto on : { true, false })
        {
            session.automate (on);
            caughtUpMs[on] = session.settle (on ? firstOn : firstOff);
            shown[on] = session.picture();
            EXPECT_LT (caughtUpMs[on], catchUpMs) << "the editor had not caught up";
            BV::Test::pumpMessagesUntil ([] { return false; }, (int) steadyMs);
            EXPECT_LT (difference (session.picture(), shown[on]), samePicture) << "the editor went on changing";
        }

        const auto apart = difference (shown[true], shown[false]);
        EXPECT_GT (apart, switchesApart) << "the editor looked the same with every switch on and off";

        if (cycle == 0)
        {
            firstOn = shown[true];
            firstOff = shown[false];
        }
        else
        {
            EXPECT_LT (difference (shown[true], firstOn), shareOfApart * apart) << "unlike the first editor, all on";
            EXPECT_LT (difference (shown[false], firstOff), shareOfApart * apart) << "unlike the first editor, all off";
        }

        std::cout << "[ figures  ] instance " << cycle + 1 << ": on and off " << apart << " apart; from the first "
                  << difference (shown[true], firstOn) << " on, " << difference (shown[false], firstOff)
                  << " off; caught up in " << caughtUpMs[true] << " and " << caughtUpMs[false] << " ms" << std::endl;
        if (cycle == 0 || ::testing::Test::HasFailure())
        {
            BV::Test::keepScreenshot (shown[true], "lifetime-" + juce::String (cycle + 1) + "-on");
            BV::Test::keepScreenshot (shown[false], "lifetime-" + juce::String (cycle + 1) + "-off");
        }

        // The instance goes while what the last automation sent its editor still waits.
        session.automate (true);
    }
}

#endif
