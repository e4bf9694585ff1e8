/*
 * Loads presets through the manager and checks what the processor's values, the menu tree, the
 * emission counts and the alerts show afterwards. The tests that need files write them first, and
 * loadPresetsFiles must run before such a file can be loaded by id or by stepping. The default
 * preset holds id 1 and the listed files follow from 2, so the expected ids depend on which files
 * a test writes. Alerts are drained with take, so a later check sees only those raised since the
 * previous one.
 */
#include "ManagerFixture.h"

namespace
{
using PresetLoading = BV::Test::ManagerTest;

TEST_F (PresetLoading, LoadingAPresetSetsItsValuesAndMakesItCurrent)
{
    writePreset (factory.getChildFile ("F.pst"), -20.0f, 3, 2);
    writePreset (user.getChildFile ("U.pst"), -30.0f, 0, 1);
    manager->loadPresetsFiles();
    Emissions emissions (*manager);

    // The factory preset F follows the default preset and gets id 2; the user preset U comes after
    // it with id 3.
    manager->loadPreset (2);
    EXPECT_FLOAT_EQ (processor.value ("GAIN"), -20.0f);
    EXPECT_EQ (processor.balanceLaw->getValue(), 2);
    EXPECT_EQ (manager->getCurrentPresetName(), "F");
    EXPECT_FALSE (manager->isCurrentPresetUserPreset());
    EXPECT_FALSE (child (manager->getRootItem(), "Save preset").enabled);
    EXPECT_FALSE (manager->isModified());
    EXPECT_EQ (emissions.changed, 1);
    EXPECT_EQ (emissions.modified, 2); // set by the first value change, cleared at the end

    manager->loadPreset (3);
    EXPECT_FLOAT_EQ (processor.value ("GAIN"), -30.0f);
    EXPECT_TRUE (manager->isCurrentPresetUserPreset());
    EXPECT_TRUE (child (manager->getRootItem(), "Save preset").enabled);
    EXPECT_TRUE (child (manager->getRootItem(), "Delete preset...").enabled);

    // An id that no preset has is ignored without an alert: U stays current and the change count
    // stays at 2.
    manager->loadPreset (99);
    EXPECT_EQ (manager->getCurrentPresetId(), 3);
    EXPECT_EQ (emissions.changed, 2);
    EXPECT_TRUE (alerts.take().empty());
}

TEST_F (PresetLoading, NextAndPreviousWrapThroughTheDefaultPreset)
{
    writePreset (user.getChildFile ("One.pst"), -1.0f);
    writePreset (user.getChildFile ("Two.pst"), -2.0f);
    manager->loadPresetsFiles();

    // The default is 1, One is 2 and Two is 3. Going forward from 3 wraps to 1, and going back
    // from 1 wraps to 3.
    const std::pair<bool, int> steps[]{
        { true, 2 }, { true, 3 }, { true, 1 }, { false, 3 }, { false, 2 }, { false, 1 }
    };
    for (const auto& [next, expected] : steps)
    {
        next ? manager->loadNextPreset() : manager->loadPreviousPreset();
        EXPECT_EQ (manager->getCurrentPresetId(), expected);
    }
}

TEST_F (PresetLoading, AFileThatFailsToLoadShowsOneAlertAndChangesNothing)
{
    const auto vanishing = writePreset (user.getChildFile ("Vanishing.pst"), -5.0f);
    BV::Test::writeFile (user.getChildFile ("Broken.pst"), "<Tolvane><Tolvane><PARAM id=\"GAIN\" value=\"-7\"");
    BV::Test::writeFile (user.getChildFile ("Foreign.pst"), "<Other><Tolvan/></Other>");
    // 200000 nested elements that are never closed: a parser that recursed once per element
    // without a limit would run out of stack here.
    BV::Test::writeFile (user.getChildFile ("Deep.pst"), juce::String::repeatedString ("<Tolvane>", 200000));
    manager->loadPresetsFiles();
    // Deleted only after the scan, so the preset is still listed and can be chosen, and the
    // failure comes from the load itself.
    vanishing.deleteFile();
    processor.set ("GAIN", -1.0f);
    (void) alerts.take();

    for (const auto* name : { "Vanishing", "Broken", "Deep", "Foreign" })
    {
        SCOPED_TRACE (name);
        // The id is looked up by name just before each load, because a failed load may change the
        // list, as it does for Vanishing.
        manager->loadPreset (child (child (manager->getRootItem(), "User"), name).id);

        const auto shown = alerts.take();
        // Stops here unless there is exactly one alert, since the lines below index shown[0].
        ASSERT_EQ (shown.size(), 1u);
        EXPECT_EQ (shown[0].title, "Wrong Preset File");
        EXPECT_EQ (shown[0].message, "This preset file is corrupted or incompatible.");
        EXPECT_EQ (shown[0].buttons, juce::StringArray{ "Ok" });
        EXPECT_EQ (shown[0].icon, juce::MessageBoxIconType::WarningIcon);
        alerts.closeAll();

        // The gain is still the -1 set above, so nothing of the -7 in Broken's cut-off text was
        // applied.
        EXPECT_FLOAT_EQ (processor.value ("GAIN"), -1.0f);
        EXPECT_EQ (manager->getCurrentPresetId(), 1);
    }

    // The vanished file is no longer listed.
    EXPECT_EQ (namesIn (child (manager->getRootItem(), "User")),
               (juce::StringArray{ "Broken:2", "Deep:3", "Foreign:4" }));
}

TEST_F (PresetLoading, TheReaderTakesTheExtensionInAnyCaseAndOnlyThat)
{
    const auto upper = writePreset (user.getChildFile ("Upper.PST"), -3.0f);
    EXPECT_NE (manager->loadPresetFile (upper), nullptr);

    // Here the extension belongs to the folder, while the file itself is named Preset and has
    // none, so it is refused with an alert.
    const auto folderDot = writePreset (user.getChildFile ("Folder.pst/Preset"), -3.0f);
    EXPECT_EQ (manager->loadPresetFile (folderDot), nullptr);
    EXPECT_EQ (alerts.take().size(), 1u);

    // With the right extension but no XML inside, the reader returns null and raises no alert of
    // its own.
    EXPECT_EQ (manager->loadPresetFile (BV::Test::writeFile (user.getChildFile ("Text.pst"), "no xml")), nullptr);
    EXPECT_TRUE (alerts.take().empty());
}

TEST_F (PresetLoading, TheDefaultPresetIsEveryDefaultValueWithoutAFileAndTheFileWhenThereIsOne)
{
    // Every value is moved off its default first, so the checks below can't pass on values that
    // were never touched.
    processor.set ("GAIN", -8.0f);
    processor.set ("HP_SLOPE", 3.0f);
    processor.balanceLaw->setValue (3);
    processor.panLaw->setValue (0);

    manager->loadDefaultPreset();
    EXPECT_FLOAT_EQ (processor.value ("GAIN"), 0.0f);
    EXPECT_FLOAT_EQ (processor.value ("HP_SLOPE"), 1.0f);
    EXPECT_EQ (processor.balanceLaw->getValue(), 0);
    EXPECT_EQ (processor.panLaw->getValue(), 1);
    EXPECT_EQ (manager->getCurrentPresetName(), "Default preset");
    EXPECT_FALSE (manager->isModified());

    writePreset (manager->getDefaultPresetFile(), -15.0f);
    manager->loadDefaultPreset();
    EXPECT_FLOAT_EQ (processor.value ("GAIN"), -15.0f);
    EXPECT_EQ (manager->getCurrentPresetFile(), manager->getDefaultPresetFile());
    // With a file present the name comes from that file, not the fixed text "Default preset", yet
    // it still doesn't count as a user preset and can't be deleted.
    EXPECT_EQ (manager->getCurrentPresetName(), "default");
    EXPECT_FALSE (manager->isCurrentPresetUserPreset());
    EXPECT_FALSE (child (manager->getRootItem(), "Delete preset...").enabled);
}

TEST_F (PresetLoading, ChangesMarkThePresetModifiedOnceUntilTheNextLoad)
{
    Emissions emissions (*manager);
    processor.set ("GAIN", -1.0f);
    processor.set ("GAIN", -2.0f);
    processor.panLaw->setValue (2);
    EXPECT_TRUE (manager->isModified());
    EXPECT_EQ (emissions.modified, 1);

    manager->loadDefaultPreset();
    EXPECT_FALSE (manager->isModified());

    // From here on parameter changes no longer reach the manager, so isModified keeps the false
    // left by the load.
    manager->removeAllListeners();
    processor.set ("GAIN", -3.0f);
    processor.panLaw->setValue (3);
    EXPECT_FALSE (manager->isModified());
}
} // namespace
