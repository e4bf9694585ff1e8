#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace BV
{
/** Where a digital meter puts its bars and value boxes; shared by the OpenGL and the painted
    meters. Bars stand side by side (vertical) or lie one above the other; a row of value boxes
    takes its height from what is left, at the top or under the bars. */
struct DigitalMeterLayout
{
    struct Ratios
    {
        float barGap = 0.2f, valueBoxHeight = 0.1f, valueBoxGap = 0.0f, holdLine = 0.02f;
    };

    struct Rows
    {
        bool showHoldValue = false, holdValueAtTop = true, showRmsValue = false, rmsValueAtTop = false;
    };

    std::vector<juce::Rectangle<float>> holdValueBoxes, rmsValueBoxes, bars;
    float holdThickness = 1.0f;

    /** How much of a bar of the given length a level in dB fills: its place in the range, over
        the normalised level that fills the whole bar. */
    static float filledLength (const juce::NormalisableRange<float>& range, float fullScale, float length,
                               float db) noexcept
    {
        const auto p = range.convertTo0to1 (range.snapToLegalValue (db)) / fullScale;
        return length * std::clamp (p, 0.0f, 1.0f);
    }

    static DigitalMeterLayout compute (float width, float height, int channelCount, const Ratios& ratios,
                                       const Rows& rows, bool vertical)
    {
        DigitalMeterLayout l;
        const auto w = width, h = height;
        const auto n = channelCount;

        l.holdValueBoxes.assign ((size_t) n, {});
        l.rmsValueBoxes.assign ((size_t) n, {});
        l.bars.assign ((size_t) n, {});

        const auto across = vertical ? w : h;
        const auto gapTotal = n == 1 ? 0.0f : ratios.barGap * across;
        const auto gap = n == 1 ? 0.0f : gapTotal / (float) (n - 1);
        const auto thickness = (across - gapTotal) / (float) n;

        auto free = h;
        auto top = 0.0f;

        const auto placeBoxes = [&] (std::vector<juce::Rectangle<float>>& boxes, bool atTop)
        {
            const auto t = std::min (free, ratios.valueBoxHeight * h);
            const auto rowY = atTop ? top : top + free - t;
            if (atTop)
                top += t;
            free -= t;

            for (int i = 0; i < n; ++i)
                boxes[(size_t) i] = { (float) i * (thickness + gap), rowY, thickness, t };

            const auto g = std::min (free, ratios.valueBoxGap * h);
            free -= g;
            if (atTop)
                top += g;
        };

        if (rows.showHoldValue)
            placeBoxes (l.holdValueBoxes, rows.holdValueAtTop);

        if (rows.showRmsValue)
            placeBoxes (l.rmsValueBoxes, rows.rmsValueAtTop);

        for (int i = 0; i < n; ++i)
            l.bars[(size_t) i] =
                vertical ? juce::Rectangle<float> ((float) i * (thickness + gap), top, thickness, free)
                         : juce::Rectangle<float> (0.0f, top + free - thickness - (float) i * (thickness + gap), w,
                                                   thickness);

        l.holdThickness = ratios.holdLine * h;
        return l;
    }
};
} // namespace BV
