#pragma once

#include "parameters/processor/CrossfadeBlocks.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

/** Wraps a processing block with an on/off switch that fades between the block's output and its
    input instead of switching abruptly. While off and at rest the block is not called at all.

    T processes a juce::dsp::AudioBlock<float> in place, or takes a replacing process context as
    JUCE's own processors do. The wrapped block is set up and prepared by the caller.

    Threads: prepare while audio is stopped; setEnabled and process on the audio thread. */
template <typename T>
class BypassableProcessor
{
public:
    /** Sizes the dry copy and sets the fade length to floor (seconds x sample rate) samples.
        Allocates; does not prepare the wrapped block. */
    void prepare (const juce::dsp::ProcessSpec& spec, float seconds)
    {
        crossfade.reset ((int) std::floor ((double) seconds * spec.sampleRate));
        dryBuffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
        dryView = juce::dsp::AudioBlock<float> (dryBuffer);
    }

    /** Starts a fade towards the block's output (on) or its input (off). */
    void setEnabled (bool shouldBeEnabled) noexcept
    {
        crossfade.setTargetValue (shouldBeEnabled ? 1.0f : 0.0f);
        enabled.exchange (shouldBeEnabled);
    }

    bool isEnabled() const noexcept { return enabled.load(); }
    bool isFading() const noexcept { return crossfade.isSmoothing(); }

    /** In place. The block must fit the prepared channel count and block size. */
    void process (const juce::dsp::AudioBlock<float>& block) noexcept
    {
        if (crossfade.isSmoothing())
        {
            jassert (block.getNumChannels() <= dryView.getNumChannels()
                     && block.getNumSamples() <= dryView.getNumSamples());

            const auto dry =
                dryView.getSubsetChannelBlock (0, block.getNumChannels()).getSubBlock (0, block.getNumSamples());
            dry.copyFrom (block);
            processWrapped (block);
            BV::crossfadeBlocks (crossfade, block, dry, block);
        }
        else if (enabled.load())
        {
            processWrapped (block);
        }
    }

    T& get() noexcept { return processor; }
    const T& get() const noexcept { return processor; }

    /** The wrapped block, built by its default constructor. */
    T processor;

private:
    void processWrapped (const juce::dsp::AudioBlock<float>& block) noexcept
    {
        if constexpr (requires (const juce::dsp::ProcessContextReplacing<float>& context) {
                          processor.process (context);
                      })
        {
            auto view = block;
            processor.process (juce::dsp::ProcessContextReplacing<float> (view));
        }
        else
        {
            processor.process (block);
        }
    }

    juce::AudioBuffer<float> dryBuffer;
    juce::dsp::AudioBlock<float> dryView;
    juce::SmoothedValue<float> crossfade{ 1.0f };
    std::atomic<bool> enabled{ true };
};
