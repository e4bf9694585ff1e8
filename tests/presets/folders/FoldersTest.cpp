#include "presets/folders/Folders.h"

#include <gtest/gtest.h>

namespace
{
using BV::Folders::Platform;

BV::Folders::Bases someBases (const juce::String& module)
{
    BV::Folders::Bases bases;
    bases.programFiles = juce::File ("/sys/Program Files");
    bases.commonApplicationData = juce::File ("/Library");
    bases.commonDocuments = juce::File ("/Users/Shared");
    bases.userApplicationData = juce::File ("/home/ann/.config");
    bases.moduleFile = juce::File (module);
    return bases;
}

struct Case
{
    Platform platform;
    const char* module;
    const char* install;
    const char* shared;
    const char* user;
};

TEST (Folders, EachPlatformFindsItsThreeFolders)
{
    const Case cases[]{
        { Platform::windows, "/x/Tolvane.dll", "/sys/Program Files/Brenvo/Tolvane", "/Users/Shared/Brenvo/Tolvane",
          "/home/ann/.config/Brenvo/Tolvane" },
        { Platform::mac, "/x/Tolvane", "/Library/Application Support/Brenvo/Tolvane", "/Users/Shared/Brenvo/Tolvane",
          "/home/ann/.config/Application Support/Brenvo/Tolvane" },
        // A bundle copied into ~/.vst3 carries its own data.
        { Platform::linuxDesktop, "/home/ann/.vst3/Tolvane.vst3/Contents/x86_64-linux/Tolvane.so",
          "/home/ann/.vst3/Tolvane.vst3/Contents/Resources", "/home/ann/.config/Brenvo/Tolvane",
          "/home/ann/.config/Brenvo/Tolvane" },
        // The stand-alone program keeps it beside itself.
        { Platform::linuxDesktop, "/opt/tolvane/Tolvane", "/opt/tolvane/Resources", "/home/ann/.config/Brenvo/Tolvane",
          "/home/ann/.config/Brenvo/Tolvane" },
    };

    for (const auto& c : cases)
    {
        const auto bases = someBases (c.module);
        SCOPED_TRACE (c.module);
        EXPECT_EQ (BV::Folders::installFolder (c.platform, bases).getFullPathName(), c.install);
        EXPECT_EQ (BV::Folders::sharedDataFolder (c.platform, bases).getFullPathName(), c.shared);
        EXPECT_EQ (BV::Folders::userDataFolder (c.platform, bases).getFullPathName(), c.user);
    }
}

TEST (Folders, OnThisMachineTheDataLivesInTheUsersConfigurationAndNothingIsCreated)
{
    const auto config = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    const auto expected = config.getChildFile ("Brenvo").getChildFile ("Tolvane");

    EXPECT_EQ (BV::getSharedDataFolder(), expected);
    EXPECT_EQ (BV::getUserDataFolder(), expected);
    EXPECT_EQ (BV::getInstallFolder(), BV::getInstallFolder());
    EXPECT_EQ (BV::getInstallFolder().getFileName(), "Resources");
    EXPECT_FALSE (expected.exists());
}
} // namespace
