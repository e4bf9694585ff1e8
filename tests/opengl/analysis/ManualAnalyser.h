#pragma once

#include "MeterTestSupport.h"

namespace BV::Test
{
/** Any analyser made ready by a visible component at the given interval, then taken off its
    timer so that the test alone drives the ticks. */
template <typename DSP>
struct ManualAnalyser
{
    template <typename Configure>
    ManualAnalyser (juce::dsp::ProcessSpec spec, int intervalMs, Configure&& configure)
        : dsp (std::make_shared<DSP> (clock.function()))
    {
        configure (*dsp);
        dsp->prepare (spec);
        component = std::make_unique<ProbeComponent> (dsp, intervalMs);
        component->setVisible (true);
        VisualizersDSPRateManager::getInstance()->unregisterDSP (dsp.get(), true);
        interval = intervalMs;

        // The first tick applies the configuration, which starts the analyser afresh.
        dsp->processTick();
    }

    ~ManualAnalyser()
    {
        component.reset();
        dsp.reset();
    }

    void push (TestBlock& b, float gain = 1.0f) { dsp->push (b.block(), gain); }

    void tick()
    {
        clock.advance (interval);
        dsp->processTick();
    }

    ManualClock clock;
    std::shared_ptr<DSP> dsp;
    std::unique_ptr<ProbeComponent> component;
    int interval = 16;
};
} // namespace BV::Test
