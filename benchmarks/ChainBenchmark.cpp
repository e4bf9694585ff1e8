/*
 * Times one block through the whole PluginProcessor, under several parameter setups, against the
 * yardstick of the same run. Parameters are set before prepareToPlay, then about a second of audio
 * runs untimed, and only then does the same feeding step go to the runner. The registrations at
 * the end choose the setup, the block sizes and whether the timed blocks are silent.
 */
#include "Yardstick.h"

#include "processor/PluginProcessor.h"

namespace
{
using BV::Bench::sampleRate;

// Takes the value in the parameter's own range and normalises it, since the host-facing setter
// expects 0 to 1. The id must name an existing parameter, because the result of the lookup is used
// directly.
void setPlain (PluginProcessor& p, const char* id, float value)
{
    auto* parameter = p.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

enum class Setting
{
    defaults,
    lightStages, // filters off; gain, pan, polarity and delay in use
    everyStage,  // every stage on, high-pass at 24 dB/oct
    meterAndCorrelation
};

// The setups build on each other: everyStage passes through both blocks and so includes the gain,
// pan and delay values of lightStages. The other two setups change no parameter.
void configure (PluginProcessor& p, Setting setting)
{
    if (setting == Setting::lightStages || setting == Setting::everyStage)
    {
        setPlain (p, "GAIN", -3.0f);
        setPlain (p, "PAN", 20.0f);
        setPlain (p, "PHASE_INVERT_L", 1.0f);
        setPlain (p, "TIMING_ENABLED", 1.0f);
        setPlain (p, "TIMING_SAMPLES_L", 120.0f);
        setPlain (p, "TIMING_SAMPLES_R", 40.0f);
        setPlain (p, "TIMING_LINK", 0.0f);
    }

    if (setting == Setting::everyStage)
    {
        setPlain (p, "HP_ENABLED", 1.0f);
        setPlain (p, "HP_FREQ", 40.0f);
        setPlain (p, "HP_SLOPE", 3.0f);
        setPlain (p, "PHASE_SHIFT_ENABLED", 1.0f);
        setPlain (p, "PHASE_SHIFT", 200.0f);
        setPlain (p, "BASS_MONO_ENABLED", 1.0f);
        setPlain (p, "BASS_MONO_FREQ", 120.0f);
        setPlain (p, "WIDTH", 140.0f);
        setPlain (p, "STEREO_MODE", 3.0f);
    }
}

void chain (benchmark::State& state, Setting setting, bool silenceAfterSignal)
{
    const auto blockSize = (int) state.range (0);
    PluginProcessor p;
    configure (p, setting);
    p.prepareToPlay (sampleRate, blockSize);

    if (setting == Setting::meterAndCorrelation)
        p.setCorrelationEnabled (true);

    juce::AudioBuffer<float> buffer (2, blockSize), signal (2, blockSize);
    juce::Random random (2);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            signal.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));

    juce::MidiBuffer midi;
    // The block is refilled before each call because processBlock overwrites it; otherwise the
    // chain would be fed its own output. The refill is therefore part of the timed work.
    const auto feed = [&] (bool silent)
    {
        if (silent)
            buffer.clear();
        else
            buffer.makeCopyOf (signal, true);
        p.processBlock (buffer, midi);
    };

    // Let every fade settle, and with silence after a signal, let the filters' tails decay.
    for (int i = 0; i < (int) sampleRate / blockSize; ++i)
        feed (false);

    // A second of silence in whole blocks: at 48 kHz, 48000 / 512 gives 93 calls, and 48000 / 32
    // gives 1500.
    if (silenceAfterSignal)
        for (int i = 0; i < (int) sampleRate / blockSize; ++i)
            feed (true);

    BV::Bench::runAgainstYardstick (state, blockSize, [&] { feed (silenceAfterSignal); });
}
} // namespace

BENCHMARK_CAPTURE (chain, light_stages, Setting::lightStages, false)->Arg (512)->Arg (32)->UseManualTime();
BENCHMARK_CAPTURE (chain, every_stage, Setting::everyStage, false)->Arg (512)->Arg (32)->UseManualTime();
BENCHMARK_CAPTURE (chain, every_stage_silence_after_signal, Setting::everyStage, true)
    ->Arg (512)
    ->Arg (32)
    ->UseManualTime();
BENCHMARK_CAPTURE (chain, defaults, Setting::defaults, false)->Arg (512)->UseManualTime();
// Differs from the defaults run only in the correlation being enabled, so the gap between the two
// figures is what the correlation costs.
BENCHMARK_CAPTURE (chain, defaults_with_correlation, Setting::meterAndCorrelation, false)->Arg (512)->UseManualTime();
