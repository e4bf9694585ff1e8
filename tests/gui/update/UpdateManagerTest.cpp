#include "gui/update/UpdateManager.h"

#include "support/MessagePump.h"
#include "update/LoopbackHttpServer.h"
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <optional>

using BV::UpdateManager;
using BV::UpdateStatus;
using BV::Test::LoopbackHttpServer;

namespace
{
UpdateManager::Limits shortLimits()
{
    UpdateManager::Limits limits;
    limits.connectionTimeoutMs = 1000;
    limits.replyTimeoutMs = 3000;
    limits.maxReplyBytes = 64 * 1024;
    return limits;
}

/** One manager of its own (not the process-wide one), with a scratch skip file. */
struct Check
{
    explicit Check (UpdateManager::Limits limits = shortLimits()) : manager (limits)
    {
        connection = manager.getStatusSignal().connect ([this] (UpdateStatus s) { emitted.push_back (s); });
    }

    ~Check() { manager.getStatusSignal().disconnect (connection); }

    void start (const juce::String& siteRoot)
    {
        manager.init (UpdateManager::makeRequestUrl (siteRoot, "10"), skipFile, "10", "VST3");
    }

    /** Starts a run and waits for its emission. */
    std::optional<UpdateStatus> run (const juce::String& siteRoot, int timeoutMs = 10000)
    {
        const auto before = emitted.size();
        start (siteRoot);

        if (!BV::Test::pumpMessagesUntil ([&] { return emitted.size() > before; }, timeoutMs))
            return std::nullopt;

        return emitted.back();
    }

    juce::TemporaryFile skip{ "version" };
    juce::File skipFile = skip.getFile();
    UpdateManager manager;
    std::vector<UpdateStatus> emitted;
    int connection = 0;
};

juce::String reply (const juce::String& state, const juce::String& version = "1.2.0", const juce::String& extra = {})
{
    return "{\"state\": \"" + state + "\", \"version\": \"" + version
           + "\", \"download_url\": \"https://brenvo.example/get\"" + extra + "}";
}
} // namespace

TEST (UpdateCheck, SendsThePathQueryAndHeadersOfTheProduct)
{
    LoopbackHttpServer server (LoopbackHttpServer::Mode::reply, reply ("uptodate", "1.1.0"));
    Check check;
    ASSERT_EQ (check.run (server.getAddress()), UpdateStatus::upToDate);

    const auto lines = juce::StringArray::fromLines (server.getLastRequest());
    ASSERT_GT (lines.size(), 0);
    EXPECT_EQ (lines[0], "GET /api/clients/plugin?id=10&version=1.1.0&platform=unknown HTTP/1.1");

    // Tolvane-Os on this system: neither macOS, Windows, Android nor iOS.
    for (const auto* header : { "Tolvane-Os: Unknown", "Tolvane-Os-Version: Unknown OS", "Tolvane-Plugin-Format: VST3",
                                "Tolvane-Plugin-Version: 1.1.0", "Tolvane-Id: 10" })
        EXPECT_TRUE (lines.contains (header)) << header << "\n" << server.getLastRequest();

    const auto daw = lines.indexOf ("Tolvane-Daw: " + juce::String (juce::PluginHostType().getHostDescription()));
    EXPECT_GE (daw, 0);
    EXPECT_TRUE (lines[daw + 1].startsWith ("Tolvane-Daw-Version: "));
    EXPECT_LT (lines.indexOf ("Tolvane-Os: Unknown"), lines.indexOf ("Tolvane-Id: 10"));
}

TEST (UpdateCheck, EndsEachReplyInTheStatusOfTheState)
{
    const auto changelogs = juce::String (", \"changelogs\": [{\"version\": \"1.2.0\", \"date\": \"2026-12-01\", "
                                          "\"content\": \"Faster\"}, {\"version\": \"1.1.5\", \"date\": "
                                          "\"2026-10-01\", \"content\": \"Fixes\"}]");
    struct Case
    {
        const char* name;
        juce::String body;
        std::optional<juce::String> skipText;
        UpdateStatus expected;
        size_t entries;
    };

    const Case cases[]{
        { "up to date", reply ("uptodate", "1.1.0"), {}, UpdateStatus::upToDate, 0 },
        { "upgrade", reply ("upgrade", "1.2.0", changelogs), {}, UpdateStatus::upgrade, 2 },
        { "skipped upgrade", reply ("upgrade", "1.2.0", changelogs), "1.2.0", UpdateStatus::unknown, 0 },
        { "skip file with a line end", reply ("upgrade"), "1.2.0\n", UpdateStatus::upgrade, 0 },
        { "skip file of another version", reply ("upgrade"), "1.1.9", UpdateStatus::upgrade, 0 },
        { "forced upgrade ignores the skip file", reply ("force_upgrade"), "1.2.0", UpdateStatus::forceUpgrade, 0 },
        { "capitalised state", reply ("Upgrade"), {}, UpdateStatus::unknown, 0 },
        { "no state", "{\"version\": \"1.2.0\"}", {}, UpdateStatus::unknown, 0 },
        { "changelogs not an array",
          reply ("upgrade", "1.2.0", ", \"changelogs\": {\"a\": 1}"),
          {},
          UpdateStatus::upgrade,
          0 },
        { "not JSON", "<html>502 Bad Gateway</html>", {}, UpdateStatus::unknown, 0 },
        { "a JSON array", "[\"upgrade\"]", {}, UpdateStatus::unknown, 0 },
        { "nested without end", juce::String::repeatedString ("[", 60000), {}, UpdateStatus::unknown, 0 },
        { "deeply nested object",
          "{\"state\": \"upgrade\", \"x\": " + juce::String::repeatedString ("[", 5000) + "}",
          {},
          UpdateStatus::unknown,
          0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoopbackHttpServer server (LoopbackHttpServer::Mode::reply, c.body);
        Check check;

        if (c.skipText)
            ASSERT_TRUE (check.skipFile.replaceWithText (*c.skipText));
        else
            check.skipFile.deleteFile();

        EXPECT_EQ (check.run (server.getAddress()), c.expected);
        EXPECT_EQ (check.manager.getStatus(), c.expected);
        EXPECT_EQ (check.manager.getChangelogs().size(), c.entries);

        if (c.expected != UpdateStatus::unknown)
        {
            EXPECT_EQ (check.manager.getLatestVersion(), c.expected == UpdateStatus::upToDate ? "1.1.0" : "1.2.0");
            EXPECT_EQ (check.manager.getDownloadUrl().toString (true), "https://brenvo.example/get");
        }
    }
}

TEST (UpdateCheck, KeepsTheChangeLogInReplyOrder)
{
    LoopbackHttpServer server (LoopbackHttpServer::Mode::reply,
                               reply ("upgrade", "1.2.0",
                                      ", \"changelogs\": [{\"version\": \"1.2.0\", \"date\": \"Dec\", \"content\": "
                                      "\"A\\nB\"}, {\"version\": \"1.1.5\", \"content\": \"C\"}]"));
    Check check;
    ASSERT_EQ (check.run (server.getAddress()), UpdateStatus::upgrade);

    const auto& log = check.manager.getChangelogs();
    ASSERT_EQ (log.size(), 2u);
    EXPECT_EQ (log[0].version, "1.2.0");
    EXPECT_EQ (log[0].date, "Dec");
    EXPECT_EQ (log[0].content, "A\nB");
    EXPECT_EQ (log[1].version, "1.1.5");
    EXPECT_EQ (log[1].date, "");
    EXPECT_EQ (log[1].content, "C");
}

TEST (UpdateCheck, AnAnswerIsFinalButAFailureIsAskedAgain)
{
    {
        LoopbackHttpServer server (LoopbackHttpServer::Mode::reply, reply ("upgrade"));
        Check check;
        ASSERT_EQ (check.run (server.getAddress()), UpdateStatus::upgrade);

        // A later editor starts no run, and so hears nothing.
        check.start (server.getAddress());
        BV::Test::pumpMessagesUntil ([] { return false; }, 1500);
        EXPECT_EQ (server.getRequestCount(), 1);
        EXPECT_EQ (check.emitted.size(), 1u);
    }
    {
        LoopbackHttpServer server (LoopbackHttpServer::Mode::reply, "garbage");
        Check check;
        ASSERT_EQ (check.run (server.getAddress()), UpdateStatus::unknown);
        ASSERT_EQ (check.run (server.getAddress()), UpdateStatus::unknown);
        EXPECT_EQ (server.getRequestCount(), 2);
    }
}

TEST (UpdateCheck, KeepsTheFirstAddressItIsGiven)
{
    LoopbackHttpServer first (LoopbackHttpServer::Mode::reply, "garbage");
    LoopbackHttpServer second (LoopbackHttpServer::Mode::reply, reply ("uptodate"));
    Check check;
    ASSERT_EQ (check.run (first.getAddress()), UpdateStatus::unknown);
    ASSERT_EQ (check.run (second.getAddress()), UpdateStatus::unknown);
    EXPECT_EQ (first.getRequestCount(), 2);
    EXPECT_EQ (second.getRequestCount(), 0);
}

TEST (UpdateCheck, ARefusedConnectionEndsUnknown)
{
    Check check;
    EXPECT_EQ (check.run (LoopbackHttpServer::refusingAddress()), UpdateStatus::unknown);
}

TEST (UpdateCheck, RawBytesInsteadOfHttpEndUnknown)
{
    LoopbackHttpServer server (LoopbackHttpServer::Mode::raw, juce::String::repeatedString ("\x01\x02 garbage ", 200));
    Check check;
    EXPECT_EQ (check.run (server.getAddress()), UpdateStatus::unknown);
}

TEST (UpdateCheck, AStalledServerEndsUnknownAfterTheTimeOut)
{
    LoopbackHttpServer server (LoopbackHttpServer::Mode::stall);
    Check check;
    EXPECT_EQ (check.run (server.getAddress(), 15000), UpdateStatus::unknown);
    EXPECT_EQ (server.getRequestCount(), 1);
}

TEST (UpdateCheck, AnEndlessReplyIsCutOffAndItsConnectionClosed)
{
    LoopbackHttpServer server (LoopbackHttpServer::Mode::endless, juce::String::repeatedString ("{\"a\":", 1000));
    Check check;
    EXPECT_EQ (check.run (server.getAddress(), 15000), UpdateStatus::unknown);
    EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return server.clientLeft(); }, 10000));
}

TEST (UpdateCheck, DestroyingTheManagerCancelsAPendingRequest)
{
    LoopbackHttpServer server (LoopbackHttpServer::Mode::stall);
    UpdateManager::Limits patient;
    patient.connectionTimeoutMs = 60000;
    patient.replyTimeoutMs = 60000;

    auto check = std::make_unique<Check> (patient);
    check->start (server.getAddress());
    ASSERT_TRUE (BV::Test::pumpMessagesUntil ([&] { return server.getRequestCount() == 1; }));

    // Well below the time-outs: the destructor must not wait for the server.
    const auto started = juce::Time::getMillisecondCounter();
    check.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 5000u);
}

TEST (UpdateCheck, SkippingWritesExactlyTheOfferedVersion)
{
    LoopbackHttpServer server (LoopbackHttpServer::Mode::reply, reply ("upgrade", "1.2.0"));
    Check check;
    const auto folder = juce::File::createTempFile ("skip");
    check.skipFile = folder.getChildFile ("deeper").getChildFile ("version");
    ASSERT_EQ (check.run (server.getAddress()), UpdateStatus::upgrade);

    check.manager.skipVersion();
    EXPECT_EQ (check.skipFile.getSize(), 5);
    EXPECT_EQ (check.skipFile.loadFileAsString(), "1.2.0");

    check.manager.skipVersion(); // replaces, never appends
    EXPECT_EQ (check.skipFile.getSize(), 5);
    folder.deleteRecursively();
}

TEST (UpdateCheck, AskNobodyAtThePlaceholderAddress)
{
    for (const auto* address : { "https://brenvo.example/", "https://brenvo.EXAMPLE:8443/", "http://example/" })
    {
        Check check;
        check.start (address);
        EXPECT_FALSE (check.manager.isThreadRunning()) << address;
        BV::Test::pumpMessagesUntil ([] { return false; }, 800);
        EXPECT_TRUE (check.emitted.empty()) << address;
    }

    for (const auto* address : { "https://brenvo.example.com/", "https://examples.org/", "http://127.0.0.1:8080/" })
        EXPECT_FALSE (UpdateManager::isPlaceholderAddress (juce::URL (address))) << address;
}

TEST (UpdateCheck, BuildsTheRequestFromTheSiteRoot)
{
    for (const auto* root : { "https://brenvo.example/", "https://brenvo.example" })
        EXPECT_EQ (UpdateManager::makeRequestUrl (root, "10").toString (true),
                   "https://brenvo.example/api/clients/plugin?id=10&version=1.1.0&platform=unknown");
}

TEST (UpdateCheck, NamesEveryWrapperType)
{
    const char* names[]{ "Undefined", "VST", "VST3", "AU", "AUv3", "AAX", "Standalone", "Unity", "LV2" };

    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (UpdateManager::getPluginFormatName (i), names[i]);

    EXPECT_EQ (UpdateManager::getPluginFormatName (9), "");
    EXPECT_EQ (UpdateManager::getPluginFormatName (-1), "");
    EXPECT_EQ (UpdateManager::getPluginFormatName (juce::AudioProcessor::wrapperType_Standalone), "Standalone");
}
