/*
 * Builds folder paths from environment variables, taking only absolute ones; an unset variable
 * gives an empty juce::File from folderFromEnvironment.
 */
#include "InstalledTolvane.h"

namespace BV::Test
{
juce::File installedBundle()
{
    return folderFromEnvironment ("CommonProgramFiles").getChildFile ("VST3").getChildFile ("Tolvane.vst3");
}

juce::File folderFromEnvironment (const char* variable)
{
    const auto path = juce::SystemStats::getEnvironmentVariable (variable, {});
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
} // namespace BV::Test
