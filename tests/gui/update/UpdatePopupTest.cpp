#include "gui/look_and_feel/LookAndFeel.h"
#include "gui/update/UpdateAvailablePopup.h"
#include "gui/update/WebBrowser.h"
#include "support/GuiTestSupport.h"
#include "update/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <set>

using BV::UpdateManager;
using BV::UpdateStatus;

namespace
{
const juce::String longLog = R"(, "changelogs": [
  {"version": "1.2.0", "date": "December 2026", "content": "New: a bass mono listen mode that solos what the filter takes away.\nFaster meters.\nThe hints panel remembers whether it was open."},
  {"version": "1.1.5", "date": "October 2026", "content": "Fixed: the phase shift no longer clicks when it is switched on while audio is playing, and the delay link keeps both channels in step after a preset load."},
  {"version": "1.1.4", "date": "August 2026", "content": "Fixed: a crash in some hosts when the editor was closed during a preset load."},
  {"version": "1.1.3", "date": "June 2026", "content": "Smaller installers."}
])";

/** An update manager that has heard "upgrade" from a loopback server, and a popup on it. */
struct Offer
{
    explicit Offer (const juce::String& log = longLog, const juce::String& address = "https://brenvo.example/get/1.2.0")
    {
        BV::Test::LoopbackHttpServer server (BV::Test::LoopbackHttpServer::Mode::reply,
                                             "{\"state\": \"upgrade\", \"version\": \"1.2.0\", \"download_url\": \""
                                                 + address + "\"" + log + "}");
        bool heard = false;
        const auto id = manager.getStatusSignal().connect ([&] (UpdateStatus) { heard = true; });
        manager.init (UpdateManager::makeRequestUrl (server.getAddress(), "10"), skip.getFile(), "10", "VST3");
        EXPECT_TRUE (BV::Test::pumpMessagesUntil ([&] { return heard; }, 10000));
        manager.getStatusSignal().disconnect (id);
        EXPECT_EQ (manager.getStatus(), UpdateStatus::upgrade);

        parent.setLookAndFeel (&lookAndFeel);
        parent.setBounds (0, 0, 800, 900);
        popup = std::make_unique<BV::UpdateAvailablePopup> (manager.getDownloadUrl(), manager);
        parent.addAndMakeVisible (*popup);
    }

    ~Offer()
    {
        popup.reset();
        parent.setLookAndFeel (nullptr);
    }

    juce::TemporaryFile skip{ "version" };
    UpdateManager manager;
    BV::LookAndFeel lookAndFeel;
    juce::Component parent;
    std::unique_ptr<BV::UpdateAvailablePopup> popup;
};

int lineCount (juce::GlyphArrangement glyphs)
{
    std::set<int> baselines;
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        baselines.insert (juce::roundToInt (glyphs.getGlyph (i).getBaselineY()));
    return (int) baselines.size();
}
} // namespace

TEST (UpdatePopup, ShowsTheOfferAndItsChangeLogOnce)
{
    Offer offer;
    auto& popup = *offer.popup;
    popup.setBounds (0, 0, 500, 500);

    EXPECT_EQ (popup.getName(), "Update Available");
    EXPECT_EQ (popup.getTitleLabel().getText(), "A new Tolvane update is available");
    EXPECT_FLOAT_EQ (popup.getTitleLabel().getFont().getHeight(), 28.0f);
    EXPECT_EQ (popup.getCurrentVersionLabel().getText(), "1.1.0");
    EXPECT_EQ (popup.getNewVersionLabel().getText(), "1.2.0");
    EXPECT_TRUE (popup.getChangelogViewport().isVisible());
    EXPECT_EQ (popup.getChangelogPanel().getNumEntries(), 4);

    // The panel is the viewport's width less its scroll bar, and scrolls.
    EXPECT_EQ (popup.getChangelogPanel().getWidth(), 500 - popup.getChangelogViewport().getScrollBarThickness() - 100);
    EXPECT_TRUE (popup.getChangelogViewport().canScrollVertically());

    popup.setBounds (0, 0, 500, 450);
    popup.setBounds (0, 0, 500, 500);
    EXPECT_EQ (popup.getChangelogPanel().getNumEntries(), 4);
}

TEST (UpdatePopup, HidesAnEmptyChangeLog)
{
    Offer offer ("");
    offer.popup->setBounds (0, 0, 500, 500);
    EXPECT_FALSE (offer.popup->getChangelogViewport().isVisible());
    EXPECT_EQ (offer.popup->getChangelogPanel().getNumEntries(), 0);
}

TEST (UpdatePopup, ButtonsAreAFractionOfTheHeightUpTo55)
{
    Offer offer;
    struct Case
    {
        int height, buttonHeight;
    };

    for (const auto& c : { Case{ 500, 35 }, Case{ 300, 21 }, Case{ 786, 55 }, Case{ 900, 55 } })
    {
        offer.popup->setBounds (0, 0, 500, c.height);
        EXPECT_EQ (offer.popup->getSkipButton().getHeight(), c.buttonHeight) << c.height;
        EXPECT_EQ (offer.popup->getUpdateNowButton().getY(), offer.popup->getSkipButton().getY());
        EXPECT_LT (offer.popup->getSkipButton().getRight(), offer.popup->getNotNowButton().getX());
        EXPECT_LT (offer.popup->getNotNowButton().getRight(), offer.popup->getUpdateNowButton().getX());
    }
}

TEST (UpdatePopup, ALowPopupGivesTheTitleAndVersionsMoreOfItsHeight)
{
    Offer offer;

    // Column of H - 55 pixels, 10 of them margin, shared 3g : 0.6 : 0.2 between title, versions,
    // change log and buttons; g is 0.1 from 350 pixels up, else 0.25.
    for (const auto& [height, g] : { std::pair{ 500, 0.1f }, std::pair{ 349, 0.25f } })
    {
        offer.popup->setBounds (0, 0, 500, height);
        const auto expected = (float) (height - 65) * g / (3.0f * g + 0.8f);
        EXPECT_NEAR (offer.popup->getTitleLabel().getHeight(), expected, 1.0f) << height;
    }
}

TEST (UpdatePopup, SkipRemembersTheVersionNotNowOnlyClosesUpdateNowOpensThePage)
{
    Offer offer;
    int closes = 0;
    offer.popup->getCloseSignal().connect ([&] { ++closes; });
    BV::Test::OpenedPages opened;

    offer.popup->getUpdateNowButton().triggerClick();
    BV::Test::pumpMessages();
    EXPECT_EQ (opened.addresses, std::vector<juce::String>{ "https://brenvo.example/get/1.2.0" });
    EXPECT_EQ (closes, 0);

    offer.popup->getNotNowButton().triggerClick();
    BV::Test::pumpMessages();
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (offer.skip.getFile().getSize(), 0);

    offer.popup->getSkipButton().triggerClick();
    BV::Test::pumpMessages();
    EXPECT_EQ (closes, 2);
    EXPECT_EQ (offer.skip.getFile().loadFileAsString(), "1.2.0");
}

TEST (UpdatePopup, NeverHandsAShellCommandFromTheReplyToTheSystem)
{
    // The address arrives as JSON text; \u0024 is a dollar sign.
    Offer offer ("", "https://brenvo.example/\\u0024(touch /tmp/tolvane-owned)");
    BV::Test::OpenedPages opened;

    offer.popup->getUpdateNowButton().triggerClick();
    BV::Test::pumpMessages();
    EXPECT_TRUE (opened.addresses.empty());
}

TEST (ChangelogPanel, LaysEachEntryOutBelowTheLastAtItsWidth)
{
    BV::ChangelogPanel panel;
    panel.setBounds (0, 0, 300, 0);
    panel.addEntry ("1.2.0", "December", "One\nTwo\nThree");
    const auto first = panel.getHeight();
    EXPECT_EQ (lineCount (panel.getContents().back()), 3);

    // 41 pixels above the content, the content's own height, 2.5 after it.
    auto content = panel.getContents().back();
    const auto contentHeight = content.getBoundingBox (0, -1, true).getHeight();
    EXPECT_EQ (first, juce::roundToInt (41.0f + contentHeight + 2.5f));

    const auto words = juce::String::repeatedString ("word ", 40);
    panel.addEntry ("1.1.0", "", words);
    auto wrapped = panel.getContents().back();
    EXPECT_GT (lineCount (wrapped), 2);
    EXPECT_LE (wrapped.getBoundingBox (0, -1, false).getRight(), 300.5f);
    EXPECT_GE (wrapped.getBoundingBox (0, -1, false).getY(), (float) first + 41.0f - 20.0f);

    // A line without a space breaks at the glyph that crosses the edge.
    panel.addEntry ("1.0.0", "", juce::String::repeatedString ("x", 200));
    EXPECT_GT (lineCount (panel.getContents().back()), 1);
    EXPECT_EQ (panel.getNumEntries(), 3);
}

TEST (UpdatePopup, Picture)
{
    Offer offer;
    offer.popup->setBounds (0, 0, 500, 500);
    const auto image = offer.popup->createComponentSnapshot (offer.popup->getLocalBounds());
    BV::Test::savePng (image, "tolvane-update-notice");

    // The change log's own background, inside the viewport.
    const auto log = offer.popup->getChangelogViewport().getBounds();
    EXPECT_EQ (image.getPixelAt (log.getX() + 2, log.getBottom() - 2), juce::Colours::white);
}
