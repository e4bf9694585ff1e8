#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace BV::StringHelpers
{
/** The value with an SI prefix chosen from its magnitude ("T", "G", "Meg", "k", none, "m", "u",
    "n", "p", "f"), its number cut to the given count of characters, never rounded up
    (999.9 with 4 characters gives "999", 12345 gives "12.3k"). With removeTrailingZeros, zeros
    after the decimal point are dropped ("2.50k" becomes "2.5k"); a point left at the end is
    always dropped. A magnitude below 1e-15, zero included, has no prefix. */
juce::String getStringFromValueWithUnits (double value, int numCharacters, bool removeTrailingZeros);

/** A host parameter's value-to-text: getStringFromValueWithUnits for the count, trailing zeros
    kept; the maximum length asked for is ignored. */
std::function<juce::String (float, int)> createStringFromValueWithUnitsMethod (int numCharacters);

/** Reads what people type for a value: a number with an optional SI prefix ("1.5k", "1meg",
    "20m"), or in exponent notation ("2e3"); letter case does not count, and a trailing "Hz" is
    ignored ("1.5 kHz" reads as 1500). Text that is no number reads as 0, an unknown unit as none. */
double getValueFromStringWithUnits (const juce::String& text);
} // namespace BV::StringHelpers
