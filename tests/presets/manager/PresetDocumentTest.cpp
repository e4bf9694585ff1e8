/*
 * Pins down how presets and the host's saved state look as XML and how much of a damaged or
 * foreign document the manager accepts. Text goes in either as a parsed document handed to
 * loadStateFromXml or as a preset file picked from the menu, and the outcome is read back from the
 * processor's values and the manager's current preset and modified flag. Loads that pass true as
 * the second argument also bring the host attributes FILE_PATH, USER_PRESET and PRESET_MODIFIED
 * into play; plain preset loads pass false. Folders, processor and manager come from the shared
 * fixture, so a test sets the values it depends on before loading.
 */
#include "ManagerFixture.h"

namespace
{
using PresetDocument = BV::Test::ManagerTest;

// The preset form, written by hand: declaration, CR LF, two-space indents, the group before the
// host parameters, "version" the root's only attribute.
const char* const presetText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "\r\n"
                               "<Tolvane version=\"1\">\r\n"
                               "  <HIDDEN>\r\n"
                               "    <PARAM id=\"BALANCE_LAW\" value=\"2\"/>\r\n"
                               "    <PARAM id=\"PAN_LAW\" value=\"3\"/>\r\n"
                               "  </HIDDEN>\r\n"
                               "  <Tolvane>\r\n"
                               "    <PARAM id=\"GAIN\" value=\"-12.5\"/>\r\n"
                               "    <PARAM id=\"HP_SLOPE\" value=\"3.0\"/>\r\n"
                               "    <PARAM id=\"HP_ENABLED\" value=\"1.0\"/>\r\n"
                               "  </Tolvane>\r\n"
                               "</Tolvane>\r\n";

// The whole file is compared as one string, so a change in indentation, line ends, attribute order
// or number format fails here. Host parameters are written as floats with a decimal ("3.0"), the
// two laws as plain integers ("3").
TEST_F (PresetDocument, APresetFileHasTheExactTextForm)
{
    // These five values have to agree with the ones written out in presetText.
    processor.set ("GAIN", -12.5f);
    processor.set ("HP_SLOPE", 3.0f);
    processor.set ("HP_ENABLED", 1.0f);
    processor.balanceLaw->setValue (2);
    processor.panLaw->setValue (3);

    const auto file = user.getChildFile ("Mine.pst");
    ASSERT_TRUE (manager->savePreset (file));
    EXPECT_EQ (file.loadFileAsString(), presetText);
}

// Feeds the hand-written text in rather than the manager's own output, so a mistake shared by
// writer and reader cannot cancel itself out.
TEST_F (PresetDocument, APresetFileLoadsBackEveryValue)
{
    const auto file = BV::Test::writeFile (user.getChildFile ("Mine.pst"), presetText);
    ASSERT_TRUE (manager->loadStateFromXml (manager->loadPresetFile (file).get(), false));

    EXPECT_FLOAT_EQ (processor.value ("GAIN"), -12.5f);
    EXPECT_FLOAT_EQ (processor.value ("HP_SLOPE"), 3.0f);
    EXPECT_FLOAT_EQ (processor.value ("HP_ENABLED"), 1.0f);
    EXPECT_EQ (processor.balanceLaw->getValue(), 2);
    EXPECT_EQ (processor.panLaw->getValue(), 3);
    // Setting five values during a load must not leave the preset marked as changed.
    EXPECT_FALSE (manager->isModified());
}

TEST_F (PresetDocument, TheRootIsFoundByNameInAnyLetterCaseAtOrBelowTheTop)
{
    const char* documents[]{
        "<Tolvane><Tolvane><PARAM id=\"GAIN\" value=\"-3\"/></Tolvane></Tolvane>",
        "<tolvane><TOLVANE><PARAM id=\"GAIN\" value=\"-3\"/></TOLVANE></tolvane>",
        "<Host><Other/><Tolvane><Tolvane><PARAM id=\"GAIN\" value=\"-3\"/></Tolvane></Tolvane></Host>",
    };

    for (const auto* text : documents)
    {
        SCOPED_TRACE (text);
        // Put back to 0 for every document, so that -3 can only come from the one just loaded and
        // not from the round before.
        processor.set ("GAIN", 0.0f);
        EXPECT_TRUE (manager->loadStateFromXml (juce::parseXML (text).get(), false));
        EXPECT_FLOAT_EQ (processor.value ("GAIN"), -3.0f);
    }

    // A document without the root and a null pointer are both refused with false, and Gain stays
    // at 1 to show that a refused load changes nothing.
    processor.set ("GAIN", 1.0f);
    EXPECT_FALSE (manager->loadStateFromXml (juce::parseXML ("<Host><Other/></Host>").get(), false));
    EXPECT_FALSE (manager->loadStateFromXml (nullptr, false));
    EXPECT_FLOAT_EQ (processor.value ("GAIN"), 1.0f);
}

// Only HP_SLOPE is named, so it goes from 2 to 0. GAIN is absent from its group and the HIDDEN
// group is absent altogether; neither case resets anything to a default.
TEST_F (PresetDocument, APresetLackingValuesLeavesThemAsTheyAre)
{
    processor.set ("GAIN", -6.0f);
    processor.set ("HP_SLOPE", 2.0f);
    processor.balanceLaw->setValue (3);

    ASSERT_TRUE (manager->loadStateFromXml (
        juce::parseXML ("<Tolvane><Tolvane><PARAM id=\"HP_SLOPE\" value=\"0\"/></Tolvane></Tolvane>").get(), false));

    EXPECT_FLOAT_EQ (processor.value ("GAIN"), -6.0f);
    EXPECT_FLOAT_EQ (processor.value ("HP_SLOPE"), 0.0f);
    EXPECT_EQ (processor.balanceLaw->getValue(), 3);
}

TEST_F (PresetDocument, TheHostsCopyCarriesTheCurrentPresetAndFlagAndRestoresThemInANewInstance)
{
    const auto file = writePreset (user.getChildFile ("Sub/Mine.pst"), -9.0f);
    manager->loadPresetsFiles();
    // In the root, index 0 is the default entry, 1 a separator, 2 the factory folder and 3 the
    // user folder; the next two zeros pick "Sub" and the preset inside it.
    manager->loadPreset (manager->getRootItem().subItems[3].subItems[0].subItems[0].id);
    ASSERT_EQ (manager->getCurrentPresetFile(), file);
    // Moves Gain away from the file's -9. That marks the preset as modified, and it lets the check
    // on the restored instance tell the host's values (-10) from a fresh read of the file (-9).
    processor.set ("GAIN", -10.0f);

    juce::XmlElement saved ("Tolvane");
    manager->saveStateToXml (saved, true);
    EXPECT_EQ (saved.getStringAttribute ("FILE_PATH"), "Sub/Mine.pst");
    EXPECT_EQ (saved.getStringAttribute ("USER_PRESET"), "1");
    EXPECT_EQ (saved.getStringAttribute ("PRESET_MODIFIED"), "1");
    // Attribute indexes start at 0, so "version" comes fourth here, whereas in a preset file it is
    // the root's only attribute.
    EXPECT_EQ (saved.getAttributeName (3), "version");

    // A second processor and manager over the same two folders. Apart from the files on disk, only
    // the saved element links them to the first pair.
    BV::Test::TinyProcessor other;
    BV::PresetsManager restored (factory, user, "Tolvane", nullptr);
    restored.add (other.state);
    restored.add (other.hidden);
    BV::Test::ManagerTest::Emissions emissions (restored);

    ASSERT_TRUE (restored.loadStateFromXml (&saved, true));
    EXPECT_FLOAT_EQ (other.value ("GAIN"), -10.0f);
    EXPECT_EQ (restored.getCurrentPresetFile(), file);
    EXPECT_EQ (restored.getCurrentPresetName(), "Mine");
    EXPECT_TRUE (restored.isCurrentPresetUserPreset());
    EXPECT_TRUE (restored.isModified());
    // Restoring the host's state sets the current preset without announcing a change.
    EXPECT_EQ (emissions.changed, 0);
    // Listeners are detached while both objects are alive; emissions was declared after restored
    // and is therefore destroyed first.
    restored.removeAllListeners();
}

// A path in the host's state decides which file later commands overwrite or delete, so each row
// checks the resulting current file, its user flag, the modified flag and whether those commands
// are enabled.
TEST_F (PresetDocument, ARestoredPathIsTakenOnlyWhenItNamesAnExistingPresetFileInsideAPresetFolder)
{
    // The decoys differ in one respect each: notes.txt lies in the user folder but is no preset,
    // while Beside.pst and Victim.pst are presets lying outside both folders.
    BV::Test::writeFile (user.getChildFile ("notes.txt"), "text");
    BV::Test::writeFile (scratch / "Shared/settings.prefs", "<SETTINGS/>");
    writePreset (factory.getChildFile ("Factory one.pst"), -1.0f);
    writePreset (user.getChildFile ("Mine.pst"), -2.0f);
    writePreset (user.getChildFile ("Other.pst"), -5.0f);
    const auto outside = writePreset (scratch / "Elsewhere/Victim.pst", -3.0f);
    writePreset (scratch / "Shared/Beside.pst", -4.0f);

    struct Case
    {
        juce::String path;
        // Kept as text because the attribute's spelling is part of the test: " yes" selects the
        // user folder, where "Factory one.pst" does not exist, and "no" selects the factory
        // folder, where it does.
        const char* userPreset;
        const char* current; // afterwards; "Mine" was current before
        bool isUser;
        bool modified; // the state says it is not
    };

    // A path starts from the folder the flag selects, yet the user flag afterwards follows where
    // the file really lies. "../../Shared/Presets/Other.pst" with "0" climbs two levels from the
    // factory folder and comes down into the user folder, so Other ends up as a user preset.
    const Case cases[]{
        // Inside the folders: an existing preset file is taken with the state's flag; one that
        // has gone keeps the current preset, which then shows the values as modified.
        { "Gone.pst", "1", "Mine", true, true },
        { "Factory one.pst", " yes", "Mine", true, true },
        { "Factory one.pst", "0", "Factory one", false, false },
        { "Factory one.pst", "no", "Factory one", false, false },
        { "Other.pst", "1", "Other", true, false },
        // The default file is current with the user flag off, so it is stored relative to the
        // factory folder.
        { "../../Shared/Presets/Other.pst", "0", "Other", true, false },
        // A file that cannot be taken: the values are not those of the preset shown.
        { "notes.txt", "1", "Mine", true, true },
        // Out of the folders: no current file.
        { "../settings.prefs", "1", "", false, true },
        { outside.getFullPathName(), "1", "", false, true },
        { outside.getFullPathName(), "0", "", false, true },
        { "../Beside.pst", "1", "", false, true },
        { "../../Elsewhere/Victim.pst", "1", "", false, true },
        { "Sub/../../../Elsewhere/Victim.pst", "0", "", false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path + " user " + c.userPreset);
        // A new manager per row, brought to "Mine" first, so that "kept the current preset" and
        // "no current file" can be told apart and no row inherits the result of another.
        auto fresh = make();
        fresh->loadPreset (child (child (fresh->getRootItem(), "User"), "Mine").id);
        ASSERT_EQ (fresh->getCurrentPresetName(), "Mine");

        // The state claims to be unmodified and carries no values, so a true in the modified
        // column is the manager's own verdict on the path.
        auto document = juce::parseXML ("<Tolvane PRESET_MODIFIED=\"0\"><Tolvane/></Tolvane>");
        document->setAttribute ("FILE_PATH", c.path);
        document->setAttribute ("USER_PRESET", c.userPreset);

        ASSERT_TRUE (fresh->loadStateFromXml (document.get(), true));
        EXPECT_EQ (fresh->getCurrentPresetFile().getFileNameWithoutExtension(), c.current);
        // With no current file the manager still has a name to show, that of the default entry.
        EXPECT_EQ (fresh->getCurrentPresetName(), *c.current != 0 ? c.current : "Default preset");
        EXPECT_EQ (fresh->isCurrentPresetUserPreset(), c.isUser);
        EXPECT_EQ (fresh->isModified(), c.modified);

        // What "Save preset" would overwrite and "Delete preset..." delete.
        for (const auto* command : { "Save preset", "Delete preset..." })
            EXPECT_EQ (child (fresh->getRootItem(), command).enabled, c.isUser) << command;
        fresh->removeAllListeners();
    }
}

// The tag of a child is irrelevant and its id decides. Among several children for one parameter
// the last holdable value wins: -3, -5, -7 gives -7, while -12 followed by nan gives -12. If none
// is holdable, the value from before the load stays.
TEST_F (PresetDocument, PresetChildrenOfAnyTagThatNameAParameterBringOnlyValuesItCanHold)
{
    struct Case
    {
        const char* children; // of the host parameters' element
        float gain, slope;
    };

    // Before each load Gain is -4 and the slope 2. JUCE's own reading gives +24 dB, then the
    // default 0 dB, for the first two.
    const Case cases[]{
        { R"(<PARAM id="GAIN" value="-4"/><X id="GAIN" value="inf"/>)", -4.0f, 2.0f },
        { R"(<PARAM id="GAIN" value="-4"/><X id="GAIN"/>)", -4.0f, 2.0f },
        { R"(<X id="GAIN" value=" "/><PARAM id="HP_SLOPE" value="2"/><Y id="HP_SLOPE" value="nan"/>)", -4.0f, 2.0f },
        { R"(<X id="GAIN" value="-3"/><Y id="HP_SLOPE" value="0"/>)", -3.0f, 0.0f },
        { R"(<X id="GAIN" value="-3"/><PARAM id="GAIN" value="-5"/><Y id="GAIN" value="-7"/>)", -7.0f, 2.0f },
        // The copies that the case above left in the tree do not stand for the value held.
        { R"(<X id="GAIN" value="nan"/>)", -4.0f, 2.0f },
        // A damaged child counts as absent: the last valid one wins.
        { R"(<PARAM id="GAIN" value="-12"/><X id="GAIN" value="nan"/>)", -12.0f, 2.0f },
        { R"(<Y id="HP_SLOPE" value="3"/><X id="GAIN" value="-12"/><PARAM id="GAIN"/><Z id="HP_SLOPE" value="-inf"/>)",
          -12.0f, 3.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.children);
        // The same file name serves every row, so it remains the only preset in the folders and
        // gets id 2, right after the default entry's 1.
        const auto file = BV::Test::writeFile (
            user.getChildFile ("Odd.pst"), juce::String ("<Tolvane><Tolvane>") + c.children + "</Tolvane></Tolvane>");
        // Needed in every round, as the previous row may have left other values, such as -7 for
        // Gain.
        processor.set ("GAIN", -4.0f);
        processor.set ("HP_SLOPE", 2.0f);
        manager->loadPresetsFiles();
        manager->loadPreset (2);
        ASSERT_EQ (manager->getCurrentPresetFile(), file);

        EXPECT_FLOAT_EQ (processor.value ("GAIN"), c.gain);
        EXPECT_FLOAT_EQ (processor.value ("HP_SLOPE"), c.slope);

        // What is saved next is in the usual form again.
        const auto saved = manager->createStateXml (false);
        // Tags such as X or Y that came in with the file must not find their way into what is
        // written.
        for (const auto* element : saved.getChildByName ("Tolvane")->getChildIterator())
            EXPECT_EQ (element->getTagName(), "PARAM");
    }
    // Damaged values are passed over silently, without an alert to the user.
    EXPECT_TRUE (alerts.take().empty());
}

// The two groups react differently. Gain keeps its -4 when given nan, and the slope keeps its
// starting 1 when given inf. BALANCE_LAW, set to 1 beforehand, reads 0 after being given 7: it is
// neither kept nor clamped to the nearest law.
TEST_F (PresetDocument, ValuesFromOutsideThatCannotBeHeldAreIgnored)
{
    processor.set ("GAIN", -4.0f);
    processor.balanceLaw->setValue (1);

    ASSERT_TRUE (manager->loadStateFromXml (juce::parseXML (R"(<Tolvane>
        <HIDDEN><PARAM id="BALANCE_LAW" value="7"/><PARAM id="PAN_LAW" value="-3"/></HIDDEN>
        <Tolvane><PARAM id="GAIN" value="nan"/><PARAM id="HP_SLOPE" value="inf"/></Tolvane></Tolvane>)")
                                                .get(),
                                            false));

    EXPECT_FLOAT_EQ (processor.value ("GAIN"), -4.0f);
    EXPECT_FLOAT_EQ (processor.value ("HP_SLOPE"), 1.0f);
    EXPECT_EQ (processor.balanceLaw->getValue(), 0);
    EXPECT_EQ (processor.panLaw->getValue(), 1);
}
} // namespace
