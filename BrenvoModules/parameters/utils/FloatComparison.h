#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace BV::Utils
{
/** True when a and b differ by at most the smallest normal float, or by at most one float epsilon
    relative to the larger of them: JUCE's approximate comparison with those two tolerances, which
    older JUCE versions lack. */
inline bool approximatelyEqual (float a, float b) noexcept
{
    if (!(std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<float>::min()
           || difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}
} // namespace BV::Utils
