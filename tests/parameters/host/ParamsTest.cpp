/*
 * Builds host parameters through the factory functions and checks their identity, range, default
 * and text as a host would see them. Bool, choice, plain float and logarithmic float parameters
 * each get their own case. Text is read and written through the base class, where values are
 * positions within 0 to 1, so the float tests convert with the parameter's own range before they
 * compare. The last case holds the float factories to one shared rule for text that is not a
 * number.
 */
#include "parameters/host/Params.h"

#include <gtest/gtest.h>

using namespace BV::Params;

namespace
{
// The parameter classes keep their text functions private; a host reaches them through the base.
const juce::AudioProcessorParameter& asHost (const juce::AudioProcessorParameter& p) { return p; }
} // namespace

TEST (Params, BoolTextsAreTheGivenOnesAndOnlyTheExactOnTextIsTrue)
{
    // The off text comes first and the on text second. The second argument of toText is a maximum
    // length, which these functions do not apply: "OFF" is whole at length 0.
    const auto [toText, fromText] = createStringBoolConversionFunctions ("OFF", "ON");
    EXPECT_EQ (toText (true, 1), "ON");
    EXPECT_EQ (toText (false, 0), "OFF");

    // Only the first entry names its type; the others are bare braces that take it over. Case,
    // spaces and digits all count, so whatever is not exactly "ON" reads as false.
    for (const auto& [text, value] : { std::pair{ "ON", true },
                                       { "on", false },
                                       { "On", false },
                                       { "1", false },
                                       { "OFF", false },
                                       { "", false },
                                       { " ON", false } })
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (fromText (text), value);
    }
}

TEST (Params, BoolParametersCarryTheirTextsIdentityAndDefault)
{
    // The array holds the ID and then the name. The version hint is not passed and comes out as 1.
    const auto timingType =
        createBoolParameter (juce::StringArray{ "TIMING_TYPE", "Timing Type" }, false, "Samples", "Ms");
    EXPECT_EQ (timingType->getParameterID(), "TIMING_TYPE");
    EXPECT_EQ (timingType->getVersionHint(), 1);
    EXPECT_EQ (timingType->getName (100), "Timing Type");
    EXPECT_EQ (timingType->getLabel(), "");
    EXPECT_EQ (timingType->getCategory(), juce::AudioProcessorParameter::genericParameter);
    EXPECT_FALSE (timingType->get());

    EXPECT_EQ (asHost (*timingType).getText (0.0f, 10), "Samples");
    EXPECT_EQ (asHost (*timingType).getText (1.0f, 10), "Ms");
    EXPECT_EQ (asHost (*timingType).getValueForText ("Ms"), 1.0f);
    // Reading "ms" gives the off position because the case differs. It is not reported as an
    // error.
    EXPECT_EQ (asHost (*timingType).getValueForText ("ms"), 0.0f);
    EXPECT_EQ (asHost (*timingType).getValueForText ("Samples"), 0.0f);

    const auto link = createBoolParameter ("PHASE_INVERT_LINK", "Phase Invert Link", true, "OFF", "ON");
    EXPECT_TRUE (link->get());
    EXPECT_EQ (link->getVersionHint(), 1);
    // The default true is position 1, and its text is again complete although the maximum length
    // is 0.
    EXPECT_EQ (asHost (*link).getText (asHost (*link).getDefaultValue(), 0), "ON");
}

TEST (Params, ChoiceParametersTakeTheirListAndDefaultIndex)
{
    // The last argument is an index into the list counted from 0, so 1 picks "12 dB/oct".
    const auto slope =
        createChoiceParameter ({ "HP_SLOPE", "HP Slope" }, { "6 dB/oct", "12 dB/oct", "18 dB/oct", "24 dB/oct" }, 1);
    EXPECT_EQ (slope->getParameterID(), "HP_SLOPE");
    EXPECT_EQ (slope->getVersionHint(), 1);
    EXPECT_EQ (slope->getIndex(), 1);
    EXPECT_EQ (slope->getCurrentValueAsText(), "12 dB/oct");
    EXPECT_EQ (slope->getLabel(), "");
}

TEST (Params, FloatParametersFromAPairKeepTheRangeAndLabel)
{
    // The range is start, end, interval and skew. The skew of 0.5 puts 100 at the middle of the
    // travel, although it is only a quarter of the way to 400.
    const auto width = createFloatParameterFromPair (
        { "WIDTH", "Width" }, juce::NormalisableRange<float> (0.0f, 400.0f, 0.1f, 0.5f), 100.0f, " %");
    EXPECT_EQ (width->getParameterID(), "WIDTH");
    EXPECT_EQ (width->getVersionHint(), 1);
    EXPECT_EQ (width->getLabel(), " %");
    EXPECT_FLOAT_EQ (width->get(), 100.0f);
    EXPECT_NEAR (asHost (*width).getValue(), 0.5f, 1e-6f); // (100 / 400) ^ 0.5
}

TEST (Params, TheHighPassFrequencyShowsAndReadsSIText)
{
    // The range passed in has no skew of its own; the factory makes it logarithmic, so the middle
    // is the geometric mean, about 447 Hz. The final true selects text with SI prefixes.
    const auto hp = createLogFloatParameter (juce::StringArray{ "HP_FREQ", "HP Freq" },
                                             juce::NormalisableRange<float> (10.0f, 20000.0f, 0.1f), 10.0f, "Hz", true);
    EXPECT_EQ (hp->getParameterID(), "HP_FREQ");
    EXPECT_EQ (hp->getVersionHint(), 1);
    EXPECT_EQ (hp->getLabel(), "Hz");
    EXPECT_FLOAT_EQ (hp->get(), 10.0f);

    const auto& range = hp->getNormalisableRange();
    EXPECT_NEAR (range.convertTo0to1 (std::sqrt (10.0f * 20000.0f)), 0.5f, 1e-5f); // logarithmic

    // The maximum length of 2 is ignored: "2.50k" comes back with its five characters.
    for (const auto& [value, text] : { std::pair{ 10.0f, "10.0" },
                                       { 150.0f, "150" },
                                       { 2500.0f, "2.50k" },
                                       { 12345.0f, "12.3k" },
                                       { 20000.0f, "20.0k" } })
        EXPECT_EQ (asHost (*hp).getText (range.convertTo0to1 (value), 2), text);

    // "1meg" reads as 1,000,000 and is held at the end of the range, 20000. The tolerance grows
    // with the value because each one passes through the logarithmic map in floats.
    for (const auto& [text, value] : { std::pair{ "1k", 1000.0f },
                                       { "1.5k", 1500.0f },
                                       { "2e3", 2000.0f },
                                       { "500", 500.0f },
                                       { "1.5 kHz", 1500.0f },
                                       { "1meg", 20000.0f } })
    {
        SCOPED_TRACE (text);
        EXPECT_NEAR (range.convertFrom0to1 (asHost (*hp).getValueForText (text)), value, value * 1e-4f);
    }
}

TEST (Params, LogParametersWithoutUnitsUseTheFrameworkText)
{
    const auto phase = createLogFloatParameter (
        "PHASE_SHIFT", "Phase Shift", juce::NormalisableRange<float> (10.0f, 1000.0f, 0.1f), 10.0f, "Hz", false);
    const auto& range = phase->getNormalisableRange();
    // Halfway along, the value is 10 * 100 ^ 0.5 = 100.
    EXPECT_NEAR (range.convertFrom0to1 (0.5f), 100.0f, 1e-3f);
    EXPECT_EQ (asHost (*phase).getText (range.convertTo0to1 (250.0f), 10), "250.0");
    // the framework reads only the number: 1.5, held at the start of the range
    EXPECT_NEAR (range.convertFrom0to1 (asHost (*phase).getValueForText ("1.5k")), 10.0f, 1e-4f);
}

TEST (Params, FixedDecimalFloatParameters)
{
    // The last two arguments are the number of decimals and the version hint, here 2 and 3.
    const auto twoPlaces = createFloatParameter ("X", "X", { 0.0f, 10.0f }, 1.2345f, "s", 2, 3);
    EXPECT_EQ (twoPlaces->getVersionHint(), 3);
    EXPECT_EQ (twoPlaces->getLabel(), "s");
    EXPECT_EQ (twoPlaces->getCurrentValueAsText(), "1.23");

    // With no decimals the text is rounded, not cut: 1.6 shows as "2" and 1.4 as "1".
    const auto whole = createFloatParameter ("Y", "Y", { 0.0f, 10.0f }, 1.6f, "", 0, 1);
    EXPECT_EQ (whole->getCurrentValueAsText(), "2");
    EXPECT_EQ (asHost (*whole).getText (whole->convertTo0to1 (1.4f), 0), "1");
}

TEST (Params, TypedTextThatReadsAsNotANumberGivesTheDefault)
{
    // None of the three defaults is the start of its range, so falling back to the start instead
    // of the default would be noticed.
    const auto pair = createFloatParameterFromPair ({ "W", "W" }, { 0.0f, 400.0f, 0.1f, 0.5f }, 100.0f, " %");
    const auto log = createLogFloatParameter ({ "F", "F" }, { 10.0f, 1000.0f, 0.1f }, 20.0f, "Hz", false);
    const auto fixed = createFloatParameter ("X", "X", { 0.0f, 10.0f }, 2.5f, "", 1, 1);

    // For the logarithmic parameter the 7.5 typed below lies under its start and is held at 10;
    // the other two keep 7.5.
    for (auto* p : { pair.get(), log.get(), fixed.get() })
    {
        SCOPED_TRACE (p->getParameterID());
        auto& host = asHost (*p);
        EXPECT_EQ (host.getValueForText ("nan"), host.getDefaultValue());
        EXPECT_EQ (host.getValueForText ("-NaN %"), host.getDefaultValue());
        // Everything else reads as the framework reads it: the number the text starts with.
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (host.getValueForText ("7.5 units")),
                         p->getNormalisableRange().snapToLegalValue (7.5f));
        // Infinity, unlike a text that is not a number, counts as a value beyond the end and gives
        // the last position.
        EXPECT_EQ (host.getValueForText ("inf"), 1.0f);
    }
}
