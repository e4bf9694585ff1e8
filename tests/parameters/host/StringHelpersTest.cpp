/*
 * Turns numbers into short text with an SI prefix and reads such text back. Writing scales the
 * value to its prefix and cuts it to a number of characters; reading ignores case and a trailing
 * Hz. The last test joins the two directions for values that lose nothing in the cut.
 */
#include "parameters/host/StringHelpers.h"

#include <gtest/gtest.h>

using namespace BV::StringHelpers;

TEST (StringHelpers, WritesValuesWithAnSIPrefixCutToTheCharacterCount)
{
    struct Case
    {
        double value;
        int characters;
        bool removeZeros;
        const char* text;
    };

    // The count covers digits, sign and point but not the prefix. 12345 becomes 12.345, is cut to
    // "12.3" and gets its "k". A point left at the end is dropped: 150 is cut at "150." and shows
    // as "150".
    const Case cases[]{
        // the high-pass frequency's form: four characters, zeros kept
        { 10.0, 4, false, "10.0" },
        { 150.0, 4, false, "150" },
        { 999.9, 4, false, "999" }, // cut, not rounded
        { 1000.0, 4, false, "1.00k" },
        { 2500.0, 4, false, "2.50k" },
        { 12345.0, 4, false, "12.3k" },
        { 20000.0, 4, false, "20.0k" },
        // every prefix
        { 3.2e12, 4, false, "3.20T" },
        { 4.5e9, 4, false, "4.50G" },
        { 1.5e6, 4, false, "1.50Meg" },
        { 0.0123, 4, false, "12.3m" },
        { 4.7e-6, 4, false, "4.70u" },
        { 2.2e-9, 4, false, "2.20n" },
        { 1e-12, 4, false, "1.00p" },
        { 5e-15, 4, false, "5.00f" },
        // the sign counts as a character, the magnitude chooses the prefix
        { -2500.0, 4, false, "-2.5k" },
        { -12345.0, 4, false, "-12k" },
        // zeros after the point only
        { 2500.0, 4, true, "2.5k" },
        { 1000.0, 4, true, "1k" },
        { 10.0, 4, true, "10" },
        { 100.0, 3, true, "100" },
        { 20000.0, 2, true, "20k" },
        { 1234.5678, 6, true, "1.2345k" },
        // no characters leaves the prefix alone
        { 1000.0, 0, false, "k" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.value << " " << c.characters << " " << c.removeZeros);
        EXPECT_EQ (getStringFromValueWithUnits (c.value, c.characters, c.removeZeros), c.text);
    }
}

TEST (StringHelpers, TheParameterFormKeepsZerosAndIgnoresTheMaximumLength)
{
    // The 4 is fixed when the function is made. The second argument of each call is the host's
    // maximum length and changes nothing.
    const auto toText = createStringFromValueWithUnitsMethod (4);
    EXPECT_EQ (toText (2000.0f, 2), "2.00k");
    EXPECT_EQ (toText (10.0f, 100), "10.0");
}

TEST (StringHelpers, ReadsNumbersWithPrefixesExponentsAndAnImpliedHertz)
{
    struct Case
    {
        const char* text;
        double value;
    };

    // Since case is ignored, "m" can only mean milli, and mega has to be written "meg".
    const Case cases[]{
        { "500", 500.0 },     { "1k", 1000.0 },      { "1.5k", 1500.0 },  { "1.5K", 1500.0 },  { "2e3", 2000.0 },
        { "1.2E-3", 0.0012 }, { "1meg", 1e6 },       { "1MEG", 1e6 },     { "3g", 3e9 },       { "2t", 2e12 },
        { "20m", 0.02 },      { "7u", 7e-6 },        { "9n", 9e-9 },      { "4p", 4e-12 },     { "6f", 6e-15 },
        { "-2k", -2000.0 },   { "1.5 kHz", 1500.0 }, // a trailing Hz is no part of the prefix
        { "1.5khz", 1500.0 }, { "1.5KHZ", 1500.0 },  { "440 Hz", 440.0 }, { "440Hz ", 440.0 }, { "2e3 Hz", 2000.0 },
        { "1megHz", 1e6 },    { "Hz", 0.0 },         { "1x", 1.0 }, // an unknown unit counts as none
        { "12 ks", 12.0 },    { "abc", 0.0 },        { "", 0.0 },         { "e", 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The tolerance is relative to the value, so the entries that read as 0 must match
        // exactly.
        EXPECT_NEAR (getValueFromStringWithUnits (c.text), c.value, std::abs (c.value) * 1e-12);
    }
}

TEST (StringHelpers, WhatItWritesReadsBackToFourSignificantCharacters)
{
    // Each value fits in four characters once scaled, as 12300 does in "12.3k". 12345 would come
    // back as 12300.
    for (const auto value : { 10.0, 47.5, 150.0, 1000.0, 2500.0, 12300.0, 20000.0 })
        EXPECT_DOUBLE_EQ (getValueFromStringWithUnits (getStringFromValueWithUnits (value, 4, false)), value);
}
