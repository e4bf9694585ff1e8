/*
 * Works out where the product's installed, shared and per-user files live. The functions in
 * Folders compute paths from a platform and a set of base folders, so the layout of any platform
 * can be computed on any other. The free functions at the end feed them the running system's
 * values. No folder is created or checked for existence here.
 */
#include "presets/folders/Folders.h"

#include "ProductIdentity.h"

#include <algorithm>

namespace BV
{
namespace Folders
{
namespace
{
juce::String makerAndProduct() { return juce::String (Identity::companyName) + "/" + Identity::productName; }
} // namespace

Platform thisPlatform()
{
#if JUCE_WINDOWS
    return Platform::windows;
#elif JUCE_MAC
    return Platform::mac;
#else
    // Every system other than Windows and macOS uses the Linux layout.
    return Platform::linuxDesktop;
#endif
}

Bases basesOfThisSystem()
{
    using Location = juce::File::SpecialLocationType;
    const auto get = [] (Location location) { return juce::File::getSpecialLocation (location); };

    // programFiles stays an empty File outside Windows; installFolder reads it in the Windows case
    // only.
    Bases bases;
#if JUCE_WINDOWS
    // JUCE asks the shell for these (program files, common documents, roaming app data).
    bases.programFiles = get (juce::File::globalApplicationsDirectory);
#endif
    bases.commonApplicationData = get (juce::File::commonApplicationDataDirectory);
    bases.commonDocuments = get (juce::File::commonDocumentsDirectory);
    bases.userApplicationData = get (juce::File::userApplicationDataDirectory);
    // Inside a plug-in this is the plug-in's own shared object, not the host.
    bases.moduleFile = get (juce::File::currentExecutableFile);
    return bases;
}

juce::File installFolder (Platform platform, const Bases& bases)
{
    switch (platform)
    {
        case Platform::windows:
            return bases.programFiles.getChildFile ("./" + makerAndProduct());
        case Platform::mac:
            // On macOS JUCE returns the Library folder itself, so "Application Support" has to be
            // added. getChildFile resolves the leading "./" away.
            return bases.commonApplicationData.getChildFile ("./Application Support/" + makerAndProduct());
        case Platform::linuxDesktop:
        {
            // A bundle holds its binary in Contents/<architecture>-linux/.
            const auto contents = bases.moduleFile.getParentDirectory().getParentDirectory();
            // For P.vst3/Contents/x86_64-linux/P.so, two steps up is Contents, and the result is
            // P.vst3/Contents/Resources. A binary at /opt/p/app is in no bundle and gets
            // /opt/p/Resources.
            if (contents.getFileName() == "Contents")
                return contents.getChildFile ("Resources");

            return bases.moduleFile.getParentDirectory().getChildFile ("Resources");
        }
    }
    // Reached only by a value that no case names; the empty File then stands for no folder.
    return {};
}

juce::File sharedDataFolder (Platform platform, const Bases& bases)
{
    // On Linux this is the same folder as userDataFolder gives, so files in the two must not clash
    // by name.
    if (platform == Platform::linuxDesktop)
        return bases.userApplicationData.getChildFile (makerAndProduct());

    return juce::File (bases.commonDocuments.getFullPathName() + "/" + makerAndProduct());
}

juce::File userDataFolder (Platform platform, const Bases& bases)
{
    switch (platform)
    {
        case Platform::windows:
        case Platform::linuxDesktop:
            return bases.userApplicationData.getChildFile (makerAndProduct());
        case Platform::mac:
            return bases.userApplicationData.getChildFile ("Application Support/" + makerAndProduct());
    }
    return {};
}
} // namespace Folders

juce::File getInstallFolder() { return Folders::installFolder (Folders::thisPlatform(), Folders::basesOfThisSystem()); }

juce::File getSharedDataFolder()
{
    return Folders::sharedDataFolder (Folders::thisPlatform(), Folders::basesOfThisSystem());
}

juce::File getUserDataFolder()
{
    return Folders::userDataFolder (Folders::thisPlatform(), Folders::basesOfThisSystem());
}

juce::File storedFileInside (const juce::File& base, const juce::String& storedPath,
                             std::initializer_list<juce::File> folders)
{
    // getChildFile resolves ".." and returns an absolute path unchanged, so the result may lie
    // outside base. From /a/b, "../c/x" gives /a/c/x, which is accepted only if a listed folder
    // such as /a/c contains it.
    const auto file = base.getChildFile (storedPath);
    const auto inside = std::any_of (folders.begin(), folders.end(),
                                     [&] (const juce::File& folder) { return file.isAChildOf (folder); });

    // The empty File means refused, and an empty folder list refuses everything. A returned file
    // need not exist.
    return inside ? file : juce::File();
}
} // namespace BV
