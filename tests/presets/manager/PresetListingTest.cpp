/*
 * Builds real folder trees on disk, many of them tied together with symbolic links, has the
 * manager scan them and checks the menu tree it makes of them. Entries get their ids depth first
 * across the whole menu, starting with 1 for the default entry, so an expected id depends on every
 * preset listed before it. The first tests look at order and at which of several routes to a
 * folder is listed; the last ones follow the current preset through rescans, restored host states,
 * saving and stepping. Links use the POSIX symlink call with absolute targets, so they lead to the
 * same place wherever they lie.
 */
#include "ManagerFixture.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace
{
using PresetListing = BV::Test::ManagerTest;
using Type = BV::PresetsManager::PresetItem::Type;
using BV::Test::run;
using BV::Test::typeIntoSaveDialog;

// Makes a link at the second path that leads to the first, the order symlink itself uses. A failed
// ASSERT here leaves only this helper: the failure is recorded, but the calling test runs on.
void link (const juce::File& target, const juce::File& at)
{
    ASSERT_EQ (symlink (target.getFullPathName().toRawUTF8(), at.getFullPathName().toRawUTF8()), 0)
        << at.getFullPathName();
}

// Resolves links, so two routes to one file give the same string. The path has to exist, since
// canonical throws otherwise.
std::string realPath (const juce::File& file)
{
    return std::filesystem::canonical (file.getFullPathName().toStdString()).string();
}

// Ids run through a folder's contents before its later siblings: default 1, a/Inner 2, "Preset 2"
// 3, "Preset 10" 4, then mine 5 and Zed 6 in the user folder. Folders sort ahead of files, letter
// case is ignored, and digits compare as numbers, so 2 precedes 10.
TEST_F (PresetListing, TheMenuListsFoldersThenFilesInNaturalOrderNumberedDepthFirst)
{
    factory.getChildFile ("B").createDirectory();
    factory.getChildFile ("a").createDirectory();
    writePreset (factory.getChildFile ("Preset 10.pst"), 0);
    writePreset (factory.getChildFile ("Preset 2.pst"), 0);
    writePreset (factory.getChildFile ("a/Inner.pst"), 0);
    writePreset (user.getChildFile ("Zed.pst"), 0);
    writePreset (user.getChildFile ("mine.PST"), 0); // saved from a dialog that kept the capitals
    writePreset (user.getChildFile (".hidden.pst"), 0);
    user.getChildFile (".hiddenFolder").createDirectory();
    BV::Test::writeFile (user.getChildFile ("notes.txt"), "not a preset");
    manager->loadPresetsFiles();

    const auto root = manager->getRootItem();
    // The default entry, a separator, the two folders and the six command items checked at the
    // end.
    ASSERT_EQ (root.subItems.size(), 10u);
    EXPECT_EQ (root.subItems[0].name, "Default preset");
    EXPECT_EQ (root.subItems[0].id, 1);
    EXPECT_EQ (root.subItems[1].type, Type::Separator);

    const auto& factoryItem = child (root, "Factory");
    // In these lists a folder appears as its name with a slash and a preset as its name and id.
    EXPECT_EQ (namesIn (factoryItem), (juce::StringArray{ "a/", "B/", "Preset 2:3", "Preset 10:4" }));
    EXPECT_EQ (namesIn (child (factoryItem, "a")), (juce::StringArray{ "Inner:2" }));
    // A folder with nothing to offer is still listed, unlike the hidden ones.
    EXPECT_TRUE (child (factoryItem, "B").subItems.empty());
    EXPECT_FALSE (factoryItem.isUser);
    EXPECT_FALSE (child (factoryItem, "Preset 2").isUser);

    const auto& userItem = child (root, "User");
    EXPECT_TRUE (userItem.isUser);
    EXPECT_EQ (namesIn (userItem), (juce::StringArray{ "mine:5", "Zed:6" }));
    EXPECT_TRUE (child (userItem, "Zed").isUser);
    // The shown name drops the extension, while the path keeps the complete file name.
    EXPECT_EQ (child (userItem, "Zed").path, user.getChildFile ("Zed.pst").getFullPathName());
    EXPECT_EQ (userItem.subItems.back().name, "Open Folder location");
    EXPECT_EQ (userItem.subItems.back().type, Type::Command);

    juce::StringArray commands;
    // Starts behind the default entry, the separator and the two folders.
    for (size_t i = 4; i < root.subItems.size(); ++i)
        commands.add (root.subItems[i].type == Type::Separator ? "-" : root.subItems[i].name);
    EXPECT_EQ (commands,
               (juce::StringArray{ "-", "Save preset", "Save as...", "Delete preset...", "Save as default", "-" }));
}

// Saving over or deleting needs a current user preset, so those two commands are off, whereas
// "Save as..." is available from the start.
TEST_F (PresetListing, WithoutAnyFoldersTheMenuHoldsTheDefaultAndTheCommands)
{
    const auto root = manager->getRootItem();
    EXPECT_TRUE (namesIn (child (root, "Factory")).isEmpty());
    EXPECT_TRUE (namesIn (child (root, "User")).isEmpty());
    EXPECT_FALSE (child (root, "Save preset").enabled);
    EXPECT_FALSE (child (root, "Delete preset...").enabled);
    EXPECT_TRUE (child (root, "Save as...").enabled);

    // The default is the sole entry, so a step in either direction comes back to id 1 and does not
    // run off the list.
    manager->loadNextPreset();
    EXPECT_EQ (manager->getCurrentPresetId(), 1);
    manager->loadPreviousPreset();
    EXPECT_EQ (manager->getCurrentPresetId(), 1);
}

// A real folder inside the trees is listed where it lies, and links to it are dropped whether they
// sort before or after it. A folder outside is listed under one link only. This also keeps the
// scan from circling through links that lead back to a parent.
TEST_F (PresetListing, AFolderIsListedOnceAtItsOwnPlaceOrElseWhereTheFirstLinkToItLeads)
{
    writePreset (user.getChildFile ("Loop/Inside.pst"), 0);
    user.getChildFile ("Loop/Deeper").createDirectory();
    link (user, user.getChildFile ("Loop/Back"));                            // to the top
    link (user.getChildFile ("Loop"), user.getChildFile ("Loop/Deeper/Up")); // to its parent
    link (user.getChildFile ("Loop"), user.getChildFile ("Again"));          // sorts before its target
    link (user.getChildFile ("Loop"), user.getChildFile ("Zoo"));            // sorts after it
    link (factory, user.getChildFile ("Shop"));                              // to the other tree
    writePreset (factory.getChildFile ("Sold.pst"), 0);

    // A pack kept elsewhere, linked twice; what it links to is listed inside it.
    const auto pack = scratch / "Elsewhere/Pack";
    writePreset (pack.getChildFile ("Far.pst"), 0);
    pack.getChildFile ("Inner").createDirectory();
    // Leads from the outside pack back into the user tree. Loop has its own place there, so "Home"
    // does not show up inside the pack.
    link (user.getChildFile ("Loop"), pack.getChildFile ("Home"));
    writePreset (scratch / "Elsewhere/Second/Near.pst", 0);
    // The folder Second can be reached only by way of the pack, which is why it is listed inside
    // it under the link's name.
    link (scratch / "Elsewhere/Second", pack.getChildFile ("Other"));
    link (pack, user.getChildFile ("Ext"));
    link (pack, user.getChildFile ("Ext2"));

    manager->loadPresetsFiles();

    EXPECT_EQ (namesIn (child (manager->getRootItem(), "Factory")), (juce::StringArray{ "Sold:2" }));
    const auto userItem = child (manager->getRootItem(), "User");
    // "Again" and "Zoo" lead to Loop, "Shop" to the factory folder, and "Ext2" to the pack that
    // "Ext" already shows, so these four are gone.
    EXPECT_EQ (namesIn (userItem), (juce::StringArray{ "Ext/", "Loop/" }));

    const auto& ext = child (userItem, "Ext");
    // The entry keeps the path through the link and not the pack's real location.
    EXPECT_EQ (ext.path, user.getChildFile ("Ext").getFullPathName());
    EXPECT_EQ (namesIn (ext), (juce::StringArray{ "Inner/", "Other/", "Far:4" }));
    EXPECT_EQ (namesIn (child (ext, "Other")), (juce::StringArray{ "Near:3" }));
    EXPECT_EQ (namesIn (child (userItem, "Loop")), (juce::StringArray{ "Deeper/", "Inside:5" }));
    // Deeper holds nothing but the link to its parent, so it stays as an empty folder.
    EXPECT_TRUE (child (child (userItem, "Loop"), "Deeper").subItems.empty());

    // Id 3 is Near, two links away from the user folder: default 1, Sold 2, then Ext/Other/Near.
    manager->loadPreset (3);
    EXPECT_EQ (manager->getCurrentPresetName(), "Near");
}

// Sub can be reached as "A sub" and as "B pack/Sub". The first route is listed, and the pack then
// shows just its own preset, without a second or an empty Sub.
TEST_F (PresetListing, AFolderReachedFirstThroughALinkIsNotListedAgainInsideItsParent)
{
    // The link to the pack's sub-folder sorts before the link to the pack.
    const auto pack = scratch / "Elsewhere/Pack";
    writePreset (pack.getChildFile ("Sub/Inner.pst"), 0);
    writePreset (pack.getChildFile ("Outer.pst"), 0);
    // No preset is written straight into the user folder here, and symlink does not create parent
    // folders.
    user.createDirectory();
    link (pack.getChildFile ("Sub"), user.getChildFile ("A sub"));
    link (pack, user.getChildFile ("B pack"));

    manager->loadPresetsFiles();

    const auto userItem = child (manager->getRootItem(), "User");
    EXPECT_EQ (namesIn (userItem), (juce::StringArray{ "A sub/", "B pack/" }));
    EXPECT_EQ (namesIn (child (userItem, "A sub")), (juce::StringArray{ "Inner:2" }));
    EXPECT_EQ (namesIn (child (userItem, "B pack")), (juce::StringArray{ "Outer:3" }));
}

// Depth decides before menu order. Sub lies four levels down by way of "A/Deep/To Pack/Sub" but
// one level down as "B", so S belongs to B even though A is numbered first: P gets 2 and S gets 3.
TEST_F (PresetListing, OfTwoLinksToOneFolderTheOneNearerTheTopListsIt)
{
    // The pack's sub-folder is met first through a deep link to the whole pack, in menu order,
    // but "B" links to it straight from the top.
    const auto pack = scratch / "Elsewhere/Pack";
    writePreset (pack.getChildFile ("P.pst"), 0);
    writePreset (pack.getChildFile ("Sub/S.pst"), 0);
    user.getChildFile ("A/Deep").createDirectory();
    link (pack, user.getChildFile ("A/Deep/To Pack"));
    link (pack.getChildFile ("Sub"), user.getChildFile ("B"));

    manager->loadPresetsFiles();

    const auto userItem = child (manager->getRootItem(), "User");
    EXPECT_EQ (namesIn (userItem), (juce::StringArray{ "A/", "B/" }));
    EXPECT_EQ (namesIn (child (userItem, "B")), (juce::StringArray{ "S:3" }));
    EXPECT_EQ (namesIn (child (child (child (userItem, "A"), "Deep"), "To Pack")), (juce::StringArray{ "P:2" }));
}

// Thirty links among six packs offer a great number of routes to the same few folders. What must
// come out is five real paths per pack, the pack itself, its Sub and three presets, so thirty
// entries in all.
TEST_F (PresetListing, CrossLinkedPacksListEachRealFolderAndFileOnce)
{
    // Four packs in the user folder and two elsewhere that it links to; every pack holds a link to
    // every other, presets and a sub-folder with a preset of its own.
    std::vector<juce::File> packs;
    // Packs 0 to 3 are real folders in the user folder; 4 and 5 lie outside and are reachable
    // through links alone.
    for (int i = 0; i < 6; ++i)
        packs.push_back (i < 4 ? user.getChildFile ("Pack " + juce::String (i))
                               : scratch / ("Far/Pack " + juce::String (i)));

    // Real paths are collected because an entry's own path may lead through a link.
    std::set<std::string> expected;
    for (const auto& pack : packs)
    {
        for (const auto* name : { "A.pst", "B.pst", "Sub/C.pst" })
            expected.insert (realPath (writePreset (pack.getChildFile (name), 0)));
        expected.insert (realPath (pack));
        expected.insert (realPath (pack.getChildFile ("Sub")));
    }
    for (size_t i = 0; i < packs.size(); ++i)
        for (size_t j = 0; j < packs.size(); ++j)
            if (i != j)
                link (packs[j], packs[i].getChildFile ("To " + packs[j].getFileName()));
    link (packs[4], user.getChildFile ("Far 4"));
    link (packs[5], user.getChildFile ("Far 5"));

    manager->loadPresetsFiles();

    std::vector<std::string> listed;
    // Declared as std::function because the lambda calls itself, which a variable declared with
    // auto could not do inside its own initialiser.
    std::function<void (const BV::PresetsManager::PresetItem&)> collect = [&] (const auto& folder)
    {
        // Folders and presets are both of type Entry, and descending into a preset finds no
        // children. Commands and separators are left out.
        for (const auto& item : folder.subItems)
            if (item.type == Type::Entry)
            {
                listed.push_back (realPath (juce::File (item.path)));
                collect (item);
            }
    };
    collect (child (manager->getRootItem(), "User"));

    // The count is checked on the vector, since the set in the next check would swallow anything
    // listed twice.
    EXPECT_EQ (listed.size(), expected.size());
    EXPECT_EQ (std::set<std::string> (listed.begin(), listed.end()), expected);
}

// B starts out with id 2. Adding A pushes it to 3, so an id remembered across a rescan would now
// point at A.
TEST_F (PresetListing, TheCurrentPresetIsFoundAgainByPathWhenTheMenuIsRebuilt)
{
    writePreset (user.getChildFile ("B.pst"), -2.0f);
    manager->loadPresetsFiles();
    manager->loadPreset (2);
    EXPECT_EQ (manager->getCurrentPresetName(), "B");

    writePreset (user.getChildFile ("A.pst"), -1.0f);
    manager->loadPresetsFiles();
    EXPECT_EQ (manager->getCurrentPresetId(), 3);
    EXPECT_EQ (manager->getCurrentPresetName(), "B");
}

// A host state may name a file by a route the menu does not show. The manager has to settle on the
// listed entry for that real file, or the id, the neighbours for stepping and the path stored next
// would not fit together. The test never asks for a scan itself.
TEST_F (PresetListing, TheCurrentPresetIsTheEntryOfItsRealFileByWhicheverPathItWasNamed)
{
    // One pack, linked three times; it is listed once, under the first link.
    const auto pack = scratch / "Elsewhere/Pack";
    // Far gets a neighbour on either side, so that both next and previous have a distinct answer
    // within the pack.
    for (const auto* name : { "Ahead", "Far", "Near" })
        writePreset (pack.getChildFile (juce::String (name) + ".pst"), -3.0f);
    user.getChildFile ("Sub").createDirectory();
    link (pack, user.getChildFile ("Ext"));
    link (pack, user.getChildFile ("Ext2"));
    link (pack, user.getChildFile ("Sub/Deep"));
    writePreset (user.getChildFile ("Zed.pst"), -4.0f);

    const auto listedFar = user.getChildFile ("Ext/Far.pst");
    const auto restore = [&] (const char* path)
    {
        auto document = juce::parseXML ("<Tolvane USER_PRESET=\"1\" PRESET_MODIFIED=\"0\"><Tolvane/></Tolvane>");
        document->setAttribute ("FILE_PATH", path);
        ASSERT_TRUE (manager->loadStateFromXml (document.get(), true));
    };
    // Beyond name and file, the id must be that of the entry under "Ext", which shows that the
    // menu marks the right item.
    const auto expectCurrent = [&] (const char* name, const juce::File& file)
    {
        EXPECT_EQ (manager->getCurrentPresetName(), name);
        EXPECT_EQ (manager->getCurrentPresetFile(), file);
        EXPECT_FALSE (manager->isModified());
        const auto ext = child (child (manager->getRootItem(), "User"), "Ext");
        EXPECT_EQ (manager->getCurrentPresetId(), child (ext, name).id);
    };

    // Three direct routes to the same file, and one that needs its "." and ".." steps resolved
    // before it reads Ext2/Far.pst.
    for (const auto* path : { "Ext/Far.pst", "Ext2/Far.pst", "Sub/Deep/Far.pst", "Sub/../Ext2/./Far.pst" })
    {
        SCOPED_TRACE (path);
        restore (path);
        expectCurrent ("Far", listedFar);
        EXPECT_TRUE (manager->isCurrentPresetUserPreset());

        // What the host stores next names the listed file, as it is.
        juce::XmlElement saved ("Tolvane");
        manager->saveStateToXml (saved, true);
        // Whichever path came in, the listed one goes out, relative to the user folder and with
        // the platform's separator.
        EXPECT_EQ (saved.getStringAttribute ("FILE_PATH"), juce::File::addTrailingSeparator ("Ext") + "Far.pst");
        EXPECT_EQ (saved.getStringAttribute ("PRESET_MODIFIED"), "0");

        manager->loadNextPreset();
        EXPECT_EQ (manager->getCurrentPresetName(), "Near");
        // Stepping forward has moved on to Near, so Far is made current again; otherwise the step
        // back would end at Far and not at Ahead.
        restore (path);
        manager->loadPreviousPreset();
        EXPECT_EQ (manager->getCurrentPresetName(), "Ahead");
    }

    // Saved into the second link: shown under the first, and "Save preset" writes that file.
    run (*manager, "Save as...");
    ASSERT_TRUE (typeIntoSaveDialog (user.getChildFile ("Ext2/Saved").getFullPathName()));
    expectCurrent ("Saved", user.getChildFile ("Ext/Saved.pst"));
    processor.set ("GAIN", -7.0f);
    run (*manager, "Save preset");
    EXPECT_FALSE (manager->isModified());
    // Gain is moved off -7 before the file is read through the pack's real folder, so the value
    // can return only if "Save preset" wrote to that very file.
    processor.set ("GAIN", 0.0f);
    ASSERT_TRUE (manager->loadStateFromXml (manager->loadPresetFile (pack.getChildFile ("Saved.pst")).get(), false));
    EXPECT_FLOAT_EQ (processor.value ("GAIN"), -7.0f);
    EXPECT_TRUE (alerts.take().empty());
}

// Ids are A 2, B 3 and C 4 at first. Once B is deleted, C takes over 3, and keeping the old id
// would show C as current although B's values are loaded.
TEST_F (PresetListing, ACurrentPresetThatIsNoLongerListedLeavesNoOtherEntryCurrent)
{
    writePreset (user.getChildFile ("A.pst"), -1.0f);
    writePreset (user.getChildFile ("B.pst"), -2.0f);
    writePreset (user.getChildFile ("C.pst"), -3.0f);
    manager->loadPresetsFiles();
    manager->loadPreset (3);
    ASSERT_EQ (manager->getCurrentPresetName(), "B");

    // Gone behind the manager's back: id 3 now lists C.
    ASSERT_TRUE (user.getChildFile ("B.pst").deleteFile());
    manager->loadPresetsFiles();
    // The current preset keeps its name and file after the rescan and loses only its place in the
    // list.
    EXPECT_EQ (manager->getCurrentPresetId(), BV::PresetsManager::noListedEntry);
    EXPECT_EQ (manager->getCurrentPresetName(), "B");
    EXPECT_EQ (manager->getCurrentPresetFile(), user.getChildFile ("B.pst"));

    // Saved outside the folders: the header names the file that "Save preset" writes.
    const auto outside = scratch / "Projects/Mine";
    outside.getParentDirectory().createDirectory();
    run (*manager, "Save as...");
    ASSERT_TRUE (typeIntoSaveDialog (outside.getFullPathName()));
    EXPECT_EQ (manager->getCurrentPresetName(), "Mine");
    EXPECT_EQ (manager->getCurrentPresetId(), BV::PresetsManager::noListedEntry);

    // Next and previous start from the ends of the list.
    manager->loadNextPreset();
    // From an unlisted preset, next goes to the first entry, which is the default one, and
    // previous goes to the last, which is C.
    EXPECT_EQ (manager->getCurrentPresetName(), "Default preset");
    run (*manager, "Save as...");
    ASSERT_TRUE (typeIntoSaveDialog (outside.getFullPathName()));
    // The first save already created this file, so saving under the same name again has to be
    // confirmed.
    ASSERT_TRUE (alerts.press ("Yes"));
    manager->loadPreviousPreset();
    EXPECT_EQ (manager->getCurrentPresetName(), "C");
}
} // namespace
