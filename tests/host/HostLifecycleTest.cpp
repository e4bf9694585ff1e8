#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

// One instance through the order of calls a host really makes: state and parameters before the
// first preparation, preparations at other layouts, states brought back. Each is compared with a
// new instance that a host reopening the project would make.

namespace
{
using namespace BV::Test;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

void setBypass (juce::AudioProcessor& plugin, bool on)
{
    auto* bypass = findParameter (plugin, "Bypass");
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (on ? 1.0f : 0.0f);
}
} // namespace

TEST (HostBypass, OnBeforeTheFirstPreparationTheInstancePlaysItsInputUntouched)
{
    // Gain at -12 dB makes any processed sample plain to see.
    struct Case
    {
        const char* name;
        bool restored;
    };

    for (const auto& c : { Case{ "set as a parameter", false }, Case{ "restored with the project", true } })
    {
        SCOPED_TRACE (c.name);
        auto plugin = loadTolvane (rate, blockSize);
        ASSERT_NE (plugin, nullptr);

        if (c.restored)
        {
            auto saving = preparedTolvane (rate, blockSize);
            ASSERT_NE (saving, nullptr);
            setParameterText (*saving, "Gain", "-12");
            setBypass (*saving, true);
            const auto project = hostStateOf (*saving);
            plugin->setStateInformation (project.getData(), (int) project.getSize());
        }
        else
        {
            setParameterText (*plugin, "Gain", "-12");
            setBypass (*plugin, true);
        }

        ASSERT_EQ (findParameter (*plugin, "Bypass")->getValue(), 1.0f);
        prepareAt (*plugin, 2, 2, rate, blockSize, false);

        const auto input = noise (2, 4 * blockSize, 0.5f, 1);
        EXPECT_EQ (largestDifference (processInBlocks (*plugin, input, blockSize), input), 0.0f);

        // Switched off, it fades to the processed signal.
        setBypass (*plugin, false);
        processInBlocks (*plugin, noise (2, 8 * blockSize, 0.5f, 2), blockSize);
        auto quarter = input;
        quarter.applyGain (std::pow (10.0f, -12.0f / 20.0f));
        EXPECT_LT (largestDifference (processInBlocks (*plugin, input, blockSize), quarter), 1.0e-6f);
    }
}

TEST (HostBypass, TheInstancePlaysWhatTheBypassReads)
{
    auto plugin = preparedTolvane (rate, blockSize);
    ASSERT_NE (plugin, nullptr);
    setParameterText (*plugin, "Gain", "-12");
    auto* bypass = findParameter (*plugin, "Bypass");
    ASSERT_NE (bypass, nullptr);

    const auto input = noise (2, 4 * blockSize, 0.5f, 1);
    auto quarter = input;
    quarter.applyGain (std::pow (10.0f, -12.0f / 20.0f));

    struct Case
    {
        float value;
        const char* text;
    };

    // In an order that switches each time, so that every case has to move the crossfade.
    for (const auto& c : { Case{ 0.7f, "ON" }, Case{ 0.3f, "OFF" }, Case{ 0.5f, "ON" }, Case{ 0.49f, "OFF" },
                           Case{ 1.0f, "ON" }, Case{ 0.0f, "OFF" } })
    {
        SCOPED_TRACE (c.value);
        bypass->setValueNotifyingHost (c.value);
        // Past the 50 ms crossfade.
        processInBlocks (*plugin, noise (2, 8 * blockSize, 0.5f, 2), blockSize);
        EXPECT_EQ (bypass->getCurrentValueAsText(), c.text);

        const auto output = processInBlocks (*plugin, input, blockSize);
        if (juce::String (c.text) == "ON")
            EXPECT_EQ (largestDifference (output, input), 0.0f);
        else
            EXPECT_LT (largestDifference (output, quarter), 1.0e-6f);
    }
}

TEST (HostLayout, AfterEveryPreparationTheInstanceSoundsAsANewOneAtThatLayout)
{
    struct Setting
    {
        const char* name;
        const char* text;
    };

    struct Preparation
    {
        int inputs, outputs;
        double rate;
        int block;
        bool release; // before this preparation
    };

    struct Case
    {
        const char* name;
        Preparation before;
        std::vector<Setting> settings;
        int midSideMode;
        Preparation after;
    };

    // JUCE's VST3 hosting changes a layout only while released; rates and block sizes change
    // either way.
    const Case cases[]{
        { "mono, then stereo", { 1, 1, rate, blockSize, false }, {}, 0, { 2, 2, rate, blockSize, true } },
        { "mono, then mono to stereo", { 1, 1, rate, blockSize, false }, {}, 0, { 1, 2, rate, 300, true } },
        { "stereo from the right side, then mono",
          { 2, 2, rate, blockSize, false },
          { { "Stereo Mode", "Right" } },
          0,
          { 1, 1, 44100.0, 256, true } },
        { "mono to stereo with unlinked polarities, then stereo",
          { 1, 2, rate, blockSize, false },
          { { "Phase Invert Link", "OFF" }, { "Phase Invert R", "ON" } },
          0,
          { 2, 2, 96000.0, blockSize, true } },
        { "mono with separate gains, then stereo",
          { 1, 1, rate, blockSize, false },
          { { "Gain Mode", "ON" }, { "Gain Left", "-6" }, { "Gain Right", "3" }, { "Pan", "40" } },
          0,
          { 2, 2, rate, 128, true } },
        { "mono with mid/side encoding, then stereo",
          { 1, 1, rate, blockSize, false },
          { { "Width", "150" } },
          1,
          { 2, 2, rate, blockSize, true } },
        { "stereo with mid/side decoding, then mono to stereo",
          { 2, 2, rate, blockSize, false },
          { { "Mono Mode", "ON" } },
          2,
          { 1, 2, 88200.0, 1024, true } },
        { "mono to stereo, then another rate and block size",
          { 1, 2, rate, blockSize, false },
          { { "Timing Enabled", "ON" }, { "Timing Type", "Ms" }, { "Timing Ms L", "5" } },
          0,
          { 1, 2, 44100.0, 700, false } },
    };

    // One instance goes through every case, from its first state each time.
    auto plugin = loadTolvane (rate, blockSize);
    ASSERT_NE (plugin, nullptr);
    const auto first = hostStateOf (*plugin);

    int seed = 100;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& [inputs, outputs, rateAfter, blockAfter, release] = c.after;
        plugin->setStateInformation (first.getData(), (int) first.getSize());
        prepareAt (*plugin, c.before.inputs, c.before.outputs, c.before.rate, c.before.block, true);

        for (const auto& s : c.settings)
            setParameterText (*plugin, s.name, s.text);

        if (c.midSideMode != 0)
        {
            const auto saved = hostStateOf (*plugin);
            auto document = documentOf (saved);
            ASSERT_NE (document, nullptr);
            setInternal (*document, "NOT_IN_PRESETS_HIDDEN", "MID_SIDE_MODE", c.midSideMode);
            restoreOwnState (*plugin, saved, wrap (*document));
        }

        const auto channelsBefore = std::max (c.before.inputs, c.before.outputs);
        processInBlocks (*plugin, noise (channelsBefore, 8 * c.before.block, 0.5f, ++seed), c.before.block);

        prepareAt (*plugin, inputs, outputs, rateAfter, blockAfter, release);
        auto reopened = reopenedTolvane (hostStateOf (*plugin), inputs, outputs, rateAfter, blockAfter);
        ASSERT_NE (reopened, nullptr);

        // From the first sample: a preparation leaves nothing moving in either.
        const auto input = noise (std::max (inputs, outputs), 16 * blockAfter, 0.5f, ++seed);
        const auto heard = processInBlocks (*plugin, input, blockAfter);
        const auto expected = processInBlocks (*reopened, input, blockAfter);
        EXPECT_LT (largestDifference (heard, expected), 1.0e-6f);
    }
}

TEST (HostState, StoresTheValuesItHoldsWhateverTextTheRestoredStateCarried)
{
    // GAIN texts as a damaged project may bring them; each reads as some value of the parameter.
    const juce::String texts[]{ "\x11", "-12\x11", "\x11-6", "3.14", "1e1", " 6", "-7.5\x01\x02" };

    // The check below as JUCE writes names: a non-ASCII letter as a reference XML 1.0 reads, a
    // control character as one it refuses.
    const auto writtenAs = [] (const juce::String& name)
    {
        juce::XmlElement e ("PRESET");
        e.setAttribute ("name", name);
        return e.toString();
    };
    ASSERT_TRUE (writtenAs (juce::String::fromUTF8 ("Bj\xc3\xb8rn")).contains ("&#"));
    EXPECT_EQ (refusedByXml10 (writtenAs (juce::String::fromUTF8 ("Bj\xc3\xb8rn \xe2\x82\xac"))), "");
    EXPECT_NE (refusedByXml10 (writtenAs ("Bj\x11rn")), "");

    auto plugin = preparedTolvane (rate, blockSize);
    auto other = preparedTolvane (rate, blockSize);
    ASSERT_NE (plugin, nullptr);
    ASSERT_NE (other, nullptr);
    setParameterText (*plugin, "Gain", "-3");
    const auto saved = hostStateOf (*plugin);

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text.replace ("\x11", "\\x11").replace ("\x01", "\\x01").replace ("\x02", "\\x02"));
        auto document = documentOf (saved);
        ASSERT_NE (document, nullptr);
        auto* gain = document->getChildByName ("Tolvane")->getChildByAttribute ("id", "GAIN");
        ASSERT_NE (gain, nullptr);
        gain->setAttribute ("value", text);
        restoreOwnState (*plugin, saved, wrap (*document));

        // The value held, given to another instance by the host, is what the state must carry.
        findParameter (*other, "Gain")->setValueNotifyingHost (findParameter (*plugin, "Gain")->getValue());

        const auto stored = documentOf (hostStateOf (*plugin));
        const auto expected = documentOf (hostStateOf (*other));
        ASSERT_NE (stored, nullptr);
        ASSERT_NE (expected, nullptr);
        EXPECT_TRUE (stored->getChildByName ("Tolvane")->isEquivalentTo (expected->getChildByName ("Tolvane"), false))
            << stored->getChildByName ("Tolvane")->getChildByAttribute ("id", "GAIN")->toString();

        // Every character of the stored text is one that XML 1.0 allows.
        const auto written = stored->toString();
        EXPECT_EQ (refusedByXml10 (written), "") << written;
    }
}
