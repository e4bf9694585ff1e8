/*
 * Checks how the custom choice, integer, switch, logarithmic and linear float parameters convert
 * between a host's 0 to 1 value, the real value and the displayed text. Each test builds
 * parameters on the spot and calls their conversions directly, so no processor, editor or message
 * loop takes part. Results of getValueForText are normalised, which is why expected values are
 * written as fractions of the range.
 */
#include "dsp/parameters/CustomAudioParameters.h"

#include <gtest/gtest.h>

namespace juce::vexa
{
namespace
{
// Only label, zero text and unit reading are set; the other options keep their defaults.
CustomAudioParameterGeneral::Options withZeroText (const String& label = {}, bool units = false)
{
    CustomAudioParameterGeneral::Options options;
    options.label = label;
    options.zeroText = "Off";
    options.useUnits = units;
    return options;
}
} // namespace

TEST (CustomAudioParameters, ChoiceRoundsHalvesToEvenAndReadsUnknownTextAsTheLastEntry)
{
    CustomAudioParameterChoice choice ("mode", "Mode", { "a", "b", "c", "d" }, 1);

    // The position is scaled by the last index, 3: 0.5 gives 1.5 and rounds to 2, 0.49 gives 1.47
    // and rounds to 1, 0.1666 gives 0.4998 and stays at 0.
    for (const auto& [x, index] : { std::pair{ 0.5f, 2 }, std::pair{ 0.49f, 1 }, std::pair{ 0.0f, 0 },
                                    std::pair{ 1.0f, 3 }, std::pair{ 0.1666f, 0 } })
        EXPECT_EQ (choice.convertFrom0to1 (x), index) << x;

    EXPECT_EQ (choice.getValueForText ("zz"), 1.0f);
    EXPECT_FLOAT_EQ (choice.getValueForText ("c"), 2.0f / 3.0f);
    EXPECT_EQ (choice.getValueForText ("C"), 1.0f); // case counts
    EXPECT_EQ (choice.getText (0.7f, 10), "c");
    EXPECT_EQ (choice.getNumSteps(), 4);
    EXPECT_FLOAT_EQ (choice.getDefaultValue(), 1.0f / 3.0f);

    int calls = 0;
    // The callback counts changes: one setValue must run it exactly once.
    CustomAudioParameterChoice counted ("m", "M", { "x", "y", "z" }, 0, {}, [&] { ++calls; });
    counted.setValue (1.0f);
    EXPECT_EQ (counted.getIndex(), 2);
    EXPECT_EQ (counted.getValue(), 1.0f);
    EXPECT_EQ (calls, 1);
}

TEST (CustomAudioParameters, IntegerCountsItsStepsAndReadsTheLeadingInteger)
{
    CustomAudioParameterInt number ("n", "N", -10, 10, 0, withZeroText());
    EXPECT_EQ (number.getNumSteps(), 21);
    // The fraction is dropped, not rounded: "3.9" reads as 3, which lies 13 steps above -10 in a
    // range of 20.
    EXPECT_FLOAT_EQ (number.getValueForText ("3.9"), 13.0f / 20.0f);
    EXPECT_EQ (number.getValueForText ("99"), 1.0f);
    EXPECT_EQ (number.getText (0.75f, 0), "5");
    // The zero text belongs to the bottom of the range, here -10, and not to the number 0. Reading
    // it back ignores case and surrounding spaces.
    EXPECT_EQ (number.getText (0.0f, 0), "Off");
    EXPECT_EQ (number.getValueForText ("  off "), 0.0f);
    EXPECT_FLOAT_EQ (number.getDefaultValue(), 0.5f);

    number.setValue (0.26f); // 5.2 - 10 rounds to -5
    EXPECT_EQ (number.get(), -5);
}

TEST (CustomAudioParameters, SwitchReadsOnlyDigits)
{
    CustomAudioParameterBool toggle ("t", "T", false, "Off", "On");
    EXPECT_EQ (toggle.getValueForText ("1"), 1.0f);
    // The switch's own "On" text holds no digit, so it reads as off.
    EXPECT_EQ (toggle.getValueForText ("on"), 0.0f);
    EXPECT_EQ (toggle.getText (0.6f, 0), "On");
    // Exactly 0.5 still counts as off.
    EXPECT_EQ (toggle.getText (0.5f, 0), "Off");
    EXPECT_EQ (toggle.getNumSteps(), 2);
    EXPECT_TRUE (toggle.isBoolean());
}

TEST (CustomAudioParameters, LogFloatMapsOnADecadeScaleAndReadsPrefixedUnits)
{
    // 20 to 20000 spans three decades, hence the division by 3 below: 2000 is two decades up, at
    // 2/3.
    CustomAudioParameterLogFloat frequency ("f", "Frequency", 20.0, 20000.0, 1000.0, 1, withZeroText ("Hz", true));
    EXPECT_NEAR (frequency.convertFrom0to1 (0.5f), std::sqrt (20.0 * 20000.0), 0.01); // about 632.46
    EXPECT_NEAR (frequency.getValueForText ("2 kHz"), std::log10 (2000.0 / 20.0) / 3.0, 1.0e-6);
    EXPECT_NEAR (frequency.getValueForText ("2k"), std::log10 (2000.0 / 20.0) / 3.0, 1.0e-6);
    EXPECT_NEAR (frequency.getValueForText ("440"), std::log10 (440.0 / 20.0) / 3.0, 1.0e-6);
    EXPECT_EQ (frequency.getValueForText ("OFF"), 0.0f);
    EXPECT_EQ (frequency.getText (0.0f, 0), "Off");
    EXPECT_EQ (frequency.getNumSteps(), std::numeric_limits<int>::max());

    frequency.setValue (1.0f);
    EXPECT_DOUBLE_EQ (frequency.get(), 20000.0);
}

TEST (CustomAudioParameters, FloatHonoursPrecisionLengthUnitsAndTheDefaultRule)
{
    CustomAudioParameterFloat gain ("g", "Gain", { -24.0f, 24.0f }, 6.0f, 2, withZeroText ("dB"));
    EXPECT_EQ (gain.getText (0.75f, 0), "12.00");
    // A length of 3 cuts "12.00" to "12.", while 0 sets no limit.
    EXPECT_EQ (gain.getText (0.75f, 3), "12.");
    EXPECT_EQ (gain.getText (2.0f, 0), "24.00"); // clamped first
    // (-12 + 24) / 48 = 0.25; the default of 6 gives 30 / 48 = 0.625.
    EXPECT_FLOAT_EQ (gain.getValueForText ("-12"), 0.25f);
    EXPECT_EQ (gain.getValueForText (" Off"), 0.0f);
    EXPECT_FLOAT_EQ (gain.getDefaultValue(), 0.625f);

    CustomAudioParameterGeneral::Options units;
    units.label = "Hz";
    units.useUnits = true;
    CustomAudioParameterFloat cutoff ("c", "Cutoff", { 0.0f, 10000.0f }, 1000.0f, 3, units);
    EXPECT_FLOAT_EQ (cutoff.getValueForText ("2.5 kHz"), 0.25f);
    EXPECT_FLOAT_EQ (cutoff.getValueForText ("300"), 0.03f);

    units.mode = 5;
    CustomAudioParameterBool stored ("s", "S", true, "no", "yes", units);
    EXPECT_EQ (stored.getDefaultValue(), 1.0f);
}
} // namespace juce::vexa
