#pragma once

#include "presets/folders/FileIdentity.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <set>

namespace BV::FolderWalk
{
/** The sub-folders of a folder that the preset menu can list, in menu order. */
juce::Array<juce::File> listableSubFolders (const juce::File& folder);

/** How deep below its top the walk goes into folders that it can tell apart only by their paths
    (their volume gives no identity): a link back to an ancestor there cannot be recognised, so it
    is followed this far and no further. */
constexpr int depthWithoutIdentity = 8;

using IdentityReader = std::function<std::optional<FileIdentity> (const juce::File&)>;

/** The folders that the menu walks into, by the path at which the walk meets them, so that each
    real folder is walked once whatever the links. First every folder that the roots hold without
    a link, at its own place; then, nearest the top first and in menu order within one depth, each
    link whose real folder has not been walked yet, with what it holds. A link to a folder walked
    already, a link back into its own path among them, is left out of the menu.

    A folder without an identity (none can be read, or its volume gives none) is told apart by its
    path, and walked only down to depthWithoutIdentity. Reads identities through the reader, the
    file system's by default. Any thread; never throws but for a failed allocation. */
std::set<juce::String> foldersToWalk (std::initializer_list<juce::File> roots,
                                      const IdentityReader& identityOf = FileIdentity::of);
} // namespace BV::FolderWalk
