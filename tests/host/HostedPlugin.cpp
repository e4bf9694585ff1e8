/*
 * Loads a plug-in the way a VST3 host does, drives its parameters and audio, and takes its saved
 * state apart for tests. The loading helpers all end in loadVst3 and pass its null result on, so a
 * caller must check for null before using the instance. State travels from hostStateOf through
 * componentStateOf to documentOf, which gives XML a test can edit, and goes back through wrap and
 * restoreOwnState. The only data kept between calls is the list of scanned bundles.
 */
#include "host/HostedPlugin.h"

#if JUCE_WINDOWS
#include "windows/InstalledTolvane.h"
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace BV::Test
{
std::unique_ptr<juce::AudioPluginInstance> loadVst3 (const juce::File& file, double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;

    // Scanning a bundle loads it and makes an instance of its own: once per bundle is enough, as
    // for a host that keeps its list of plug-ins. Message thread only.
    static std::map<juce::String, juce::PluginDescription> scanned;
    auto found = scanned.find (file.getFullPathName());

    if (found == scanned.end())
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, file.getFullPathName());

        // A failed scan is not stored, so the next call for the same path scans again.
        if (types.isEmpty())
        {
            ADD_FAILURE() << "no plug-in found in " << file.getFullPathName();
            return nullptr;
        }

        // The description is copied into the map because the array deletes its own when this block
        // ends. Only the first type found in a bundle is used.
        found = scanned.emplace (file.getFullPathName(), *types[0]).first;
    }

    juce::String error;
    auto instance = format.createInstanceFromDescription (found->second, sampleRate, blockSize, error);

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
        // The stereo layout and the rate are set before prepareToPlay, so the plug-in prepares for
        // the channels it will get.
        plugin->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        plugin->prepareToPlay (sampleRate, blockSize);
    }
    return plugin;
}

juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& plugin, const juce::String& name)
{
    // The match is exact, case included, on names cut to 100 characters; the first hit wins. The
    // plug-in keeps ownership of the parameter returned.
    for (auto* p : plugin.getParameters())
        if (p->getName (100) == name)
            return p;

    return nullptr;
}

void setParameterText (juce::AudioProcessor& plugin, const juce::String& name, const juce::String& text)
{
    auto* p = findParameter (plugin, name);
    // A fatal assertion leaves only this helper: the calling test runs on with the parameter
    // unchanged.
    ASSERT_NE (p, nullptr) << name;
    // The parameter itself turns the text into the normalised 0 to 1 value that the setter takes.
    p->setValueNotifyingHost (p->getValueForText (text));
}

// Changes only the XML in memory. The plug-in sees the new value once the document has gone
// through wrap and restoreOwnState.
void setInternal (juce::XmlElement& document, const char* group, const char* id, int value)
{
    auto* element = document.getChildByName (group);
    ASSERT_NE (element, nullptr) << group;
    auto* parameter = element->getChildByAttribute ("id", id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setAttribute ("value", value);
}

juce::AudioProcessor::BusesLayout busesLayout (int inputs, int outputs)
{
    // Only 1 gives mono, every other count gives stereo: busesLayout (1, 2) is mono in, stereo
    // out.
    const auto set = [] (int n) { return n == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo(); };
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set (inputs));
    layout.outputBuses.add (set (outputs));
    return layout;
}

juce::MemoryBlock hostStateOf (juce::AudioProcessor& plugin)
{
    juce::MemoryBlock block;
    plugin.getStateInformation (block);
    return block;
}

// Splits the base64 data in the host's IComponent element into the plug-in's own state and
// whatever follows it. Both parts stay empty if the element is missing or its data is shorter than
// the 8-byte header.
ComponentState componentStateOf (const juce::MemoryBlock& hostState)
{
    ComponentState result;
    const auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (host == nullptr || host->getChildByName ("IComponent") == nullptr)
        return result;

    juce::MemoryBlock component;
    component.fromBase64Encoding (host->getChildByName ("IComponent")->getAllSubText());
    if (component.getSize() < 8)
        return result;

    // The header's second four bytes hold the length of what follows, in little-endian order. With
    // a length of 100 in 150 bytes, own gets 108 and trailer 42. The cap keeps an overlong length
    // from reading past the data.
    const auto ownSize =
        juce::jmin ((size_t) 8 + juce::ByteOrder::littleEndianInt (static_cast<const char*> (component.getData()) + 4),
                    component.getSize());
    result.own.append (component.getData(), ownSize);
    result.trailer.append (static_cast<const char*> (component.getData()) + ownSize, component.getSize() - ownSize);
    return result;
}

std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& hostState)
{
    const auto own = componentStateOf (hostState).own;
    // An empty own state gives a null document here, so callers must check the result.
    return juce::AudioProcessor::getXmlFromBinary (own.getData(), (int) own.getSize());
}

juce::MemoryBlock wrap (const juce::XmlElement& document)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (document, block);
    return block;
}

// Puts own in place of the plug-in's part of hostTemplate, keeping the template's trailer and its
// other elements, then has the plug-in load the result.
void restoreOwnState (juce::AudioProcessor& plugin, const juce::MemoryBlock& hostTemplate, const juce::MemoryBlock& own)
{
    auto host = juce::AudioProcessor::getXmlFromBinary (hostTemplate.getData(), (int) hostTemplate.getSize());
    ASSERT_NE (host, nullptr);
    auto* component = host->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);

    auto data = own;
    const auto trailer = componentStateOf (hostTemplate).trailer;
    data.append (trailer.getData(), trailer.getSize());
    // The old text must go first: getAllSubText joins all text elements, so old and new base64
    // would otherwise run together.
    component->deleteAllTextElements();
    component->addTextElement (data.toBase64Encoding());

    const auto block = wrap (*host);
    plugin.setStateInformation (block.getData(), (int) block.getSize());
}

void prepareAt (juce::AudioProcessor& plugin, int inputs, int outputs, double sampleRate, int blockSize, bool release)
{
    if (release)
        plugin.releaseResources();

    // A refused layout is recorded as a failure but does not stop the call, so prepareToPlay still
    // runs.
    EXPECT_TRUE (plugin.setBusesLayout (busesLayout (inputs, outputs))) << inputs << " in, " << outputs << " out";
    plugin.prepareToPlay (sampleRate, blockSize);
}

std::unique_ptr<juce::AudioPluginInstance> reopenedTolvane (const juce::MemoryBlock& hostState, int inputs, int outputs,
                                                            double sampleRate, int blockSize)
{
    auto plugin = loadTolvane (sampleRate, blockSize);
    if (plugin != nullptr)
    {
        // State is restored before the layout is set and the plug-in prepared, as when a host
        // reopens a session. The new instance was never prepared, hence no release.
        plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());
        prepareAt (*plugin, inputs, outputs, sampleRate, blockSize, false);
    }
    return plugin;
}

juce::AudioBuffer<float> processInBlocks (juce::AudioProcessor& plugin, const juce::AudioBuffer<float>& input,
                                          int blockSize)
{
    // The input is copied, so the caller's buffer stays as it was and can be compared with the
    // result.
    auto output = input;
    juce::MidiBuffer midi;

    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        // The block refers to output's own samples, so the plug-in writes straight into the
        // result. The last block may be shorter: 1000 samples in blocks of 480 run as 480, 480 and
        // 40. blockSize must be positive or the loop never advances.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start,
                                        std::min (blockSize, output.getNumSamples() - start));
        plugin.processBlock (block, midi);
    }

    return output;
}

// Returns an empty string if XML 1.0 allows every character and numeric reference in the text,
// otherwise a description of the first offence with the text around it.
juce::String refusedByXml10 (const juce::String& written)
{
    const auto allowed = [] (juce::int64 c)
    {
        return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd)
               || (c >= 0x10000 && c <= 0x10ffff);
    };
    const auto at = [&] (int i) { return " at " + juce::String (i) + ": " + written.substring (i - 20, i + 20); };

    for (int i = 0; i < written.length(); ++i)
    {
        const auto c = (juce::int64) written[i];
        if (!allowed (c))
            return "character " + juce::String::toHexString (c) + at (i);

        // A reference is plain ASCII and passes the test above, so the character it stands for is
        // checked separately. For "&#x1f;" the digits are "1f", end lands on the semicolon, and
        // the value 31 is refused; "&#10;" passes as a line feed.
        if (written.substring (i, i + 2) == "&#")
        {
            const auto hex = written[i + 2] == 'x';
            const auto digits = written.substring (i + (hex ? 3 : 2))
                                    .initialSectionContainingOnly (hex ? "0123456789abcdefABCDEF" : "0123456789");
            const auto end = i + (hex ? 3 : 2) + digits.length();
            if (digits.isEmpty() || digits.length() > 8 || written[end] != ';')
                return "malformed character reference" + at (i);
            const auto value = hex ? digits.getHexValue64() : digits.getLargeIntValue();
            if (!allowed (value))
                return "reference to character " + juce::String::toHexString (value) + at (i);
        }
    }
    return {};
}

// False on the first NaN or infinity; a buffer without samples counts as finite.
bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}
} // namespace BV::Test
