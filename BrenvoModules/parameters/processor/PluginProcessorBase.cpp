/*
 * Runs each host block through the in-place DSP and blends the result with a latency-matched dry
 * copy, so that bypass changes fade. The parameter callback only stores atomics; the audio path
 * turns them into a ramp target at the start of a piece. processBlock and processBlockBypassed
 * share the ramp, the dry delay and the flag that tells which of them ran last. prepareToPlay must
 * come first, since without a prepared block size the buffer is left alone.
 */
#include "parameters/processor/PluginProcessorBase.h"

#include "ProductIdentity.h"
#include "parameters/processor/CrossfadeBlocks.h"

namespace BV
{
namespace
{
// Single-precision constants widened to double, so that 44100 * 0.05 still gives 2205 steps.
constexpr float bypassFadeSeconds = 0.05f;

int rampSteps (double sampleRate, float seconds) { return (int) std::floor (sampleRate * (double) seconds); }
} // namespace

PluginProcessorBase::PluginProcessorBase (const BusesProperties& buses, PresetsManagerPtr manager)
    : juce::AudioProcessor (buses), presetsManager (std::move (manager))
{
}

PluginProcessorBase::~PluginProcessorBase() { presetsManager.reset(); }

juce::StringArray PluginProcessorBase::getAlternateDisplayNames() const
{
    const juce::String shortName (Identity::shortName);
    juce::StringArray names;

    // A short name of "ABC" gives "A", "AB" and "ABC"; an empty one gives no names.
    for (int length = 1; length <= shortName.length(); ++length)
        names.add (shortName.substring (0, length));

    return names;
}

void PluginProcessorBase::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // A negative size becomes 0, and forEachPiece then leaves blocks untouched.
    const auto maxBlock = (juce::uint32) std::max (0, maximumExpectedSamplesPerBlock);
    inputSpec = { sampleRate, maxBlock, (juce::uint32) getMainBusNumInputChannels() };
    outputSpec = { sampleRate, maxBlock, (juce::uint32) getMainBusNumOutputChannels() };

    dryBuffer.setSize ((int) outputSpec.numChannels, (int) maxBlock, false, false, false);
    dryDelay.prepare (inputSpec);
    // The resize keeps the channel count set by prepare. A derived prepareToPlay calls this
    // version first, so the maximum latency is asked for before its own preparation has run.
    dryDelay.setMaximumDelayInSamples (getMaximumLatencySamples());

    reset();
}

void PluginProcessorBase::reset()
{
    // Done once: a processor without a bypass parameter is not asked again and stays enabled.
    if (!listenerRegistered)
    {
        // A host restores a project, or sets the bypass, before it first prepares the plug-in: the
        // value it holds by now is where the crossfade starts. Read after subscribing, so that no
        // change is missed in between.
        if (auto* bypass = getBypassParameter())
        {
            bypass->addListener (this);
            parameterValueChanged (bypass->getParameterIndex(), bypass->getValue());
        }

        listenerRegistered = true;
    }

    dryDelay.reset();

    // The target is taken first because the ramp's reset jumps to it, so playback starts fully
    // processed or fully dry. At 48000 Hz, later fades take 2400 steps.
    takePendingBypassTarget();
    bypassCrossfade.reset (rampSteps (inputSpec.sampleRate, bypassFadeSeconds));

    dryReplacementActive = false;
    dryReplacementCounter = 0;
}

void PluginProcessorBase::parameterValueChanged (int parameterIndex, float newValue)
{
    const auto* bypass = getBypassParameter();

    if (bypass == nullptr || parameterIndex != bypass->getParameterIndex())
        return;

    // What plays is what the parameter reads: a switch reads "on" from one half up (and a value
    // that is not a number reads "off"); any other kind of parameter is on at any value but 0.
    const auto on =
        dynamic_cast<const juce::AudioParameterBool*> (bypass) != nullptr ? newValue >= 0.5f : newValue != 0.0f;
    // The value is stored before the flag is raised, so a thread that sees the flag also sees the
    // value.
    enabled.exchange (!on);
    bypassTargetPending.store (true);
}

void PluginProcessorBase::takePendingBypassTarget() noexcept
{
    // The flag is cleared before the value is read, so a change arriving in between raises it
    // again for the next call.
    if (bypassTargetPending.exchange (false))
    {
        blockEnabled = enabled.load();
        bypassCrossfade.setTargetValue (blockEnabled ? 1.0f : 0.0f);
    }
}

void PluginProcessorBase::reportLatency (int latency)
{
    // Called for each piece, but the host is told only of a change. fillDry reads reportedLatency,
    // so this has to run before it.
    if (latency != reportedLatency)
    {
        reportedLatency = latency;
        setLatencySamples (latency);
    }
}

template <typename Function>
void PluginProcessorBase::forEachPiece (juce::AudioBuffer<float>& buffer, Function&& function)
{
    const auto total = buffer.getNumSamples();
    const auto maxBlock = (int) std::min (inputSpec.maximumBlockSize, outputSpec.maximumBlockSize);

    // Not prepared, or nothing to do: the host hears its own buffer.
    if (total <= 0 || maxBlock <= 0)
        return;

    const auto preparedChannels = (int) std::max (inputSpec.numChannels, outputSpec.numChannels);
    const auto channels = std::min (buffer.getNumChannels(), preparedChannels);

    // A block that fits is passed on as the host's own buffer. Otherwise 1200 samples prepared for
    // 512 run as 512, 512 and 176, and surplus channels keep what they held.
    if (total <= maxBlock && channels == buffer.getNumChannels())
    {
        function (buffer);
        return;
    }

    for (int start = 0; start < total; start += maxBlock)
    {
        // Refers to the host's memory; no allocation for up to 32 channels.
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), channels, start,
                                        std::min (maxBlock, total - start));
        function (piece);
    }
}

void PluginProcessorBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    forEachPiece (buffer,
                  [this] (juce::AudioBuffer<float>& piece)
                  {
                      takePendingBypassTarget();

                      // First piece after a host bypass, during which the DSP may have stood
                      // still. The dry signal plays on for at least the latency while the DSP
                      // fills up again, and only then does the ramp move.
                      if (hostBypassActive)
                      {
                          bypassCrossfade.setTargetValue (blockEnabled ? 1.0f : 0.0f);
                          dryReplacementActive = true;
                          dryReplacementCounter = 0;
                          hostBypassActive = false;
                      }

                      processWithBypass (piece);
                  });
}

void PluginProcessorBase::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    forEachPiece (buffer,
                  [this] (juce::AudioBuffer<float>& piece)
                  {
                      takePendingBypassTarget();

                      // The first bypassed piece starts the fade to dry. The DSP runs on until the
                      // ramp ends; later pieces only pass through the dry delay.
                      if (!hostBypassActive)
                      {
                          hostBypassActive = true;
                          bypassCrossfade.setTargetValue (0.0f);
                      }

                      if (bypassCrossfade.isSmoothing())
                          processWithBypass (piece);
                      else
                          processBypassedPiece (piece);
                  });
}

void PluginProcessorBase::feedExtraOutputs (juce::AudioBuffer<float>& buffer, int numSamples) const noexcept
{
    const auto numIn = std::min ((int) inputSpec.numChannels, buffer.getNumChannels());
    const auto numOut = std::min ((int) outputSpec.numChannels, buffer.getNumChannels());

    if (numIn == 0)
        return;

    for (int ch = numIn; ch < numOut; ++ch)
        buffer.copyFrom (ch, 0, buffer, 0, 0, numSamples);
}

void PluginProcessorBase::fillDry (const juce::dsp::AudioBlock<float>& input, int numSamples) noexcept
{
    const auto numIn = (int) input.getNumChannels();
    const auto numOut = (int) outputSpec.numChannels;
    auto dry = juce::dsp::AudioBlock<float> (dryBuffer)
                   .getSubsetChannelBlock (0, (size_t) numIn)
                   .getSubBlock (0, (size_t) numSamples);

    if (reportedLatency != 0)
        dryDelay.process (juce::dsp::ProcessContextNonReplacing<float> (input, dry));
    else
        dry.copyFrom (input);

    // Outputs beyond the inputs carry input channel 0 in the dry signal too, so a mono-to-stereo
    // instance fades both of its outputs.
    if (numIn > 0)
        for (int ch = numIn; ch < numOut; ++ch)
            dryBuffer.copyFrom (ch, 0, dryBuffer, 0, 0, numSamples);
}

void PluginProcessorBase::processWithBypass (juce::AudioBuffer<float>& buffer)
{
    const auto n = buffer.getNumSamples();
    const auto numIn = std::min ((int) inputSpec.numChannels, buffer.getNumChannels());
    const auto numOut = std::min ((int) outputSpec.numChannels, buffer.getNumChannels());
    const auto isEnabled = blockEnabled;

    const auto latency = getCurrentLatencySamples();
    reportLatency (latency);
    dryDelay.setDelay ((float) latency);

    juce::dsp::AudioBlock<float> all (buffer);
    const auto input = all.getSubsetChannelBlock (0, (size_t) numIn);
    const auto output = all.getSubsetChannelBlock (0, (size_t) numOut);
    const auto dry =
        juce::dsp::AudioBlock<float> (dryBuffer).getSubsetChannelBlock (0, (size_t) numOut).getSubBlock (0, (size_t) n);

    // Read once, before crossfadeBlocks moves the ramp, so that the choices below agree within the
    // piece.
    const auto fading = bypassCrossfade.isSmoothing();

    // Has to come before processDsp, which overwrites the input in place.
    if (latency != 0 || fading || dryReplacementActive)
        fillDry (input, n);

    // With no latency and a resting ramp, nothing below rewrites a bypassed buffer, so the extra
    // outputs are filled here.
    if (latency == 0)
        feedExtraOutputs (buffer, n);

    // The DSP is skipped only when bypassed, at rest and without latency. With latency it keeps
    // running, so its delayed output is current when the bypass ends.
    if (latency != 0 || fading || isEnabled)
        processDsp (buffer);

    // The ramp waits here. With a latency of 1000 and pieces of 512 the counter reaches 512, then
    // 1024, so two pieces play dry and the fade starts with the third.
    if (dryReplacementActive)
    {
        output.copyFrom (dry);
        dryReplacementCounter += n;

        if (dryReplacementCounter >= latency)
            dryReplacementActive = false;
    }
    else if (latency != 0 || fading)
    {
        // The DSP's result already lies in the output, so the same block serves as wet; at a
        // resting gain of 1 it stays untouched.
        crossfadeBlocks (bypassCrossfade, output, dry, output);
    }
}

void PluginProcessorBase::processBypassedPiece (juce::AudioBuffer<float>& buffer)
{
    const auto numIn = std::min ((int) inputSpec.numChannels, buffer.getNumChannels());
    const auto latency = getCurrentLatencySamples();
    reportLatency (latency);
    dryDelay.setDelay ((float) latency);

    auto input = juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, (size_t) numIn);
    // The delay line is the one fillDry uses, so with latency the dry signal carries on from the
    // fade. At latency 0 it reads back the samples just written.
    dryDelay.process (juce::dsp::ProcessContextReplacing<float> (input));

    // Done after the delay, so that the extra outputs carry the delayed channel 0.
    feedExtraOutputs (buffer, buffer.getNumSamples());
}
} // namespace BV
