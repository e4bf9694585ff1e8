/*
 * Checks how the settings manager registers preferences, reads them from its XML file and writes
 * them back, including damaged files and failed saves. Values flow from the file into parameters
 * that have already been added, so a load has to follow each registration, and Prefs.addAll does
 * that. The manager is a single shared instance: deleting it drops its registrations, and the next
 * manager() call builds an empty one. The file on disk is shared as well, so the fixture locks it
 * and clears its folder around each test.
 */
#include "presets/settings/SettingsManager.h"
#include "presets/folders/Folders.h"

#include "../support/Mutations.h"
#include "../support/PresetsTestSupport.h"

namespace
{
// One parameter of each kind with its default: hints on, width 750 and theme Dark. Tests tell
// "left alone" from "loaded" by these defaults.
struct Prefs
{
    std::shared_ptr<BV::ButtonParameter> hints =
        std::make_shared<BV::ButtonParameter> ("HINTS", "Hints", true, nullptr, "ON", "OFF");
    // The range is 250 to 4000 with an interval of 0, so there is no snapping and a width such as
    // 1024.5 is kept exactly.
    std::shared_ptr<BV::SliderParameter> width = std::make_shared<BV::SliderParameter> (
        "PLG_W", "Plugin Width", "px", juce::NormalisableRange<double> (250.0, 4000.0, 0.0, 1.0), 750.0);
    std::shared_ptr<BV::ChoiceParameter> theme =
        std::make_shared<BV::ChoiceParameter> ("THEME", "Theme", juce::StringArray{ "Dark", "Light" }, 0);

    /** Adds them as the processor does: each one that is taken is followed by a reload. */
    int addAll (BV::SettingsManager& manager)
    {
        int added = 0;
        // A refused parameter ends the condition early, so it is neither counted nor followed by a
        // reload.
        if (manager.addParameter (hints) && ++added > 0)
            manager.loadSettings();
        if (manager.addParameter (width) && ++added > 0)
            manager.loadSettings();
        if (manager.addParameter (theme) && ++added > 0)
            manager.loadSettings();
        return added;
    }
};

/** The settings file is one per user, and the tests run as processes of their own, perhaps at
    once: each holds the file for its whole length. */
class SettingsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lock comes first, since the next steps delete files that another test process could
        // be using.
        fileLock.enter();
        BV::SettingsManager::deleteInstance();
        // The parent is the shared data folder itself, so everything in it goes, not just the
        // settings file.
        file().getParentDirectory().deleteRecursively();
    }

    void TearDown() override
    {
        BV::SettingsManager::deleteInstance();
        file().getParentDirectory().deleteRecursively();
        // Released last, once the folder is gone, so the next holder doesn't find this test's
        // files.
        fileLock.exit();
    }

    juce::InterProcessLock fileLock{ "tolvane-test-settings-file" };

    static juce::File file() { return BV::SettingsManager::getSettingsFile(); }
    static BV::SettingsManager& manager() { return *BV::SettingsManager::getInstance(); }
};

// Written by hand: the XML declaration, CR LF line ends, two-space indents.
const char* const storedSettings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                   "\r\n"
                                   "<SETTINGS>\r\n"
                                   "  <PREFS>\r\n"
                                   "    <PARAM id=\"HINTS\" value=\"0\"/>\r\n"
                                   "    <PARAM id=\"PLG_W\" value=\"1024.5\"/>\r\n"
                                   "    <PARAM id=\"THEME\" value=\"1\"/>\r\n"
                                   "  </PREFS>\r\n"
                                   "</SETTINGS>\r\n";

TEST_F (SettingsManagerTest, LivesInTheSharedDataFolder)
{
    EXPECT_EQ (file(), BV::getSharedDataFolder().getChildFile ("settings.prefs"));
}

TEST_F (SettingsManagerTest, WithoutAFileTheDefaultsHoldAndTheFirstSaveCreatesFolderAndFile)
{
    Prefs prefs;
    EXPECT_EQ (prefs.addAll (manager()), 3);
    EXPECT_TRUE (manager().getBoolValue ("HINTS"));
    EXPECT_EQ (prefs.width->getValue(), 750.0f);
    EXPECT_EQ (prefs.theme->getValue(), 0);

    prefs.hints->setValue (false);
    prefs.width->setValue (1024.5f);
    prefs.theme->setValue (1);
    manager().saveSettings();

    // The whole text is compared, so line ends, indents, the order of the entries and the number
    // format are all fixed: false is written as 0 and the width as 1024.5.
    EXPECT_EQ (file().loadFileAsString(), storedSettings);

    // Saving again with the same values gives the same bytes.
    juce::MemoryBlock first, second;
    file().loadFileAsData (first);
    manager().saveSettings();
    file().loadFileAsData (second);
    EXPECT_EQ (first, second);
}

TEST_F (SettingsManagerTest, LoadsEachPreferenceByIdentifierInAnyOrder)
{
    // The root's name isn't checked and the unknown id is skipped. The width of 9000 is finite but
    // too large, so it is brought down to the maximum of 4000.
    BV::Test::writeFile (file(), "<?xml version=\"1.0\"?>\n<ANYTHING><PREFS>"
                                 "<PARAM id=\"THEME\" value=\"1\"/><PARAM id=\"UNKNOWN\" value=\"5\"/>"
                                 "<PARAM id=\"PLG_W\" value=\"9000\"/><PARAM id=\"HINTS\" value=\"0\"/>"
                                 "</PREFS></ANYTHING>");
    Prefs prefs;
    prefs.addAll (manager());

    EXPECT_FALSE (manager().getBoolValue ("HINTS"));
    EXPECT_EQ (prefs.width->getValue(), 4000.0f);
    EXPECT_EQ (prefs.theme->getValue(), 1);
    // PLG_W exists and is not zero, yet it reads as false because it isn't an on/off preference;
    // an unknown id also reads as false.
    EXPECT_FALSE (manager().getBoolValue ("PLG_W"));
    EXPECT_FALSE (manager().getBoolValue ("NOPE"));
}

TEST_F (SettingsManagerTest, DamagedFilesLeaveTheValuesAsTheyWere)
{
    const auto deep = juce::String::repeatedString ("<PREFS>", 200000);

    // Bad numbers are dropped rather than clamped: inf would otherwise give a width of 4000, and
    // theme 7 would give 1. A PARAM without a value leaves hints on.
    const juce::String contents[]{
        "not xml at all",
        "<SETTINGS><PREFS><PARAM id=\"PLG_W\" value=\"nan\"/><PARAM id=\"THEME\" value=\"7\"/>"
        "<PARAM id=\"HINTS\"/></PREFS></SETTINGS>",
        "<SETTINGS><PREFS><PARAM id=\"PLG_W\" value=\"inf\"/><PARAM id=\"THEME\" value=\"-1\"/></PREFS></SETTINGS>",
        "<SETTINGS><OTHER/></SETTINGS>",
        "<SETTINGS><PREFS><PARAM id=\"PLG_W\" value=\"1000\"",
        deep,
    };

    for (const auto& content : contents)
    {
        // Only the start of the text goes into the trace, since the deep one is 1.4 million
        // characters long.
        SCOPED_TRACE (content.substring (0, 80).toStdString());
        // Each round needs a new manager: the old one would refuse the new Prefs because their ids
        // are already registered, and nothing would be loaded into them.
        BV::SettingsManager::deleteInstance();
        BV::Test::writeFile (file(), content);

        Prefs prefs;
        prefs.addAll (manager());
        EXPECT_TRUE (prefs.hints->getValue());
        EXPECT_EQ (prefs.width->getValue(), 750.0f);
        EXPECT_EQ (prefs.theme->getValue(), 0);
    }

    // A folder where the file should be.
    BV::SettingsManager::deleteInstance();
    // The file left by the last round has to go first, as a folder can't be created where a file
    // exists.
    file().deleteFile();
    file().createDirectory();
    Prefs prefs;
    prefs.addAll (manager());
    EXPECT_EQ (prefs.width->getValue(), 750.0f);
    // Saving must neither replace nor remove the folder that stands in the file's place.
    manager().saveSettings();
    EXPECT_TRUE (file().isDirectory());
}

TEST_F (SettingsManagerTest, ThousandsOfDamagedFilesLeaveEveryPreferenceInItsRange)
{
    Prefs prefs;
    prefs.addAll (manager());
    // SetUp removed the folder, and nothing has been saved yet that would create it again.
    file().getParentDirectory().createDirectory();
    // The fixed seed gives the same damage on every run, so the round number printed with a
    // failure leads back to the same text.
    juce::Random random (7);

    for (int i = 0; i < 2000; ++i)
    {
        const auto damaged = BV::Test::mutateText (storedSettings, random);
        ASSERT_TRUE (file().replaceWithData (damaged.getData(), damaged.getSize()));
        manager().loadSettings();

        // The same parameters go through all rounds and a mutation may leave a valid number, so
        // only the ranges can be checked, not exact values.
        ASSERT_TRUE (std::isfinite (prefs.width->getValue())) << i;
        ASSERT_GE (prefs.width->getValue(), 250.0f) << i;
        ASSERT_LE (prefs.width->getValue(), 4000.0f) << i;
        ASSERT_TRUE (juce::isPositiveAndBelow (prefs.theme->getValue(), 2)) << i;
    }
}

TEST_F (SettingsManagerTest, ASecondInstanceIsRefusedAndDoesNotRereadTheFile)
{
    BV::Test::writeFile (file(), storedSettings);
    Prefs first;
    EXPECT_EQ (first.addAll (manager()), 3);
    EXPECT_EQ (first.width->getValue(), 1024.5f);

    // Moves the width away from the stored 1024.5, so that a reload would show by setting it back.
    first.width->setValue (800.0f);
    Prefs second;
    // All three ids are taken, so nothing is added and no reload runs. The second set keeps its
    // defaults and the manager still points to the first.
    EXPECT_EQ (second.addAll (manager()), 0);

    EXPECT_EQ (first.width->getValue(), 800.0f);
    EXPECT_EQ (second.width->getValue(), 750.0f);
    EXPECT_EQ (manager().prefs.getParameter ("PLG_W"), first.width);
    EXPECT_EQ (manager().registeredIDs, (juce::StringArray{ "HINTS", "PLG_W", "THEME" }));
}

TEST_F (SettingsManagerTest, AFailedSaveKeepsTheOldFile)
{
    BV::Test::writeFile (file(), storedSettings);
    Prefs prefs;
    prefs.addAll (manager());
    prefs.width->setValue (2000.0f);

    {
        // The limit lies far below the length of the stored text, so the save can't complete. The
        // block ends it before the file is read back.
        const BV::Test::FileSizeLimit limit (20);
        manager().saveSettings();
    }

    // The old text must be there in full, which rules out a save that empties or shortens the file
    // before it fails.
    EXPECT_EQ (file().loadFileAsString(), storedSettings);
}

TEST_F (SettingsManagerTest, IsBuiltAgainEmptyAfterShutdownDeletedIt)
{
    Prefs prefs;
    prefs.addAll (manager());
    BV::SettingsManager::deleteInstance();

    // The parameters are still alive in prefs, but the new manager knows none of them until they
    // are added again.
    EXPECT_TRUE (manager().registeredIDs.isEmpty());
    EXPECT_EQ (manager().prefs.getParameter ("HINTS"), nullptr);
}
} // namespace
