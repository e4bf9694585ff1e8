/*
 * Smooths mean squares per channel with separate attack and release, taking the root only on
 * output so that the stored state remains a mean square.
 */
#include "brenvo_plugins_opengl/analysis/RmsFollower.h"

#include "brenvo_plugins_opengl/analysis/LevelFollower.h"

#include <algorithm>
#include <cmath>

namespace BV
{
// Recomputes with the current rate, and prepare does so again, so times may be set before or after
// it.
void RmsFollower::setAttackMs (float ms) noexcept
{
    attackMs = std::clamp (ms, 0.01f, 1000.0f);
    updateCoefficients();
}

void RmsFollower::setReleaseMs (float ms) noexcept
{
    releaseMs = std::clamp (ms, 10.0f, 50000.0f);
    updateCoefficients();
}

void RmsFollower::prepare (double rate, int numChannels)
{
    rateHz = rate;
    state.resize ((size_t) std::max (0, numChannels));
    updateCoefficients();
    clear();
}

void RmsFollower::clear() noexcept { std::fill (state.begin(), state.end(), 0.0f); }

void RmsFollower::updateCoefficients() noexcept
{
    attack = ballisticCoefficient (rateHz, attackMs);
    release = ballisticCoefficient (rateHz, releaseMs);
}

float RmsFollower::process (int channel, float meanSquare) noexcept
{
    if (channel < 0 || (size_t) channel >= state.size())
        return sqrtOutput ? std::sqrt (meanSquare) : meanSquare;

    auto& s = state[(size_t) channel];
    // From state 0, an input of 0.25 with an attack coefficient of 0.5 stores 0.125; the root
    // output is about 0.354.
    s = (s - meanSquare) * (meanSquare > s ? attack : release) + meanSquare;
    return sqrtOutput ? std::sqrt (s) : s;
}
} // namespace BV
