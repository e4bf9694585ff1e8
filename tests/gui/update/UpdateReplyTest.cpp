#include "gui/update/UpdateReply.h"
#include "gui/update/WebBrowser.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

TEST (UpdateReply, ReadsTheFieldsAsStringsAndEmptyWhereMissing)
{
    const auto full = BV::parseUpdateReply (R"({"state": "upgrade", "version": 2, "download_url": "https://x.example/a",
                                                "changelogs": [{"version": "2", "date": "d", "content": "c"}, {}]})");
    EXPECT_EQ (full.state, "upgrade");
    EXPECT_EQ (full.version, "2");
    EXPECT_EQ (full.downloadUrl, "https://x.example/a");
    ASSERT_EQ (full.changelogs.size(), 2u);
    EXPECT_EQ (full.changelogs[0].content, "c");
    EXPECT_EQ (full.changelogs[1].version, "");

    const auto sparse = BV::parseUpdateReply (R"({"state": "uptodate"})");
    EXPECT_EQ (sparse.state, "uptodate");
    EXPECT_EQ (sparse.version, "");
    EXPECT_TRUE (sparse.changelogs.empty());
}

TEST (UpdateReply, RefusesTextThatIsNoObjectOrTooDeep)
{
    for (const juce::String text : { "", "null", "\"upgrade\"", "[1, 2]", "{\"state\": ", "<html></html>" })
        EXPECT_EQ (BV::parseUpdateReply (text).state, "") << text;

    const auto deep = "{\"state\": \"upgrade\", \"x\": " + juce::String::repeatedString ("[", 65)
                      + juce::String::repeatedString ("]", 65) + "}";
    EXPECT_EQ (BV::parseUpdateReply (deep, 64).state, "");
    EXPECT_EQ (BV::parseUpdateReply (deep, 66).state, "upgrade");

    // Far past any stack, answered without parsing.
    EXPECT_EQ (BV::parseUpdateReply (juce::String::repeatedString ("{\"a\":", 1000000)).state, "");
}

TEST (UpdateReply, CountsNestingOutsideStringsOnly)
{
    struct Case
    {
        const char* text;
        int depth;
    };

    for (const auto& c : { Case{ "{}", 1 }, Case{ "[[], [[]]]", 3 }, Case{ R"({"a": "[[[[", "b": [1]})", 2 },
                           Case{ R"(["\"[[", {"x": []}])", 3 }, Case{ "]]]][", 1 } })
        EXPECT_EQ (BV::jsonNestingDepth (c.text, 100), c.depth) << c.text;
}

TEST (WebBrowser, OpensOnlyPlainWebAddresses)
{
    struct Case
    {
        const char* address;
        bool safe;
    };

    const Case cases[]{
        { "https://brenvo.example/tolvane#download", true },
        { "http://brenvo.example/get?file=tolvane-1.2.0.zip&os=win", true },
        { "HTTPS://brenvo.example/", true },
        { "https://brenvo.example/a%20b", true },
        { "https://brenvo.example/$(touch /tmp/owned)", false },
        { "https://brenvo.example/`id`", false },
        { "https://brenvo.example/\"; rm -rf ~; \"", false },
        { "https://brenvo.example/a\\b", false },
        { "https://brenvo.example/!!", false },
        { "file:///etc/passwd", false },
        { "C:\\Windows\\System32\\calc.exe", false },
        { "javascript:alert(1)", false },
        { "ftp://brenvo.example/", false },
        { "https://", false },
        { "", false },
    };

    BV::Test::OpenedPages opened;

    for (const auto& c : cases)
    {
        EXPECT_EQ (BV::isSafeWebAddress (juce::URL (c.address)), c.safe) << c.address;
        EXPECT_EQ (BV::openInBrowser (juce::URL (c.address)), c.safe) << c.address;
    }

    EXPECT_EQ (opened.addresses.size(), 4u);
}
