#include "parameters/host/LogRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (LogRange, MapsEqualStepsToEqualFactors)
{
    const auto range = BV::Utils::createLogRange (10.0f, 1000.0f, 0.1f);
    EXPECT_FLOAT_EQ (range.start, 10.0f);
    EXPECT_FLOAT_EQ (range.end, 1000.0f);
    EXPECT_FLOAT_EQ (range.interval, 0.1f);

    // 10 * 100 ^ v
    for (const auto v : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        const auto expected = 10.0f * std::pow (100.0f, v);
        EXPECT_NEAR (range.convertFrom0to1 (v), expected, expected * 1e-5f);
        EXPECT_NEAR (range.convertTo0to1 (expected), v, 1e-5f);
    }
}

TEST (LogRange, RoundTripsAcrossTheHighPassRange)
{
    const auto range = BV::Utils::createLogRange (10.0f, 20000.0f, 0.1f);

    for (const auto x : { 10.0f, 33.3f, 440.0f, 1000.0f, 12345.6f, 20000.0f })
        EXPECT_NEAR (range.convertFrom0to1 (range.convertTo0to1 (x)), x, x * 1e-5f);

    EXPECT_NEAR (range.convertTo0to1 (std::sqrt (10.0f * 20000.0f)), 0.5f, 1e-5f);
}

TEST (LogRange, SnapsToTheIntervalWithinItsLimits)
{
    const auto range = BV::Utils::createLogRange (10.0, 1000.0, 0.1);

    EXPECT_NEAR (range.snapToLegalValue (123.456), 123.5, 1e-9);
    EXPECT_NEAR (range.snapToLegalValue (123.44), 123.4, 1e-9);
    EXPECT_DOUBLE_EQ (range.snapToLegalValue (5.0), 10.0);
    EXPECT_DOUBLE_EQ (range.snapToLegalValue (2000.0), 1000.0);

    const auto unstepped = BV::Utils::createLogRange (10.0, 1000.0, 0.0);
    EXPECT_DOUBLE_EQ (unstepped.snapToLegalValue (123.456), 123.456);
}

// Values typed by a user or sent by a host may lie anywhere: below the start, at or below zero,
// beyond the end or not a number. Each maps to a position within 0..1, as the framework's linear
// ranges do, so that no parameter can take a value that is not a number.
TEST (LogRange, ValuesOutsideTheRangeMapToItsEnds)
{
    const auto range = BV::Utils::createLogRange (10.0f, 20000.0f, 0.1f);
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        float value;
        float position;
    };

    const Case cases[]{ { 5.0f, 0.0f }, { 0.0f, 0.0f }, { -100.0f, 0.0f }, { -inf, 0.0f },
                        { nan, 0.0f },  { 1e6f, 1.0f }, { inf, 1.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (range.convertTo0to1 (c.value), c.position);
        EXPECT_TRUE (std::isfinite (range.convertFrom0to1 (range.convertTo0to1 (c.value))));
    }

    EXPECT_EQ (range.convertFrom0to1 (nan), 10.0f);
    EXPECT_EQ (range.convertFrom0to1 (-1.0f), 10.0f);
    EXPECT_FLOAT_EQ (range.convertFrom0to1 (2.0f), 20000.0f);
}
