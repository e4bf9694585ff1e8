#pragma once

#include "gui/update/UpdateReply.h"
#include "gui/update/UpdateStatus.h"
#include "parameters/signals/Signal.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <vector>

namespace BV
{
/** Asks the maker's web service, once per process, whether a newer version of the product
    exists, and keeps the answer for every plug-in instance of the process.

    Each editor calls init; a run starts only while the status is unknown. The request runs on the
    worker thread "Update Manager"; a 700 ms timer on the message thread waits for the run's
    outcome, stops the worker and emits the status to every connected editor, -1 included.
    Statuses 0, 1 and 2 are final for the process. An offered version equal to the skip file's
    text is not offered again.

    The reply comes from the network, so it is bounded: the connection and every stall give up
    after the limits' time-outs, a reply longer than maxReplyBytes or nested deeper than
    maxNesting counts as unusable, and stopping the worker (at shutdown, or from the timer)
    cancels a pending connection instead of waiting for it.

    Threads: init, skipVersion, the getters and the emission run on the message thread; the
    getters are meaningful once the status has been emitted, when the worker no longer touches
    them. getInstance may be called from any thread. */
class UpdateManager : public juce::Thread,
                      public juce::Timer,
                      public juce::DeletedAtShutdown,
                      private juce::Thread::Listener
{
public:
    using ChangelogEntry = BV::ChangelogEntry;

    /** What a run may cost. The defaults keep a dead or hostile server from holding the worker
        for long; tests shorten them. */
    struct Limits
    {
        int connectionTimeoutMs = 10000; // connecting, and any stretch below 100 bytes/s
        int replyTimeoutMs = 20000;      // the whole reply
        int maxReplyBytes = 256 * 1024;
        int maxNesting = 64;
    };

    UpdateManager();
    explicit UpdateManager (Limits);
    ~UpdateManager() override;

    JUCE_DECLARE_SINGLETON (UpdateManager, false)

    /** Keeps the first address and the first skip file it is given, takes the product id and
        format from every call, and starts a run while the status is unknown and both are set.
        An address under the reserved ".example" domain (the build's default) names no service:
        nothing is asked, not even a name server, and no status is emitted. */
    void init (const juce::URL& request, const juce::File& skipFile, const juce::String& productId,
               const juce::String& pluginFormat);

    /** Writes the latest version into the skip file (replacing it); failures are silent. */
    void skipVersion();

    Signal<UpdateStatus>& getStatusSignal() noexcept { return statusChanged; }
    UpdateStatus getStatus() const noexcept { return static_cast<UpdateStatus> (status.load()); }

    juce::String getProductName() const { return productName; }
    juce::String getCurrentVersion() const { return currentVersion; }
    juce::String getLatestVersion() const;
    juce::URL getDownloadUrl() const { return downloadUrl; }
    const std::vector<ChangelogEntry>& getChangelogs() const noexcept { return changelogs; }

    /** The service's address for this product: the site root + "api/clients/plugin", with the
        query id, version and platform. */
    static juce::URL makeRequestUrl (const juce::String& siteRoot, const juce::String& productId);

    /** True for a host of the reserved ".example" domain, which no service can have. */
    static bool isPlaceholderAddress (const juce::URL&);

    /** "win", "macos" or "unknown". */
    static juce::String getPlatformName();

    /** The header lines the request carries, each "<product>-<name>: <value>". */
    juce::StringArray getRequestHeaders() const;

    /** The format name for a wrapper type: "Undefined", "VST", ... "LV2"; empty for any other. */
    static juce::String getPluginFormatName (int wrapperType);

private:
    void run() override;
    void timerCallback() override;
    void exitSignalSent() override;

    /** Reads at most maxReplyBytes + 1 bytes, within the reply time-out; empty when the reply is
        longer or slower than the limits allow. */
    juce::String readReply (juce::WebInputStream&);
    void applyReply (const UpdateReply&);
    bool isSkipped (const juce::String& version) const;

    const Limits limits;

    Signal<UpdateStatus> statusChanged;
    juce::URL requestUrl;
    std::unique_ptr<juce::WebInputStream> stream;
    juce::CriticalSection streamLock; // between the worker replacing the stream and a cancel
    std::unique_ptr<juce::File> skipFile;
    juce::String pluginFormat;
    juce::StringArray runHeaders; // taken by init before the worker starts, read by the worker
    std::atomic<int> status{ -1 };
    juce::String productId, productName, currentVersion;
    mutable juce::CriticalSection latestVersionLock;
    juce::String latestVersion;
    std::vector<ChangelogEntry> changelogs;
    juce::URL downloadUrl;
    std::atomic<bool> finished{ false };

    JUCE_DECLARE_NON_COPYABLE (UpdateManager)
};
} // namespace BV
