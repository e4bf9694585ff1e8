#include "presets/folders/FileIdentity.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>
#include <utility>
#include <vector>

namespace
{
/** Two existing folders on two devices with one inode number, if this system has such a pair. */
std::optional<std::pair<juce::File, juce::File>> twoDevicesWithOneInode()
{
    // The tops of mounted file systems: many file systems give their top folder the same number.
    struct Found
    {
        juce::File folder;
        dev_t device;
        ino_t inode;
    };
    std::vector<Found> found;
    for (const auto* path : { "/dev", "/dev/shm", "/dev/pts", "/dev/mqueue", "/proc", "/sys", "/run", "/tmp", "/" })
    {
        struct stat information
        {
        };
        if (stat (path, &information) == 0 && S_ISDIR (information.st_mode))
            found.push_back ({ juce::File (path), information.st_dev, information.st_ino });
    }

    for (size_t i = 0; i < found.size(); ++i)
        for (size_t j = i + 1; j < found.size(); ++j)
            if (found[i].inode == found[j].inode && found[i].device != found[j].device)
                return std::pair (found[i].folder, found[j].folder);
    return std::nullopt;
}

TEST (FileIdentity, FoldersOnTwoDevicesWithOneInodeNumberAreTwoFolders)
{
    const auto pair = twoDevicesWithOneInode();
    if (!pair)
        GTEST_SKIP() << "No two mounted file systems here whose top folders share an inode number";

    const auto& [a, b] = *pair;
    SCOPED_TRACE ((a.getFullPathName() + " and " + b.getFullPathName()).toStdString());
    const auto first = BV::FileIdentity::of (a), second = BV::FileIdentity::of (b);
    ASSERT_TRUE (first.has_value() && second.has_value());
    EXPECT_FALSE (*first == *second);
    EXPECT_FALSE (BV::isSameRealFile (a, b));
}

TEST (FileIdentity, OnWindowsTheWideIdIsTakenWhereTheVolumeGivesOneThenTheNarrowOneThenThePath)
{
    using Id = BV::FileIdentity;
    const juce::File file ("/Volume/Pack"), other ("/Volume/Other");
    const Id wide{ 0x1122334455667788, 0, 0x99, {} }, wideHighOnly{ 0x1122334455667788, 0x42, 0, {} };
    const Id narrow{ 0x55667788, 0, 0x99, {} };
    const Id zeroWide{ 0x1122334455667788, 0, 0, {} }, zeroNarrow{ 0x55667788, 0, 0, {} };

    struct Case
    {
        std::optional<Id> wide, narrow;
        Id expected;
    };
    const Case cases[]{
        { wide, narrow, wide },
        { wideHighOnly, narrow, wideHighOnly },
        { zeroWide, narrow, narrow },     // a volume that answers with no id
        { std::nullopt, narrow, narrow }, // one that refuses the query
        { zeroWide, zeroNarrow, Id::byPath (file) },
        { std::nullopt, std::nullopt, Id::byPath (file) },
    };
    for (const auto& [wideAnswer, narrowAnswer, expected] : cases)
    {
        const auto identity = Id::fromAnswers (wideAnswer, narrowAnswer, file);
        EXPECT_TRUE (identity == expected)
            << identity.volume << ":" << identity.high << ":" << identity.low << " " << identity.path.getFullPathName();
    }

    // Without an identity, two paths are two files, and one path is one.
    EXPECT_FALSE (Id::fromAnswers ({}, {}, file) == Id::fromAnswers ({}, {}, other));
    EXPECT_FALSE (Id::fromAnswers ({}, {}, file) == narrow);
    EXPECT_TRUE (Id::fromAnswers ({}, {}, file).isByPath());
    EXPECT_FALSE (Id::fromAnswers (wide, {}, file).isByPath());
}
} // namespace
