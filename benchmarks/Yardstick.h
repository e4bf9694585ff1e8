#pragma once

#include "Timing.h"

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace BV::Bench
{
constexpr double sampleRate = 48000.0;

/** The unit of cost: one second-order juce::dsp::IIR::Filter<float> on each of two channels. */
class Yardstick
{
public:
    explicit Yardstick (int blockSize);
    void processBlock() noexcept;

private:
    juce::dsp::IIR::Filter<float> filters[2];
    juce::AudioBuffer<float> buffer;
};

/** Times `body` (one block of `blockSize` frames) and the yardstick alternately, block by block,
    so that both see the same machine, and reports the ratio of their median times per block:
    how many yardsticks one frame of `body` costs. */
template <typename Body>
void runAgainstYardstick (benchmark::State& state, int blockSize, Body&& body)
{
    Yardstick yardstick (blockSize);
    std::vector<double> bodyTimes, yardstickTimes;

    for (auto _ : state)
    {
        const auto bodySeconds = secondsTaken (body);
        state.SetIterationTime (bodySeconds);
        bodyTimes.push_back (bodySeconds);
        yardstickTimes.push_back (secondsTaken ([&] { yardstick.processBlock(); }));
    }

    if (bodyTimes.empty())
        return;

    const auto bodyMedian = median (bodyTimes);
    state.counters["ns_per_frame"] = 1.0e9 * bodyMedian / blockSize;
    state.counters["yardsticks"] = bodyMedian / median (yardstickTimes);
}
} // namespace BV::Bench
