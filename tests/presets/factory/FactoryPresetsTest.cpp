/*
 * Runs the factory presets through the real processor and its presets manager. Intact files must
 * load and be written back as the same text, and must change only the parameters listed for them.
 * Damaged copies are put in the user's preset folder and loaded by id, as from the preset list;
 * after each one the parameters, the hidden settings and a block of audio are checked, and alerts
 * are counted to tell refused files from accepted ones.
 */
#include "presets/manager/PresetsManager.h"
#include "processor/PluginProcessor.h"

#include "support/MessagePump.h"

#include "../support/Mutations.h"

#include <gtest/gtest.h>

namespace
{
juce::Array<juce::File> factoryPresets()
{
    // Searches subfolders too, since the presets are grouped in folders.
    return juce::File (TOLVANE_FACTORY_PRESETS).findChildFiles (juce::File::findFiles, true, "*.pst");
}

TEST (FactoryPresets, ThereAreAboutTenInAFewFolders)
{
    const auto files = factoryPresets();
    EXPECT_GE (files.size(), 8);
    EXPECT_LE (files.size(), 14);

    juce::StringArray folders;
    for (const auto& file : files)
        folders.addIfNotAlreadyThere (file.getParentDirectory().getFileName());
    EXPECT_GE (folders.size(), 3);
}

TEST (FactoryPresets, EachIsACompletePresetInTheExactFormThePlugInWrites)
{
    PluginProcessor processor;
    auto& presets = *processor.getPresetsManager();

    for (const auto& file : factoryPresets())
    {
        SCOPED_TRACE (file.getFileName());

        // Far from every default, so that a value the file lacks would show.
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (0.37f);

        // The same processor serves all files, so this load has to replace every value set above.
        ASSERT_TRUE (presets.loadStateFromXml (presets.loadPresetFile (file).get(), false));
        EXPECT_FALSE (presets.isModified());
        // Compares the whole text, so a difference in attribute order, number format or line
        // endings fails as surely as a wrong value.
        EXPECT_EQ (presets.createStateXml (false).toString(), file.loadFileAsString());
    }
}

/** The product's own processor, its parameters and internal settings within what they can hold
    and its output finite. */
void expectSound (PluginProcessor& processor, int round)
{
    // Normalised values lie between 0 and 1. A failed ASSERT returns from this function only, so
    // no audio is processed with a bad value, but the calling loop goes on.
    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();
        ASSERT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << round;
    }

    for (const auto* id : { "BALANCE_LAW", "PAN_LAW" })
    {
        // The cast gives null if the id is unknown or names another kind of parameter, hence the
        // check before use.
        const auto law = std::dynamic_pointer_cast<BV::ChoiceParameter> (processor.getHiddenState().getParameter (id));
        ASSERT_NE (law, nullptr);
        ASSERT_TRUE (juce::isPositiveAndBelow (law->getValue(), law->getChoices().size())) << id << " " << round;
    }

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // Seeding with the round makes the noise repeatable, so a failure can be reproduced from the
    // round number in its message. Samples run from -0.5 to just under 0.5.
    juce::Random noise (round);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, noise.nextFloat() - 0.5f);
    processor.processBlock (buffer, midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << round;
}

// Two thousand damaged files in eight parts, which CTest runs side by side. Each part has a seed of
// its own and goes through every kind of damage on every factory preset, in turn.
constexpr int damagedFileParts = 8;

// Eight parts of 250 files make the two thousand; under the thread sanitizer the count follows the
// number of presets instead.
int damagedFilesPerPart (int numSources)
{
#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer slows file and parser work about tenfold. It looks for races, which
    // one round of every kind of damage on every preset shows as well as thousands of files.
    return BV::Test::numDamageKinds * numSources;
#else
    juce::ignoreUnused (numSources);
    return 250;
#endif
}

// The parameter is the part number, 0 to 7, and it serves only to choose the seed.
class DamagedPresetFiles : public ::testing::TestWithParam<int>
{
};

TEST_P (DamagedPresetFiles, LeaveThePlugInAliveAndItsOutputFinite)
{
    PluginProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    auto& presets = *processor.getPresetsManager();
    auto& modal = *juce::ModalComponentManager::getInstance();

    const auto folder = presets.getUserFolder().getChildFile ("Damaged");
    const auto file = folder.getChildFile ("Damaged.pst");
    folder.createDirectory();
    // Seeds 11 to 18: the parts damage files differently, yet each run of a part repeats the same
    // damage.
    juce::Random random (11 + GetParam());
    const auto sources = factoryPresets();
    // The source index below is taken modulo this size, which must not be zero.
    ASSERT_FALSE (sources.isEmpty());

    const auto files = damagedFilesPerPart (sources.size());
    int refused = 0;

    for (int i = 0; i < files; ++i)
    {
        const auto damage = static_cast<BV::Test::Damage> (i % BV::Test::numDamageKinds);
        // The preset advances once every kind of damage has been used on it. With 5 kinds, say,
        // round 7 would apply kind 2 to the second preset.
        const auto& source = sources[(i / BV::Test::numDamageKinds) % sources.size()];
        const auto damaged = BV::Test::mutateText (source.loadFileAsString(), random, damage);
        ASSERT_TRUE (file.replaceWithData (damaged.getData(), damaged.getSize()));

        // The file has just been rewritten, and loading goes by the id in the manager's tree, so
        // the tree is refreshed first and then searched for User, Damaged and its first entry.
        presets.loadPresetsFiles();
        for (const auto& item : presets.getRootItem().subItems)
            if (item.name == "User")
                for (const auto& sub : item.subItems)
                    if (sub.name == "Damaged" && !sub.subItems.empty())
                        presets.loadPreset (sub.subItems.front().id);

        expectSound (processor, i);

        // A refused file shows one alert, which is dismissed as a user would.
        BV::Test::pumpMessages();
        // Messages are pumped before this count and again after the dismissal, so an alert is
        // counted in its own round and not carried into the next.
        const auto alerts = modal.getNumModalComponents();
        EXPECT_LE (alerts, 1) << i;
        refused += alerts;
        modal.cancelAllModalComponents();
        BV::Test::pumpMessages();
    }

    // Most damage is refused; some leaves a document that still reads, such as a changed blank.
    EXPECT_GT (refused, files / 2);
    // At least one file must be accepted, or the checks above would never see a damaged state
    // loaded. With 250 files, 126 to 249 refusals pass.
    EXPECT_LT (refused, files);

    folder.deleteRecursively();
    BV::Test::pumpMessages();
}

// Range leaves out its end, so this yields 0 to 7.
INSTANTIATE_TEST_SUITE_P (FactoryPresets, DamagedPresetFiles, ::testing::Range (0, damagedFileParts));

TEST (FactoryPresets, EachChangesOnlyWhatItsNameSays)
{
    struct Expected
    {
        const char* name;
        // Parameter ids with values in the parameter's own units, such as 150 for WIDTH, not
        // normalised ones.
        std::vector<std::pair<const char*, float>> changed;
    };

    const Expected expectations[]{
        { "Mono Check", { { "MONO_MODE", 1.0f } } },
        { "Swap Sides", { { "STEREO_MODE", 3.0f } } },
        { "Left Only", { { "STEREO_MODE", 1.0f } } },
        { "Right Only", { { "STEREO_MODE", 2.0f } } },
        { "Polarity Flip Left", { { "PHASE_INVERT_L", 1.0f }, { "PHASE_INVERT_LINK", 0.0f } } },
        { "Bass Mono 120 Hz", { { "BASS_MONO_ENABLED", 1.0f }, { "BASS_MONO_FREQ", 120.0f } } },
        { "Rumble Filter 30 Hz", { { "HP_ENABLED", 1.0f }, { "HP_FREQ", 30.0f }, { "HP_SLOPE", 3.0f } } },
        { "Vocal High-Pass 80 Hz", { { "HP_ENABLED", 1.0f }, { "HP_FREQ", 80.0f } } },
        { "Haas Widener 12 ms",
          { { "TIMING_ENABLED", 1.0f }, { "TIMING_TYPE", 1.0f }, { "TIMING_LINK", 0.0f }, { "TIMING_MS_R", 12.0f } } },
        { "Wide 150 %", { { "WIDTH", 150.0f } } },
        { "Narrow 50 %", { { "WIDTH", 50.0f } } },
    };

    PluginProcessor processor;
    auto& presets = *processor.getPresetsManager();
    auto& state = processor.getValueTreeState();

    for (const auto& expected : expectations)
    {
        SCOPED_TRACE (expected.name);
        // Two levels up from a preset is the folder that holds the groups, so the name is looked
        // for in all of them and must occur once.
        const auto found = factoryPresets().getFirst().getParentDirectory().getParentDirectory().findChildFiles (
            juce::File::findFiles, true, juce::String (expected.name) + ".pst");
        ASSERT_EQ (found.size(), 1);

        // Undoes the previous preset first; otherwise its changes would be recorded as defaults
        // here.
        presets.loadDefaultPreset();
        std::map<juce::String, float> defaults;
        for (const auto& child : state.copyState())
            defaults[child["id"].toString()] = (float) child["value"];

        ASSERT_TRUE (presets.loadStateFromXml (presets.loadPresetFile (found.getFirst()).get(), false));

        for (const auto& child : state.copyState())
        {
            const auto id = child["id"].toString();
            // For "Wide 150 %" WIDTH is wanted at 150 and every other parameter at its default, so
            // a stray change fails too.
            auto wanted = defaults[id];
            for (const auto& [changedId, value] : expected.changed)
                if (id == changedId)
                    wanted = value;
            // Reads the parameter's live atomic value, not the tree copy that supplied the id, so
            // a value that reached only the tree would fail.
            EXPECT_FLOAT_EQ (state.getRawParameterValue (id)->load(), wanted) << id;
        }
    }
}
} // namespace
