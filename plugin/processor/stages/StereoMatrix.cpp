/*
 * Applies a ramped 2 x 2 gain matrix to a stereo pair in place. setTargets starts the ramps, and
 * process checks once per block whether one is running: if so it works sample by sample, otherwise
 * it picks the cheapest vector form for the settled gains. reset fixes the ramp length and should
 * come before the targets are expected to glide.
 */
#include "processor/stages/StereoMatrix.h"

namespace
{
using FVO = juce::FloatVectorOperations;
}

void StereoMatrix::reset (double sampleRate, float rampSeconds) noexcept
{
    // Rounded down to whole samples; a result of 0 makes later target changes take effect at once.
    const auto steps = (int) std::floor (sampleRate * (double) rampSeconds);
    for (auto* v : { &ll, &lr, &rl, &rr })
        v->reset (steps);
}

void StereoMatrix::setTargets (const Gains& g) noexcept
{
    ll.setTargetValue (g.ll);
    lr.setTargetValue (g.lr);
    rl.setTargetValue (g.rl);
    rr.setTargetValue (g.rr);
}

StereoMatrix::Gains StereoMatrix::getTargets() const noexcept
{
    return { ll.getTargetValue(), lr.getTargetValue(), rl.getTargetValue(), rr.getTargetValue() };
}

bool StereoMatrix::isSmoothing() const noexcept
{
    return ll.isSmoothing() || lr.isSmoothing() || rl.isSmoothing() || rr.isSmoothing();
}

void StereoMatrix::process (float* left, float* right, float* scratch, int numSamples) noexcept
{
    if (isSmoothing())
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // Both inputs are read before either output is written, because each output may need
            // both. All four ramps advance every sample to stay in step, including those already
            // at their target.
            const auto l = left[i], r = right[i];
            const auto gRl = rl.getNextValue(), gLr = lr.getNextValue();
            const auto gLl = ll.getNextValue(), gRr = rr.getNextValue();
            left[i] = l * gLl + r * gRl;
            right[i] = r * gRr + l * gLr;
        }
        return;
    }

    const auto gLl = ll.getTargetValue(), gLr = lr.getTargetValue();
    const auto gRl = rl.getTargetValue(), gRr = rr.getTargetValue();

    // The exact comparisons work because a resting coefficient equals the target it was given.
    // Gains of 1 are skipped, so the identity matrix leaves the samples untouched.
    if (gLr == 0.0f && gRl == 0.0f)
    {
        if (gLl != 1.0f)
            FVO::multiply (left, gLl, numSamples);
        if (gRr != 1.0f)
            FVO::multiply (right, gRr, numSamples);
        return;
    }

    if (gRl == 0.0f && gRr == 0.0f)
    {
        // Both outputs from the left input alone.
        FVO::copyWithMultiply (right, left, gLr, numSamples);
        // Must follow the copy to the right: with ll and lr at 0.5, a left sample of 1 gives 0.5
        // on both sides, but scaling first would leave 0.25 on the right.
        FVO::multiply (left, gLl, numSamples);
        return;
    }

    // The mirror case, both outputs from the right input, so the left is written before the right
    // is scaled.
    if (gLl == 0.0f && gLr == 0.0f)
    {
        FVO::copyWithMultiply (left, right, gRl, numSamples);
        FVO::multiply (right, gRr, numSamples);
        return;
    }

    if (gLl == 0.0f && gRr == 0.0f)
    {
        // A swap: left' = rl * right, right' = lr * left.
        FVO::copy (scratch, left, numSamples);
        FVO::copyWithMultiply (left, right, gRl, numSamples);
        FVO::copyWithMultiply (right, scratch, gLr, numSamples);
        return;
    }

    // General case. The right output needs the original left, which the next lines overwrite. With
    // all gains 0.5, inputs 1 and 2 give 1.5 on both sides; using the new left would give 1.75 on
    // the right.
    FVO::copy (scratch, left, numSamples);
    FVO::multiply (left, gLl, numSamples);
    FVO::addWithMultiply (left, right, gRl, numSamples);
    FVO::multiply (right, gRr, numSamples);
    FVO::addWithMultiply (right, scratch, gLr, numSamples);
}

void StereoMatrix::processMono (float* left, int numSamples) noexcept
{
    // Only ll is looked at and advanced. A ramp pending in another coefficient stays where it is,
    // and isSmoothing keeps reporting it.
    if (!ll.isSmoothing())
    {
        if (ll.getTargetValue() != 1.0f)
            FVO::multiply (left, ll.getTargetValue(), numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
        left[i] *= ll.getNextValue();
}
