#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

namespace BV
{
/** Read-only data installed with the plug-in: factory presets below "Presets", the themed images
    and the SVG icons below "Images". Creates and checks nothing; any thread. */
juce::File getInstallFolder();

/** Data that every user of the machine shares: user presets below "Presets" and the settings
    file. Creates and checks nothing; any thread. */
juce::File getSharedDataFolder();

/** The folder of one user's own data (the update check's skip file). Creates and checks nothing;
    any thread. */
juce::File getUserDataFolder();

/** The file that a path stored in a document names, taken relative to the base folder, when it
    lies inside one of the folders (whether or not it exists); otherwise no file. A stored path
    comes from outside and may be absolute or climb out through "..", while what it names is what
    a later save overwrites and a delete removes. Any thread. */
juce::File storedFileInside (const juce::File& base, const juce::String& storedPath,
                             std::initializer_list<juce::File> folders);

/** The rules behind the three lookups, one per platform, written against the platform's base
    folders so that every platform's rule can be checked on any machine. */
namespace Folders
{
enum class Platform
{
    windows,
    mac,
    linuxDesktop
};

/** The folders the system names; any of them is empty when the system names none. */
struct Bases
{
    juce::File programFiles;          // Windows: the program-files folder
    juce::File commonApplicationData; // macOS: /Library
    juce::File commonDocuments;       // Windows: the common documents; macOS: /Users/Shared
    juce::File userApplicationData;   // Windows: roaming app data; macOS: ~/Library; Linux: ~/.config
    juce::File moduleFile;            // Linux: the plug-in's shared object, or the stand-alone program
};

Platform thisPlatform();
Bases basesOfThisSystem();

/** Windows: program files + "Brenvo/Tolvane". macOS: "/Library/Application Support/Brenvo/Tolvane".
    Linux: the bundle's "Contents/Resources" when the module lies in a bundle (so that copying the
    bundle is the whole installation), otherwise a folder "Resources" beside the program. */
juce::File installFolder (Platform platform, const Bases& bases);

/** Windows and macOS: the common documents + "/Brenvo/Tolvane". Linux: the user's configuration
    folder + "Brenvo/Tolvane", since the only common folder there is not writable by users. */
juce::File sharedDataFolder (Platform platform, const Bases& bases);

/** Windows: roaming app data + "Brenvo/Tolvane". macOS: "~/Library/Application Support/Brenvo/Tolvane".
    Linux: the same folder as the shared data. */
juce::File userDataFolder (Platform platform, const Bases& bases);
} // namespace Folders
} // namespace BV
