#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace BV
{
/** Where a level stands on a level bar: the range in dB normalised, then the part of it between
    displayLow and displayHigh stretched over the bar. Shared by the OpenGL and the painted bars.
    displayLow and displayHigh must differ. */
struct LevelBarMapping
{
    juce::NormalisableRange<float> range{ -60.0f, 0.0f };
    float displayLow = 0.0f, displayHigh = 1.0f;

    /** 0 at the bar's start, 1 at its end; outside that for levels beyond the displayed part. */
    float proportion (float db) const noexcept
    {
        return (range.convertTo0to1 (range.snapToLegalValue (db)) - displayLow) / (displayHigh - displayLow);
    }
};
} // namespace BV
