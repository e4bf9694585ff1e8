/*
 * Loads the built plug-in through the host-side helpers and checks what a host can read from it:
 * the parameter table, the conversion between typed and shown values, and the channel layouts it
 * accepts. Each test loads its own instance, so values set in one test do not reach another. The
 * table test compares by position, which makes the order of the rows part of what is checked. No
 * audio is processed here.
 */
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
struct Expected
{
    const char* name;
    const char* defaultText;
    // Compared exactly, including the leading space in " %" and " dB"; the "Hz" labels have none.
    const char* label;
};

// The host's view, in host order: display name, text at the default, unit label.
const Expected expectedParameters[]{
    { "Phase Invert L", "OFF", "" },
    { "Phase Invert R", "OFF", "" },
    { "Phase Invert Link", "ON", "" },
    { "Stereo Mode", "Stereo", "" },
    { "Phase Shift", "10.0", "Hz" },
    { "Phase Shift Enabled", "OFF", "" },
    { "Highpass Freq", "10.0", "Hz" },
    { "Highpass Enabled", "OFF", "" },
    { "Highpass Slope", "12 dB/oct", "" },
    { "Timing Enabled", "OFF", "" },
    { "Timing Samples L", "0", "" },
    { "Timing Samples R", "0", "" },
    { "Timing Ms L", "0.0", "" },
    { "Timing Ms R", "0.0", "" },
    { "Timing Link", "ON", "" },
    { "Timing Type", "Samples", "" },
    { "Mono Mode", "OFF", "" },
    { "Width", "100.0", " %" },
    { "Width Mode", "OFF", "" },
    { "Mid Gain", "100.0", " %" },
    { "Side Gain", "100.0", " %" },
    { "Width Enabled", "ON", "" },
    { "Bass Mono Freq", "10.0", "Hz" },
    { "Bass Mono Enabled", "OFF", "" },
    { "Gain", "0.0", " dB" },
    { "Gain Left", "0.0", " dB" },
    { "Gain Right", "0.0", " dB" },
    { "Trim", "100.0", " %" },
    { "Pan", "0.0", " %" },
    { "Dual Pan L", "-100.0", " %" },
    { "Dual Pan R", "100.0", " %" },
    { "Pan Mode", "OFF", "" },
    { "Gain Mode", "OFF", "" },
    { "Bypass", "OFF", "" },
};
} // namespace

TEST (HostedPlugin, ShowsItsThirtyFourParametersWithNamesDefaultsAndTexts)
{
    auto plugin = BV::Test::loadTolvane();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "Tolvane");

    const auto& params = plugin->getParameters();
    // Fatal, because the loop below uses the same index for both lists and would run past the end
    // of the table if the plug-in had more parameters than rows.
    ASSERT_EQ (params.size(), (int) std::size (expectedParameters));

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& e = expectedParameters[i];
        auto* p = params[i];
        EXPECT_EQ (p->getName (100), e.name) << "index " << i;
        EXPECT_EQ (p->getText (p->getDefaultValue(), 100), e.defaultText) << e.name;
        EXPECT_EQ (p->getLabel(), e.label) << e.name;
        // A newly loaded instance must stand at its defaults, so this comparison has to come
        // before anything sets a value.
        EXPECT_FLOAT_EQ (p->getValue(), p->getDefaultValue()) << e.name;
    }

    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (100), "Bypass");
}

TEST (HostedPlugin, ParsesAndShowsValueTexts)
{
    auto plugin = BV::Test::loadTolvane();
    ASSERT_NE (plugin, nullptr);

    // A typed text is turned into a normalised value, set, and read back as text, so both
    // directions are covered: "12345" becomes a frequency that is shown with three digits as
    // "12.3k".
    struct Case
    {
        const char* parameter;
        const char* typed;
        const char* shown;
    };

    // The cases share one instance and run in order. "Ms" leaves Timing Type on Ms, so the "ms"
    // after it must actively bring back "Samples"; "on" after "ON" does the same for Mono Mode.
    // Gain shows "-inf" at -60 but still a number at -59.9.
    for (const auto& c :
         { Case{ "Highpass Freq", "1k", "1.00k" }, Case{ "Highpass Freq", "1.5 kHz", "1.50k" },
           Case{ "Highpass Freq", "2e3", "2.00k" }, Case{ "Highpass Freq", "150", "150" },
           Case{ "Highpass Freq", "12345", "12.3k" }, Case{ "Gain", "-60", "-inf" }, Case{ "Gain", "-59.9", "-59.9" },
           Case{ "Timing Type", "Ms", "Ms" }, Case{ "Timing Type", "ms", "Samples" }, Case{ "Mono Mode", "ON", "ON" },
           Case{ "Mono Mode", "on", "OFF" }, Case{ "Mono Mode", "1", "OFF" }, Case{ "Stereo Mode", "Swap", "Swap" } })
    {
        auto* p = BV::Test::findParameter (*plugin, c.parameter);
        ASSERT_NE (p, nullptr) << c.parameter;
        p->setValueNotifyingHost (p->getValueForText (c.typed));
        EXPECT_EQ (p->getCurrentValueAsText(), c.shown) << c.parameter << " typed as " << c.typed;
    }
}

TEST (HostedPlugin, AcceptsMonoToMonoStereoToStereoAndMonoToStereoOnly)
{
    auto plugin = BV::Test::loadTolvane();
    ASSERT_NE (plugin, nullptr);

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    struct Case
    {
        juce::AudioChannelSet in, out;
        bool accepted;
    };

    // Widening from mono to stereo is accepted while narrowing is not. The last two rows pair
    // stereo with a wider set, once as input and once as output, so each side is refused on its
    // own.
    for (const auto& c : { Case{ mono, mono, true }, Case{ stereo, stereo, true }, Case{ mono, stereo, true },
                           Case{ stereo, mono, false }, Case{ juce::AudioChannelSet::createLCR(), stereo, false },
                           Case{ stereo, juce::AudioChannelSet::quadraphonic(), false } })
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " to " << c.out.getDescription();
    }
}
