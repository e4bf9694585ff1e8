#include "ProcessorHarness.h"

#include <gtest/gtest.h>

// Hosts other than VST3 ones may change the layout, the rate and the block size of a playing
// instance and prepare it again without releasing it first. Whatever it played before, a prepared
// instance must then sound as a new one with the same state prepared the same way, from the first
// sample on.

namespace
{
using BV::Test::largestDifference;
using BV::Test::ProcessorHarness;

juce::AudioProcessor::BusesLayout layout (int inputs, int outputs)
{
    const auto set = [] (int n) { return n == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo(); };
    juce::AudioProcessor::BusesLayout l;
    l.inputBuses.add (set (inputs));
    l.outputBuses.add (set (outputs));
    return l;
}
} // namespace

TEST (PluginProcessor, PreparedAgainWithoutReleaseAtAnyLayoutItSoundsAsANewInstance)
{
    struct Setting
    {
        const char* id;
        float value;
    };

    struct Case
    {
        const char* name;
        int inputsBefore, outputsBefore;
        std::vector<Setting> settings;
        int inputs, outputs;
        double rate;
        int block;
        // Played before the preparation: long enough for every ramp to end, or a single block
        // that leaves the timing stage's tap crossfade running.
        int samplesBefore;
    };

    const Case cases[]{
        { "mono to mono, then stereo to stereo", 1, 1, {}, 2, 2, 48000.0, 512, 8192 },
        { "mono to mono, then mono to stereo", 1, 1, {}, 1, 2, 44100.0, 300, 8192 },
        { "stereo with the right side only, then mono", 2, 2, { { "STEREO_MODE", 2 } }, 1, 1, 48000.0, 512, 8192 },
        { "mono to stereo, unlinked polarities, then stereo",
          1,
          2,
          { { "PHASE_INVERT_LINK", 0 }, { "PHASE_INVERT_R", 1 } },
          2,
          2,
          96000.0,
          256,
          8192 },
        { "stereo to stereo, then mono to stereo",
          2,
          2,
          { { "GAIN_MODE", 1 }, { "GAIN_L", -6 }, { "GAIN_R", 3 } },
          1,
          2,
          48000.0,
          128,
          8192 },
        { "stereo to stereo, a delay change still fading",
          2,
          2,
          { { "TIMING_ENABLED", 1 }, { "TIMING_TYPE", 1 }, { "TIMING_MS_L", 7 } },
          2,
          2,
          44100.0,
          512,
          64 },
    };

    juce::int64 seed = 10;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ProcessorHarness playing (c.inputsBefore, c.outputsBefore);
        playing.prepare (48000.0, 512);
        playing.run (BV::Test::noise (2, 4096, 0.5f, ++seed), { 512 });
        for (const auto& s : c.settings)
            playing.set (s.id, s.value);
        playing.run (BV::Test::noise (2, c.samplesBefore, 0.5f, ++seed), { 64 });

        ASSERT_TRUE (playing.processor().setBusesLayout (layout (c.inputs, c.outputs)));
        playing.prepare (c.rate, c.block);

        juce::MemoryBlock state;
        playing.processor().getStateInformation (state);
        ProcessorHarness reopened (c.inputs, c.outputs);
        reopened.processor().setStateInformation (state.getData(), (int) state.getSize());
        reopened.prepare (c.rate, c.block);

        const auto input = BV::Test::noise (2, 16 * c.block, 0.5f, ++seed);
        EXPECT_LT (largestDifference (playing.run (input, { c.block }), reopened.run (input, { c.block })), 1.0e-6f);
    }
}
