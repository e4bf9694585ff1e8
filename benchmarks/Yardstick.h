#pragma once

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>

#include <chrono>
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

    const auto time = [] (auto&& f)
    {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    };

    for (auto _ : state)
    {
        const auto bodySeconds = time (body);
        state.SetIterationTime (bodySeconds);
        bodyTimes.push_back (bodySeconds);
        yardstickTimes.push_back (time ([&] { yardstick.processBlock(); }));
    }

    const auto median = [] (std::vector<double>& v)
    {
        std::nth_element (v.begin(), v.begin() + (long) v.size() / 2, v.end());
        return v[v.size() / 2];
    };

    if (bodyTimes.empty())
        return;

    const auto bodyMedian = median (bodyTimes);
    state.counters["ns_per_frame"] = 1.0e9 * bodyMedian / blockSize;
    state.counters["yardsticks"] = bodyMedian / median (yardstickTimes);
}
} // namespace BV::Bench
