#pragma once

#include <juce_core/juce_core.h>

namespace BV::Test
{
/** Links for the tests under Wine. Wine's own calls make no links (CreateSymbolicLinkW reports
    success and makes nothing), so these are Unix symbolic links made by a Unix program that the
    test starts; a Windows program sees each as a folder with the reparse-point attribute and the
    file index of its target. Test thread only; failures are reported to GoogleTest. */

/** Makes a link at the path to the target. */
void makeLink (const juce::File& target, const juce::File& at);

/** Removes the folder with everything in it, without following the links inside. */
void removeWithLinks (const juce::File& folder);
} // namespace BV::Test
