/*
 * Shapes the stereo image of a block in place: an optional listen low-pass first, then either a
 * mono sum or the mid/side width path. Switching between the two cross-fades over 50 ms, with
 * monoGain and stereoGain moving in opposite directions. set only hands over targets and filter
 * settings, and process carries them out; prepare must have sized the buffers and reset the two
 * ramps beforehand.
 */
#include "processor/stages/StereoWidthStage.h"

namespace
{
using FVO = juce::FloatVectorOperations;
constexpr float fadeSeconds = 0.05f;
} // namespace

StereoWidthStage::StereoWidthStage()
{
    // The filter types and the remaining arguments are fixed here; set later changes only the
    // frequencies.
    bassMono.get().setFilter (FilterCascade::highPassButterworth, 10.0f, 1.0f, 1.0f, 3);
    listenFilter.get().setFilter (StateVariableFilter::lowPass, 10.0f, juce::MathConstants<float>::sqrt2 / 2.0f, 1.0f);
}

void StereoWidthStage::prepare (const juce::dsp::ProcessSpec& stereoSpec)
{
    // Bass mono and the two gains work on the mid or the side signal alone, so they are prepared
    // for one channel.
    const juce::dsp::ProcessSpec monoSpec{ stereoSpec.sampleRate, stereoSpec.maximumBlockSize, 1 };

    widthCodec.prepare (stereoSpec);

    midGain.prepare (monoSpec);
    sideGain.prepare (monoSpec);
    midGain.setRampDurationSeconds ((double) fadeSeconds);
    sideGain.setRampDurationSeconds ((double) fadeSeconds);

    bassMono.prepare (monoSpec, fadeSeconds);
    bassMono.get().prepare (monoSpec);

    listenFilter.prepare (stereoSpec, fadeSeconds);
    listenFilter.get().prepare (stereoSpec);

    scratch.setSize (1, (int) stereoSpec.maximumBlockSize, false, false, false);
}

void StereoWidthStage::reset (double sampleRate) noexcept
{
    // Both ramps get the same length, 2400 steps at 48000 Hz, so process can test monoGain alone
    // to know whether the crossfade is running.
    const auto steps = (int) std::floor (sampleRate * (double) fadeSeconds);
    monoGain.reset (steps);
    stereoGain.reset (steps);
}

void StereoWidthStage::set (const Settings& s) noexcept
{
    // Switches at once while the gains still ramp, so process consults it only after the ramp has
    // ended.
    monoFlag = s.mono;
    monoGain.setTargetValue (s.mono ? 0.5f : 0.0f);
    stereoGain.setTargetValue (s.mono ? 0.0f : 1.0f);

    // Listening turns bass mono off, as its high-pass would strip the side signal from the very
    // band being listened to. Both filters share one frequency.
    bassMono.setEnabled (!s.listen && s.bassMono);
    bassMono.get().setFrequency (s.bassMonoFrequency);

    listenFilter.setEnabled (s.listen);
    listenFilter.get().setFrequency (s.bassMonoFrequency);

    midGain.setGainLinear (s.midGain);
    sideGain.setGainLinear (s.sideGain);
}

void StereoWidthStage::processWidth (const juce::dsp::AudioBlock<float>& stereo) noexcept
{
    // At unity mid and side gains with bass mono off and at rest, coding and decoding would give
    // the input back but for rounding: leave it exact.
    const auto unity = [] (const juce::dsp::Gain<float>& g) { return !g.isSmoothing() && g.getGainLinear() == 1.0f; };
    // A filter that is disabled but still fading out is partly heard, so the shortcut waits for
    // the fade as well.
    if (unity (midGain) && unity (sideGain) && !bassMono.isEnabled() && !bassMono.isFading())
        return;

    widthCodec.encode (stereo);

    auto side = stereo.getSingleChannelBlock (1);
    // Between encode and decode, channel 0 holds mid and channel 1 side. Removing the lows from
    // side alone leaves them equal in left and right after decoding.
    bassMono.process (side);

    auto mid = stereo.getSingleChannelBlock (0);
    midGain.process (juce::dsp::ProcessContextReplacing<float> (mid));
    sideGain.process (juce::dsp::ProcessContextReplacing<float> (side));

    widthCodec.decode (stereo);
}

void StereoWidthStage::process (const juce::dsp::AudioBlock<float>& stereo) noexcept
{
    listenFilter.process (stereo);

    auto* left = stereo.getChannelPointer (0);
    auto* right = stereo.getChannelPointer (1);
    const auto n = (int) stereo.getNumSamples();

    if (!monoGain.isSmoothing())
    {
        if (monoFlag)
        {
            FVO::add (left, right, n);
            FVO::multiply (left, 0.5f, n);
            FVO::copy (right, left, n);
        }
        else
        {
            processWidth (stereo);
        }
        return;
    }

    // The sum is taken before processWidth overwrites left and right, so the mono part never
    // contains the width processing. The block must fit the size given to prepare.
    auto* sum = scratch.getWritePointer (0);
    FVO::add (sum, left, right, n);
    for (int i = 0; i < n; ++i)
        sum[i] *= monoGain.getNextValue();

    processWidth (stereo);

    for (int i = 0; i < n; ++i)
    {
        // Halfway through, the stereo gain is 0.5 and the mono gain 0.25: with the width path at
        // unity, left 1 and right 0 become 0.75 and 0.25, on the way to 0.5 each.
        const auto g = stereoGain.getNextValue();
        left[i] = left[i] * g + sum[i];
        right[i] = right[i] * g + sum[i];
    }
}
