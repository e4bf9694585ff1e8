/*
 * Looks up file system ids so that paths can be compared by what they lead to. On Windows, of
 * gathers up to two answers from one open handle and leaves the choice between them to
 * fromAnswers; elsewhere a single stat call is enough. isLink examines the path itself without
 * following it, so a dangling link is a link there while of finds nothing.
 */
#include "presets/folders/FileIdentity.h"

#if JUCE_WINDOWS
#include <windows.h>

#include <cstring>
#else
#include <sys/stat.h>
#endif

namespace BV
{
namespace
{
bool isAnswer (const std::optional<FileIdentity>& answer) noexcept
{
    // The volume number alone does not count, since it cannot tell two files on one volume apart.
    return answer && (answer->high != 0 || answer->low != 0);
}
} // namespace

FileIdentity FileIdentity::fromAnswers (const std::optional<FileIdentity>& wide,
                                        const std::optional<FileIdentity>& narrow, const juce::File& file) noexcept
{
    // The path is left empty when an id is known. Equality compares the path too, so filling it in
    // would make two names of one file differ.
    if (isAnswer (wide))
        return { wide->volume, wide->high, wide->low, {} };
    if (isAnswer (narrow))
        return { narrow->volume, narrow->high, narrow->low, {} };
    return byPath (file);
}

#if JUCE_WINDOWS
std::optional<FileIdentity> FileIdentity::of (const juce::File& file) noexcept
{
    // Backup semantics let the handle open a folder; opening with no access right reads only
    // the file's attributes, so a file that another program holds open is still found.
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null. From here on no branch
    // returns before CloseHandle.
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;

    // Volumes older than the 128-bit ids refuse the query.
    std::optional<FileIdentity> wide, narrow;
    FILE_ID_INFO idInformation{};

    if (GetFileInformationByHandleEx (handle, FileIdInfo, &idInformation, sizeof (idInformation)) != 0)
    {
        FileIdentity answer{ idInformation.VolumeSerialNumber, 0, 0, {} };
        // The 16 id bytes must fill both halves exactly. The first eight go to low, where a 64-bit
        // index also goes.
        static_assert (sizeof (idInformation.FileId.Identifier) == sizeof (answer.low) + sizeof (answer.high));
        std::memcpy (&answer.low, idInformation.FileId.Identifier, sizeof (answer.low));
        std::memcpy (&answer.high, idInformation.FileId.Identifier + sizeof (answer.low), sizeof (answer.high));
        wide = answer;
    }

    // An all-zero wide answer also leads to the older query, as fromAnswers would reject it.
    if (!isAnswer (wide))
    {
        BY_HANDLE_FILE_INFORMATION information{};

        // The high part is widened before the shift, because shifting a 32-bit value by 32 is
        // undefined. High 1 and low 2 give 0x100000002.
        if (GetFileInformationByHandle (handle, &information) != 0)
            narrow = FileIdentity{ information.dwVolumeSerialNumber,
                                   0,
                                   ((std::uint64_t) information.nFileIndexHigh << 32) | information.nFileIndexLow,
                                   {} };
    }

    CloseHandle (handle);
    return fromAnswers (wide, narrow, file);
}

bool isLink (const juce::File& file) noexcept
{
    const auto attributes = GetFileAttributesW (file.getFullPathName().toWideCharPointer());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would
    // pass for a link.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}
#else
std::optional<FileIdentity> FileIdentity::of (const juce::File& file) noexcept
{
    struct stat information
    {
    };

    // stat follows links, so a link whose target is gone gives no identity.
    if (file.getFullPathName().isEmpty() || stat (file.getFullPathName().toRawUTF8(), &information) != 0)
        return std::nullopt;

    return FileIdentity{ (std::uint64_t) information.st_dev, 0, (std::uint64_t) information.st_ino, {} };
}

bool isLink (const juce::File& file) noexcept
{
    struct stat information
    {
    };
    // lstat, unlike stat, describes the link itself; with stat S_ISLNK would never hold.
    return file.getFullPathName().isNotEmpty() && lstat (file.getFullPathName().toRawUTF8(), &information) == 0
           && S_ISLNK (information.st_mode);
}
#endif

bool isSameRealFile (const juce::File& a, const juce::File& b) noexcept
{
    const auto first = FileIdentity::of (a);
    // The second path is looked up only if the first was found. Two missing paths are therefore
    // not the same file, even when their texts are equal.
    const auto second = first ? FileIdentity::of (b) : std::nullopt;
    return first && second && *first == *second;
}
} // namespace BV
