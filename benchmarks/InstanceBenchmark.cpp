#include "Yardstick.h"

#include "processor/PluginProcessor.h"

#include <malloc.h>

#include <memory>
#include <vector>

namespace
{
using BV::Bench::median;
using BV::Bench::secondsTaken;

std::unique_ptr<PluginProcessor> preparedInstance()
{
    auto processor = std::make_unique<PluginProcessor>();
    processor->setPlayConfigDetails (2, 2, BV::Bench::sampleRate, 512);
    processor->prepareToPlay (BV::Bench::sampleRate, 512);
    return processor;
}

size_t heapInUse()
{
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

/** Creating and preparing one more instance (at 48 kHz, blocks of 512), beside one that already
    exists, so the process-wide registry, settings and shared images are counted once. Reports the
    time against the yardstick and the heap that each further instance adds. */
void instanceCreation (benchmark::State& state)
{
    const auto first = preparedInstance();
    BV::Bench::Yardstick yardstick (512);
    std::vector<double> creationTimes, yardstickTimes;
    size_t bytesAdded = 0;

    for (auto _ : state)
    {
        std::unique_ptr<PluginProcessor> another;
        const auto before = heapInUse();
        const auto seconds = secondsTaken ([&] { another = preparedInstance(); });
        bytesAdded = std::max (bytesAdded, heapInUse() - before);

        state.SetIterationTime (seconds);
        creationTimes.push_back (seconds);
        yardstickTimes.push_back (secondsTaken ([&] { yardstick.processBlock(); }));
    }

    if (creationTimes.empty())
        return;

    state.counters["ms_per_instance"] = 1.0e3 * median (creationTimes);
    state.counters["yardsticks"] = median (creationTimes) / median (yardstickTimes);
    state.counters["MB_per_further_instance"] = (double) bytesAdded / (1024.0 * 1024.0);
}
} // namespace

BENCHMARK (instanceCreation)->UseManualTime()->Iterations (20);
