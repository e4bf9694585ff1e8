/*
 * Drives the plugin header through a small concrete subclass and checks its effect on the editor,
 * the preset manager and the bypass parameter. Tests build their headers on the fixture's editor;
 * menu items are read from the menu object and triggered directly, while buttons are clicked
 * through the message queue. The hints setting lives in a process-wide manager, so the fixture
 * holds the settings lock and switches the hints off before it builds the editor. Its destructor
 * clears open menus, animations and queued messages while its members still exist.
 */
#include "gui/editor/HeaderBase.h"
#include "editor/EditorTestSupport.h"
#include "gui/update/WebBrowser.h"
#include "presets/manager/ManagerFixture.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

using BV::Test::TestEditor;

namespace
{
// A concrete header that opens the base class's buttons to the tests. With withOwnEntries false
// the menu has no product items, and with an empty hintsKey it has no help item, so both optional
// parts can be left out.
class TestHeader : public BV::HeaderBase<BV::SVGButton>
{
public:
    TestHeader (BV::PluginEditorBase& editorBase, BV::PresetsManager& manager,
                juce::AudioProcessorValueTreeState* state, const juce::String& hintsKey = "HINTS",
                bool withOwnEntries = true)
        : HeaderBase (editorBase, "https://brenvo.example/tolvane/manual", &manager, state, "BYPASS", hintsKey),
          ownEntries (withOwnEntries)
    {
    }

    void createSettingsMenu() override
    {
        // The base puts its own items after this one: with an entry here a separator follows it,
        // with none the menu starts directly at the base's first item.
        if (ownEntries)
            settingsMenu->addItem (100, "Product entry");
    }

    // The tests look at menus, state and text, so the header can do without pictures.
    void updateImages() override {}

    void clickLogo() { click (logoButton); }
    void clickPrevious() { click (previousButton); }
    void clickNext() { click (nextButton); }

    static void click (juce::Button& button)
    {
        // triggerClick only posts a message, so the click takes effect in the pump that follows.
        // Without the pump a test would check the state from before the click.
        button.triggerClick();
        BV::Test::pumpMessages();
    }

    const bool ownEntries;
};

/** The state that holds the bypass parameter, as the product's "NOT_IN_PRESETS". */
juce::AudioProcessorValueTreeState::ParameterLayout bypassLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID{ "BYPASS", 1 }, "Bypass", false));
    return layout;
}

/** The menu as a list of lines: text, "---" for a separator, "[x]" for a ticked item. */
juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray lines;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        // An item without text still leaves a trace: the spacer, a custom component with an empty
        // text, becomes " (custom)", which is why the expected lines have two spaces before the
        // last entry.
        const auto& item = it.getItem();
        lines.add (item.isSeparator ? "---"
                                    : item.text + (item.isTicked ? " [x]" : "")
                                          + (item.customComponent != nullptr ? " (custom)" : ""));
    }
    return lines.joinIntoString (" | ");
}

// Returns the first item whose text matches exactly, or null; submenus are not searched. The
// pointer leads into the menu itself, so it holds only while that menu lives and its items stay
// unchanged.
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

// Members are built in the order they are declared and destroyed in reverse, so the lock is taken
// before the constructor body touches the settings and is released after the editor is gone.
class HeaderBaseTest : public BV::Test::ManagerTest
{
protected:
    BV::Test::SettingsFileLock settingsFile;

    HeaderBaseTest()
    {
        // The order matters: the setting must exist before setHints looks it up, and the update
        // check must have its loopback address before the editor with its own site root is built.
        BV::Test::registerHintsSetting();
        BV::Test::keepUpdatesOnLoopback();
        setHints (false);
        editor = std::make_unique<TestEditor> (processor, &processor.state, "https://brenvo.example/");
    }

    ~HeaderBaseTest() override
    {
        // This body runs before the members are destroyed. Passing false stops animated components
        // where they are instead of moving them to their end positions, and the pump then delivers
        // what is still queued.
        juce::PopupMenu::dismissAllActiveMenus();
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
        BV::Test::pumpMessages();
    }

    // Writes through the shared settings manager. HINTS must already be registered as a
    // ButtonParameter, since the cast gives null for anything else.
    static void setHints (bool shown)
    {
        std::dynamic_pointer_cast<BV::ButtonParameter> (
            BV::SettingsManager::getInstance()->prefs.getParameter ("HINTS"))
            ->setValue (shown);
    }

    // A parameter state apart from the processor's own, so that BYPASS is found only by a header
    // that is handed this state.
    BV::Test::ParameterHost bypassHost{ bypassLayout() };
    std::unique_ptr<TestEditor> editor;
};
} // namespace

TEST_F (HeaderBaseTest, BuildsTheSettingsMenuInItsOrder)
{
    for (const auto shown : { false, true })
    {
        // Set before the menu is opened, because the tick is expected to show the setting as it
        // stands at that moment.
        setHints (shown);
        TestHeader header (*editor, *manager, nullptr);
        header.openSettingsMenu();
        const juce::String help = shown ? "Display interactive help [x]" : "Display interactive help";
        EXPECT_EQ (describe (*header.getSettingsMenu()),
                   "Product entry | --- | " + help
                       + " | User manual | --- | About... | --- | Social Networks Bar (custom) |  (custom)");
    }

    // No product entries: no leading separator. No hints key: no help item.
    TestHeader bare (*editor, *manager, nullptr, "", false);
    bare.openSettingsMenu();
    EXPECT_EQ (describe (*bare.getSettingsMenu()),
               "User manual | --- | About... | --- | Social Networks Bar (custom) |  (custom)");
}

// Calls the actions and callbacks stored in the menu items instead of picking items with the
// mouse, so each effect can be checked right after its call.
TEST_F (HeaderBaseTest, MenuItemsDoWhatTheySay)
{
    setHints (false);
    TestHeader header (*editor, *manager, nullptr);
    header.openSettingsMenu();
    const auto& menu = *header.getSettingsMenu();

    // The help item reports id 1 and switches the hints to the opposite of what the menu showed.
    const auto* help = findItem (menu, "Display interactive help");
    ASSERT_NE (help, nullptr);
    EXPECT_EQ (help->itemID, 1);
    help->action();
    EXPECT_TRUE (editor->getHintsPanel().isVisible());
    EXPECT_TRUE (BV::SettingsManager::getInstance()->getBoolValue ("HINTS"));

    // In place before the manual item is triggered, so that the address it opens is recorded here.
    BV::Test::OpenedPages opened;
    // In JUCE, false from this callback makes the menu report 0 instead of the item's id, so the
    // callback has done all the work itself.
    EXPECT_FALSE (findItem (menu, "User manual")->customCallback->menuItemTriggered());
    EXPECT_EQ (opened.addresses, std::vector<juce::String>{ "https://brenvo.example/tolvane/manual" });

    EXPECT_FALSE (findItem (menu, "About...")->customCallback->menuItemTriggered());
    EXPECT_TRUE (editor->getAboutPopup().isVisible());
    EXPECT_TRUE (editor->getOverlay().isVisible());

    // The social-network bar and the spacer take their heights from the menu font.
    const auto h = header.getLookAndFeel().getPopupMenuFont().getHeight();
    int width = 0, height = 0;
    findItem (menu, "Social Networks Bar")->customComponent->getIdealSize (width, height);
    EXPECT_EQ (width, 150);
    EXPECT_EQ (height, juce::roundToInt (h * 1.75f));
    // The help action above switched the setting on, and the setting outlives this test.
    setHints (false);
}

TEST_F (HeaderBaseTest, AMenuActionAfterTheEditorHasClosedDoesNothing)
{
    setHints (false);
    auto header = std::make_unique<TestHeader> (*editor, *manager, nullptr);
    header->openSettingsMenu();
    // The action is copied and the callback is held by a counted pointer, so both outlive the menu
    // they came from and can still be called once header and editor are gone.
    const auto help = findItem (*header->getSettingsMenu(), "Display interactive help")->action;
    const juce::ReferenceCountedObjectPtr<juce::PopupMenu::CustomCallback> about =
        findItem (*header->getSettingsMenu(), "About...")->customCallback;

    // The header goes first because it was built on a reference to the editor.
    header.reset();
    editor.reset();

    help();
    about->menuItemTriggered();
    // The setting was off at the start, so an action that still ran would have left it on.
    EXPECT_FALSE (BV::SettingsManager::getInstance()->getBoolValue ("HINTS"));
}

TEST_F (HeaderBaseTest, TheLogoOpensTheAboutBox)
{
    TestHeader header (*editor, *manager, nullptr);
    header.clickLogo();
    BV::Test::pumpMessages();
    EXPECT_TRUE (editor->getAboutPopup().isVisible());
    EXPECT_TRUE (editor->getOverlay().isVisible());
}

TEST_F (HeaderBaseTest, PreviousAndNextWrapAroundThroughTheDefaultPreset)
{
    {
        TestHeader header (*editor, *manager, nullptr);
        // With the default as the only preset, both directions lead back to id 1.
        header.clickNext();
        EXPECT_EQ (manager->getCurrentPresetId(), 1);
        header.clickPrevious();
        EXPECT_EQ (manager->getCurrentPresetId(), 1);
    }

    writePreset (factory.getChildFile ("A.pst"), -1.0f);
    writePreset (factory.getChildFile ("B.pst"), -2.0f);
    TestHeader header (*editor, *manager, nullptr);
    const auto last = 3; // the default is 1, then A and B

    // From the default at 1, previous wraps to 3, next wraps back to 1, and the second next
    // reaches 2, which is preset A.
    header.clickPrevious();
    EXPECT_EQ (manager->getCurrentPresetId(), last);
    header.clickNext();
    EXPECT_EQ (manager->getCurrentPresetId(), 1);
    header.clickNext();
    EXPECT_EQ (manager->getCurrentPresetId(), 2);
    BV::Test::pumpMessages();
    EXPECT_EQ (header.getPresetsComboBox().getText(), "A");
}

TEST_F (HeaderBaseTest, TheBypassSwitchFollowsItsParameterUntilTheLinksAreReleased)
{
    EXPECT_EQ (TestHeader (*editor, *manager, &processor.state).getBypassButton(), nullptr); // no BYPASS there
    EXPECT_EQ (TestHeader (*editor, *manager, nullptr).getBypassButton(), nullptr);

    TestHeader header (*editor, *manager, &bypassHost.state);
    auto* bypass = header.getBypassButton();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getComponentID(), "BYPASS");
    EXPECT_EQ (editor->getControlParameterIndex (*bypass), -1); // not one of the main state's

    auto* parameter = bypassHost.state.getParameter ("BYPASS");
    // Checks both directions of the link: the parameter goes to 1 and the switch follows, then a
    // click turns the switch off and the parameter returns to 0.
    parameter->setValueNotifyingHost (1.0f);
    BV::Test::pumpMessages();
    EXPECT_TRUE (bypass->getToggleState());

    bypass->triggerClick();
    BV::Test::pumpMessages();
    EXPECT_EQ (parameter->getValue(), 0.0f);

    // The click left the switch off, so a link that was still alive would turn it on with the
    // parameter.
    header.releaseProcessorLinks();
    parameter->setValueNotifyingHost (1.0f);
    BV::Test::pumpMessages();
    EXPECT_FALSE (bypass->getToggleState());
    EXPECT_FALSE (header.getPresetsComboBox().isConnected());

    // Neither loading a preset nor changing a parameter may alter the selector's text after the
    // release.
    manager->loadPreset (1);
    processor.set ("GAIN", 3.0f);
    BV::Test::pumpMessages();
    EXPECT_EQ (header.getPresetsComboBox().getText(), "Default preset");
}

TEST_F (HeaderBaseTest, RegistersItsControlsWithTheHints)
{
    TestHeader header (*editor, *manager, &bypassHost.state);
    juce::StringArray keys;
    for (const auto& entry : editor->getHintsPanel().getEntries())
        keys.add (entry.hintKey + "/" + entry.title);

    for (const auto* expected : { "BYPASS/Bypass", "PRESETS/Presets", "SETTINGS/Settings" })
        EXPECT_TRUE (keys.contains (expected)) << expected;

    // The check above is met by a single match, so the entries that share the presets key are
    // counted separately.
    int presets = 0;
    for (const auto& key : keys)
        presets += key == "PRESETS/Presets" ? 1 : 0;
    EXPECT_EQ (presets, 3); // the selector and both arrows
}

TEST_F (HeaderBaseTest, ClosingTheHeaderClosesItsOpenMenu)
{
    auto header = std::make_unique<TestHeader> (*editor, *manager, nullptr);
    header->setBounds (0, 0, 1000, 60);
    editor->addAndMakeVisible (*header);
    // The menu has to be really open for this test, so the editor is put into a window first. 735
    // is the editor's 700 plus the 35 of the hints strip.
    BV::Test::TestWindow window (*editor, 1000, 735);
    header->openSettingsMenu();
    BV::Test::pumpMessages();
    // Without an open menu here, the zero expected at the end would prove nothing.
    ASSERT_GT (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    header.reset();
    BV::Test::pumpMessages();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (HeaderBaseTest, PictureOfTheSettingsMenu)
{
    // The editor belongs to the fixture and outlives this local object, so it has to let go of it
    // before the test ends.
    BV::LookAndFeel lookAndFeel;
    editor->setLookAndFeel (&lookAndFeel);
    setHints (true);
    auto header = std::make_unique<TestHeader> (*editor, *manager, nullptr);
    editor->addAndMakeVisible (*header);
    header->setBounds (0, 0, 1000, 60);
    BV::Test::TestWindow window (*editor, 1000, 735);

    // The menu closes itself when another program on the shared display takes the focus or the
    // pointer. Its picture is taken in the same step that finds it showing, so it cannot close in
    // between; a menu that closed before it was found is opened again, a bounded number of times.
    const auto findMenuWindow = [&]() -> juce::Component*
    {
        // Takes the first showing, non-empty desktop component other than the test window's holder
        // as the menu.
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* c = juce::Desktop::getInstance().getComponent (i);
                c != &window.getHolder() && c->isShowing() && c->getWidth() > 0 && c->getHeight() > 0)
                return c;
        return nullptr;
    };

    juce::Image image;
    for (int attempt = 0; attempt < 10 && !image.isValid(); ++attempt)
    {
        header->openSettingsMenu();
        BV::Test::pumpMessagesUntil (
            [&]
            {
                if (auto* menuWindow = findMenuWindow())
                    image = menuWindow->createComponentSnapshot (menuWindow->getLocalBounds());
                return image.isValid();
            },
            3000);
        // The old menu must be gone before the next attempt, or findMenuWindow could pick it up
        // while it is closing.
        juce::PopupMenu::dismissAllActiveMenus();
        BV::Test::pumpMessagesUntil ([&] { return findMenuWindow() == nullptr; }, 3000);
    }
    ASSERT_TRUE (image.isValid()) << "the menu never showed";

    BV::Test::savePng (image, "tolvane-settings-menu");
    EXPECT_GT (image.getHeight(), 100);

    header.reset();
    editor->setLookAndFeel (nullptr);
    setHints (false);
}
