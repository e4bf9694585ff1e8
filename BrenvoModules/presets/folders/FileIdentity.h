#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <tuple>

namespace BV
{
/** Which real file or folder a path leads to, as the file system itself tells them apart: the
    device and inode on POSIX systems; on Windows the volume's serial number and the file's id,
    128 bits where the volume gives them (ReFS has no unique 64-bit index), the 64-bit index where
    it does not. Two paths that lead to one file through links, junctions or different spellings
    have equal identities; path texts cannot tell that.

    Where a volume gives no identity at all, the identity is the path as named, so such a file is
    told apart from every other by its path only.

    Any thread. Never throws. */
struct FileIdentity
{
    std::uint64_t volume = 0;
    /** The file's id on its volume; a 64-bit index or inode is the low half. */
    std::uint64_t high = 0, low = 0;
    /** Set only where the volume gives no identity. */
    juce::File path;

    /** The identity of what the path leads to, links followed; none when it cannot be read. */
    static std::optional<FileIdentity> of (const juce::File& file) noexcept;

    /** What Windows answers, put together: the answer to the 128-bit query (FileIdInfo) where the
        volume gives one, else the answer to the 64-bit query, else the path. An answer whose id
        is all zeros is no answer. Written for every platform, so that the rule can be checked
        anywhere. */
    static FileIdentity fromAnswers (const std::optional<FileIdentity>& wide, const std::optional<FileIdentity>& narrow,
                                     const juce::File& file) noexcept;

    static FileIdentity byPath (const juce::File& file) noexcept { return { 0, 0, 0, file }; }
    bool isByPath() const noexcept { return path != juce::File(); }

    friend bool operator== (const FileIdentity& a, const FileIdentity& b) noexcept
    {
        return a.volume == b.volume && a.high == b.high && a.low == b.low && a.path == b.path;
    }

    friend bool operator<(const FileIdentity& a, const FileIdentity& b) noexcept
    {
        if (std::tie (a.volume, a.high, a.low) != std::tie (b.volume, b.high, b.low))
            return std::tie (a.volume, a.high, a.low) < std::tie (b.volume, b.high, b.low);
        return a.path < b.path;
    }
};

/** Whether the path itself is a link to somewhere else (a symbolic link, or on Windows any
    reparse point: a junction or a directory link). Any thread; never throws. */
bool isLink (const juce::File& file) noexcept;

/** Whether the two paths lead to the same real file; false when either cannot be read. */
bool isSameRealFile (const juce::File& a, const juce::File& b) noexcept;
} // namespace BV
