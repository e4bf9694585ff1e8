/*
 * Plays two sine tones through a freshly loaded plug-in and compares what comes out with formulas.
 * `hear` drives each run: it loads, prepares, sets parameters by text, feeds blocks and keeps the
 * samples after the settling time. The tests then judge that output either sample by sample
 * through `maxError` or by level through `rms`. Inputs are pure functions of the absolute sample
 * index, so an expected value can be computed for any position, delayed ones included.
 */
#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int settleSamples = 48000; // every fade is over well within one second
constexpr int measured = 4096;

// The sides differ in both level and frequency, so a swap, a mix or a lost channel shows up as an
// error.
float leftInput (int n)
{
    return 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 440.0f * (float) n / 48000.0f);
}
float rightInput (int n)
{
    return 0.3f * std::sin (2.0f * juce::MathConstants<float>::pi * 660.0f * (float) n / 48000.0f);
}

struct Output
{
    std::vector<float> left, right;
};

/** Sets the parameters by their texts, lets every fade settle, then records `measured` samples
    that follow sample `settleSamples` of the input. */
Output hear (std::initializer_list<std::pair<const char*, const char*>> settings, float (*left) (int) = leftInput,
             float (*right) (int) = rightInput)
{
    auto plugin = BV::Test::loadTolvane (rate, blockSize);
    if (plugin == nullptr)
        return {};

    plugin->prepareToPlay (rate, blockSize);
    for (const auto& [name, text] : settings)
        BV::Test::setParameterText (*plugin, name, text);

    Output out;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    // `start` runs on across blocks, which keeps the tones free of jumps. Recording need not begin
    // at a block edge: 48000 / 512 = 93.75, so the first kept sample is number 384 of the block
    // starting at 47616.
    for (int start = 0; start < settleSamples + measured; start += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            // The buffer is refilled for every block because processBlock writes its output over
            // the input.
            buffer.setSample (0, i, left (start + i));
            buffer.setSample (1, i, right (start + i));
        }

        plugin->processBlock (buffer, midi);

        for (int i = 0; i < blockSize; ++i)
            if (start + i >= settleSamples && (int) out.left.size() < measured)
            {
                out.left.push_back (buffer.getSample (0, i));
                out.right.push_back (buffer.getSample (1, i));
            }
    }

    plugin->releaseResources();
    return out;
}

double maxError (const std::vector<float>& heard, const std::function<float (int)>& expected)
{
    // Index 0 of `heard` is input sample 48000, hence the offset. Calling the same function that
    // made the input repeats its float rounding, which lets the bypass test demand an error of
    // exactly zero.
    return BV::Test::largestDifference ((int) heard.size(), [&] (int i) { return heard[(size_t) i]; },
                                        [&] (int i) { return expected (settleSamples + i); });
}

float rms (const std::vector<float>& x)
{
    double sum = 0.0;
    for (auto v : x)
        sum += (double) v * v;
    // The divisor is at least 1, so an empty recording gives 0 instead of dividing by zero.
    return (float) std::sqrt (sum / (double) std::max<size_t> (1, x.size()));
}
} // namespace

TEST (HostedPluginSound, DefaultsAreTransparentAndBypassIsBitExact)
{
    const auto out = hear ({});
    ASSERT_EQ (out.left.size(), (size_t) measured);
    EXPECT_LT (maxError (out.left, leftInput), 1.0e-6f);
    EXPECT_LT (maxError (out.right, rightInput), 1.0e-6f);

    // Gain and mono would change the sound clearly if either still acted during bypass.
    const auto bypassed = hear ({ { "Bypass", "ON" }, { "Gain", "-20" }, { "Mono Mode", "ON" } });
    EXPECT_EQ (maxError (bypassed.left, leftInput), 0.0f);
    EXPECT_EQ (maxError (bypassed.right, rightInput), 0.0f);
}

TEST (HostedPluginSound, RoutingPolarityMonoAndGainDoWhatTheySay)
{
    const auto mid = [] (int n) { return 0.5f * (leftInput (n) + rightInput (n)); };
    const auto halfGain = std::pow (10.0f, -6.0f / 20.0f);

    struct Case
    {
        // An initializer_list does not own its pairs. They live as long as `cases` because braces
        // initialise it in place; a copy of a Case that outlived the array would dangle.
        std::initializer_list<std::pair<const char*, const char*>> settings;
        std::function<float (int)> left, right;
    };

    // Phase Invert L alone is expected to flip both sides, so the next case turns the link off to
    // flip the right one only. The delay set on the left is likewise expected on both.
    const Case cases[]{
        { { { "Phase Invert L", "ON" } },
          [] (int n) { return -leftInput (n); },
          [] (int n) { return -rightInput (n); } },
        { { { "Phase Invert Link", "OFF" }, { "Phase Invert R", "ON" } },
          leftInput,
          [] (int n) { return -rightInput (n); } },
        { { { "Stereo Mode", "Swap" } }, rightInput, leftInput },
        { { { "Stereo Mode", "Left" } },
          [] (int n) { return 0.5f * leftInput (n); },
          [] (int n) { return 0.5f * leftInput (n); } },
        { { { "Mono Mode", "ON" } }, mid, mid },
        { { { "Width", "0" } }, mid, mid },
        { { { "Gain", "-6" } },
          [=] (int n) { return halfGain * leftInput (n); },
          [=] (int n) { return halfGain * rightInput (n); } },
        { { { "Pan", "-100" } }, leftInput, [] (int) { return 0.0f; } },
        { { { "Trim", "0" } }, [] (int) { return 0.0f; }, [] (int) { return 0.0f; } },
        { { { "Timing Enabled", "ON" }, { "Timing Samples L", "100" } },
          [] (int n) { return leftInput (n - 100); },
          [] (int n) { return rightInput (n - 100); } },
    };

    for (const auto& c : cases)
    {
        const auto out = hear (c.settings);
        ASSERT_EQ (out.left.size(), (size_t) measured);
        // The first setting labels a failure, so every case needs at least one.
        const auto first = *c.settings.begin();
        EXPECT_LT (maxError (out.left, c.left), 1.0e-5f) << first.first << " = " << first.second;
        EXPECT_LT (maxError (out.right, c.right), 1.0e-5f) << first.first << " = " << first.second;
    }
}

TEST (HostedPluginSound, FiltersShapeTheSpectrum)
{
    const auto low = [] (int n)
    { return 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 50.0f * (float) n / 48000.0f); };
    const auto lowInverted = [] (int n)
    { return -0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 50.0f * (float) n / 48000.0f); };

    // A 50 Hz tone against a 1 kHz second-order high-pass: (50 / 1000)^2, about -52 dB.
    const auto highPassed = hear ({ { "Highpass Enabled", "ON" }, { "Highpass Freq", "1000" } }, low, low);
    // The limit is 0.004, about -48 dB, against an expected 0.05 squared = 0.0025, which leaves
    // some 4 dB of room.
    EXPECT_LT (rms (highPassed.left), 0.5f / std::sqrt (2.0f) * 0.004f);

    // A 50 Hz side signal below a 500 Hz bass-mono corner is removed; the mid passes.
    const auto bassMono = hear ({ { "Bass Mono Enabled", "ON" }, { "Bass Mono Freq", "500" } }, low, lowInverted);
    EXPECT_LT (rms (bassMono.left), 0.5f / std::sqrt (2.0f) * 0.01f);

    // The all-pass keeps the level and moves the phase; with it on, the output polarity flips too.
    const auto shifted = hear ({ { "Phase Shift Enabled", "ON" }, { "Phase Shift", "440" } });
    // 4096 samples hold about 37.5 cycles of 440 Hz; the incomplete last cycle can move the RMS by
    // at most about 0.00075, within the tolerance.
    EXPECT_NEAR (rms (shifted.left), 0.5f / std::sqrt (2.0f), 1.0e-3f);
    // An untouched signal would pass the level check too, so this one proves that the waveform
    // moved.
    EXPECT_GT (maxError (shifted.left, leftInput), 0.1f);
}
