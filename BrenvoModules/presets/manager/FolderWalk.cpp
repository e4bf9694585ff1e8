#include "presets/manager/FolderWalk.h"

#include "presets/manager/PresetsManager.h"

#include <algorithm>
#include <vector>

namespace BV::FolderWalk
{
juce::Array<juce::File> listableSubFolders (const juce::File& folder)
{
    auto folders = folder.findChildFiles (juce::File::findDirectories, false, "*");
    folders.removeIf ([] (const juce::File& f) { return f.isHidden() || !f.exists(); });
    std::sort (folders.begin(), folders.end(),
               [] (const juce::File& a, const juce::File& b) { return PresetsManager::compareFileNames (a, b) < 0; });
    return folders;
}

std::set<juce::String> foldersToWalk (std::initializer_list<juce::File> roots, const IdentityReader& identityOf)
{
    // Where the walk meets a folder: whether a link lies on the way, then the depth, then the
    // position of each folder on the way in menu order. Taking them in this order walks every
    // folder reached without a link before any link, and the links breadth first.
    struct Meeting
    {
        bool throughLink = false;
        std::vector<int> place;
        juce::File folder;

        bool operator<(const Meeting& other) const
        {
            if (throughLink != other.throughLink)
                return other.throughLink;
            if (place.size() != other.place.size())
                return place.size() < other.place.size();
            return place < other.place;
        }
    };

    std::set<Meeting> toMeet;
    int rootPlace = 0;
    for (const auto& root : roots)
        if (root.isDirectory())
            toMeet.insert ({ false, { rootPlace++ }, root });

    std::set<FileIdentity> reached;
    std::set<juce::String> walked;

    while (!toMeet.empty())
    {
        const auto node = toMeet.extract (toMeet.begin());
        const auto& meeting = node.value();

        const auto real = identityOf (meeting.folder).value_or (FileIdentity::byPath (meeting.folder));
        const auto depth = (int) meeting.place.size() - 1;

        if ((real.isByPath() && depth > depthWithoutIdentity) || !reached.insert (real).second)
            continue;

        walked.insert (meeting.folder.getFullPathName());

        int position = 0;
        for (const auto& sub : listableSubFolders (meeting.folder))
        {
            auto place = meeting.place;
            place.push_back (position++);
            toMeet.insert ({ meeting.throughLink || isLink (sub), std::move (place), sub });
        }
    }

    return walked;
}
} // namespace BV::FolderWalk
