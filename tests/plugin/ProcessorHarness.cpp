/*
 * Builds a PluginProcessor with a chosen channel layout, sets its parameters and pushes a whole
 * buffer through processBlock piece by piece, joining the pieces into one output buffer. The
 * setters look a parameter up by identifier and convert the plain value or choice index for it.
 * Tests set the starting values, call prepare and then run; the callback of run can change
 * parameters between blocks. The processor lives as long as the harness, so its state carries over
 * from one run to the next.
 */
#include "ProcessorHarness.h"

#include "parameters/internal/ChoiceParameter.h"
#include "resources/Resources.h"

namespace BV::Test
{
ProcessorHarness::ProcessorHarness (int inputs, int outputs) : plugin (std::make_unique<PluginProcessor>())
{
    const auto set = [] (int n) { return n == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo(); };
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set (inputs));
    layout.outputBuses.add (set (outputs));
    plugin->setBusesLayout (layout);
}

juce::RangedAudioParameter* ProcessorHarness::parameter (const juce::String& id) const
{
    // The main state is searched first, and only an identifier it lacks is looked up among the
    // parameters kept out of presets.
    if (auto* p = plugin->getValueTreeState().getParameter (id))
        return p;
    return plugin->getNotInPresetsState().getParameter (id);
}

void ProcessorHarness::set (const juce::String& id, float plainValue)
{
    auto* p = parameter (id);
    jassert (p != nullptr);
    // The host side of a parameter works in 0 to 1, so the plain value is normalised first.
    p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
}

float ProcessorHarness::get (const juce::String& id) const
{
    auto* p = parameter (id);
    return p->convertFrom0to1 (p->getValue());
}

void ProcessorHarness::setChoice (const juce::String& id, int index)
{
    // MID_SIDE_MODE lives in a different group from the other internal choices.
    auto group = id == Resources::id (Resources::MID_SIDE_MODE) ? &plugin->getNotInPresetsHiddenState()
                                                                : &plugin->getHiddenState();
    auto choice = std::dynamic_pointer_cast<BV::ChoiceParameter> (group->getParameter (id));
    jassert (choice != nullptr);
    choice->setValue (index);
}

void ProcessorHarness::prepare (double sampleRate, int blockSize)
{
    plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
    plugin->prepareToPlay (sampleRate, blockSize);
}

juce::AudioBuffer<float> ProcessorHarness::run (const juce::AudioBuffer<float>& input, std::vector<int> blockSizes)
{
    return run (input, std::move (blockSizes), [] (int) {});
}

juce::AudioBuffer<float> ProcessorHarness::run (const juce::AudioBuffer<float>& input, std::vector<int> blockSizes,
                                                const std::function<void (int)>& between)
{
    // processBlock works in place, so a mono input with a stereo output still needs two channels.
    const auto channels = std::max (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    juce::AudioBuffer<float> output (channels, input.getNumSamples());
    juce::AudioBuffer<float> block (channels, *std::max_element (blockSizes.begin(), blockSizes.end()));
    juce::MidiBuffer midi;

    size_t which = 0;
    for (int start = 0; start < input.getNumSamples();)
    {
        // The sizes repeat until the input ends, and the last block is cut to fit: 1000 samples
        // with sizes 480 and 32 give 480, 32, 480 and 8. The list must not be empty, and a size of
        // 0 would never advance.
        const auto n = std::min (blockSizes[which++ % blockSizes.size()], input.getNumSamples() - start);
        between (start);

        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), channels, 0, n);
        // The view shares memory with the previous block's output, so channels without input must
        // be silenced.
        view.clear();
        for (int ch = 0; ch < std::min (input.getNumChannels(), plugin->getTotalNumInputChannels()); ++ch)
            view.copyFrom (ch, 0, input, ch, start, n);

        plugin->processBlock (view, midi);

        for (int ch = 0; ch < channels; ++ch)
            output.copyFrom (ch, start, view, ch, 0, n);
        start += n;
    }
    return output;
}

juce::AudioBuffer<float> sines (int numSamples, double sampleRate, double frequency, std::vector<float> amplitudes,
                                std::vector<double> phases)
{
    juce::AudioBuffer<float> buffer ((int) amplitudes.size(), numSamples);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i,
                              amplitudes[(size_t) ch]
                                  * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate
                                                      + phases[(size_t) ch]));
    return buffer;
}
} // namespace BV::Test
