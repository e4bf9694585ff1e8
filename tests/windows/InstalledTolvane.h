#pragma once

#include <juce_core/juce_core.h>

namespace BV::Test
{
/** Where an installation puts the bundle: the common VST3 folder below program files. */
juce::File installedBundle();

/** A Windows folder named by one of the environment variables that Windows itself sets, such as
    "ProgramFiles", "PUBLIC" or "APPDATA". */
juce::File folderFromEnvironment (const char* variable);
} // namespace BV::Test
