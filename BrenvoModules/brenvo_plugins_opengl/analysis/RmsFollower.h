#pragma once

#include <vector>

namespace BV
{
/** One-pole smoother of a mean-square level per channel, giving the root of the smoothed value.
    Used by one thread only. */
class RmsFollower
{
public:
    double rateHz = 0.0;
    bool sqrtOutput = true;

    /** Clamped to 0.01 ... 1000 ms. */
    void setAttackMs (float ms) noexcept;
    /** Clamped to 10 ... 50000 ms. */
    void setReleaseMs (float ms) noexcept;

    /** Allocates when the channel count changes; zeroes the state. */
    void prepare (double rate, int numChannels = 2);
    void clear() noexcept;

    /** Takes a mean square and returns the smoothed level. */
    float process (int channel, float meanSquare) noexcept;

    float getAttackMs() const noexcept { return attackMs; }
    float getReleaseMs() const noexcept { return releaseMs; }

private:
    void updateCoefficients() noexcept;

    float attackMs = 1.0f, releaseMs = 100.0f;
    float attack = 0.0f, release = 0.0f;
    std::vector<float> state;
};
} // namespace BV
