#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace BV::Utils
{
/** A range from start to end (start above 0) whose 0..1 position is logarithmic in the value:
    equal steps of the control multiply the value by equal factors. Snapping is the framework's
    own: to the nearest multiple of the interval above start, limited to start..end.
    A value at or below the start (zero, a negative number typed by a user) and a value that is not
    a number map to 0, as they would on a linear range; their logarithm would make the parameter
    not a number. A position that is not a number maps to the start. */
template <typename ValueType>
juce::NormalisableRange<ValueType> createLogRange (ValueType start, ValueType end, ValueType interval)
{
    jassert (start > ValueType (0) && end > start);

    juce::NormalisableRange<ValueType> range (
        start, end,
        [] (ValueType rangeStart, ValueType rangeEnd, ValueType proportion)
        {
            if (!(proportion > ValueType (0)))
                return rangeStart;

            const auto logStart = std::log10 (rangeStart);
            return std::pow (ValueType (10), logStart + proportion * (std::log10 (rangeEnd) - logStart));
        },
        [] (ValueType rangeStart, ValueType rangeEnd, ValueType value)
        {
            if (!(value > rangeStart))
                return ValueType (0);

            const auto logStart = std::log10 (rangeStart);
            return (std::log10 (value) - logStart) / (std::log10 (rangeEnd) - logStart);
        });

    range.interval = interval;
    return range;
}
} // namespace BV::Utils
