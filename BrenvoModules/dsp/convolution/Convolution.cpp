/*
 * Connects a caller's audio and settings to the engines behind impl, for up to two channels.
 * Format, response and options are queued as typed commands, while process hands the samples to
 * impl and, after a bypass, mixes in a fading copy of the dry input. Nothing is processed until
 * prepare has sized the buffers and set active. Two gain ramps carry the fade from one block to
 * the next.
 */
#include "dsp/convolution/Convolution.h"

#include "dsp/convolution/ConvolutionImpl.h"

namespace juce::vexa
{
namespace
{
constexpr double bypassFadeSeconds = 0.05;
}

Convolution::Convolution() : Convolution (Settings{}) {}

Convolution::Convolution (const Settings& settings) : impl (std::make_unique<Impl> (settings)) {}

Convolution::~Convolution() = default;

void Convolution::prepare (const dsp::ProcessSpec& spec)
{
    const int types[]{ (int) CommandType::sampleRate, (int) CommandType::maximumBlockSize };
    const var parameters[]{ spec.sampleRate, (int) spec.maximumBlockSize };
    impl->queueCommands (types, parameters, 2);

    sampleRate = spec.sampleRate;
    // At least 1, because process steps through long blocks by this amount and a step of 0 would
    // never end.
    maximumBlock = (int) jmax ((uint32) 1, spec.maximumBlockSize);
    impl->prepareBuffers (maximumBlock);

    dryStorage.allocate (2 * (size_t) maximumBlock * sizeof (float), true);
    dryBlock = dsp::AudioBlock<float> (dryStorage, 2, (size_t) maximumBlock);

    for (int ch = 0; ch < 2; ++ch)
    {
        dryGain[ch].reset (sampleRate, bypassFadeSeconds);
        wetGain[ch].reset (sampleRate, bypassFadeSeconds);
    }

    active = true;
}

void Convolution::reset()
{
    dryBlock.clear();
    impl->reset();
}

void Convolution::process (const dsp::AudioBlock<float>& input, dsp::AudioBlock<float>& output) noexcept
{
    if (!active)
        return;

    const auto numChannels = jmin (input.getNumChannels(), output.getNumChannels(), (size_t) 2);
    const auto numSamples = jmin (input.getNumSamples(), output.getNumSamples());

    // Blocks longer than the prepared maximum are taken in pieces that fit the work buffers.
    if (numSamples > (size_t) maximumBlock)
    {
        // With a maximum of 512, 1200 samples run as 512, 512 and 176. No piece exceeds the
        // maximum, so the recursion goes one level deep.
        for (size_t start = 0; start < numSamples; start += (size_t) maximumBlock)
        {
            const auto length = jmin ((size_t) maximumBlock, numSamples - start);
            auto outputPart = output.getSubBlock (start, length);
            process (input.getSubBlock (start, length), outputPart);
        }
        return;
    }

    // The bypass flag is read only between fades, so a request made during one waits until it has
    // ended.
    if (!dryGain[0].isSmoothing())
    {
        if (!bypassed)
        {
            impl->processSamples (input, output);
            return;
        }

        // This block is left as it is; the following ones fade from it to the convolved signal.
        bypassed = false;

        for (size_t ch = 0; ch < numChannels; ++ch)
        {
            dryGain[ch].setTargetValue (1.0f);
            // This reset jumps to the current target, so setting 1 before it and 0 after it gives
            // a ramp that starts at 1, with 2400 steps at 48 kHz.
            dryGain[ch].reset (sampleRate, bypassFadeSeconds);
            dryGain[ch].setTargetValue (0.0f);
            wetGain[ch].setTargetValue (0.0f);
            wetGain[ch].reset (sampleRate, bypassFadeSeconds);
            wetGain[ch].setTargetValue (1.0f);
        }

        return;
    }

    auto dry = dryBlock.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
    // Copied before impl writes, since input and output may share their samples.
    dry.copyFrom (input.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples));

    for (size_t ch = 0; ch < numChannels; ++ch)
        dryGain[ch].applyGain (dry.getChannelPointer (ch), (int) numSamples);

    impl->processSamples (input, output);

    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        // The two linear ramps run in step and add up to 1. If they end inside a block, its
        // remaining samples get 0 of the dry and 1 of the wet signal.
        wetGain[ch].applyGain (output.getChannelPointer (ch), (int) numSamples);
        FloatVectorOperations::add (output.getChannelPointer (ch), dry.getChannelPointer (ch), (int) numSamples);
    }
}

void Convolution::loadImpulseResponseFromBlock (const dsp::AudioBlock<float>& block, double blockSampleRate, int64 size)
{
    if (block.getNumSamples() == 0 || block.getNumChannels() == 0)
        return;

    // The source command carries just the kind and the rate, so the samples have to be in place
    // first.
    impl->stageImpulseResponse (block);

    const int type = (int) CommandType::source;
    const var parameter (Array<var>{ (int) SourceType::audioBuffer, blockSampleRate });
    impl->queueCommands (&type, &parameter, 1);

    setImpulseResponseOptions (size);
}

void Convolution::setImpulseResponseOptions (int64 size)
{
    const auto maximumTime = impl->getImpulseResponse().getNumSamples();
    const int types[]{ (int) CommandType::impulseResponseSize, (int) CommandType::stereo, (int) CommandType::trimming,
                       (int) CommandType::normalisation, (int) CommandType::minimumPhase };
    // A size that is 0, negative or beyond the stored buffer selects the whole buffer: with 192000
    // samples, 250000 becomes 192000 and 48000 stays.
    const var parameters[]{ size > 0 && size <= maximumTime ? size : (int64) maximumTime, true, false, false, false };
    impl->queueCommands (types, parameters, 5);
}

void Convolution::queueCommands (const int* types, const var* parameters, int count)
{
    impl->queueCommands (types, parameters, count);
}

int Convolution::getCurrentIRSize() const noexcept { return impl->currentSize.load(); }

int Convolution::getLatency() const noexcept { return impl->latency.load(); }
} // namespace juce::vexa
