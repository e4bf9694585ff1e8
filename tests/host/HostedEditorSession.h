#pragma once

// An instance of the bundle spoken to through the VST3 interfaces, with its editor attached to a
// window of the host's and its processor played as a host plays it, and the measures that the
// hosted-editor cases take of the editor's picture, read back from the screen.

#include "editor/ScreenGrab.h"
#include "host/Vst3Host.h"

#include "support/MessagePump.h"

#if JUCE_LINUX

#include <cmath>
#include <memory>
#include <thread>

namespace BV::Test::Vst3
{

/** The mean difference of brightness, 0 to 1, between two pictures of one size. */
inline double difference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getWidth() * a.getHeight() == 0)
        return 1.0;

    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            sum += std::abs (a.getPixelAt (x, y).getBrightness() - b.getPixelAt (x, y).getBrightness());
    return sum / (a.getWidth() * a.getHeight());
}

/** Mean differences of brightness (see difference): below the first, two pictures are the same;
    above the second, the picture changed at all; the pictures with every switch on and off lie
    further apart than the third; and a later editor's picture lies within this share of that
    distance from the first editor's. */
constexpr double samePicture = 0.0005, anyChange = 0.0001, switchesApart = 0.01, shareOfApart = 0.1;

/** The host's blocks: their length in samples, and how many flip the switches in one burst. */
constexpr int blockSize = 256, blocksPerBurst = 300;

/** How long the host's loop may take to bring an editor up to date: a second, and many times
    that under the sanitizers, which slow every delivery and every frame down; and how long the
    first editor's picture must stay the same to be taken for the one it settles on (deliveries
    rest in proportion to how long the last ones took). */
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr double catchUpMs = 20000.0, steadyMs = 4000.0;
#else
constexpr double catchUpMs = 1000.0, steadyMs = 300.0;
#endif

/** An instance with its editor attached to a window of the host's at `at`, all on this thread,
    its view lent `sharedLoop` (see HostFrame); taken down in an order that reference counting
    allows a host: the view removed, the instance released, and the view object released last,
    with no turn of the host's loop in between. The last release of the module's instances and
    views shuts the plug-in's JUCE down. */
struct Session
{
    explicit Session (IPluginFactory& factory, HostRunLoop* sharedLoop = nullptr, juce::Point<int> at = {})
        : instance (std::make_unique<Instance> (factory)), changes (switchesOf (*instance->controller)),
          player (std::make_unique<Player> (*instance, blockSize)), editor (*instance->controller, sharedLoop, at)
    {
    }

    ~Session()
    {
        editor.remove();
        player.reset();
        instance.reset();
        editor.release();
    }

    /** True once the plug-in has painted its window; a first software-rendered frame may take a
        while under the sanitizers. */
    bool drawn()
    {
        return BV::Test::pumpMessagesUntil ([&] { return BV::Test::looksPainted (picture()); }, 60000);
    }

    juce::Image picture() const { return BV::Test::grabScreen (editor.window.getScreenBounds()); }

    /** Runs the host's loop until the picture is `target`, or with no target until it has stayed
        the same for steadyMs, and returns how long it took: to the target, or to the first of the
        steady pictures. Gives up after twice catchUpMs. */
    double settle (const juce::Image& target)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto since = [&] { return juce::Time::getMillisecondCounterHiRes() - start; };
        auto last = picture();
        auto lastChange = 0.0;

        while (since() < 2.0 * catchUpMs + steadyMs)
        {
            if (target.isValid() ? difference (last, target) < samePicture : since() - lastChange >= steadyMs)
                return target.isValid() ? since() : lastChange;

            BV::Test::pumpMessagesUntil ([] { return false; }, 50);
            auto now = picture();
            if (difference (now, last) > anyChange)
                lastChange = since();
            last = std::move (now);
        }
        return since();
    }

    /** The host's audio thread plays while this thread is elsewhere, flipping every switch in
        every block; the last block sets them all `on`. */
    void automate (bool on)
    {
        std::thread audio ([&] { player->play (on ? blocksPerBurst + 1 : blocksPerBurst, changes); });
        audio.join();
    }

    std::unique_ptr<Instance> instance;
    BlockChanges changes;
    std::unique_ptr<Player> player;
    HostWindowView editor;
};
} // namespace BV::Test::Vst3

#endif
