// The presets manager's folder walk on Windows, on real folders of the Wine prefix. Wine's own
// calls make no links (CreateSymbolicLinkW reports success and makes nothing), so the links are
// Unix symbolic links made by a Unix program that the test starts: a Windows program sees each as
// a folder with the reparse-point attribute and the file index of its target.

#include "presets/folders/FileIdentity.h"
#include "presets/manager/PresetsManager.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>

namespace BV
{
void PrintTo (const FileIdentity& identity, std::ostream* out) { *out << identity.volume << ":" << identity.index; }
} // namespace BV

namespace
{
using Item = BV::PresetsManager::PresetItem;

/** The Unix path at which Wine keeps a Windows path. */
juce::String unixPathOf (const juce::File& file)
{
    using ToUnix = char* (*) (const wchar_t*);
    const auto toUnix = (ToUnix) (void*) GetProcAddress (GetModuleHandleW (L"kernel32.dll"), "wine_get_unix_file_name");
    if (toUnix == nullptr)
        return {};

    auto* path = toUnix (file.getFullPathName().toWideCharPointer());
    if (path == nullptr)
        return {};

    const auto result = juce::String::fromUTF8 (path);
    HeapFree (GetProcessHeap(), 0, path);
    return result;
}

juce::String quoted (const juce::File& file) { return "'" + unixPathOf (file) + "'"; }

/** Runs a shell script on the Unix system below Wine, and waits until it has run. Wine shows a
    Unix program as a process that never ends, so the script leaves a mark when it is done. */
void runShell (const juce::File& scratch, const juce::String& script)
{
    const auto file = scratch.getNonexistentChildFile ("script", ".sh", false);
    const auto done = file.withFileExtension ("done");
    ASSERT_TRUE (file.replaceWithText (script + "\ntouch " + quoted (done) + "\n", false, false, "\n"));

    juce::ChildProcess shell;
    ASSERT_TRUE (shell.start (juce::StringArray{ "Z:\\bin\\sh", unixPathOf (file) }, 0));
    for (int waited = 0; !done.exists() && waited < 30000; waited += 10)
        juce::Thread::sleep (10);
    ASSERT_TRUE (done.exists()) << script;
    done.deleteFile();
    file.deleteFile();
}

/** A fresh folder below the prefix's temporary folder, removed at the end of the test by the Unix
    side, which does not follow the links inside it. */
class WindowsPresetWalk : public ::testing::Test
{
protected:
    WindowsPresetWalk() { scratch.createDirectory(); }

    ~WindowsPresetWalk() override { runShell (scratch.getParentDirectory(), "rm -rf " + quoted (scratch)); }

    void link (const juce::File& target, const juce::File& at)
    {
        runShell (scratch, "ln -s " + quoted (target) + " " + quoted (at));
        ASSERT_TRUE (BV::isLink (at)) << at.getFullPathName();
    }

    static juce::File writePreset (const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (
            file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Tolvane version=\"1\"/>\r\n"));
        return file;
    }

    /** The real file of every folder and preset entry below the "User" folder, by how often it is
        listed. */
    std::map<BV::FileIdentity, int> listedUnderUser()
    {
        std::optional<BV::PresetsManager> manager;
        EXPECT_NO_THROW (manager.emplace (factory, user, juce::Identifier ("Tolvane"), nullptr));
        if (!manager)
            return {};

        std::map<BV::FileIdentity, int> listed;
        std::function<void (const Item&)> collect = [&] (const Item& folder)
        {
            for (const auto& item : folder.subItems)
                if (item.type == Item::Type::Entry)
                {
                    const auto real = BV::FileIdentity::of (juce::File (item.path));
                    EXPECT_TRUE (real.has_value()) << item.path;
                    if (real)
                        ++listed[*real];
                    collect (item);
                }
        };

        for (const auto& item : manager->getRootItem().subItems)
            if (item.name == "User")
                collect (item);
        return listed;
    }

    /** Each of the files once. */
    static std::map<BV::FileIdentity, int> once (const std::vector<juce::File>& files)
    {
        std::map<BV::FileIdentity, int> result;
        for (const auto& file : files)
            if (const auto real = BV::FileIdentity::of (file))
                result[*real] = 1;
        EXPECT_EQ (result.size(), files.size());
        return result;
    }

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
    ASSERT_TRUE (identity (real).has_value());
    EXPECT_EQ (identity (scratch.getChildFile ("Link")), identity (real));
    EXPECT_EQ (identity (scratch.getChildFile ("Link/Sub")), identity (real.getChildFile ("Sub")));
    EXPECT_EQ (identity (scratch.getChildFile ("REAL")), identity (real)); // names are matched without case
    EXPECT_NE (identity (scratch.getChildFile ("Other")), identity (real));
    EXPECT_NE (identity (real.getChildFile ("Sub")), identity (real));
    EXPECT_FALSE (identity (scratch.getChildFile ("Missing")).has_value());

    EXPECT_TRUE (BV::isLink (scratch.getChildFile ("Link")));
    EXPECT_FALSE (BV::isLink (real));
    EXPECT_TRUE (BV::isSameRealFile (scratch.getChildFile ("Link/Sub"), real.getChildFile ("Sub")));
    EXPECT_FALSE (BV::isSameRealFile (scratch.getChildFile ("Other"), real));
}

TEST_F (WindowsPresetWalk, LinksToAnAncestorAndToTheirOwnFolderAreLeftOut)
{
    const auto pack = user.getChildFile ("Pack");
    const auto sub = pack.getChildFile ("Sub");
    const auto a = writePreset (pack.getChildFile ("A.pst"));
    const auto b = writePreset (sub.getChildFile ("B.pst"));
    const auto top = writePreset (user.getChildFile ("Top.pst"));
    link (user, sub.getChildFile ("Up"));
    link (sub, sub.getChildFile ("Self"));

    EXPECT_EQ (listedUnderUser(), once ({ pack, sub, a, b, top }));
}

TEST_F (WindowsPresetWalk, CrossLinkedPacksListEachRealFolderAndFileOnce)
{
    // Three packs, each with presets and a sub-folder, each linked to the other two.
    std::vector<juce::File> packs, expected;
    for (int i = 0; i < 3; ++i)
    {
        const auto pack = packs.emplace_back (user.getChildFile ("Pack " + juce::String (i)));
        expected.push_back (pack);
        expected.push_back (pack.getChildFile ("Sub"));
        for (const auto* name : { "A.pst", "B.pst", "Sub/C.pst" })
            expected.push_back (writePreset (pack.getChildFile (name)));
    }
    for (const auto& from : packs)
        for (const auto& to : packs)
            if (from != to)
                link (to, from.getChildFile ("To " + to.getFileName()));

    EXPECT_EQ (listedUnderUser(), once (expected));
}
} // namespace
