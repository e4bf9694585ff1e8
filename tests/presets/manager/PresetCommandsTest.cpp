#include "ManagerFixture.h"

#include <thread>

namespace
{
using PresetCommands = BV::Test::ManagerTest;
using BV::Test::run;
using BV::Test::typeIntoSaveDialog;

const juce::StringArray saveFailed{ "Error while saving preset" };

juce::StringArray titlesOf (const std::vector<BV::Test::ShownAlert>& shown)
{
    juce::StringArray titles;
    for (const auto& alert : shown)
        titles.add (alert.title);
    return titles;
}

TEST_F (PresetCommands, SavePresetWritesTheCurrentUserPresetAndClearsTheFlag)
{
    const auto file = writePreset (user.getChildFile ("Mine.pst"), -1.0f);
    manager->loadPresetsFiles();
    manager->loadPreset (2);
    processor.set ("GAIN", -11.0f);
    Emissions emissions (*manager);

    run (*manager, "Save preset");

    EXPECT_FALSE (manager->isModified());
    EXPECT_EQ (emissions.saved, 1);
    EXPECT_EQ (emissions.modified, 1); // the selector's text follows the flag
    auto fresh = make();
    processor.set ("GAIN", 0.0f);
    ASSERT_TRUE (fresh->loadStateFromXml (fresh->loadPresetFile (file).get(), false));
    EXPECT_FLOAT_EQ (processor.value ("GAIN"), -11.0f);
    fresh->removeAllListeners();
}

TEST_F (PresetCommands, AFailedSaveShowsOneAlertAndLeavesFileAndStateAsTheyWere)
{
    const auto file = writePreset (user.getChildFile ("Mine.pst"), -1.0f);
    const auto before = file.loadFileAsString();
    manager->loadPresetsFiles();
    manager->loadPreset (2);
    processor.set ("GAIN", -11.0f);
    (void) alerts.take();

    {
        const BV::Test::FileSizeLimit full (64);
        run (*manager, "Save preset");
        run (*manager, "Save as default");
    }

    EXPECT_EQ (titlesOf (alerts.take()), (juce::StringArray{ saveFailed[0], saveFailed[0] }));
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_FALSE (manager->getDefaultPresetFile().exists());
    EXPECT_TRUE (manager->isModified());
    EXPECT_FLOAT_EQ (processor.value ("GAIN"), -11.0f); // the old default was not loaded over it
    EXPECT_EQ (manager->getCurrentPresetName(), "Mine");
}

TEST_F (PresetCommands, SaveAsDefaultWritesAndReloadsTheDefaultFile)
{
    processor.set ("GAIN", -13.0f);
    run (*manager, "Save as default");
    processor.set ("GAIN", 0.0f);

    manager->loadDefaultPreset();
    EXPECT_FLOAT_EQ (processor.value ("GAIN"), -13.0f);
    EXPECT_EQ (namesIn (child (manager->getRootItem(), "User")), (juce::StringArray{ "default:2" }));
    EXPECT_EQ (manager->getCurrentPresetId(), 2);
}

TEST_F (PresetCommands, SaveAsTakesANameWithoutExtensionAndAsksBeforeReplacingAFile)
{
    user.createDirectory();
    processor.set ("GAIN", -21.0f);
    run (*manager, "Save as...");
    ASSERT_TRUE (typeIntoSaveDialog ("Mix"));

    const auto file = user.getChildFile ("Mix.pst");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (manager->getCurrentPresetFile(), file);
    EXPECT_TRUE (manager->isCurrentPresetUserPreset());
    EXPECT_EQ (manager->getCurrentPresetName(), "Mix");
    EXPECT_TRUE (alerts.take().empty());

    // Again under the same name: the dialog saw no file "Mix", so the manager asks.
    processor.set ("GAIN", -22.0f);
    run (*manager, "Save as...");
    ASSERT_TRUE (typeIntoSaveDialog ("Mix"));
    const auto asked = alerts.take();
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].buttons, (juce::StringArray{ "Yes", "No" }));

    ASSERT_TRUE (alerts.press ("No"));
    auto check = make();
    processor.set ("GAIN", 0.0f);
    check->loadStateFromXml (check->loadPresetFile (file).get(), false);
    EXPECT_FLOAT_EQ (processor.value ("GAIN"), -21.0f);

    processor.set ("GAIN", -22.0f);
    run (*manager, "Save as...");
    ASSERT_TRUE (typeIntoSaveDialog ("Mix"));
    ASSERT_TRUE (alerts.press ("Yes"));
    processor.set ("GAIN", 0.0f);
    check->loadStateFromXml (check->loadPresetFile (file).get(), false);
    EXPECT_FLOAT_EQ (processor.value ("GAIN"), -22.0f);
    check->removeAllListeners();
}

TEST_F (PresetCommands, SaveAsKeepsTheExtensionInAnyCaseAndAddsItToEveryOtherName)
{
    user.createDirectory();

    struct Case
    {
        const char* typed;
        const char* file;
        const char* name;
    };

    // Whatever follows a dot in a typed name is part of the name.
    for (const auto& c : { Case{ "Loud.PST", "Loud.PST", "Loud" }, Case{ "Vocal 1.5", "Vocal 1.5.pst", "Vocal 1.5" },
                           Case{ "Notes.txt", "Notes.txt.pst", "Notes.txt" }, Case{ "Mix.", "Mix..pst", "Mix." } })
    {
        SCOPED_TRACE (c.typed);
        run (*manager, "Save as...");
        ASSERT_TRUE (typeIntoSaveDialog (c.typed));
        EXPECT_TRUE (user.getChildFile (c.file).existsAsFile());
        EXPECT_EQ (manager->getCurrentPresetFile(), user.getChildFile (c.file));
        EXPECT_EQ (manager->getCurrentPresetName(), c.name);
        EXPECT_FALSE (manager->isModified());
    }

    EXPECT_EQ (namesIn (child (manager->getRootItem(), "User")),
               (juce::StringArray{ "Loud:2", "Mix.:3", "Notes.txt:4", "Vocal 1.5:5" }));
    EXPECT_TRUE (alerts.take().empty());
}

TEST_F (PresetCommands, TheHostsCopyNamesOnlyAPresetThatARestoreTakesAndOtherwiseShowsTheValuesAsModified)
{
    user.createDirectory();
    const auto outside = scratch / "Projects/Song/MySound.pst";
    outside.getParentDirectory().createDirectory();

    struct Case
    {
        juce::String typed; // into "Save as..."
        bool removed;       // afterwards, behind the manager's back
        const char* storedPath;
        const char* storedModified;
        const char* restoredName;
    };

    const Case cases[]{
        { outside.getFullPathName(), false, "", "1", "Default preset" },
        { "Mix", false, "Mix.pst", "0", "Mix" },
        { "Gone", true, "", "1", "Default preset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        processor.set ("GAIN", -21.0f);
        run (*manager, "Save as...");
        ASSERT_TRUE (typeIntoSaveDialog (c.typed));
        ASSERT_FALSE (manager->isModified());
        if (c.removed)
        {
            ASSERT_TRUE (manager->getCurrentPresetFile().deleteFile());
        }

        juce::XmlElement saved ("Tolvane");
        manager->saveStateToXml (saved, true);
        EXPECT_EQ (saved.getStringAttribute ("FILE_PATH"), c.storedPath);
        EXPECT_EQ (saved.getStringAttribute ("PRESET_MODIFIED"), c.storedModified);

        // The project reopened in a new instance.
        processor.set ("GAIN", 0.0f);
        auto restored = make();
        ASSERT_TRUE (restored->loadStateFromXml (&saved, true));
        EXPECT_FLOAT_EQ (processor.value ("GAIN"), -21.0f);
        EXPECT_EQ (restored->getCurrentPresetName(), c.restoredName);
        EXPECT_EQ (restored->isModified(), juce::String (c.storedModified) == "1");
        restored->removeAllListeners();
    }
    EXPECT_TRUE (alerts.take().empty());
}

TEST_F (PresetCommands, AFailedSaveAsKeepsTheCurrentPreset)
{
    user.createDirectory();
    user.getChildFile ("Taken.pst").createDirectory();
    BV::Test::writeFile (user.getChildFile ("Taken.pst/x"), "");
    Emissions emissions (*manager);

    run (*manager, "Save as...");
    ASSERT_TRUE (typeIntoSaveDialog ("Taken"));
    ASSERT_TRUE (alerts.press ("Yes"));

    EXPECT_EQ (titlesOf (alerts.take()), (juce::StringArray{ "Replace Preset", saveFailed[0] }));
    EXPECT_EQ (manager->getCurrentPresetId(), 1);
    EXPECT_EQ (manager->getCurrentPresetFile(), juce::File());
    EXPECT_FALSE (manager->isCurrentPresetUserPreset());
    EXPECT_EQ (emissions.changed, 0);
}

TEST_F (PresetCommands, DeleteAsksAndThenLoadsThePresetListedBefore)
{
    writePreset (user.getChildFile ("A.pst"), -1.0f);
    const auto b = writePreset (user.getChildFile ("B.pst"), -2.0f);
    manager->loadPresetsFiles();
    manager->loadPreset (3);

    run (*manager, "Delete preset...");
    const auto asked = alerts.take();
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].title, "Delete Preset");
    EXPECT_EQ (asked[0].message, "Are you sure you want to delete this preset ?");
    EXPECT_EQ (asked[0].buttons, (juce::StringArray{ "Yes", "No" }));

    ASSERT_TRUE (alerts.press ("No"));
    EXPECT_TRUE (b.existsAsFile());

    run (*manager, "Delete preset...");
    ASSERT_TRUE (alerts.press ("Yes"));
    EXPECT_FALSE (b.exists());
    EXPECT_EQ (manager->getCurrentPresetName(), "A");
    EXPECT_FLOAT_EQ (processor.value ("GAIN"), -1.0f);
    EXPECT_EQ (namesIn (child (manager->getRootItem(), "User")), (juce::StringArray{ "A:2" }));

    run (*manager, "Delete preset...");
    ASSERT_TRUE (alerts.press ("Yes"));
    EXPECT_EQ (manager->getCurrentPresetName(), "Default preset");
}

TEST_F (PresetCommands, AFailedDeleteShowsItsAlertAndKeepsEverything)
{
    const auto file = writePreset (user.getChildFile ("A.pst"), -1.0f);
    manager->loadPresetsFiles();
    manager->loadPreset (2);

    // A folder with content now stands where the file was.
    file.deleteFile();
    BV::Test::writeFile (file.getChildFile ("inside"), "");

    run (*manager, "Delete preset...");
    ASSERT_TRUE (alerts.press ("Yes"));
    EXPECT_EQ (titlesOf (alerts.take()), (juce::StringArray{ "Delete Preset", "Error while deleting file" }));
    EXPECT_TRUE (file.getChildFile ("inside").existsAsFile());
    EXPECT_EQ (manager->getCurrentPresetName(), "A");
}

TEST_F (PresetCommands, TheConfirmationsDoNothingOnceTheManagerIsGone)
{
    const auto file = writePreset (user.getChildFile ("A.pst"), -1.0f);
    manager->loadPresetsFiles();
    manager->loadPreset (2);

    run (*manager, "Delete preset...");
    manager->removeAllListeners();
    manager.reset();
    EXPECT_TRUE (alerts.press ("Yes"));
    EXPECT_TRUE (file.existsAsFile());

    manager = make();
    const auto before = file.loadFileAsString();
    processor.set ("GAIN", -40.0f);
    run (*manager, "Save as...");
    ASSERT_TRUE (typeIntoSaveDialog ("A"));
    manager->removeAllListeners();
    manager.reset();
    EXPECT_TRUE (alerts.press ("Yes"));
    EXPECT_EQ (file.loadFileAsString(), before);
    manager = make();
}

TEST_F (PresetCommands, AnOpenSaveDialogGoesWithAManagerThatAHostThreadDestroys)
{
    user.createDirectory();
    run (*manager, "Save as...");
    BV::Test::pumpMessages();
    manager->removeAllListeners();

    std::thread ([&] { manager.reset(); }).join();

    EXPECT_FALSE (typeIntoSaveDialog ("Late"));
    EXPECT_FALSE (user.getChildFile ("Late.pst").exists());
    manager = make();
}

TEST_F (PresetCommands, OpeningAMissingUserFolderShowsItsAlert)
{
    const auto open = child (manager->getRootItem(), "User").subItems.back();
    ASSERT_EQ (open.name, "Open Folder location");
    open.action();
    EXPECT_EQ (titlesOf (alerts.take()), (juce::StringArray{ "Could not open directory" }));
}
} // namespace
