// The presets manager's folder walk on Windows, on real folders of the Wine prefix.

#include "WineLinks.h"
#include "presets/folders/FileIdentity.h"
#include "presets/manager/FolderWalk.h"
#include "presets/manager/PresetsManager.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace BV
{
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// FileIdentity. It sets the stream back to decimal because std::hex would otherwise stick for
// whatever is printed next.
void PrintTo (const FileIdentity& identity, std::ostream* out)
{
    *out << std::hex << identity.volume << ":" << identity.high << ":" << identity.low << std::dec;
    if (identity.isByPath())
        *out << " " << identity.path.getFullPathName();
}
} // namespace BV

namespace
{
using Item = BV::PresetsManager::PresetItem;

/** A fresh folder below the prefix's temporary folder, removed at the end of the test. */
class WindowsPresetWalk : public ::testing::Test
{
protected:
    // Only the scratch folder exists at the start. The factory and user folders appear when a test
    // creates them or writes something below them.
    WindowsPresetWalk() { scratch.createDirectory(); }

    ~WindowsPresetWalk() override { BV::Test::removeWithLinks (scratch); }

    static void link (const juce::File& target, const juce::File& at) { BV::Test::makeLink (target, at); }

    // Creates the parent folders too, and returns the file so that a test can collect it for its
    // expected list. The root element has the name that the tests give PresetsManager as its
    // identifier.
    static juce::File writePreset (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (
            file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Tolvane version=\"1\"/>\r\n"));
        return file;
    }

    using Listing = std::map<BV::FileIdentity, std::vector<std::string>>;

    /** The real file of every folder and preset entry below the "User" folder, with the paths at
        which it is listed. */
    Listing listedUnderUser()
    {
        // An optional lets the manager be built inside EXPECT_NO_THROW and still outlive that
        // statement. If the constructor throws, the optional stays empty and the test goes on with
        // an empty listing.
        std::optional<BV::PresetsManager> manager;
        EXPECT_NO_THROW (manager.emplace (factory, user, juce::Identifier ("Tolvane"), nullptr));
        if (!manager)
            return {};

        Listing listed;
        // A std::function, because the lambda calls itself by name to descend into sub-items.
        std::function<void (const Item&)> collect = [&] (const Item& folder)
        {
            for (const auto& item : folder.subItems)
                if (item.type == Item::Type::Entry)
                {
                    const auto real = BV::FileIdentity::of (juce::File (item.path));
                    EXPECT_TRUE (real.has_value()) << item.path;
                    // The key is the real file and the value its listed paths, so a folder reached
                    // both directly and through a link shows up as one key with two paths, which
                    // once() never produces.
                    if (real)
                        listed[*real].push_back (item.path.toStdString());
                    collect (item);
                }
        };

        for (const auto& item : manager->getRootItem().subItems)
            if (item.name == "User")
                collect (item);
        return listed;
    }

    /** Each of the files once, at its own place. */
    static Listing once (const std::vector<juce::File>& files)
    {
        Listing result;
        for (const auto& file : files)
            if (const auto real = BV::FileIdentity::of (file))
                result[*real] = { file.getFullPathName().toStdString() };
        // Fails when a file has no identity or when two of them share one; either would leave the
        // expected listing too short to prove anything.
        EXPECT_EQ (result.size(), files.size());
        return result;
    }

    // Must be declared before factory and user, whose initialisers use it: members are initialised
    // in order of declaration.
    const juce::File scratch =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("walk", "", false);
    const juce::File factory = scratch.getChildFile ("Install/Presets");
    const juce::File user = scratch.getChildFile ("Shared/Presets");
};

TEST_F (WindowsPresetWalk, FileIdentityFollowsLinksAndTellsRealFoldersApart)
{
    const auto real = scratch.getChildFile ("Real");
    real.getChildFile ("Sub").createDirectory();
    scratch.getChildFile ("Other").createDirectory();
    link (real, scratch.getChildFile ("Link"));

    const auto identity = [] (const juce::File& f) { return BV::FileIdentity::of (f); };
    // Needed before the comparisons below: two empty optionals are equal, so without an identity
    // here a failed lookup on both sides would pass as a match.
    ASSERT_TRUE (identity (real).has_value());
    EXPECT_EQ (identity (scratch.getChildFile ("Link")), identity (real));
    EXPECT_EQ (identity (scratch.getChildFile ("Link/Sub")), identity (real.getChildFile ("Sub")));
    EXPECT_EQ (identity (scratch.getChildFile ("REAL")), identity (real)); // names are matched without case
    EXPECT_NE (identity (scratch.getChildFile ("Other")), identity (real));
    EXPECT_NE (identity (real.getChildFile ("Sub")), identity (real));
    EXPECT_FALSE (identity (scratch.getChildFile ("Missing")).has_value());

    // isLink judges the entry itself, whereas the identity above is that of the folder behind it.
    EXPECT_TRUE (BV::isLink (scratch.getChildFile ("Link")));
    EXPECT_FALSE (BV::isLink (real));
    EXPECT_TRUE (BV::isSameRealFile (scratch.getChildFile ("Link/Sub"), real.getChildFile ("Sub")));
    EXPECT_FALSE (BV::isSameRealFile (scratch.getChildFile ("Other"), real));
}

TEST_F (WindowsPresetWalk, TheIdentityIsTheWideIdWhereTheVolumeGivesOne)
{
    const auto real = scratch.getChildFile ("Real");
    real.createDirectory();
    link (real, scratch.getChildFile ("Link"));

    // What the volume answers, asked here directly.
    const auto handle = CreateFileW (real.getFullPathName().toWideCharPointer(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // Access 0 is enough to query a handle, and FILE_FLAG_BACKUP_SEMANTICS is what lets
    // CreateFileW open a folder. A failed open gives INVALID_HANDLE_VALUE, not null.
    ASSERT_NE (handle, INVALID_HANDLE_VALUE);
    FILE_ID_INFO wide{};
    const auto wideRead = GetFileInformationByHandleEx (handle, FileIdInfo, &wide, sizeof (wide)) != 0;
    // Read at once, before another Windows call can overwrite the thread's last error.
    const auto wideError = wideRead ? 0 : GetLastError();
    BY_HANDLE_FILE_INFORMATION narrow{};
    ASSERT_TRUE (GetFileInformationByHandle (handle, &narrow));
    CloseHandle (handle);

    unsigned char zeros[sizeof (wide.FileId.Identifier)]{};
    // A query can succeed and still return an id of zeros, which tells no folder from another, so
    // that counts as no answer and the 64-bit index stays expected.
    const auto wideAnswered = wideRead && std::memcmp (wide.FileId.Identifier, zeros, sizeof (zeros)) != 0;
    // The index comes in two 32-bit halves. With high 0x00010002 and low 3 the result is
    // 0x0001000200000003; the cast has to come before the shift, as shifting a 32-bit value by 32
    // is undefined.
    BV::FileIdentity expected{ narrow.dwVolumeSerialNumber,
                               0,
                               ((std::uint64_t) narrow.nFileIndexHigh << 32) | narrow.nFileIndexLow,
                               {} };
    if (wideAnswered)
    {
        // The serial is replaced along with the id, since the wide query reports 64 bits of it and
        // the other only 32.
        expected.volume = wide.VolumeSerialNumber;
        // The 16 bytes of the id are split into two halves in memory order: bytes 0 to 7 go to low
        // and bytes 8 to 15 to high.
        std::memcpy (&expected.low, wide.FileId.Identifier, 8);
        std::memcpy (&expected.high, wide.FileId.Identifier + 8, 8);
    }

    std::cout << "FileIdInfo: " << (wideRead ? "answered" : "refused, error " + std::to_string (wideError)) << std::hex
              << ", serial " << wide.VolumeSerialNumber << ", id ";
    // Prints from the last byte down, so the most significant comes first. Splitting each byte
    // into two digits keeps leading zeros: 0x0a prints as 0a.
    for (int i = (int) sizeof (zeros); --i >= 0;)
        std::cout << (int) wide.FileId.Identifier[i] / 16 << (int) wide.FileId.Identifier[i] % 16;
    std::cout << "; 64-bit query: serial " << narrow.dwVolumeSerialNumber << ", index " << narrow.nFileIndexHigh << ":"
              << narrow.nFileIndexLow << std::dec << std::endl;

    EXPECT_EQ (BV::FileIdentity::of (real), expected);
    // Opening the link leads to its target, so both paths must give the identity of the real
    // folder.
    EXPECT_EQ (BV::FileIdentity::of (scratch.getChildFile ("Link")), expected);
}

TEST_F (WindowsPresetWalk, FoldersWithoutAnIdentityAreWalkedOncePerPathDownToTheDepthBound)
{
    // On a volume that gives no identity, "Second" leads to "Pack", and "Loop/Up" to "Loop".
    const auto pack = user.getChildFile ("Pack");
    pack.getChildFile ("Sub").createDirectory();
    user.getChildFile ("Loop").createDirectory();
    link (pack, user.getChildFile ("Second"));
    link (user.getChildFile ("Loop"), user.getChildFile ("Loop/Up"));

    // The user folder itself belongs to the walk. The factory folder is handed over as well but
    // was never created in this test, so it is not expected.
    std::set<juce::String> expected{ user.getFullPathName() };
    for (const auto* path : { "Pack", "Pack/Sub", "Second", "Second/Sub" })
        expected.insert (user.getChildFile (path).getFullPathName());
    juce::String loop = "Loop";
    // "Loop/Up" leads back to "Loop", so its paths could go on without end, and only the bound
    // stops them. The loop adds one path for each depth: a bound of 3 would give Loop, Loop/Up and
    // Loop/Up/Up, with "Loop" at depth 1.
    for (int depth = 1; depth <= BV::FolderWalk::depthWithoutIdentity; ++depth, loop += "/Up")
        expected.insert (user.getChildFile (loop).getFullPathName());

    // The volume answers both queries with an id of zeros.
    std::map<juce::String, int> asked;
    // The second argument stands in for the volume: it is asked for a folder's identity, so this
    // case can be tested whatever the real volume supports.
    const auto walked = BV::FolderWalk::foldersToWalk ({ factory, user },
                                                       [&] (const juce::File& folder)
                                                       {
                                                           ++asked[folder.getFullPathName()];
                                                           // The volume number is set but both halves of the id
                                                           // are zero, and the same value serves as the wide
                                                           // and the narrow answer. The folder is passed along
                                                           // so that its path can tell it apart.
                                                           const BV::FileIdentity zeros{ 0x1234, 0, 0, {} };
                                                           return BV::FileIdentity::fromAnswers (zeros, zeros, folder);
                                                       });

    EXPECT_EQ (walked, expected);
    // Asking about one path twice would mean that the walk came to it twice, which the set of
    // results alone could not show.
    for (const auto& [path, times] : asked)
        EXPECT_EQ (times, 1) << path;
}

TEST_F (WindowsPresetWalk, LinksToAnAncestorOrToAFolderListedAlreadyAreLeftOut)
{
    const auto pack = user.getChildFile ("Pack");
    const auto sub = pack.getChildFile ("Sub");
    const auto a = writePreset (pack.getChildFile ("A.pst"));
    const auto b = writePreset (sub.getChildFile ("B.pst"));
    const auto top = writePreset (user.getChildFile ("Top.pst"));
    // Three links that must add nothing: one to an ancestor, one to the folder that holds it, and
    // one to a folder already listed at Pack/Sub.
    link (user, sub.getChildFile ("Up"));
    link (sub, sub.getChildFile ("Self"));
    link (sub, user.getChildFile ("A shortcut")); // met first, but the folder has a place of its own

    // Five real items are expected, each with its direct path alone; no path through "Up", "Self"
    // or "A shortcut" may appear.
    EXPECT_EQ (listedUnderUser(), once ({ pack, sub, a, b, top }));
}

TEST_F (WindowsPresetWalk, CrossLinkedPacksListEachRealFolderAndFileOnce)
{
    // Three packs, each with presets and a sub-folder, each linked to the other two.
    std::vector<juce::File> packs, expected;
    for (int i = 0; i < 3; ++i)
    {
        // Each pack adds five items (itself, Sub and three presets), so 15 are expected in all.
        // The packs use the same preset names, so a file can't be recognised by its name alone.
        const auto pack = packs.emplace_back (user.getChildFile ("Pack " + juce::String (i)));
        expected.push_back (pack);
        expected.push_back (pack.getChildFile ("Sub"));
        for (const auto* name : { "A.pst", "B.pst", "Sub/C.pst" })
            expected.push_back (writePreset (pack.getChildFile (name)));
    }
    // Runs after all the packs exist, so that each link has a target. It makes six links, two in
    // each pack, which form cycles between the packs.
    for (const auto& from : packs)
        for (const auto& to : packs)
            if (from != to)
                link (to, from.getChildFile ("To " + to.getFileName()));

    EXPECT_EQ (listedUnderUser(), once (expected));
}

TEST_F (WindowsPresetWalk, APresetNamedThroughASecondLinkIsTheEntryOfItsRealFile)
{
    // A pack kept outside the user folder, linked into it twice: listed once, under "Ext".
    const auto pack = scratch.getChildFile ("Elsewhere/Pack");
    for (const auto* name : { "Ahead.pst", "Far.pst", "Near.pst" })
        writePreset (pack.getChildFile (name));
    // The presets were written outside the user folder, so nothing has created it yet, and the
    // links need it as their parent.
    user.createDirectory();
    link (pack, user.getChildFile ("Ext"));
    link (pack, user.getChildFile ("Ext2"));

    BV::PresetsManager manager (factory, user, juce::Identifier ("Tolvane"), nullptr);
    // The saved state names the preset through "Ext2", the link under which the pack is not
    // listed, by a path relative to the user folder.
    const auto document = juce::parseXML ("<Tolvane FILE_PATH=\"Ext2\\Far.pst\" USER_PRESET=\"1\" "
                                          "PRESET_MODIFIED=\"0\"/>");
    ASSERT_NE (document, nullptr);
    ASSERT_TRUE (manager.loadStateFromXml (document.get(), true));

    EXPECT_EQ (manager.getCurrentPresetName(), "Far");
    // The path has moved from "Ext2" to "Ext": the manager reports the listed entry of the same
    // real file, not the path that was saved.
    EXPECT_EQ (manager.getCurrentPresetFile(), user.getChildFile ("Ext\\Far.pst"));
    EXPECT_FALSE (manager.isModified());
    // "Far" lies between "Ahead" and "Near", so reaching "Near" shows that the manager knew its
    // place in the list; starting again from the first preset would give "Ahead".
    manager.loadNextPreset();
    EXPECT_EQ (manager.getCurrentPresetName(), "Near");
}
} // namespace
