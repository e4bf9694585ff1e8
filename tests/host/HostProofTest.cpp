/*
 * Runs the plug-in through random block sizes, repeated preparation, parameter changes from
 * several threads, state restores beside an open editor, many instances at once, and repeated
 * loading of the library. Most tests go through JUCE's hosting and send noise with
 * processRandomBlocks, which reports whether the output stayed finite; the last one first calls
 * the module's entry points directly. The random draws come from seeded generators, so adding,
 * removing or reordering a draw changes what follows it in that test. Editors are closed before
 * the instance they belong to is destroyed, and threads are joined before the objects they use go
 * away.
 */
#include "host/HostedPlugin.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pluginterfaces/base/ipluginbase.h>

#include <atomic>
#include <thread>

// The built bundle treated as the roughest hosts treat a plug-in, from a fixed seed. Nothing may
// crash, hang or leak, and the output must stay finite.

namespace
{
using BV::Test::allFinite;
using BV::Test::loadTolvane;

void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    // nextFloat lies in 0 to just below 1, so the samples lie in -1 to just below 1.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, 2.0f * random.nextFloat() - 1.0f);
}

/** Blocks of every size from 0 to the announced one, in a random order. */
bool processRandomBlocks (juce::AudioPluginInstance& plugin, int announced, int count, juce::Random& random)
{
    // Processing is in place, so the buffer needs the larger of the two counts: a mono to stereo
    // instance reads one channel and writes two.
    const auto channels = std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, announced);
    juce::MidiBuffer midi;

    for (int b = 0; b < count; ++b)
    {
        // nextInt excludes its bound, hence the + 1: with 256 announced, n runs from 0 to 256,
        // both included.
        const auto n = random.nextInt (announced + 1);
        // The view borrows the channel memory of the buffer and allocates no samples itself, so
        // the buffer must outlive it.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), channels, 0, n);
        fillNoise (view, random);
        plugin.processBlock (view, midi);
        if (!allFinite (view))
            return false;
    }
    return true;
}

juce::AudioProcessor::BusesLayout layout (int in, int out)
{
    // 1 gives mono and any other number gives stereo; the callers pass only 1 and 2.
    const auto set = [] (int n) { return n == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo(); };
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add (set (in));
    l.outputBuses.add (set (out));
    return l;
}
} // namespace

TEST (HostProof, AnyRateAnyBlockSizeAndLayoutChangesWithoutRelease)
{
    juce::Random random (8384);
    auto plugin = loadTolvane();
    ASSERT_NE (plugin, nullptr);

    const double rates[]{ 8000, 11025, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000, 384000 };
    const std::pair<int, int> layouts[]{ { 2, 2 }, { 1, 1 }, { 1, 2 } };

    for (int round = 0; round < 30; ++round)
    {
        const auto rate = rates[random.nextInt ((int) std::size (rates))];
        // From 1 to 2048, never 0, so the buffer made from it has room for at least one sample.
        const auto announced = 1 + random.nextInt (2048);
        const auto [in, out] = layouts[random.nextInt (3)];

        // Prepared again without a release in between. (Setting the rate and block size first
        // would make JUCE's hosting skip the preparation, and the VST3 wrapper would then be
        // handed blocks larger than its buffers.)
        plugin->setBusesLayout (layout (in, out));
        plugin->prepareToPlay (rate, announced);

        // About a third of the parameters move in each round and keep their values into the next,
        // so later rounds start from ever more mixed settings.
        for (auto* p : plugin->getParameters())
            if (random.nextInt (3) == 0)
                p->setValueNotifyingHost (random.nextFloat());

        ASSERT_TRUE (processRandomBlocks (*plugin, announced, 20, random))
            << "rate " << rate << ", block " << announced << ", " << in << " in " << out << " out";
    }

    plugin->releaseResources();
}

TEST (HostProof, ParametersFromTwoThreadsWhileTheAudioRuns)
{
    auto plugin = loadTolvane();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);

    std::atomic<bool> running{ true };
    // Each thread builds its own generator from its seed, because juce::Random must not be shared
    // between threads without a lock. The plug-in and the flag are captured by reference and stay
    // alive until both threads are joined.
    const auto automate = [&] (juce::int64 seed)
    {
        juce::Random random (seed);
        const auto& params = plugin->getParameters();
        while (running.load())
            params[random.nextInt (params.size())]->setValueNotifyingHost (random.nextFloat());
    };

    std::thread first (automate, 1), second (automate, 2);
    juce::Random random (3);
    // The result is only stored here. Leaving the test while a std::thread is still joinable would
    // end the process, so the check waits until after the joins. The flag must be cleared before
    // joining, or the loops would not end.
    const auto finite = processRandomBlocks (*plugin, 256, 3000, random);
    running = false;
    first.join();
    second.join();

    EXPECT_TRUE (finite);
    plugin->releaseResources();
}

TEST (HostProof, StateSavedAndRestoredOnABackgroundThreadWithTheEditorOpen)
{
    auto plugin = loadTolvane();
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 128);

    // Declared after the plug-in, so that on an early return the editor is destroyed first.
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->addToDesktop (0);
    editor->setVisible (true);

    std::atomic<bool> done{ false };
    std::atomic<int> rounds{ 0 };
    // The state is saved and restored 200 times on this thread while the test's own thread
    // alternates between processing audio and running the message loop, which keeps the editor
    // live throughout.
    std::thread background (
        [&]
        {
            juce::MemoryBlock state;
            for (int i = 0; i < 200; ++i)
            {
                plugin->getStateInformation (state);
                plugin->setStateInformation (state.getData(), (int) state.getSize());
                ++rounds;
            }
            // Set last, so the loop below keeps audio and messages going until the final restore
            // has returned.
            done = true;
        });

    juce::Random random (4);
    while (!done.load())
    {
        processRandomBlocks (*plugin, 128, 4, random);
        BV::Test::pumpMessages (50);
    }
    background.join();
    EXPECT_EQ (rounds.load(), 200);

    // The editor refers to its processor and must go first; the messages pumped afterwards let
    // work posted during closing finish while the plug-in still exists.
    editor.reset();
    BV::Test::pumpMessages();
    plugin->releaseResources();
}

TEST (HostProof, FiftyInstancesTwoWithEditorsAndAnEditorBeforeAnyPreparation)
{
    {
        // This instance gets an editor without a prepareToPlay call from the test. The inner scope
        // destroys it before the fifty are made.
        auto early = loadTolvane();
        ASSERT_NE (early, nullptr);
        std::unique_ptr<juce::AudioProcessorEditor> editor (early->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (0);
        editor->setVisible (true);
        BV::Test::pumpMessages (200);
        editor.reset();
    }

    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    // Declared after the instances, so a failed assertion also destroys the editors before the
    // plug-ins they show.
    std::vector<std::unique_ptr<juce::AudioProcessorEditor>> editors;
    juce::Random random (5);

    for (int i = 0; i < 50; ++i)
    {
        instances.push_back (loadTolvane (48000.0, 64));
        ASSERT_NE (instances.back(), nullptr) << i;
        instances.back()->prepareToPlay (48000.0, 64);
    }

    for (int i = 0; i < 2; ++i)
    {
        // Picks instances 0 and 7, so the open editors belong to two different plug-ins among the
        // fifty.
        editors.emplace_back (instances[(size_t) i * 7]->createEditorIfNeeded());
        ASSERT_NE (editors.back(), nullptr);
        editors.back()->addToDesktop (0);
        editors.back()->setVisible (true);
    }

    for (auto& instance : instances)
        ASSERT_TRUE (processRandomBlocks (*instance, 64, 10, random));

    BV::Test::pumpMessages (500);
    editors.clear();
    BV::Test::pumpMessages();
    instances.clear();
}

TEST (HostProof, TheLibraryUnloadsAndLoadsAgain)
{
    const auto binary = juce::File (TOLVANE_VST3_BUNDLE).getChildFile ("Contents/x86_64-linux/Tolvane.so");
    ASSERT_TRUE (binary.existsAsFile()) << binary.getFullPathName();

    for (int cycle = 0; cycle < 3; ++cycle)
    {
        // RTLD_NOW resolves the symbols at once, so a missing one fails here with a message from
        // dlerror and not later in a call. RTLD_LOCAL keeps the library's symbols out of the
        // lookup for others.
        auto* handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE (handle, nullptr) << dlerror();

        using Entry = bool (*) (void*);
        using Exit = bool (*)();
        using Factory = Steinberg::IPluginFactory* (*) ();
        const auto entry = reinterpret_cast<Entry> (dlsym (handle, "ModuleEntry"));
        const auto exit = reinterpret_cast<Exit> (dlsym (handle, "ModuleExit"));
        const auto getFactory = reinterpret_cast<Factory> (dlsym (handle, "GetPluginFactory"));
        ASSERT_TRUE (entry != nullptr && exit != nullptr && getFactory != nullptr);

        // The order matters: ModuleEntry comes before the factory is asked for, the factory is
        // released before ModuleExit, and dlclose comes last, since after it the three function
        // pointers may point at unmapped code.
        ASSERT_TRUE (entry (handle));
        auto* factory = getFactory();
        ASSERT_NE (factory, nullptr);
        EXPECT_GE (factory->countClasses(), 1);

        Steinberg::PFactoryInfo info;
        EXPECT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
        EXPECT_STREQ (info.vendor, "Brenvo");
        factory->release();

        EXPECT_TRUE (exit());
        EXPECT_EQ (dlclose (handle), 0);
    }

    // And the host loads it once more, as new.
    auto plugin = loadTolvane();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getParameters().size(), 34);
}
