/*
 * Delays one channel and hides delay changes behind a crossfade between two read taps. setDelay
 * retargets a very short ramp; at rest, process runs the delay line directly, and otherwise it
 * enters tracking, where both taps read the same line at fixed delays. When a fade ends away from
 * the target, the tap with zero gain moves to the ramp's value and is faded in, so the heard tap
 * never jumps.
 */
#include "processor/stages/TimingStage.h"

namespace
{
constexpr float delayRampSeconds = 0.0001f;
constexpr float tapFadeSeconds = 0.03f;
} // namespace

void TimingStage::prepare (const juce::dsp::ProcessSpec& monoSpec)
{
    // Room for one second at 40000 Hz and above, and never less than 40000 samples.
    line.setMaximumDelayInSamples ((int) std::ceil (std::max ((float) monoSpec.sampleRate, 40000.0f)));
    line.prepare (monoSpec);

    // The line starts empty: nothing is left of a tap crossfade that was running.
    tracking = false;
    tapAActive = true;
    tapADelay = tapBDelay = 0.0;
}

void TimingStage::reset (double sampleRate) noexcept
{
    delayRamp.reset ((int) std::floor (sampleRate * (double) delayRampSeconds));
    tapCrossfade.reset ((int) std::floor (sampleRate * (double) tapFadeSeconds));
}

void TimingStage::setDelay (double samples) noexcept { delayRamp.setTargetValue (samples); }

void TimingStage::process (const juce::dsp::AudioBlock<float>& channel) noexcept
{
    const auto target = delayRamp.getTargetValue();
    const auto atRest = !delayRamp.isSmoothing() && !tapCrossfade.isSmoothing();

    // Tracking ends only once the tap that is heard sits at the target, so leaving it never moves
    // what is heard.
    if (atRest && (!tracking || activeTapDelay() == target))
    {
        tracking = false;
        // Needed even when the target is unchanged, because tracking leaves the line set to tap
        // B's delay.
        line.setDelay (delayRamp.getCurrentValue());
        line.process (channel, channel);
        return;
    }

    // The whole block is written before any read, so short delays find the samples they need and
    // the output can overwrite the input.
    line.pushBlock (channel);

    if (!tracking)
    {
        tapAActive = true;
        tapCrossfade.setCurrentAndTargetValue (0.0f);
        tapCrossfade.setTargetValue (1.0f);
        // Both taps start at the old delay, so this first fade is inaudible.
        tapADelay = tapBDelay = delayRamp.getCurrentValue();
        tracking = true;
    }

    auto* samples = channel.getChannelPointer (0);
    const auto n = (int) channel.getNumSamples();
    const auto totalSize = line.getTotalSize();
    auto readPosition = line.getReadPosition (0);

    for (int i = 0; i < n; ++i)
    {
        // Going from 100 to 148 samples, both taps start at 100. After the first fade, B takes 148
        // and fades in; its delay then matches the target and no further swap follows.
        if (!tapCrossfade.isSmoothing() && activeTapDelay() != delayRamp.getTargetValue())
        {
            tapAActive = !tapAActive;
            (tapAActive ? tapADelay : tapBDelay) = delayRamp.getCurrentValue();
            tapCrossfade.setTargetValue (tapAActive ? 1.0f : 0.0f);
        }

        const auto g = tapCrossfade.getNextValue();
        // Only advances the ramp; its value is picked up at the next swap.
        delayRamp.getNextValue();

        line.setDelay (tapADelay);
        const auto a = line.readLinear (0, readPosition);
        line.setDelay (tapBDelay);
        const auto b = line.readLinear (0, readPosition);
        readPosition = (readPosition + 1) % totalSize;

        samples[i] = g * a + (1.0f - g) * b;
    }

    // The loop moved a local copy of the read position, so the line is brought up to date here.
    line.advanceReadPosition (0, n);
}
