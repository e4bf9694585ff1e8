#include "editor/ScreenGrab.h"
#include "host/HostedPlugin.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
/** The built bundle copied alone into the test's fresh home, where a user installs it. */
juce::File installIntoHome()
{
    const auto target =
        juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3/Tolvane.vst3");
    target.deleteRecursively();
    EXPECT_TRUE (target.getParentDirectory().createDirectory());
    EXPECT_TRUE (juce::File (TOLVANE_VST3_BUNDLE).copyDirectoryTo (target));
    return target;
}
} // namespace

TEST (HostedEditor, TheBundleAloneInANewHomeOpensAt750By551AndDraws)
{
    const auto bundle = installIntoHome();
    auto plugin = BV::Test::loadVst3 (bundle);
    ASSERT_NE (plugin, nullptr) << "no plug-in in " << bundle.getFullPathName();
    plugin->prepareToPlay (48000.0, 512);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    BV::Test::pumpMessagesUntil ([&] { return editor->isShowing(); });
    // A new user's first look: the default width, with the hints strip.
    EXPECT_EQ (editor->getWidth(), 750);
    EXPECT_EQ (editor->getHeight(), 551);

    // The painted artwork arrived from the copied bundle: the plug-in's window, which lives outside
    // the host's components, is not one flat colour on the screen.
    // The plug-in paints its own window through the run loop that the host lends it, in its own time.
    // Under the thread sanitizer on a busy machine the first software-rendered frame may take a while.
    // The picture judged is the one kept: the cases of this program share one display, and a grab
    // taken later may find another case's window over this one.
    juce::Image image;
    EXPECT_TRUE (BV::Test::pumpMessagesUntil (
        [&]
        {
            image = BV::Test::grabScreen (editor->getScreenBounds());
            return BV::Test::looksPainted (image);
        },
        60000));
    ASSERT_TRUE (image.isValid());
    BV::Test::keepScreenshot (image, "hosted-750");

    editor.reset();
    BV::Test::pumpMessages();
    plugin->releaseResources();
}
