/*
 * Checks how an editor shows its about box, update notice, overlay and hints panel, and how it
 * matches controls to parameters. Each test builds one or more editors on the fixture's processor,
 * drives them by direct calls, button clicks or a signal, and reads the result back from the
 * components. The settings manager is shared by the whole process and outlives the editors, so the
 * fixture switches HINTS off before each test, and a test that wants it on sets it before it
 * builds the editor. Button clicks arrive as messages, so the queue is pumped before their effect
 * is checked.
 */
#include "editor/EditorTestSupport.h"
#include "gui/update/UpdateAvailablePopup.h"
#include "presets/manager/ManagerFixture.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

using BV::UpdateStatus;
using BV::Test::TestEditor;

namespace
{
class EditorBaseTest : public BV::Test::ManagerTest
{
protected:
    // Built after the base fixture but before the constructor's body, and destroyed after the
    // destructor's body, so it spans every access to the settings made here.
    BV::Test::SettingsFileLock settingsFile;

    EditorBaseTest()
    {
        BV::Test::registerHintsSetting();
        BV::Test::keepUpdatesOnLoopback();
        setHintsSetting (false);
    }

    ~EditorBaseTest() override
    {
        // Passing false leaves animated components where they are instead of moving them to their
        // targets. The pump then delivers what is still queued while the fixture's members exist.
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
        BV::Test::pumpMessages();
    }

    static void setHintsSetting (bool shown)
    {
        // The cast result is used unchecked, so HINTS must already be registered as a
        // ButtonParameter; the constructor registers it before its first call here.
        auto p = std::dynamic_pointer_cast<BV::ButtonParameter> (
            BV::SettingsManager::getInstance()->prefs.getParameter ("HINTS"));
        p->setValue (shown);
    }

    // An empty hintsKey gives an editor that ignores the stored hints choice.
    std::unique_ptr<TestEditor> makeEditor (const juce::String& hintsKey = "HINTS")
    {
        return std::make_unique<TestEditor> (processor, &processor.state, "https://brenvo.example/", hintsKey);
    }

    // Looks at direct children only; a notice nested deeper would not be counted.
    static int countNotices (juce::Component& editor)
    {
        int n = 0;
        for (auto* child : editor.getChildren())
            n += dynamic_cast<BV::UpdateAvailablePopup*> (child) != nullptr ? 1 : 0;
        return n;
    }
};
} // namespace

TEST_F (EditorBaseTest, CentresTheAboutBoxAtMost300By465AndCoversItselfWithTheOverlay)
{
    auto editor = makeEditor();

    struct Case
    {
        int w, h;
        juce::Rectangle<int> about;
    };

    // The box is the smaller of 300 x 465 and the editor, centred with halves rounded down: at
    // 1000 x 700, x is (1000 - 300) / 2 = 350 and y is 235 / 2 = 117.
    for (const auto& c : { Case{ 250, 400, { 0, 0, 250, 400 } }, Case{ 1000, 700, { 350, 117, 300, 465 } },
                           Case{ 301, 466, { 0, 0, 300, 465 } } })
    {
        editor->setSize (c.w, c.h);
        EXPECT_EQ (editor->getAboutPopup().getBounds(), c.about) << c.w << " x " << c.h;
        EXPECT_EQ (editor->getOverlay().getBounds(), editor->getLocalBounds());
    }

    EXPECT_FALSE (editor->getAboutPopup().isVisible());
    EXPECT_FALSE (editor->getOverlay().isVisible());
    EXPECT_EQ (editor->getAboutPopup().getContent().getDownloadButton().getButtonText(), "Download latest version");
}

TEST_F (EditorBaseTest, OnlyAnUpgradeOpensTheNoticeAndASecondReplacesTheFirst)
{
    auto editor = makeEditor();

    for (const auto status : { UpdateStatus::unknown, UpdateStatus::upToDate, UpdateStatus::forceUpgrade })
    {
        editor->updateStatusChanged (status);
        EXPECT_EQ (editor->getPopup(), nullptr);
        EXPECT_FALSE (editor->getOverlay().isVisible());
    }

    editor->updateStatusChanged (UpdateStatus::upgrade);
    auto* first = editor->getPopup();
    ASSERT_NE (first, nullptr);
    EXPECT_TRUE (first->isVisible());
    EXPECT_TRUE (editor->getOverlay().isVisible());
    EXPECT_EQ (first->getName(), "Update Available");

    // Passing true jumps every animation to its end, so the final bounds can be read at once: 500
    // x 500 centred in 1000 x 700 starts at (250, 100).
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (250, 100, 500, 500));

    // With the overlay dismissed first, its visibility below can only come from the second notice.
    // The pointer to the first one is not used again, since that notice has been replaced.
    editor->getOverlay().fadeOut();
    editor->updateStatusChanged (UpdateStatus::upgrade);
    EXPECT_EQ (countNotices (*editor), 1);
    EXPECT_TRUE (editor->getOverlay().isVisible());

    // A layout of the editor places the notice again.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    const auto before = editor->popupPlacements;
    editor->setSize (800, 400);
    EXPECT_GT (editor->popupPlacements, before);
    // The height is cut from 500 to the editor's 400, which leaves y at 0; x is (800 - 500) / 2 =
    // 150.
    EXPECT_EQ (editor->getPopup()->getBounds(), juce::Rectangle<int> (150, 0, 500, 400));
}

TEST_F (EditorBaseTest, TheNoticeClosesThroughItsButtonsAndTheOverlay)
{
    auto editor = makeEditor();
    editor->updateStatusChanged (UpdateStatus::upgrade);
    auto* notice = dynamic_cast<BV::UpdateAvailablePopup*> (editor->getPopup());
    ASSERT_NE (notice, nullptr);

    // triggerClick only posts the click, so nothing has closed until the messages are pumped. The
    // overlay's onClick further down is called directly and needs no pump.
    notice->getNotNowButton().triggerClick();
    BV::Test::pumpMessages();
    EXPECT_FALSE (notice->isVisible());
    EXPECT_FALSE (editor->getOverlay().isVisible());

    // Both open: one click on the overlay closes both.
    editor->showAboutPopup (true);
    notice->show (10);
    ASSERT_TRUE (editor->getAboutPopup().isVisible());
    ASSERT_TRUE (editor->getOverlay().isVisible());
    editor->getOverlay().onClick();
    EXPECT_FALSE (editor->getAboutPopup().isVisible());
    EXPECT_FALSE (notice->isVisible());
    EXPECT_FALSE (editor->getOverlay().isVisible());
}

TEST_F (EditorBaseTest, ShowsAndHidesTheAboutBoxBehindTheOverlay)
{
    auto editor = makeEditor();
    editor->showAboutPopup (true);
    EXPECT_TRUE (editor->getAboutPopup().isVisible());
    EXPECT_TRUE (editor->getOverlay().isVisible());
    EXPECT_FALSE (editor->getAboutPopup().hasKeyboardFocus (true));

    editor->showAboutPopup (false);
    EXPECT_FALSE (editor->getAboutPopup().isVisible());
    EXPECT_FALSE (editor->getOverlay().isVisible());
}

TEST_F (EditorBaseTest, StoresTheHintsChoiceForEveryLaterEditor)
{
    setHintsSetting (true);
    auto editor = makeEditor();
    EXPECT_TRUE (editor->getHintsPanel().isVisible());
    // The visible panel adds 35 to the height of 700.
    EXPECT_EQ (editor->getHeight(), 735);

    juce::StringArray changed;
    // The slot holds a reference to the local list, so it is disconnected before the list goes and
    // before HINTS is changed again below.
    const auto id = BV::SettingsManager::getInstance()->settingChanged.connect ([&] (const juce::String& key)
                                                                                { changed.add (key); });

    // The panel's own close button.
    editor->getHintsPanel().getCloseButton().triggerClick();
    BV::Test::pumpMessages();
    BV::SettingsManager::getInstance()->settingChanged.disconnect (id);

    EXPECT_FALSE (editor->getHintsPanel().isVisible());
    EXPECT_EQ (editor->getHeight(), 700);
    EXPECT_FALSE (BV::SettingsManager::getInstance()->getBoolValue ("HINTS"));
    // One entry means that closing the panel announced the change exactly once.
    EXPECT_EQ (changed, juce::StringArray ("HINTS"));

    const auto file = BV::SettingsManager::getSettingsFile();
    ASSERT_TRUE (file.existsAsFile());
    const auto saved = juce::XmlDocument::parse (file);
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (saved->toString().contains ("HINTS"));

    auto second = makeEditor();
    EXPECT_FALSE (second->getHintsPanel().isVisible());

    // Showing the panel by code stores the choice just as the close button does, and an editor
    // built afterwards picks it up.
    second->setHintsVisible (true);
    EXPECT_TRUE (BV::SettingsManager::getInstance()->getBoolValue ("HINTS"));
    EXPECT_TRUE (makeEditor()->getHintsPanel().isVisible());
}

TEST_F (EditorBaseTest, WithoutAHintsKeyTheSettingIsNotRead)
{
    // Switched on, so that a hidden panel proves the setting was not consulted.
    setHintsSetting (true);
    auto editor = makeEditor ("");
    EXPECT_FALSE (editor->getHintsPanel().isVisible());
}

TEST_F (EditorBaseTest, RegistersItselfAsMainAndParsesTheHints)
{
    auto editor = makeEditor();
    const auto& entries = editor->getHintsPanel().getEntries();
    ASSERT_FALSE (entries.empty());
    EXPECT_EQ (entries.back().component.getComponent(), editor.get());
    EXPECT_EQ (entries.back().hintKey, "main");
    EXPECT_EQ (entries.back().title, "main");

    // The shares the editor gives the panel: close 5.5 %, title 20 % of 97.25 % of the width.
    editor->getHintsPanel().setBounds (0, 0, 1000, 35);
    // 1000 x 0.9725 x 0.2 = 194.5.
    EXPECT_NEAR (editor->getHintsPanel().getTitleArea().getWidth(), 194.5f, 0.01f);

    // Hints that are not well-formed XML must leave the message empty even with the panel shown
    // and the pointer moved to y = 710, within the 35 that the panel adds.
    TestEditor broken (processor, &processor.state, "https://brenvo.example/", "HINTS", "<Parameters><unclosed");
    BV::Test::TestWindow window (broken, 1000, 735);
    broken.setHintsVisible (true);
    window.move ({ 500, 710 });
    EXPECT_EQ (broken.getHintsPanel().getMessage(), "");
    // Showing the panel stored HINTS as on, so it is put back.
    setHintsSetting (false);
}

TEST_F (EditorBaseTest, NamesTheParameterAControlStandsFor)
{
    auto editor = makeEditor();
    juce::Component control;

    struct Case
    {
        const char* id;
        int index;
    };

    // The component ID is looked up as a parameter ID; an unknown or empty one gives -1.
    for (const auto& c : { Case{ "GAIN", 0 }, Case{ "HP_ENABLED", 2 }, Case{ "NOT_A_PARAMETER", -1 }, Case{ "", -1 } })
    {
        control.setComponentID (c.id);
        EXPECT_EQ (editor->getControlParameterIndex (control), c.index) << c.id;
    }

    // Without a state even a known ID finds nothing.
    TestEditor stateless (processor, nullptr, "https://brenvo.example/");
    control.setComponentID ("GAIN");
    EXPECT_EQ (stateless.getControlParameterIndex (control), -1);
}

TEST_F (EditorBaseTest, AClosedEditorIsNoLongerTold)
{
    // The editor left open is the control: its notice proves that the signal was really sent.
    auto open = makeEditor();
    auto closed = makeEditor();
    closed.reset();

    // The answer reaches the open editor only; the closed one's slot is gone with it.
    BV::UpdateManager::getInstance()->getStatusSignal().emit (UpdateStatus::upgrade);
    BV::Test::pumpMessages();
    EXPECT_EQ (countNotices (*open), 1);
}
