#include "editor/EditorTestSupport.h"
#include "gui/update/UpdateAvailablePopup.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

using BV::UpdateStatus;

namespace
{
bool showsNotice (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* notice = dynamic_cast<BV::UpdateAvailablePopup*> (child))
            return notice->isVisible();
    return false;
}
} // namespace

// The process-wide check, started by real editors against a server on loopback. This is the
// only test of its program that lets an editor start the check.
TEST (UpdateNotice, EveryEditorOpenWhenTheAnswerArrivesShowsItAndLaterOnesAskNoMore)
{
    BV::Test::SettingsFileLock settingsFile;
    BV::Test::registerHintsSetting();
    BV::Test::LoopbackHttpServer server (
        BV::Test::LoopbackHttpServer::Mode::reply,
        R"({"state": "upgrade", "version": "1.2.0", "download_url": "https://brenvo.example/get",
            "changelogs": [{"version": "1.2.0", "date": "December 2026", "content": "Faster."}]})");

    BV::Test::ParameterHost host ({});
    auto first = std::make_unique<BV::Test::TestEditor> (host, nullptr, server.getAddress());
    auto second = std::make_unique<BV::Test::TestEditor> (host, nullptr, server.getAddress());

    ASSERT_TRUE (BV::Test::pumpMessagesUntil ([&] { return showsNotice (*first) && showsNotice (*second); }, 10000));
    EXPECT_EQ (BV::UpdateManager::getInstance()->getStatus(), UpdateStatus::upgrade);
    EXPECT_TRUE (first->getOverlay().isVisible());
    EXPECT_EQ (first->getPopup()->getWidth(), 500);

    // The editor base's request: the service path under the site root, the product's query, and
    // the format this processor was made for.
    const auto lines = juce::StringArray::fromLines (server.getLastRequest());
    EXPECT_EQ (lines[0], "GET /api/clients/plugin?id=10&version=1.1.0&platform=unknown HTTP/1.1");
    EXPECT_TRUE (lines.contains ("Tolvane-Plugin-Format: Undefined"));
    EXPECT_TRUE (lines.contains ("Tolvane-Id: 10"));

    // The answer is final: a later editor sends nothing and shows nothing.
    const auto requests = server.getRequestCount();
    auto later = std::make_unique<BV::Test::TestEditor> (host, nullptr, server.getAddress());
    BV::Test::pumpMessagesUntil ([] { return false; }, 1500);
    EXPECT_EQ (server.getRequestCount(), requests);
    EXPECT_FALSE (showsNotice (*later));

    // Closing an editor while its notice is open, and the others after it.
    first.reset();
    second.reset();
    later.reset();
    BV::Test::pumpMessages();
}
