/*
 * Smooths a level per channel by moving it part of the way to the input on each call, with
 * separate speeds for rising and falling. prepare must run first, as it sizes the state and turns
 * the times into coefficients.
 */
#include "brenvo_plugins_opengl/analysis/LevelFollower.h"

#include <cmath>

namespace BV
{
// At 100 updates a second and 100 ms, the exponent is -62.83 / 100, so about 0.53 of the distance
// is left after one update.
float ballisticCoefficient (double rateHz, float timeMs) noexcept
{
    if (timeMs == 0.0f || rateHz <= 0.0)
        return 0.0f;

    const auto k = (float) (1.0 / rateHz) * -6.2831855f * 1000.0f;
    return std::exp (k / timeMs);
}

void LevelFollower::prepare (double rate, int numChannels)
{
    rateHz = rate;
    const auto size = (size_t) std::max (0, numChannels);

    if (main.size() != size)
    {
        main.resize (size);
        stage1.resize (size);
        stage2.resize (size);
    }

    updateCoefficients();
    setAll (0.0f);
}

// The times are plain public fields, so a changed time takes effect at the next prepare, which
// also zeroes the state.
void LevelFollower::updateCoefficients() noexcept
{
    attack = ballisticCoefficient (rateHz, attackMs);
    release = ballisticCoefficient (rateHz, releaseMs);
    release2 = ballisticCoefficient (rateHz, release2Ms);
}

void LevelFollower::setAll (float value) noexcept
{
    for (auto* state : { &main, &stage1, &stage2 })
        std::fill (state->begin(), state->end(), value);
}

float LevelFollower::process (int channel, float input) noexcept
{
    if (channel < 0 || (size_t) channel >= main.size())
        return input;

    auto& y = main[(size_t) channel];

    if (!twoStage)
    {
        y = (y - input) * (input > y ? attack : release) + input;
    }
    else
    {
        auto& s1 = stage1[(size_t) channel];
        auto& s2 = stage2[(size_t) channel];
        // Decided once from the old output, so both stages take the same direction.
        const auto rising = input > y;
        s1 = (s1 - input) * (rising ? attack : release) + input;
        s2 = (s2 - input) * (rising ? attack : release2) + input;
        y = s1 + s2;
    }

    return y;
}

void LevelFollower::flushDenormals() noexcept
{
    for (auto* state : { &main, &stage1, &stage2 })
        for (auto& v : *state)
            if (v >= -1.0e-8f && v <= 1.0e-8f)
                v = 0.0f;
}
} // namespace BV
