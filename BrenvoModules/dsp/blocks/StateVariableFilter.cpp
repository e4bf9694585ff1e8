/*
 * A state variable filter that computes low-pass, band-pass and high-pass outputs together and
 * mixes them into the chosen response. update turns the public settings into coefficients, mix
 * weights and a path; process picks the loop for that path once per channel group, while
 * processSample uses the weights directly. Both work on the same two states per channel, so they
 * can alternate on one signal. A changed type, frequency, Q or gain has no effect until update
 * runs.
 */
#include "dsp/blocks/StateVariableFilter.h"

#include <algorithm>
#include <cmath>

// Makes the coefficients match the default settings even before prepare.
StateVariableFilter::StateVariableFilter() { update(); }

void StateVariableFilter::setFilter (int newType, float newFrequency, float newQ, float newGain) noexcept
{
    type = newType;
    frequency = newFrequency;
    q = newQ;
    gain = newGain;
    saturateStates = false;
    specialisedPaths = true;
    update();
}

// Leaves the channel states untouched, so the filter can be redesigned while audio runs.
void StateVariableFilter::update() noexcept
{
    // Saturation takes precedence over the specialised loops, since those run without it.
    if (specialisedPaths && !saturateStates)
    {
        switch (type)
        {
            case lowPass:
                path = lowPassOnly;
                break;
            case bandPass:
                path = bandPassOnly;
                break;
            case highPass:
                path = highPassOnly;
                break;
            case notch:
                path = notchOnly;
                break;
            case allPass:
                path = allPassOnly;
                break;
            default:
                // Bell, shelves and tilt need the weighted mix of the three outputs.
                path = generic;
                break;
        }
    }
    else
    {
        path = saturateStates ? saturating : generic;
    }

    // At or above half the sample rate the tangent passes its pole.
    const auto designed = std::min (frequency, (float) (maximumFrequencyRatio * sampleRate));
    g = std::tan (designed * juce::MathConstants<float>::pi / (float) sampleRate);
    k = 1.0f / q;
    // The weights use A squared, which is the gain again: a gain of 4 gives A = 2.
    const auto A = gain > 0.0f ? std::sqrt (gain) : 0.0f;

    switch (type)
    {
        case lowPass:
            lowPassWeight = 1.0f, bandPassWeight = 0.0f, highPassWeight = 0.0f;
            break;
        case bandPass:
            lowPassWeight = 0.0f, bandPassWeight = k, highPassWeight = 0.0f;
            break;
        case highPass:
            lowPassWeight = 0.0f, bandPassWeight = 0.0f, highPassWeight = 1.0f;
            break;
        case bell:
            // With gain 4 and Q 1, k becomes 0.5 and the band weight 2. At the centre low-pass and
            // high-pass cancel and the band output is 1 / k = 2 times the input, so the result is
            // 4 times the input.
            k /= A;
            lowPassWeight = 1.0f, bandPassWeight = A * A * k, highPassWeight = 1.0f;
            break;
        case lowShelf:
            // Lows get the full gain and highs stay at 1; moving g by the root of A shifts the
            // corner along with the gain.
            g /= std::sqrt (A);
            lowPassWeight = A * A, bandPassWeight = k * A, highPassWeight = 1.0f;
            break;
        case highShelf:
            g *= std::sqrt (A);
            lowPassWeight = 1.0f, bandPassWeight = k * A, highPassWeight = A * A;
            break;
        case notch:
            lowPassWeight = 1.0f, bandPassWeight = 0.0f, highPassWeight = 1.0f;
            break;
        case allPass:
            lowPassWeight = 1.0f, bandPassWeight = -k, highPassWeight = 1.0f;
            break;
        case tilt:
            g *= A;
            // Gain 4 weighs the lows by 0.25 and the highs by 4.
            lowPassWeight = 1.0f / (A * A), bandPassWeight = k, highPassWeight = A * A;
            break;
        default:
            // An unknown type gives silence.
            lowPassWeight = 0.0f, bandPassWeight = 0.0f, highPassWeight = 0.0f;
            break;
    }

    // Has to follow the switch, because bell changes k and the shelves and tilt change g.
    h = 1.0f / (1.0f + g * k + g * g);
    gPlusK = g + k;
}

void StateVariableFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    // The sample rate must be stored before update, which derives g from it.
    sampleRate = spec.sampleRate;
    s1.assign (spec.numChannels, 0.0f);
    s2.assign (spec.numChannels, 0.0f);
    update();
}

template <int channelCount, bool saturate, typename Output>
void StateVariableFilter::run (float* const* channels, size_t firstChannel, size_t numSamples, Output output) noexcept
{
    // Coefficients and states are held in locals, which writes through the channel pointers cannot
    // alias.
    const auto gg = g, gk = gPlusK, hh = h;
    float z1[channelCount], z2[channelCount];

    for (int c = 0; c < channelCount; ++c)
    {
        z1[c] = s1[firstChannel + (size_t) c];
        z2[c] = s2[firstChannel + (size_t) c];
    }

    const auto next = [&] (int c, float x)
    {
        const auto y = step<saturate> (x, z1[c], z2[c], gg, gk, hh);
        return output (y.lowPass, y.bandPass, y.highPass);
    };

    // Four samples per turn; two channels side by side, so that their recursions overlap.
    size_t i = 0;
    for (; i + 4 <= numSamples; i += 4)
        for (size_t j = i; j < i + 4; ++j)
            for (int c = 0; c < channelCount; ++c)
                channels[c][j] = next (c, channels[c][j]);

    // Takes the up to three samples left over: 10 samples are two turns of four and two here.
    for (; i < numSamples; ++i)
        for (int c = 0; c < channelCount; ++c)
            channels[c][i] = next (c, channels[c][i]);

    // Without this write-back the next block would start from the old states.
    for (int c = 0; c < channelCount; ++c)
    {
        s1[firstChannel + (size_t) c] = z1[c];
        s2[firstChannel + (size_t) c] = z2[c];
    }
}

// Choosing the loop here keeps the decision out of the sample loop. The specialised mixes equal
// the weights that update sets for their types, just without the terms that are zero.
template <int channelCount>
void StateVariableFilter::runPath (float* const* channels, size_t firstChannel, size_t n) noexcept
{
    const auto cLP = lowPassWeight, cBP = bandPassWeight, cHP = highPassWeight, kk = k;
    const auto weighted = [=] (float lp, float bp, float hp) { return cLP * lp + cBP * bp + cHP * hp; };

    switch (path)
    {
        // Uses the weighted mix, so saturation works with any type.
        case saturating:
            run<channelCount, true> (channels, firstChannel, n, weighted);
            break;
        case lowPassOnly:
            run<channelCount, false> (channels, firstChannel, n, [] (float lp, float, float) { return lp; });
            break;
        case highPassOnly:
            run<channelCount, false> (channels, firstChannel, n, [] (float, float, float hp) { return hp; });
            break;
        case bandPassOnly:
            run<channelCount, false> (channels, firstChannel, n, [=] (float, float bp, float) { return kk * bp; });
            break;
        case notchOnly:
            run<channelCount, false> (channels, firstChannel, n, [] (float lp, float, float hp) { return lp + hp; });
            break;
        case allPassOnly:
            run<channelCount, false> (channels, firstChannel, n,
                                      [=] (float lp, float bp, float hp) { return lp - kk * bp + hp; });
            break;
        default:
            run<channelCount, false> (channels, firstChannel, n, weighted);
            break;
    }
}

void StateVariableFilter::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    jassert (block.getNumChannels() <= s1.size());

    const auto channels = std::min (block.getNumChannels(), s1.size());
    const auto n = block.getNumSamples();
    size_t ch = 0;

    // Five channels run as 0 and 1, 2 and 3, then 4 alone below. Channels beyond the prepared
    // count pass unchanged.
    for (; ch + 1 < channels; ch += 2)
    {
        float* pair[]{ block.getChannelPointer (ch), block.getChannelPointer (ch + 1) };
        runPath<2> (pair, ch, n);
    }

    if (ch < channels)
    {
        float* single[]{ block.getChannelPointer (ch) };
        runPath<1> (single, ch, n);
    }
}

// Always mixes by weights, whatever the path. The channel must be below the prepared count, and
// the step advances that channel's states, so call it once per sample in order.
float StateVariableFilter::processSample (int channel, float input) noexcept
{
    auto& z1 = s1[(size_t) channel];
    auto& z2 = s2[(size_t) channel];
    const auto y =
        saturateStates ? step<true> (input, z1, z2, g, gPlusK, h) : step<false> (input, z1, z2, g, gPlusK, h);
    return lowPassWeight * y.lowPass + bandPassWeight * y.bandPass + highPassWeight * y.highPass;
}
