#pragma once

#include <vector>

namespace BV
{
/** Ballistic coefficient of a one-pole follower updated `rateHz` times a second: the fraction of the
    distance to the target that is left after one update. 0 ms gives 0 (an instant move). */
float ballisticCoefficient (double rateHz, float timeMs) noexcept;

/** One-pole envelope follower per channel with separate attack and release; optionally two release
    stages summed. Used by one thread only. */
class LevelFollower
{
public:
    double rateHz = 0.0;
    float attackMs = 1.0f;
    float releaseMs = 100.0f;
    float release2Ms = 500.0f;
    bool twoStage = false;

    /** Allocates when the channel count changes; recomputes the coefficients and zeroes the state. */
    void prepare (double rate, int numChannels);
    void setAll (float value) noexcept;
    float process (int channel, float input) noexcept;
    void flushDenormals() noexcept;

    float getAttackCoefficient() const noexcept { return attack; }
    float getReleaseCoefficient() const noexcept { return release; }

private:
    void updateCoefficients() noexcept;

    float attack = 0.0f, release = 0.0f, release2 = 0.0f;
    std::vector<float> main, stage1, stage2;
};
} // namespace BV
