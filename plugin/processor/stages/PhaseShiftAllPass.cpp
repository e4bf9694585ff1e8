/*
 * Runs a first-order all-pass over one or two channels in place, turning phase while leaving level
 * alone. Cutoff and sample rate meet in update, which derives the single coefficient G; process
 * reads G once per block and carries one state value per channel from block to block. Changing the
 * cutoff keeps that state, while prepare and reset clear it.
 */
#include "processor/stages/PhaseShiftAllPass.h"

void PhaseShiftAllPass::prepare (const juce::dsp::ProcessSpec& spec)
{
    jassert (spec.numChannels <= state.size());
    sampleRate = spec.sampleRate;
    update();
    reset();
}

void PhaseShiftAllPass::reset() noexcept { state.fill (0.0); }

void PhaseShiftAllPass::setCutoffFrequency (float frequency) noexcept
{
    cutoff = frequency;
    update();
}

void PhaseShiftAllPass::update() noexcept
{
    // tan grows without bound at half the sample rate, so the frequency stops just below it:
    // 22005.9 Hz at 44100. The cutoff member keeps the requested value, so a later, higher sample
    // rate can use it in full.
    const auto f = std::min ((double) cutoff, 0.499 * sampleRate);
    const auto g = std::tan (juce::MathConstants<double>::pi * f / sampleRate);
    // At a quarter of the sample rate g is 1 and G is 0.5. From a cleared state, an input of 1, 1
    // then gives 0, 1.
    G = g / (1.0 + g);
}

void PhaseShiftAllPass::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    const auto n = block.getNumSamples();
    const auto gain = G;

    // One step: v = (x - s) G, lp = v + s, s = lp + v; the all-pass is 2 lp - x.
    const auto run = [gain, n] (float* x, double& s)
    {
        auto z = s;
        for (size_t i = 0; i < n; ++i)
        {
            const auto in = (double) x[i];
            const auto v = (in - z) * gain;
            const auto lp = v + z;
            z = lp + v;
            x[i] = (float) (2.0 * lp - in);
        }
        s = z;
    };

    // The same recurrence as run, with left and right interleaved in one loop; a change to one
    // form must be made to the other.
    if (block.getNumChannels() == 2)
    {
        auto* l = block.getChannelPointer (0);
        auto* r = block.getChannelPointer (1);
        auto zl = state[0], zr = state[1];

        for (size_t i = 0; i < n; ++i)
        {
            const auto inL = (double) l[i], inR = (double) r[i];
            const auto vl = (inL - zl) * gain, vr = (inR - zr) * gain;
            const auto lpl = vl + zl, lpr = vr + zr;
            zl = lpl + vl;
            zr = lpr + vr;
            l[i] = (float) (2.0 * lpl - inL);
            r[i] = (float) (2.0 * lpr - inR);
        }

        // The loop works on local copies, so the state must be stored here or the next block would
        // start from stale values.
        state[0] = zl;
        state[1] = zr;
        return;
    }

    // In practice the mono path; the limit keeps the index inside state, and channels past the
    // second would pass through unchanged.
    for (size_t ch = 0; ch < std::min (block.getNumChannels(), state.size()); ++ch)
        run (block.getChannelPointer (ch), state[ch]);
}
