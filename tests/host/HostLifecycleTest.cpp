#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

// One instance through the order of calls a host really makes: state and parameters before the
// first preparation, preparations at other layouts, states brought back. Each is compared with a
// new instance that a host reopening the project would make.

namespace
{
using namespace BV::Test;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** The largest difference between two outputs, over the channels and samples both have. */
float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;
    for (int ch = 0; ch < std::min (a.getNumChannels(), b.getNumChannels()); ++ch)
        for (int i = 0; i < std::min (a.getNumSamples(), b.getNumSamples()); ++i)
            worst = std::max (worst, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return worst;
}

void setBypass (juce::AudioProcessor& plugin, bool on)
{
    auto* bypass = findParameter (plugin, "Bypass");
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (on ? 1.0f : 0.0f);
}

} // namespace

TEST (HostBypass, OnBeforeTheFirstPreparationTheInstancePlaysItsInputUntouched)
{
    // Gain at -12 dB makes any processed sample plain to see.
    struct Case
    {
        const char* name;
        bool restored;
    };

    for (const auto& c : { Case{ "set as a parameter", false }, Case{ "restored with the project", true } })
    {
        SCOPED_TRACE (c.name);
        auto plugin = loadTolvane (rate, blockSize);
        ASSERT_NE (plugin, nullptr);

        if (c.restored)
        {
            auto saving = preparedTolvane (rate, blockSize);
            ASSERT_NE (saving, nullptr);
            setParameterText (*saving, "Gain", "-12");
            setBypass (*saving, true);
            const auto project = hostStateOf (*saving);
            plugin->setStateInformation (project.getData(), (int) project.getSize());
        }
        else
        {
            setParameterText (*plugin, "Gain", "-12");
            setBypass (*plugin, true);
        }

        ASSERT_EQ (findParameter (*plugin, "Bypass")->getValue(), 1.0f);
        prepareAt (*plugin, 2, 2, rate, blockSize, false);

        const auto input = noise (2, 4 * blockSize, 0.5f, 1);
        EXPECT_EQ (largestDifference (processInBlocks (*plugin, input, blockSize), input), 0.0f);

        // Switched off, it fades to the processed signal.
        setBypass (*plugin, false);
        processInBlocks (*plugin, noise (2, 8 * blockSize, 0.5f, 2), blockSize);
        auto quarter = input;
        quarter.applyGain (std::pow (10.0f, -12.0f / 20.0f));
        EXPECT_LT (largestDifference (processInBlocks (*plugin, input, blockSize), quarter), 1.0e-6f);
    }
}
