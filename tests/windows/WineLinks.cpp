#include "WineLinks.h"

#include "presets/folders/FileIdentity.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace BV::Test
{
namespace
{
/** The Unix path at which Wine keeps a Windows path. */
juce::String unixPathOf (const juce::File& file)
{
    using ToUnix = char* (*) (const wchar_t*);
    const auto toUnix = (ToUnix) (void*) GetProcAddress (GetModuleHandleW (L"kernel32.dll"), "wine_get_unix_file_name");
    if (toUnix == nullptr)
        return {};

    auto* path = toUnix (file.getFullPathName().toWideCharPointer());
    if (path == nullptr)
        return {};

    const auto result = juce::String::fromUTF8 (path);
    HeapFree (GetProcessHeap(), 0, path);
    return result;
}

juce::String quoted (const juce::File& file) { return "'" + unixPathOf (file) + "'"; }

/** Runs a shell script on the Unix system below Wine, from a file in the folder, and waits until
    it has run. Wine shows a Unix program as a process that never ends, so the script leaves a
    mark when it is done. */
void runShell (const juce::File& folder, const juce::String& script)
{
    const auto file = folder.getNonexistentChildFile ("script", ".sh", false);
    const auto done = file.withFileExtension ("done");
    ASSERT_TRUE (file.replaceWithText (script + "\ntouch " + quoted (done) + "\n", false, false, "\n"));

    juce::ChildProcess shell;
    ASSERT_TRUE (shell.start (juce::StringArray{ "Z:\\bin\\sh", unixPathOf (file) }, 0));
    for (int waited = 0; !done.exists() && waited < 30000; waited += 10)
        juce::Thread::sleep (10);
    ASSERT_TRUE (done.exists()) << script;
    done.deleteFile();
    file.deleteFile();
}
} // namespace

void makeLink (const juce::File& target, const juce::File& at)
{
    runShell (at.getParentDirectory(), "ln -s " + quoted (target) + " " + quoted (at));
    ASSERT_TRUE (BV::isLink (at)) << at.getFullPathName();
}

void removeWithLinks (const juce::File& folder)
{
    runShell (folder.getParentDirectory(), "rm -rf " + quoted (folder));
    EXPECT_FALSE (folder.exists()) << folder.getFullPathName();
}
} // namespace BV::Test
