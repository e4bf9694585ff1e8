/*
 * Measures how much longer PresetsManager takes to list preset folders when the packs link to one
 * another. Two scratch trees with the same presets are built, one with symbolic links and one
 * without, and each gets its own manager. Both are listed in turn within each iteration, and the
 * medians and their ratio are reported.
 */
#include "Timing.h"

#include "presets/manager/PresetsManager.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <vector>

namespace
{
using BV::Bench::median;
using BV::Bench::secondsTaken;

/** k packs of user presets (three presets and a sub-folder holding two), in a scratch folder that
    goes with it; cross-linked, every pack also holds a link to every other. */
struct PackFolders
{
    PackFolders (int k, bool crossLinked)
    {
        root.createDirectory();
        const auto text = juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Tolvane version=\"1\"/>\r\n");

        std::vector<juce::File> packs;
        for (int i = 0; i < k; ++i)
        {
            const auto pack = user.getChildFile ("Pack " + juce::String (i));
            for (const auto* name : { "A.pst", "B.pst", "C.pst", "Sub/D.pst", "Sub/E.pst" })
            {
                // Creates the pack folder for A.pst and the sub-folder for Sub/D.pst; for the
                // other names the folder is already there.
                pack.getChildFile (name).getParentDirectory().createDirectory();
                pack.getChildFile (name).replaceWithText (text, false, false, nullptr);
            }
            packs.push_back (pack);
        }

        // Runs after all packs are written, so each folder exists to hold its links. A pack never
        // links to itself: with k = 6 that makes 6 * 5 = 30 links.
        if (crossLinked)
            for (const auto& from : packs)
                for (const auto& to : packs)
                    if (from != to)
                        symlink (to.getFullPathName().toRawUTF8(),
                                 from.getChildFile ("To " + to.getFileName()).getFullPathName().toRawUTF8());
    }

    // By default JUCE deletes a symbolic link itself and does not follow it, so the cycles between
    // packs don't trap the deletion.
    ~PackFolders() { root.deleteRecursively(); }

    // Must stay the first member, since the two paths below are built from it. The constructor
    // creates the folder straight away, so a second PackFolders alive at the same time finds the
    // name taken and gets another.
    const juce::File root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("preset-listing", "", false);
    const juce::File factory = root.getChildFile ("Install/Presets");
    const juce::File user = root.getChildFile ("Shared/Presets");
};

/** Listing the preset menu of k cross-linked packs, against listing the same packs without the
    links, alternately in one run. */
void presetListingOfCrossLinkedPacks (benchmark::State& state)
{
    const auto k = (int) state.range (0);
    PackFolders linked (k, true), plain (k, false);
    BV::PresetsManager linkedManager (linked.factory, linked.user, "Tolvane", nullptr);
    BV::PresetsManager plainManager (plain.factory, plain.user, "Tolvane", nullptr);
    std::vector<double> linkedTimes, plainTimes;

    for (auto _ : state)
    {
        const auto seconds = secondsTaken ([&] { linkedManager.loadPresetsFiles(); });
        // Only the linked listing counts as the iteration's time; the plain one is timed beside it
        // and appears only in the counters.
        state.SetIterationTime (seconds);
        linkedTimes.push_back (seconds);
        plainTimes.push_back (secondsTaken ([&] { plainManager.loadPresetsFiles(); }));
    }

    // The median needs at least one time.
    if (linkedTimes.empty())
        return;

    const auto linkedMedian = median (linkedTimes), plainMedian = median (plainTimes);
    state.counters["ms_linked"] = 1.0e3 * linkedMedian;
    state.counters["ms_plain"] = 1.0e3 * plainMedian;
    state.counters["linked_over_plain"] = linkedMedian / plainMedian;
}
} // namespace

BENCHMARK (presetListingOfCrossLinkedPacks)->Arg (6)->UseManualTime()->Iterations (5);
