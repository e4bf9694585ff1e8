#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

using BV::Test::allFinite;
using BV::Test::componentStateOf;
using BV::Test::documentOf;
using BV::Test::hostStateOf;
using BV::Test::preparedTolvane;
using BV::Test::restoreOwnState;
using BV::Test::setInternal;
using BV::Test::wrap;

/** The same noise for every instance: a fixed seed per block index. */
void fillNoise (juce::AudioBuffer<float>& buffer, int blockIndex)
{
    juce::Random random (1000 + blockIndex);
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, random.nextFloat() * 0.5f - 0.25f);
}

/** Runs the blocks through the plug-in and returns the last one. */
juce::AudioBuffer<float> render (juce::AudioProcessor& plugin, int numBlocks)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < numBlocks; ++b)
    {
        fillNoise (buffer, b);
        plugin.processBlock (buffer, midi);
    }
    return buffer;
}

TEST (HostState, RandomSettingsSurviveSaveAndRestoreIntoANewInstanceAndSoundTheSame)
{
    juce::Random random (20261229);

    for (int round = 0; round < 4; ++round)
    {
        SCOPED_TRACE (round);
        auto original = preparedTolvane (sampleRate, blockSize);
        ASSERT_NE (original, nullptr);

        // Every host parameter, the bypass included (in half of the rounds it ends up on).
        for (auto* parameter : original->getParameters())
            parameter->setValueNotifyingHost (parameter->getName (100) == "Bypass" ? (float) (round % 2)
                                                                                   : random.nextFloat());

        // The three internal settings travel only in the state.
        const auto first = hostStateOf (*original);
        auto document = documentOf (first);
        ASSERT_NE (document, nullptr);
        setInternal (*document, "HIDDEN", "BALANCE_LAW", random.nextInt (4));
        setInternal (*document, "HIDDEN", "PAN_LAW", random.nextInt (4));
        setInternal (*document, "NOT_IN_PRESETS_HIDDEN", "MID_SIDE_MODE", random.nextInt (3));
        restoreOwnState (*original, first, wrap (*document));

        const auto saved = hostStateOf (*original);
        auto restored = preparedTolvane (sampleRate, blockSize);
        ASSERT_NE (restored, nullptr);
        restored->setStateInformation (saved.getData(), (int) saved.getSize());

        const auto& a = original->getParameters();
        const auto& b = restored->getParameters();
        ASSERT_EQ (a.size(), 34);
        ASSERT_EQ (b.size(), a.size());
        // The host sees the same settings; the documents compare the exact stored values.
        for (int i = 0; i < a.size(); ++i)
            EXPECT_EQ (b[i]->getText (b[i]->getValue(), 100), a[i]->getText (a[i]->getValue(), 100))
                << a[i]->getName (100);

        EXPECT_TRUE (documentOf (hostStateOf (*restored))->isEquivalentTo (documentOf (saved).get(), false));
        EXPECT_TRUE (documentOf (saved)->isEquivalentTo (document.get(), false));

        // Once every ramp has settled, both give the same output for the same input.
        const auto outA = render (*original, 200);
        const auto outB = render (*restored, 200);
        EXPECT_TRUE (allFinite (outA));
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_NEAR (outB.getSample (c, i), outA.getSample (c, i), 1.0e-6f)
                    << "channel " << c << " sample " << i;
    }
}

/** One damaged copy of the state: cut short, bytes changed, or values replaced. */
juce::MemoryBlock mutate (const juce::MemoryBlock& state, const juce::String& text, juce::Random& random)
{
    if (random.nextInt (50) == 0) // nested far deeper than any parser's stack allows
    {
        const auto deep = juce::String::repeatedString ("<Tolvane>", 1000 + random.nextInt (200000));
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) deep.getNumBytesAsUTF8() + 1);
        out << deep;
        out.writeByte (0);
        out.flush();
        return block;
    }

    switch (random.nextInt (5))
    {
        case 0: // cut short
        {
            juce::MemoryBlock cut (state.getData(), (size_t) random.nextInt ((int) state.getSize()));
            return cut;
        }
        case 1: // random bytes changed, anywhere (the header included)
        {
            auto copy = state;
            const int changes = 1 + random.nextInt (8);
            for (int i = 0; i < changes; ++i)
                copy[(size_t) random.nextInt ((int) copy.getSize())] = (char) random.nextInt (256);
            return copy;
        }
        case 2: // a value replaced by something no parameter can hold
        {
            const char* bad[]{ "nan", "-nan", "inf", "-inf", "1e999", "-1e999", "99999999999", "-2147483648", "", "x" };
            auto values = juce::StringArray::fromTokens (text, "\"", "");
            juce::String changed;
            for (int i = 0; i < values.size(); ++i)
                changed << (i > 0 ? "\"" : "")
                        << ((i % 2 == 1 && random.nextInt (6) == 0) ? juce::String (bad[random.nextInt (10)])
                                                                    : values[i]);
            const auto document = juce::parseXML (changed);
            return document != nullptr ? wrap (*document) : state;
        }
        case 3: // elements dropped or doubled
        {
            auto document = juce::parseXML (text);
            for (auto* group : document->getChildIterator())
                for (int i = group->getNumChildElements(); --i >= 0;)
                    if (random.nextInt (4) == 0)
                        group->removeChildElement (group->getChildElement (i), true);
                    else if (random.nextInt (8) == 0)
                        group->addChildElement (new juce::XmlElement (*group->getChildElement (i)));
            return wrap (*document);
        }
        default: // a length field that lies
        {
            auto copy = state;
            const auto length = (juce::uint32) random.nextInt();
            std::memcpy (static_cast<char*> (copy.getData()) + 4, &length, 4);
            return copy;
        }
    }
}

TEST (HostState, ThousandsOfDamagedStatesLeaveThePlugInAliveAndItsOutputFinite)
{
    auto plugin = preparedTolvane (sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    for (auto* parameter : plugin->getParameters())
        if (parameter->getName (100) != "Bypass")
            parameter->setValueNotifyingHost (0.6f);

    const auto host = hostStateOf (*plugin);
    const auto good = componentStateOf (host).own;
    const auto text = documentOf (host)->toString();
    juce::Random random (42);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int i = 0; i < 3000; ++i)
    {
        restoreOwnState (*plugin, host, mutate (good, text, random));

        fillNoise (buffer, i);
        plugin->processBlock (buffer, midi);
        ASSERT_TRUE (allFinite (buffer)) << "after damaged state " << i;

        for (auto* parameter : plugin->getParameters())
            ASSERT_TRUE (std::isfinite (parameter->getValue())) << parameter->getName (100) << " after " << i;
    }

    // It still takes a good state whole.
    restoreOwnState (*plugin, host, good);
    EXPECT_TRUE (documentOf (hostStateOf (*plugin))->isEquivalentTo (documentOf (host).get(), false));
}
} // namespace

TEST (HostState, ChildrenOfAnyTagThatNameAParameterBringOnlyValuesItCanHold)
{
    auto plugin = preparedTolvane (sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    auto* gain = BV::Test::findParameter (*plugin, "Gain");
    auto* highpass = BV::Test::findParameter (*plugin, "Highpass Freq");
    ASSERT_NE (gain, nullptr);
    ASSERT_NE (highpass, nullptr);

    struct Case
    {
        const char* children; // appended to the main state's element
        const char* gain;
        const char* highpass;
    };

    // JUCE's own reading gives +24 dB, then the default 0 dB, for the first two.
    const Case cases[]{
        { R"(<X id="GAIN" value="inf"/>)", "-6.0", "150" },
        { R"(<X id="GAIN"/>)", "-6.0", "150" },
        { R"(<X id="GAIN" value=""/><Y id="HP_FREQ" value="-1e999"/>)", "-6.0", "150" },
        { R"(<X id="GAIN" value="-3"/>)", "-3.0", "150" },
        { R"(<X id="GAIN" value="-3"/><PARAM id="GAIN" value="-9"/><Y id="GAIN" value="-12"/>)", "-12.0", "150" },
        // A damaged child counts as absent: the last valid one wins.
        { R"(<PARAM id="GAIN" value="-12"/><X id="GAIN" value="nan"/>)", "-12.0", "150" },
        { R"(<PARAM id="GAIN" value="-12"/><X id="GAIN"/><Y id="HP_FREQ" value="200"/><PARAM id="HP_FREQ" value=" "/>)",
          "-12.0", "200" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.children);
        BV::Test::setParameterText (*plugin, "Gain", "-6");
        BV::Test::setParameterText (*plugin, "Highpass Freq", "150");

        const auto host = hostStateOf (*plugin);
        auto document = documentOf (host);
        ASSERT_NE (document, nullptr);
        auto* state = document->getChildByName ("Tolvane");
        ASSERT_NE (state, nullptr);
        const auto extra = juce::parseXML (juce::String ("<C>") + c.children + "</C>");
        for (const auto* child : extra->getChildIterator())
            state->addChildElement (new juce::XmlElement (*child));

        restoreOwnState (*plugin, host, wrap (*document));
        EXPECT_EQ (gain->getCurrentValueAsText(), c.gain);
        EXPECT_EQ (highpass->getCurrentValueAsText(), c.highpass);

        // What the host stores next is in the usual form again.
        const auto stored = documentOf (hostStateOf (*plugin));
        ASSERT_NE (stored, nullptr);
        for (const auto* child : stored->getChildByName ("Tolvane")->getChildIterator())
            EXPECT_EQ (child->getTagName(), "PARAM");
    }
}

TEST (HostState, APresetThatTheStateCannotNameShowsAsModifiedWhenTheProjectReopens)
{
    auto plugin = preparedTolvane (sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    BV::Test::setParameterText (*plugin, "Gain", "-6");
    const auto host = hostStateOf (*plugin);

    struct Case
    {
        const char* path;
        const char* userPreset;
    };

    // A preset saved outside the preset folders, as an earlier version stored it; paths that lead
    // out of the folders or name a folder; and a preset file that has gone since.
    for (const auto& c : { Case{ "../../../Projects/Song/MySound.pst", "1" }, Case{ "/tmp/MySound.pst", "1" },
                           Case{ "../../../../../../../../etc/passwd", "0" }, Case{ ".", "1" }, Case{ "Gone.pst", "1" },
                           Case{ "Gone.pst", "0" } })
    {
        SCOPED_TRACE (c.path);
        auto document = documentOf (host);
        ASSERT_NE (document, nullptr);
        document->setAttribute ("FILE_PATH", c.path);
        document->setAttribute ("USER_PRESET", c.userPreset);
        document->setAttribute ("PRESET_MODIFIED", "0");
        BV::Test::setParameterText (*plugin, "Gain", "0");
        restoreOwnState (*plugin, host, wrap (*document));
        ASSERT_EQ (BV::Test::findParameter (*plugin, "Gain")->getCurrentValueAsText(), "-6.0");

        const auto stored = documentOf (hostStateOf (*plugin));
        ASSERT_NE (stored, nullptr);
        EXPECT_FALSE (stored->hasAttribute ("FILE_PATH"));
        EXPECT_EQ (stored->getStringAttribute ("PRESET_MODIFIED"), "1");
    }

    // A state without a path still says what it was told.
    auto document = documentOf (host);
    document->removeAttribute ("FILE_PATH");
    document->setAttribute ("PRESET_MODIFIED", "0");
    restoreOwnState (*plugin, host, wrap (*document));
    EXPECT_EQ (documentOf (hostStateOf (*plugin))->getStringAttribute ("PRESET_MODIFIED"), "0");
}
