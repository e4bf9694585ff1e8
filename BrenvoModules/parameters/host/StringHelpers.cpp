#include "parameters/host/StringHelpers.h"

#include <cmath>

namespace BV::StringHelpers
{
namespace
{
struct Prefix
{
    double scale;
    const char* text;
};

// Largest first: the first one that the magnitude reaches is chosen.
constexpr Prefix prefixes[]{
    { 1e12, "T" }, { 1e9, "G" },  { 1e6, "Meg" }, { 1e3, "k" },   { 1.0, "" },
    { 1e-3, "m" }, { 1e-6, "u" }, { 1e-9, "n" },  { 1e-12, "p" }, { 1e-15, "f" },
};

// What the parser multiplies by for each unit, lower case.
constexpr Prefix units[]{
    { 1e3, "k" },  { 1e6, "meg" }, { 1e9, "g" },   { 1e12, "t" },  { 1e-3, "m" },
    { 1e-6, "u" }, { 1e-9, "n" },  { 1e-12, "p" }, { 1e-15, "f" },
};

constexpr const char* numberCharacters = "0123456789.-";

double readNumber (const juce::String& text) { return text.isEmpty() ? 0.0 : text.getDoubleValue(); }
} // namespace

juce::String getStringFromValueWithUnits (double value, int numCharacters, bool removeTrailingZeros)
{
    const auto magnitude = std::abs (value);
    Prefix chosen{ 1.0, "" };

    for (const auto& prefix : prefixes)
    {
        if (magnitude >= prefix.scale)
        {
            chosen = prefix;
            break;
        }
    }

    if (numCharacters <= 0)
        return chosen.text;

    auto text = juce::String (value / chosen.scale, numCharacters, false).substring (0, numCharacters);

    // Only zeros after the point are trailing zeros: "100" keeps its zeros.
    if (removeTrailingZeros && text.containsChar ('.'))
        text = text.trimCharactersAtEnd ("0");

    if (text.containsChar ('.'))
        text = text.trimCharactersAtEnd (".");

    return text + chosen.text;
}

std::function<juce::String (float, int)> createStringFromValueWithUnitsMethod (int numCharacters)
{
    return [numCharacters] (float value, int)
    { return getStringFromValueWithUnits (static_cast<double> (value), numCharacters, false); };
}

double getValueFromStringWithUnits (const juce::String& text)
{
    auto lower = text.toLowerCase().trimEnd();

    // The unit of every frequency is implied, and would otherwise read as part of the prefix.
    if (lower.endsWith ("hz"))
        lower = lower.dropLastCharacters (2).trimEnd();

    if (lower.containsChar ('e') && !lower.contains ("meg"))
    {
        const auto split = lower.indexOfChar ('e');
        const auto mantissa = readNumber (lower.substring (0, split).retainCharacters (numberCharacters));
        const auto exponent = readNumber (lower.substring (split + 1).retainCharacters ("0123456789.-+"));
        return mantissa * std::pow (10.0, exponent);
    }

    const auto number = readNumber (lower.retainCharacters (numberCharacters));
    const auto unit = lower.retainCharacters ("abcdefghijklmnopqrstuvwxyz");

    for (const auto& u : units)
        if (unit == u.text)
            return number * u.scale;

    return number;
}
} // namespace BV::StringHelpers
