#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace BV
{
/** One entry of the service's change log, as the reply gives it. */
struct ChangelogEntry
{
    juce::String version, date, content;
};

/** The fields of the update service's reply that the check uses. Any field the reply lacks, or
    that is not of the right kind, is empty. */
struct UpdateReply
{
    juce::String state, version, downloadUrl;
    std::vector<ChangelogEntry> changelogs;
};

/** Reads the service's JSON reply. Text that is not a JSON object gives an empty reply, and so
    does text nested deeper than maxNesting arrays and objects: the parser recurses once per
    level, and a reply from the network must not be able to exhaust the worker's stack. */
UpdateReply parseUpdateReply (const juce::String& text, int maxNesting = 64);

/** The deepest nesting of arrays and objects in JSON text (brackets inside strings not counted),
    stopping early once it passes limit. */
int jsonNestingDepth (const juce::String& text, int limit);
} // namespace BV
