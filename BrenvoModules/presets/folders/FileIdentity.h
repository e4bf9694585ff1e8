#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

namespace BV
{
/** Which real file or folder a path leads to, as the file system itself tells them apart: the
    device and inode on POSIX systems, the volume's serial number and the file index on Windows.
    Two paths that lead to one file through links, junctions or different spellings have equal
    identities; path texts cannot tell that.

    Any thread. Never throws. */
struct FileIdentity
{
    std::uint64_t volume = 0;
    std::uint64_t index = 0;

    /** The identity of what the path leads to, links followed; none when it cannot be read. */
    static std::optional<FileIdentity> of (const juce::File& file) noexcept;

    friend bool operator== (const FileIdentity& a, const FileIdentity& b) noexcept
    {
        return a.volume == b.volume && a.index == b.index;
    }

    friend bool operator<(const FileIdentity& a, const FileIdentity& b) noexcept
    {
        return a.volume != b.volume ? a.volume < b.volume : a.index < b.index;
    }
};

/** Whether the path itself is a link to somewhere else (a symbolic link, or on Windows any
    reparse point: a junction or a directory link). Any thread; never throws. */
bool isLink (const juce::File& file) noexcept;

/** Whether the two paths lead to the same real file; false when either cannot be read. */
bool isSameRealFile (const juce::File& a, const juce::File& b) noexcept;
} // namespace BV
