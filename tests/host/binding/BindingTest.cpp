#include "CountingClock.h"

#include "host/HostedPlugin.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>

// The plug-in shares its process with whatever else the host has loaded. What the binary offers
// to that process, and what it takes from it, is only what a VST3 host calls.

namespace
{
juce::File bundleBinary() { return juce::File (TOLVANE_VST3_BUNDLE).getChildFile ("Contents/x86_64-linux/Tolvane.so"); }

/** What one of the system's binary tools prints about `binary`. */
juce::String toolOutput (const char* tool, const juce::StringArray& options, const juce::File& binary)
{
    juce::ChildProcess process;
    auto command = juce::StringArray (tool);
    command.addArray (options);
    command.add (binary.getFullPathName());
    EXPECT_TRUE (process.start (command)) << command.joinIntoString (" ");
    const auto output = process.readAllProcessOutput();
    EXPECT_EQ (process.getExitCode(), 0u) << output;
    return output;
}

juce::String withoutVersion (const juce::String& name) { return name.upToFirstOccurrenceOf ("@", false, false); }

/** The names that a binary's dynamic symbol table defines, as the system's nm lists them. */
std::set<juce::String> exportedNames (const juce::File& binary)
{
    std::set<juce::String> names;
    for (const auto& line : juce::StringArray::fromLines (
             toolOutput (TOLVANE_NM, { "--dynamic", "--defined-only", "--format=posix" }, binary)))
        if (line.isNotEmpty())
            names.insert (withoutVersion (line.upToFirstOccurrenceOf (" ", false, false)));
    return names;
}

/** The data of the libraries that a program's code refers to directly, and that the program
    therefore holds a copy of (the relocations that readelf lists as copies). */
std::set<juce::String> copiedNames (const juce::File& program)
{
    std::set<juce::String> names;
    for (const auto& line :
         juce::StringArray::fromLines (toolOutput (TOLVANE_READELF, { "--relocs", "--wide" }, program)))
        if (line.contains ("_COPY"))
        {
            auto fields = juce::StringArray::fromTokens (line, " \t", "");
            fields.removeEmptyStrings();
            if (fields.size() >= 5)
                names.insert (withoutVersion (fields[4]));
        }
    return names;
}

juce::String listed (const std::set<juce::String>& names, size_t most = 20)
{
    juce::StringArray shown;
    for (const auto& name : names)
        if ((size_t) shown.size() < most)
            shown.add (name);
    return juce::String ((int) names.size()) + " names: " + shown.joinIntoString (" ")
           + (names.size() > most ? " ..." : "");
}
} // namespace

TEST (HostBinding, TheBundleExportsExactlyTheEntryPointsOfAVst3Module)
{
    ASSERT_TRUE (bundleBinary().existsAsFile()) << bundleBinary().getFullPathName();
    const auto names = exportedNames (bundleBinary());
    const std::set<juce::String> entryPoints{ "GetPluginFactory", "ModuleEntry", "ModuleExit" };
    EXPECT_EQ (names, entryPoints) << listed (names);
}

TEST (HostBinding, TheStandAloneProgramExportsNothingOfItsOwn)
{
    const juce::File program (TOLVANE_STANDALONE);
    ASSERT_TRUE (program.existsAsFile()) << program.getFullPathName();

    // What a program must leave in the table is the data of a library that its code refers to
    // directly (the standard library's "std::bad_alloc", say): the program holds a copy of it,
    // which the library's own code has to find.
    const auto copied = copiedNames (program);
    std::set<juce::String> ownNames;
    for (const auto& name : exportedNames (program))
        if (copied.count (name) == 0)
            ownNames.insert (name);
    EXPECT_TRUE (ownNames.empty()) << listed (ownNames);
}

// The host process below holds a definition of juce::Time::getMillisecondCounter() of its own (in
// the library that CountingClock.cpp builds). The plug-in loads, plays, opens its editor and runs
// its timers on its own copy of JUCE.
TEST (HostBinding, ThePluginNeverCallsTheHostsDefinitionOfAJuceFunction)
{
    // The host's definition is the one that the process's global scope offers, as a plug-in that
    // imported the name would find it.
    using Clock = unsigned int (*)();
    const auto found = reinterpret_cast<Clock> (dlsym (RTLD_DEFAULT, countedClockSymbol));
    ASSERT_NE (found, nullptr);
    const auto before = countedClockCalls();
    found();
    ASSERT_EQ (countedClockCalls(), before + 1) << "the counting definition is not the process's";

    auto plugin = BV::Test::preparedTolvane();
    ASSERT_NE (plugin, nullptr);
    const auto output = BV::Test::processInBlocks (*plugin, BV::Test::noise (2, 48000, 0.5f, 2101), 512);
    EXPECT_TRUE (BV::Test::allFinite (output));

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);
    // Long enough for the plug-in's timers, its display check and its frame clock to run.
    const auto end = juce::Time::getMillisecondCounter() + 1000;
    BV::Test::pumpMessagesUntil ([&] { return juce::Time::getMillisecondCounter() > end; }, 5000);
    EXPECT_TRUE (editor->isShowing());
    editor.reset();
    BV::Test::pumpMessages();
    plugin->releaseResources();
    plugin.reset();

    EXPECT_EQ (countedClockCallsFromThePlugin(), 0);
}
