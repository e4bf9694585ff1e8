// The bundle's editor opened the way a VST3 host on Linux opens it, through the plug-in's own
// interfaces: the view is made and given its frame on the host's thread, the host takes its time
// building its window, and only then attaches the view to it. Until the host attaches, the plug-in
// runs its timers and messages on a thread of its own; from then on, on the host's run loop.

#include "host/HostedPlugin.h"
#include "host/Vst3Host.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#if JUCE_LINUX

namespace
{
using namespace BV::Test::Vst3;

/** The settings a user left behind, with a stored width wider than the screen allows. Written
    where the plug-in reads them, before it loads: it reads them once per process, and CTest runs
    every case in a process of its own. */
void writeSettings (int width)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile ("Brenvo/Tolvane/settings.prefs");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("<SETTINGS><PREFS><PARAM id=\"HINTS\" value=\"0\"/><PARAM id=\"PLG_W\" value=\""
                                       + juce::String (width)
                                       + "\"/><PARAM id=\"THEME\" value=\"0\"/></PREFS></SETTINGS>"));
}
} // namespace

// The stored width does not fit the screen, so the editor's first display check resizes it. That
// request must wait for the host's window: a host builds it on its own thread after asking for
// the view, and on a loaded machine that takes longer than the check's first interval.
TEST (HostedEditor, AHostThatAttachesLateGetsNoResizeBeforeAttachingAndThenOnlyOnItsOwnThread)
{
    constexpr int storedWidth = 2000;
    constexpr int firstCheckMs = 300;
    // The editor's design size.
    constexpr double designWidth = 1427.0, designHeight = 1013.0;
    writeSettings (storedWidth);

    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    // The rules: the design's aspect, at most 0.88 of the usable height (at this display's
    // render scale of 1), at most the usable width.
    const auto maxHeight = juce::roundToInt (0.88 * display->userArea.getHeight());
    const auto expectedWidth = juce::roundToInt (maxHeight * designWidth / designHeight);
    ASSERT_GT (juce::roundToInt (storedWidth * designHeight / designWidth), maxHeight)
        << "this display holds the stored size";
    ASSERT_LE (expectedWidth, display->userArea.getWidth());

    auto* factory = pluginFactory();
    ASSERT_NE (factory, nullptr) << "the bundle's module does not load";
    Instance instance (*factory);
    ASSERT_NE (instance.controller, nullptr);

    HostFrame frame;
    juce::Component window;
    {
        // The host's thread asks for the view and gives it its frame.
        auto view = owned (instance.controller->createView (Vst::ViewType::kEditor));
        ASSERT_NE (view, nullptr);
        ASSERT_EQ (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultTrue);
        ASSERT_EQ (view->setFrame (&frame), kResultOk);
        ViewRect size;
        ASSERT_EQ (view->getSize (&size), kResultOk);
        ASSERT_EQ (size.getWidth(), storedWidth) << "the plug-in had read its settings before this case";
        ASSERT_EQ (size.getHeight(), juce::roundToInt (storedWidth * designHeight / designWidth));

        // It builds its window meanwhile and delivers none of its messages: several intervals of
        // the first display check pass before it attaches. A request ends the wait at once.
        EXPECT_FALSE (frame.requested.wait (5 * firstCheckMs)) << "a resize request reached the frame before attached";

        window.setSize (size.getWidth(), size.getHeight());
        window.addToDesktop (0);
        window.setVisible (true);
        frame.attaching();
        ASSERT_EQ (view->attached (window.getWindowHandle(), kPlatformTypeX11EmbedWindowID), kResultTrue);

        // Shown on the host's run loop, the display check brings the editor within the limits.
        const auto settled = [&]
        {
            const auto requests = frame.getRequests();
            return !requests.empty() && requests.back().width == expectedWidth && requests.back().height == maxHeight;
        };
        EXPECT_TRUE (BV::Test::pumpMessagesUntil (settled, 60000));

        for (const auto& r : frame.getRequests())
        {
            EXPECT_FALSE (r.beforeAttached) << "a request for " << r.width << " x " << r.height << " before attached";
            EXPECT_TRUE (r.onHostThread) << "a request for " << r.width << " x " << r.height << " from another thread";
        }

        ASSERT_EQ (view->getSize (&size), kResultOk);
        EXPECT_EQ (size.getWidth(), expectedWidth);
        EXPECT_EQ (size.getHeight(), maxHeight);
        EXPECT_EQ (frame.getWindowSize().getWidth(), expectedWidth);
        EXPECT_EQ (frame.getWindowSize().getHeight(), maxHeight);

        EXPECT_EQ (view->removed(), kResultOk);
        view->setFrame (nullptr);
    }
    window.removeFromDesktop();
    BV::Test::pumpMessages();
}

#endif
