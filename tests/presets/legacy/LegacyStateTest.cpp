#include "presets/legacy/LegacyState.h"

#include <gtest/gtest.h>

namespace BV
{
namespace
{
using namespace juce::vexa;

struct CountingUpdater : juce::AsyncUpdater
{
    void handleAsyncUpdate() override {}
};

/** The least processor of the older kind: its state is exactly what the routines write. */
struct OldProcessor : LegacyProcessor
{
    explicit OldProcessor (const juce::File& root) : folders (root)
    {
        CustomAudioParameterGeneral::Options exempt;
        exempt.exemptFromPresets = true;

        addParameter (gain = new CustomAudioParameterFloat ("gain", "Gain", { 0.0f, 1.0f }, 0.25f));
        addParameter (mode = new CustomAudioParameterChoice ("mode", "Mode", { "a", "b", "c" }, 1));
        addParameter (locked = new CustomAudioParameterInt ("locked", "Locked", 0, 10, 5, exempt));
        stateParameters.add (width.get());
        sharedParameters.add (theme.get());
        settingsParameters.add (size.get());
    }

    juce::AsyncUpdater& getLegacyUpdater() override { return updater; }
    juce::File getPresetsFolder (bool user) const override { return folders.getChildFile (user ? "User" : "Factory"); }
    juce::String getPresetFileExtension() const override { return ".preset"; }
    bool loadStateFromXml (const juce::XmlElement& e, bool fromPreset) override
    {
        return Legacy::loadLegacyStateXml (*this, &e, fromPreset);
    }
    void writeStateToXml (juce::XmlElement& e) override
    {
        const auto state = Legacy::createLegacyStateXml (*this);
        for (int i = 0; i < state->getNumAttributes(); ++i)
            e.setAttribute (state->getAttributeName (i), state->getAttributeValue (i));
    }
    bool loadSettingsFromXml (const juce::XmlElement& e, bool three, bool two) override
    {
        return Legacy::loadLegacySettingsXml (*this, &e, three, two);
    }
    std::unique_ptr<juce::XmlElement> createSettingsXml (bool three, bool two) override
    {
        return Legacy::createLegacySettingsXml (*this, three, two);
    }
    void timerCallback() override { stopTimer(); }

    const juce::String getName() const override { return "Old"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& block) override { Legacy::getLegacyStateInformation (*this, block); }
    void setStateInformation (const void* data, int numBytes) override
    {
        Legacy::setLegacyStateInformation (*this, data, numBytes);
    }

    juce::File folders;
    CountingUpdater updater;
    CustomAudioParameterFloat* gain;
    CustomAudioParameterChoice* mode;
    CustomAudioParameterInt* locked;
    std::unique_ptr<CustomAudioParameterFloat> width = std::make_unique<CustomAudioParameterFloat> (
        "width", "Width", juce::NormalisableRange<float> (0.0f, 2.0f), 1.0f);
    std::unique_ptr<CustomAudioParameterChoice> theme =
        std::make_unique<CustomAudioParameterChoice> ("theme", "Theme", juce::StringArray{ "dark", "light" }, 0);
    std::unique_ptr<CustomAudioParameterInt> size =
        std::make_unique<CustomAudioParameterInt> ("size", "Size", 0, 100, 50);
};

struct LegacyState : ::testing::Test
{
    LegacyState()
    {
        root.createDirectory();
        processor.getPresetsFolder (true).createDirectory();
        processor.getPresetsFolder (false).createDirectory();
    }
    ~LegacyState() override { root.deleteRecursively(); }

    juce::File root = juce::File::createTempFile ("legacy");
    OldProcessor processor{ root };
};
} // namespace

TEST_F (LegacyState, ReadsChoiceIndicesAgainstTheNumberOfChoices)
{
    for (const auto& [count, text, expected] : { std::tuple{ 3, "2", 1.0f }, std::tuple{ 5, "2", 0.5f },
                                                 std::tuple{ 3, "9", 1.0f }, std::tuple{ 5, "x", 0.0f } })
    {
        juce::StringArray choices;
        for (int i = 0; i < count; ++i)
            choices.add (juce::String (i));
        CustomAudioParameterChoice choice ("pick", "Pick", choices, 1);
        processor.stateParameters.set (0, &choice);

        juce::XmlElement element ("Tolvane");
        element.setAttribute ("pick", text);
        ASSERT_TRUE (Legacy::loadLegacyStateXml (processor, &element, false));
        EXPECT_FLOAT_EQ (choice.getValue(), expected) << count << " " << text;
    }
    processor.stateParameters.set (0, processor.width.get());
}

// A document comes from a file or a project: a value that is not finite leaves its parameter as
// it is.
TEST_F (LegacyState, ValuesThatAreNotFiniteAreIgnored)
{
    for (const auto* text : { "nan", "-nan", "inf", "-inf", "1e999" })
    {
        SCOPED_TRACE (text);
        processor.gain->setValue (0.75f);

        juce::XmlElement element ("Tolvane");
        element.setAttribute ("gain", text);
        ASSERT_TRUE (Legacy::loadLegacyStateXml (processor, &element, false));
        EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.75f);
    }
}

TEST_F (LegacyState, AMissingAttributeSetsTheDefaultAndAWrongTagTouchesNothing)
{
    processor.gain->setValue (0.9f);
    processor.width->setValue (0.1f);

    juce::XmlElement other ("Tolvane2");
    EXPECT_FALSE (Legacy::loadLegacyStateXml (processor, &other, false));
    EXPECT_FALSE (Legacy::loadLegacyStateXml (processor, nullptr, false));
    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.9f);

    juce::XmlElement upper ("TOLVANE");
    EXPECT_TRUE (Legacy::loadLegacyStateXml (processor, &upper, false));
    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.25f);
    EXPECT_FLOAT_EQ (processor.width->getValue(), 0.5f);
}

TEST_F (LegacyState, PresetsLeaveExemptParametersAloneButHostStateDoesNot)
{
    juce::XmlElement element ("Tolvane");
    element.setAttribute ("locked", 0.2);
    element.setAttribute ("theme", 1);

    Legacy::loadLegacyStateXml (processor, &element, true);
    EXPECT_EQ (processor.locked->get(), 5);
    EXPECT_EQ (processor.theme->getIndex(), 1);

    Legacy::loadLegacyStateXml (processor, &element, false);
    EXPECT_EQ (processor.locked->get(), 2);
}

TEST_F (LegacyState, HostStateCarriesThePresetRelativeToItsFolderOnlyWhenItIsInside)
{
    juce::MemoryBlock block;

    processor.setCurrentPreset (root.getChildFile ("elsewhere.preset").getFullPathName());
    root.getChildFile ("elsewhere.preset").replaceWithText ("x");
    processor.modified = true;
    processor.getStateInformation (block);
    auto element = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getIntAttribute ("PRESETSTAR", -1), 1);
    EXPECT_FALSE (element->hasAttribute ("FILEPRESET"));
    EXPECT_FALSE (element->hasAttribute ("PRESETUSER"));

    const auto preset = processor.getPresetsFolder (true).getChildFile ("Mine/Warm.preset");
    ASSERT_TRUE (Legacy::saveLegacyPresetFile (processor, preset));
    processor.modified = true;
    processor.gain->setValue (0.75f);
    processor.getStateInformation (block);
    element = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    EXPECT_EQ (element->getStringAttribute ("FILEPRESET"),
               juce::String ("Mine") + juce::File::getSeparatorString() + "Warm.preset");
    EXPECT_EQ (element->getIntAttribute ("PRESETUSER", -1), 1);

    OldProcessor restored (root);
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (restored.getCurrentPreset(), preset.getFullPathName());
    EXPECT_TRUE (restored.modified);
    EXPECT_EQ (restored.loaded.load(), 1);
    EXPECT_FLOAT_EQ (restored.gain->getValue(), 0.75f);
}

TEST_F (LegacyState, HostStateCannotPointThePresetOutsideItsFolder)
{
    root.getChildFile ("secret.preset").replaceWithText ("x");
    juce::XmlElement element ("Tolvane");
    element.setAttribute ("FILEPRESET", "../secret.preset");
    element.setAttribute ("PRESETUSER", 1);
    element.setAttribute ("PRESETSTAR", 1);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (element, block);

    processor.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (processor.getCurrentPreset(), juce::String());
    EXPECT_FALSE (processor.modified);
}

TEST_F (LegacyState, PresetFilesRoundTripWithWindowsLineEnds)
{
    const auto file = processor.getPresetsFolder (false).getChildFile ("Bright.preset");
    processor.gain->setValue (0.5f);
    processor.mode->setValue (1.0f);
    ASSERT_TRUE (Legacy::saveLegacyPresetFile (processor, file));
    EXPECT_EQ (processor.loaded.load(), 0);
    EXPECT_TRUE (file.loadFileAsString().contains ("\r\n"));
    EXPECT_FALSE (file.loadFileAsString().replace ("\r\n", "").contains ("\n"));

    OldProcessor other (root);
    Legacy::loadLegacyPresetFile (other, file);
    EXPECT_FLOAT_EQ (other.gain->getValue(), 0.5f);
    EXPECT_EQ (other.mode->getIndex(), 2);
    EXPECT_EQ (other.getCurrentPreset(), file.getFullPathName());
    EXPECT_TRUE (other.isTimerRunning());

    EXPECT_FALSE (Legacy::saveLegacyPresetFile (processor, file.withFileExtension (".txt")));
    EXPECT_FALSE (file.withFileExtension (".txt").exists());
}

TEST_F (LegacyState, AFailedPresetWriteLeavesTheOldFileWhole)
{
    // A name of 250 characters leaves no room for the longer name of the temporary file beside it,
    // so the write fails even where permissions do not stop it.
    const auto file =
        processor.getPresetsFolder (true).getChildFile (juce::String::repeatedString ("o", 243) + ".preset");
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        out.writeText ("the old preset", false, false, nullptr);
    }
    processor.modified = true;

    EXPECT_FALSE (Legacy::saveLegacyPresetFile (processor, file));
    EXPECT_EQ (file.loadFileAsString(), "the old preset");
    EXPECT_TRUE (processor.modified);
    EXPECT_EQ (processor.getCurrentPreset(), juce::String());
}

TEST_F (LegacyState, ResetRestoresHostAndStateParametersOnly)
{
    processor.gain->setValue (1.0f);
    processor.width->setValue (1.0f);
    processor.size->setValue (1.0f);
    processor.setCurrentPreset ("x");
    Legacy::resetLegacyParameters (processor);

    EXPECT_FLOAT_EQ (processor.gain->getValue(), 0.25f);
    EXPECT_FLOAT_EQ (processor.width->getValue(), 0.5f);
    EXPECT_EQ (processor.size->get(), 100);
    EXPECT_EQ (processor.getCurrentPreset(), juce::String());
}

TEST_F (LegacyState, SettingsFilesHoldOnlyTheSettingsList)
{
    const auto file = root.getChildFile ("settings.xml");
    processor.size->setValue (0.3f);
    processor.theme->setValue (1.0f);
    ASSERT_TRUE (Legacy::saveLegacySettingsFile (processor, file));

    const auto element = juce::parseXML (file);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getTagName(), "Tolvane_SETTINGS");
    EXPECT_TRUE (element->hasAttribute ("size"));
    EXPECT_FALSE (element->hasAttribute ("theme"));

    OldProcessor other (root);
    Legacy::loadLegacySettingsFile (other, file);
    EXPECT_EQ (other.size->get(), 30);
    EXPECT_EQ (other.theme->getIndex(), 0);
}
} // namespace BV
