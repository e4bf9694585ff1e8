#pragma once

#include "brenvo_plugins_opengl/analysis/DigitalMeterDSP.h"
#include "brenvo_plugins_opengl/analysis/VisualizersDSPRateManager.h"
#include "brenvo_plugins_opengl/components/VisualizerComponent.h"

#include <memory>
#include <vector>

namespace BV::Test
{
/** A clock the test moves by hand. */
struct ManualClock
{
    std::shared_ptr<std::atomic<juce::int64>> ms = std::make_shared<std::atomic<juce::int64>> (1'000'000);

    VisualizersDSP::Clock function() const
    {
        return [t = ms] { return t->load(); };
    }
    void advance (juce::int64 delta) { *ms += delta; }
};

/** A component that is active while visible, at the interval it is given. */
class ProbeComponent : public VisualizerComponent
{
public:
    ProbeComponent (std::weak_ptr<VisualizersDSP> dsp, int intervalMs)
        : VisualizerComponent (std::move (dsp)), interval (intervalMs)
    {
    }

    int getRefreshIntervalMs() const override { return interval; }
    bool isActive() const override { return isVisible() && isVisualizerEnabled(); }

    int interval;
};

/** Audio as the processor would hand it over. */
class TestBlock
{
public:
    TestBlock (int channels, int samples, float value = 0.0f) : buffer (channels, samples)
    {
        for (int ch = 0; ch < channels; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, samples);
    }

    TestBlock& set (int channel, int sample, float value)
    {
        buffer.setSample (channel, sample, value);
        return *this;
    }

    juce::dsp::AudioBlock<float> block() { return juce::dsp::AudioBlock<float> (buffer); }

    juce::AudioBuffer<float> buffer;
};

/** An analyser made ready by a visible component, then taken off its timer so that the test
    alone drives the ticks. */
struct ManualMeter
{
    explicit ManualMeter (double rate = 48000.0, int block = 512, int channels = 2, int intervalMs = 16)
        : dsp (std::make_shared<DigitalMeterDSP> (clock.function()))
    {
        dsp->setAttackMs (0.0f);
        dsp->setReleaseMs (500.0f);
        dsp->prepare ({ rate, (juce::uint32) block, (juce::uint32) channels });
        component = std::make_unique<ProbeComponent> (dsp, intervalMs);
        component->setVisible (true);
        VisualizersDSPRateManager::getInstance()->unregisterDSP (dsp.get(), true);
    }

    ~ManualMeter()
    {
        component.reset();
        dsp.reset();
    }

    void push (TestBlock& b) { dsp->push (b.block(), 1.0f); }

    /** One tick, one interval after the previous one. */
    void tick (juce::int64 afterMs = 16)
    {
        clock.advance (afterMs);
        dsp->processTick();
    }

    ManualClock clock;
    std::shared_ptr<DigitalMeterDSP> dsp;
    std::unique_ptr<ProbeComponent> component;
};
} // namespace BV::Test
