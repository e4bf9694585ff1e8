#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace BV::Bench
{
/** How long `f` took to run once, in seconds of the steady clock. */
template <typename Function>
double secondsTaken (Function&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** The median of the times, which it reorders; the times must not be empty. */
inline double median (std::vector<double>& times)
{
    std::nth_element (times.begin(), times.begin() + (long) times.size() / 2, times.end());
    return times[times.size() / 2];
}
} // namespace BV::Bench
