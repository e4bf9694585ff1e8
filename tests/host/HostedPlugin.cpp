#include "host/HostedPlugin.h"

#if JUCE_WINDOWS
#include "windows/InstalledTolvane.h"
#endif

#include <gtest/gtest.h>

#include <cmath>

namespace BV::Test
{
std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::File& file, double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, file.getFullPathName());

    if (types.isEmpty())
    {
        ADD_FAILURE() << "no plug-in found in " << file.getFullPathName();
        return nullptr;
    }

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);

    if (instance == nullptr)
        ADD_FAILURE() << "could not load: " << error;

    return instance;
}

std::unique_ptr<juce::AudioPluginInstance> loadTolvane (double sampleRate, int blockSize)
{
#if JUCE_WINDOWS
    // A Windows host opens the binary inside the bundle.
    const auto file =
        installedBundle().getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile ("Tolvane.vst3");
#else
    const juce::File file (TOLVANE_VST3_BUNDLE);
#endif
    return loadVst3 (file, sampleRate, blockSize);
}

std::unique_ptr<juce::AudioPluginInstance> preparedTolvane (double sampleRate, int blockSize)
{
    auto plugin = loadTolvane (sampleRate, blockSize);
    if (plugin != nullptr)
    {
        plugin->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        plugin->prepareToPlay (sampleRate, blockSize);
    }
    return plugin;
}

juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
            return p;

    return nullptr;
}

void setParameterText (juce::AudioProcessor& plugin, const juce::String& name, const juce::String& text)
{
    auto* p = findParameter (plugin, name);
    ASSERT_NE (p, nullptr) << name;
    p->setValueNotifyingHost (p->getValueForText (text));
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}
} // namespace BV::Test
