/*
 * Runs the presets box against a real manager and preset files on disk. The fixture writes the
 * files and builds the box; the tests then find menu entries by their text and set them off as a
 * closing popup would, without a mouse. Changes reach the box through the message queue, so a test
 * pumps messages before it reads the new text, selection or ticks. Loading a preset goes through
 * an entry's action, while commands such as saving and deleting go through a custom callback that
 * posts its work.
 */
#include "gui/panels/PresetsComboBox.h"
#include "presets/manager/ManagerFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

using BV::PresetsComboBox;

namespace
{
/** Finds an item by its text anywhere in the menu tree; null when there is none. */
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    // The true makes the iterator go into submenus, and the first match in menu order wins. The
    // result points into the menu itself, so it must not be used after the menu is rebuilt or
    // destroyed.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

class PresetsComboBoxTest : public BV::Test::ManagerTest
{
protected:
    PresetsComboBoxTest()
    {
        writePreset (factory.getChildFile ("Bass/Deep.pst"), -6.0f);
        writePreset (factory.getChildFile ("Clean.pst"), -3.0f);
        writePreset (user.getChildFile ("Mine.pst"), 2.0f);
        // The files have to exist by now, since the menu is filled from the folders when the box
        // is built.
        combo = std::make_unique<PresetsComboBox> (*manager);
        BV::Test::pumpMessages();
    }

    ~PresetsComboBoxTest() override
    {
        // The box goes while the base fixture's manager still exists, and the pump then delivers
        // whatever the box left in the queue.
        combo.reset();
        BV::Test::pumpMessages();
    }

    // Gives 0 for a missing entry, which is also the id a JUCE combo box reports when nothing is
    // selected.
    int idOf (const juce::String& text)
    {
        const auto* item = findItem (*combo->getRootMenu(), text);
        return item != nullptr ? item->itemID : 0;
    }

    /** Chooses a preset entry as the popup would: the box selects it and the entry's action runs. */
    void choose (const juce::String& text)
    {
        const auto* item = findItem (*combo->getRootMenu(), text);
        // A failed ASSERT only leaves this helper; the calling test carries on.
        ASSERT_NE (item, nullptr) << text;
        // The action is copied first, because the item would dangle if the selection or the load
        // rebuilt the menu.
        const auto action = item->action;
        combo->setSelectedId (item->itemID);
        action();
        BV::Test::pumpMessages();
    }

    /** Chooses a command as the popup would: its callback runs and the menu reports nothing. */
    bool runCommand (const juce::String& text)
    {
        const auto* item = findItem (*combo->getRootMenu(), text);
        EXPECT_NE (item, nullptr) << text;
        // Commands share the id -2, so they are told apart by their callbacks and never match a
        // preset's id.
        EXPECT_EQ (item->itemID, -2);
        EXPECT_NE (item->customCallback, nullptr);
        // This counted reference keeps the callback alive even if the menu that held it is
        // replaced.
        const auto callback = item->customCallback;
        // A false result tells JUCE not to report the item as chosen, so the box's selection is
        // left alone. The command itself is only posted here and runs in the pump below.
        const auto reported = callback->menuItemTriggered();
        BV::Test::pumpMessages();
        return reported;
    }

    std::unique_ptr<PresetsComboBox> combo;
};
} // namespace

TEST_F (PresetsComboBoxTest, ListsTheFoldersAsTheyAreOnDisk)
{
    const auto& menu = *combo->getRootMenu();
    const auto* factoryItem = findItem (menu, "Factory");
    const auto* bass = findItem (menu, "Bass");
    const auto* userItem = findItem (menu, "User");
    ASSERT_NE (factoryItem, nullptr);
    ASSERT_NE (bass, nullptr);
    ASSERT_NE (userItem, nullptr);
    EXPECT_NE (factoryItem->subMenu, nullptr);
    EXPECT_NE (bass->subMenu, nullptr);
    EXPECT_NE (userItem->subMenu, nullptr);
    EXPECT_NE (findItem (*bass->subMenu, "Deep"), nullptr);
    EXPECT_NE (findItem (*userItem->subMenu, "Mine"), nullptr);
    EXPECT_NE (findItem (*userItem->subMenu, "Open Folder location"), nullptr);
    EXPECT_EQ (idOf ("Default preset"), 1);

    EXPECT_EQ (combo->getText(), "Default preset");
    EXPECT_EQ (combo->getSelectedId(), 1);
    EXPECT_EQ (combo->getJustificationType(), juce::Justification::centred);
    EXPECT_FALSE (combo->getWantsKeyboardFocus());
}

TEST_F (PresetsComboBoxTest, AnEmptyFactoryFolderIsAPlainEntry)
{
    combo.reset();
    factory.deleteRecursively();
    factory.createDirectory();
    combo = std::make_unique<PresetsComboBox> (*manager);

    const auto* factoryItem = findItem (*combo->getRootMenu(), "Factory");
    ASSERT_NE (factoryItem, nullptr);
    // With no presets inside, the folder gets no submenu and the id -1, which is neither a
    // preset's nor a command's.
    EXPECT_EQ (factoryItem->subMenu, nullptr);
    EXPECT_EQ (factoryItem->itemID, -1);
}

TEST_F (PresetsComboBoxTest, TicksTheCurrentPresetAndTheFoldersThatHoldIt)
{
    choose ("Deep");
    EXPECT_EQ (combo->getText(), "Deep");
    EXPECT_EQ (combo->getSelectedId(), idOf ("Deep"));
    EXPECT_FLOAT_EQ (processor.value ("GAIN"), -6.0f);

    const auto& menu = *combo->getRootMenu();
    // Deep lies in Factory/Bass, so both folders on its path are ticked.
    EXPECT_TRUE (findItem (menu, "Factory")->isTicked);
    EXPECT_TRUE (findItem (menu, "Bass")->isTicked);
    EXPECT_FALSE (findItem (menu, "User")->isTicked);

    choose ("Mine");
    EXPECT_EQ (combo->getText(), "Mine");
    // The root menu is fetched again, as the reference above may not survive the choice of another
    // preset.
    EXPECT_FALSE (findItem (*combo->getRootMenu(), "Factory")->isTicked);
    EXPECT_TRUE (findItem (*combo->getRootMenu(), "User")->isTicked);
}

TEST_F (PresetsComboBoxTest, OpensOnThePresetThatAHostRestoredWhileItWasShowing)
{
    choose ("Deep");
    auto document = manager->createStateXml (true);
    // The path is relative, and USER_PRESET set to 1 makes it count from the user folder, so this
    // names the fixture's Mine.pst.
    document.setAttribute ("FILE_PATH", "Mine.pst");
    document.setAttribute ("USER_PRESET", "1");
    ASSERT_TRUE (manager->loadStateFromXml (&document, true));
    BV::Test::pumpMessages();

    combo->showPopup();
    BV::Test::pumpMessages();
    // The popup is open without a user to close it, so it is dismissed before the checks.
    juce::PopupMenu::dismissAllActiveMenus();
    BV::Test::pumpMessages();

    EXPECT_EQ (combo->getText(), "Mine");
    EXPECT_EQ (combo->getSelectedId(), idOf ("Mine"));
    EXPECT_FALSE (findItem (*combo->getRootMenu(), "Factory")->isTicked);
    EXPECT_TRUE (findItem (*combo->getRootMenu(), "User")->isTicked);
}

TEST_F (PresetsComboBoxTest, AFactoryPresetNamedThroughALinkInTheUserFolderCanBeNeitherSavedNorDeleted)
{
    // A factory pack linked into the user folder is listed once, under "Factory".
    const auto warm = writePreset (factory.getChildFile ("Pack/Warm.pst"), -9.0f);
    // Kept to prove at the end that no save has rewritten the factory file.
    const auto factoryText = warm.loadFileAsString();
    ASSERT_EQ (symlink (factory.getChildFile ("Pack").getFullPathName().toRawUTF8(),
                        user.getChildFile ("Linked").getFullPathName().toRawUTF8()),
               0);

    // A user preset's menu, still open when the host restores its state, and the question
    // "Delete preset..." asked, still showing then.
    const auto mine = user.getChildFile ("Mine.pst");
    // A user preset is current at first, which is why both commands are enabled when their
    // callbacks are collected.
    choose ("Mine");
    // Counted references stand in for the open menu: the callbacks stay usable after the box has
    // rebuilt its own menu.
    std::vector<juce::ReferenceCountedObjectPtr<juce::PopupMenu::CustomCallback>> openMenu;
    for (const auto* text : { "Save preset", "Delete preset..." })
    {
        const auto* item = findItem (*combo->getRootMenu(), text);
        ASSERT_NE (item, nullptr) << text;
        ASSERT_TRUE (item->isEnabled) << text;
        openMenu.emplace_back (item->customCallback);
    }
    openMenu.back()->menuItemTriggered();
    ASSERT_EQ (alerts.take().size(), 1u);

    auto document = manager->createStateXml (true);
    // User/Linked points to Factory/Pack, so this path leads to the factory's Warm.pst although
    // the state calls it a user preset.
    document.setAttribute ("FILE_PATH", juce::File::addTrailingSeparator ("Linked") + "Warm.pst");
    document.setAttribute ("USER_PRESET", "1");
    ASSERT_TRUE (manager->loadStateFromXml (&document, true));
    // Moves GAIN from the preset's -9 to 4, so a save that slipped through would change the file's
    // text.
    processor.set ("GAIN", 4.0f);
    BV::Test::pumpMessages();

    // The question was asked about Mine, but Warm is current when it is answered, so a Yes must
    // delete neither file.
    ASSERT_TRUE (alerts.press ("Yes"));
    for (const auto& callback : openMenu)
        callback->menuItemTriggered();
    BV::Test::pumpMessages();
    EXPECT_TRUE (alerts.take().empty()); // not asked again
    EXPECT_TRUE (warm.existsAsFile());
    EXPECT_TRUE (mine.existsAsFile());

    // Opened again, the menu offers the factory preset as any other.
    combo->showPopup();
    BV::Test::pumpMessages();
    juce::PopupMenu::dismissAllActiveMenus();
    BV::Test::pumpMessages();
    EXPECT_EQ (combo->getText(), "Warm *");
    // The manager reports the link's target, not the path through the user folder.
    EXPECT_EQ (manager->getCurrentPresetFile(), warm);
    EXPECT_TRUE (findItem (*combo->getRootMenu(), "Factory")->isTicked);
    for (const auto* text : { "Save preset", "Delete preset..." })
        EXPECT_FALSE (findItem (*combo->getRootMenu(), text)->isEnabled) << text;

    EXPECT_EQ (warm.loadFileAsString(), factoryText);
}

TEST_F (PresetsComboBoxTest, MarksAChangeMadeOnAnotherThread)
{
    choose ("Clean");
    // The join ensures that the change is complete before the text is read, so an unchanged text
    // can only mean that the update waits for the message loop.
    std::thread ([this] { processor.set ("GAIN", 5.0f); }).join();
    EXPECT_EQ (combo->getText(), "Clean"); // the text follows on the message thread

    BV::Test::pumpMessages();
    EXPECT_EQ (combo->getText(), "Clean *");
    EXPECT_EQ (combo->getSelectedId(), 0); // no entry reads "Clean *"

    // Choosing the same preset again reloads its file, which discards the change and its mark.
    choose ("Clean");
    EXPECT_EQ (combo->getText(), "Clean");
}

TEST_F (PresetsComboBoxTest, CommandsRunAfterTheMenuAndKeepTheSelection)
{
    choose ("Mine");
    const auto selected = combo->getSelectedId();

    // Save preset: the user preset is rewritten, and " *" goes.
    processor.set ("GAIN", 7.0f);
    BV::Test::pumpMessages();
    ASSERT_EQ (combo->getText(), "Mine *");
    EXPECT_FALSE (runCommand ("Save preset"));
    EXPECT_EQ (combo->getText(), "Mine");
    // The selection was 0 while the text read "Mine *"; saving brings back the entry's id.
    EXPECT_EQ (combo->getSelectedId(), selected);
    // Looks for a quoted value that begins with 7, where the fixture wrote 2.
    EXPECT_TRUE (user.getChildFile ("Mine.pst").loadFileAsString().contains ("\"7"));

    // Delete preset... asks first.
    EXPECT_FALSE (runCommand ("Delete preset..."));
    const auto asked = alerts.take();
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].title, "Delete Preset");
    EXPECT_EQ (combo->getSelectedId(), selected);
    // Closes the question unanswered, so nothing is deleted.
    alerts.closeAll();

    // Save as default writes the user's default file.
    EXPECT_FALSE (runCommand ("Save as default"));
    EXPECT_TRUE (manager->getDefaultPresetFile().existsAsFile());
    EXPECT_EQ (combo->getSelectedId(), selected);
}

TEST_F (PresetsComboBoxTest, ChoicesArrivingAfterTheBoxHasGoneDoNothing)
{
    const auto* entry = findItem (*combo->getRootMenu(), "Deep");
    const auto* command = findItem (*combo->getRootMenu(), "Save as default");
    ASSERT_NE (entry, nullptr);
    ASSERT_NE (command, nullptr);
    // The action and the callback are held apart from the menu, because the box takes its menu
    // with it when it goes.
    const auto load = entry->action;
    const juce::ReferenceCountedObjectPtr<juce::PopupMenu::CustomCallback> save = command->customCallback;

    save->menuItemTriggered(); // posts the command, as the closing menu does
    combo.reset();
    BV::Test::pumpMessages();
    // Unlike the posted command, this runs directly, so the action itself has to notice that its
    // box is gone.
    load();

    EXPECT_FALSE (manager->getDefaultPresetFile().existsAsFile());
    // Id 1 is the default preset, so Deep was not loaded.
    EXPECT_EQ (manager->getCurrentPresetId(), 1);
}

TEST_F (PresetsComboBoxTest, ADisconnectedOrDestroyedBoxHearsNothing)
{
    combo->disconnectFromPresetsManager();
    combo->disconnectFromPresetsManager(); // a second call does nothing
    EXPECT_FALSE (combo->isConnected());

    // The manager does change its preset, but the disconnected box keeps its old text.
    manager->loadPreset (2);
    BV::Test::pumpMessages();
    EXPECT_EQ (combo->getText(), "Default preset");

    // A change queued before the box goes finds it gone.
    combo = std::make_unique<PresetsComboBox> (*manager);
    processor.set ("GAIN", -1.0f);
    combo.reset();
    BV::Test::pumpMessages();
    // Reaching this point is the check: the queued change was delivered without using the
    // destroyed box.
    SUCCEED();
}
