#include "gui/update/UpdateManager.h"

#include "ProductIdentity.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace BV
{
JUCE_IMPLEMENT_SINGLETON (UpdateManager)

namespace
{
const juce::StringArray stateNames{ "uptodate", "upgrade", "force_upgrade" };

juce::String operatingSystemFamily()
{
    const auto os = juce::SystemStats::getOperatingSystemType();

    if ((os & juce::SystemStats::MacOSX) != 0)
        return "MacOSX";
    if ((os & juce::SystemStats::Windows) != 0)
        return "Windows";
    if ((os & juce::SystemStats::Android) != 0)
        return "Android";
    if ((os & juce::SystemStats::iOS) != 0)
        return "iOS";
    return "Unknown";
}

juce::String operatingSystemName()
{
    using OS = juce::SystemStats;
    const auto os = OS::getOperatingSystemType();

    if ((os & OS::MacOSX) != 0)
        return "Mac OSX " + OS::getOperatingSystemName().fromLastOccurrenceOf (" ", false, false);

    switch (os)
    {
        case OS::Win2000:
            return "Windows 2000";
        case OS::WinXP:
            return "Windows XP";
        case OS::WinVista:
            return "Windows Vista";
        case OS::Windows7:
            return "Windows 7";
        case OS::Windows8_0:
            return "Windows 8.0";
        case OS::Windows8_1:
            return "Windows 8.1";
        case OS::Windows10:
            return "Windows 10";
        case OS::Windows11:
            return "Windows 11";
        default:
            return "Unknown OS";
    }
}
} // namespace

UpdateManager::UpdateManager() : UpdateManager (Limits{}) {}

UpdateManager::UpdateManager (Limits l) : juce::Thread ("Update Manager"), limits (l) { addListener (this); }

UpdateManager::~UpdateManager()
{
    clearSingletonInstance();
    stopTimer();
    // signalThreadShouldExit reaches exitSignalSent, which cancels a pending connection.
    stopThread (-1);
    removeListener (this);
}

void UpdateManager::init (const juce::URL& request, const juce::File& file, const juce::String& id,
                          const juce::String& format)
{
    // Built and moved in: juce::URL's copy assignment copies its empty body block from a null
    // pointer, which the undefined-behaviour sanitizer rejects.
    if (requestUrl.isEmpty())
        requestUrl = juce::URL (request);

    if (skipFile == nullptr)
        skipFile = std::make_unique<juce::File> (file);

    productId = id;
    pluginFormat = format;
    productName = Identity::productName;
    currentVersion = Identity::versionString;

    if (status.load() == -1 && !requestUrl.isEmpty() && skipFile != nullptr && !isPlaceholderAddress (requestUrl))
    {
        finished.store (false);

        if (!isThreadRunning())
            runHeaders = getRequestHeaders();

        startThread();
        startTimer (700);
    }
}

juce::String UpdateManager::getLatestVersion() const
{
    const juce::ScopedLock sl (latestVersionLock);
    return latestVersion;
}

juce::URL UpdateManager::makeRequestUrl (const juce::String& siteRoot, const juce::String& id)
{
    return juce::URL (siteRoot)
        .getChildURL ("api")
        .getChildURL ("clients")
        .getChildURL ("plugin")
        .withParameter ("id", id)
        .withParameter ("version", Identity::versionString)
        .withParameter ("platform", getPlatformName());
}

bool UpdateManager::isPlaceholderAddress (const juce::URL& url)
{
    const auto host = url.getDomain().upToFirstOccurrenceOf (":", false, false).trimCharactersAtEnd (".");
    return host.equalsIgnoreCase ("example") || host.endsWithIgnoreCase (".example");
}

juce::String UpdateManager::getPlatformName()
{
    const auto os = juce::SystemStats::getOperatingSystemType();

    if ((os & juce::SystemStats::Windows) != 0)
        return "win";
    if ((os & juce::SystemStats::MacOSX) != 0)
        return "macos";
    return "unknown";
}

juce::String UpdateManager::getPluginFormatName (int wrapperType)
{
    static const char* const names[]{ "Undefined", "VST", "VST3", "AU", "AUv3", "AAX", "Standalone", "Unity", "LV2" };

    if (wrapperType < 0 || wrapperType >= (int) std::size (names))
        return {};

    return names[wrapperType];
}

juce::StringArray UpdateManager::getRequestHeaders() const
{
    juce::StringArray lines;
    lines.add (productName + "-Os: " + operatingSystemFamily());
    lines.add (productName + "-Os-Version: " + operatingSystemName());
    lines.add (productName + "-Plugin-Format: " + pluginFormat);
    lines.add (productName + "-Plugin-Version: " + currentVersion);
    lines.add (productName + "-Id: " + productId);

    if (!juce::JUCEApplicationBase::isStandaloneApp())
    {
        const auto daw = juce::String (juce::PluginHostType().getHostDescription());
        lines.add (productName + "-Daw: " + daw);
        lines.add (productName + "-Daw-Version: " + daw);
    }

    return lines;
}

void UpdateManager::run()
{
    {
        auto fresh = std::make_unique<juce::WebInputStream> (requestUrl, false);
        fresh->withConnectionTimeout (limits.connectionTimeoutMs);

        for (const auto& line : runHeaders)
            fresh->withExtraHeaders (line);

        const juce::ScopedLock sl (streamLock);
        stream = std::move (fresh);
    }

    while (!threadShouldExit())
    {
        if (status.load() == -1)
        {
            if (!threadShouldExit() && stream->connect (nullptr))
                applyReply (parseUpdateReply (readReply (*stream), limits.maxNesting));

            finished.store (true, std::memory_order_release);
        }

        wait (500);
    }
}

juce::String UpdateManager::readReply (juce::WebInputStream& input)
{
    juce::MemoryOutputStream text;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) limits.replyTimeoutMs;
    char buffer[512];

    while (!input.isExhausted() && !threadShouldExit())
    {
        const auto got = input.read (buffer, (int) sizeof (buffer));

        if (got <= 0)
            break;

        text.write (buffer, (size_t) got);

        if (text.getDataSize() > (size_t) limits.maxReplyBytes || juce::Time::getMillisecondCounter() > deadline)
        {
            // An endless or dripping reply: close the connection rather than keep reading.
            input.cancel();
            return {};
        }
    }

    if (threadShouldExit())
        return {};

    return text.toUTF8();
}

bool UpdateManager::isSkipped (const juce::String& version) const
{
    return skipFile != nullptr && skipFile->existsAsFile() && skipFile->loadFileAsString() == version;
}

void UpdateManager::applyReply (const UpdateReply& reply)
{
    if (reply.state.isEmpty())
        return;

    const auto index = stateNames.indexOf (reply.state);

    if (index == 1 && isSkipped (reply.version))
        return;

    if (status.exchange (index) == index)
        return;

    {
        const juce::ScopedLock sl (latestVersionLock);
        latestVersion = reply.version;
    }

    downloadUrl = juce::URL (reply.downloadUrl);

    for (const auto& entry : reply.changelogs)
        changelogs.push_back (entry);
}

void UpdateManager::exitSignalSent()
{
    const juce::ScopedLock sl (streamLock);

    if (stream != nullptr)
        stream->cancel();
}

void UpdateManager::timerCallback()
{
    if (!finished.load (std::memory_order_acquire))
        return;

    stopThread (600);
    stopTimer();
    statusChanged.emit (getStatus());
}

void UpdateManager::skipVersion()
{
    if (skipFile == nullptr || skipFile->getFullPathName().isEmpty())
        return;

    if (skipFile->exists())
        skipFile->deleteFile();

    skipFile->getParentDirectory().createDirectory();

    juce::FileOutputStream out (*skipFile, 16384);

    if (out.openedOk())
    {
        out.writeText (getLatestVersion(), false, false, nullptr);
        out.flush();
    }
}
} // namespace BV
