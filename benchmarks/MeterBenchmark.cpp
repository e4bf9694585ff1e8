// What the audio thread pays to feed the level meter (while an editor shows it) and the stereo
// correlation, per block, against the yardstick of the same run.

#include "Yardstick.h"

#include "brenvo_plugins_opengl/analysis/DigitalMeterDSP.h"
#include "brenvo_plugins_opengl/components/VisualizerComponent.h"
#include "processor/stages/StereoCorrelation.h"

namespace
{
/** Stands for the editor's meter: visible, at the editor's 16 ms frame interval. */
class ShownMeter : public BV::VisualizerComponent
{
public:
    using VisualizerComponent::VisualizerComponent;
    int getRefreshIntervalMs() const override { return 16; }
    bool isActive() const override { return isVisible(); }
};

juce::AudioBuffer<float> programme (int blockSize)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::Random random (5);
    for (int i = 0; i < blockSize; ++i)
    {
        const auto common = random.nextFloat() - 0.5f;
        buffer.setSample (0, i, 0.6f * common + 0.1f * (random.nextFloat() - 0.5f));
        buffer.setSample (1, i, 0.6f * common + 0.1f * (random.nextFloat() - 0.5f));
    }
    return buffer;
}

void feed (benchmark::State& state, bool meter, bool correlation)
{
    const auto blockSize = (int) state.range (0);
    auto buffer = programme (blockSize);
    juce::dsp::AudioBlock<float> block (buffer);

    auto dsp = std::make_shared<BV::DigitalMeterDSP>();
    dsp->setAttackMs (0.0f);
    dsp->setReleaseMs (500.0f);
    dsp->prepare ({ BV::Bench::sampleRate, (juce::uint32) blockSize, 2 });
    ShownMeter shown (dsp);
    shown.setVisible (true); // the analysis now runs on its timer, as with an open editor

    StereoCorrelation correlationMeter;
    correlationMeter.prepare (blockSize);
    auto value = 0.0f;

    const auto once = [&]
    {
        // As the processor does after its chain: push while the analyser is ready, then correlate.
        if (meter && dsp->isReady())
            dsp->push (block, 1.0f);
        if (correlation)
            value = correlationMeter.process (block);
        benchmark::DoNotOptimize (value);
    };

    for (int i = 0; i < 100; ++i)
        once();

    BV::Bench::runAgainstYardstick (state, blockSize, once);
}
} // namespace

static void MeterFeed (benchmark::State& state) { feed (state, true, false); }
static void CorrelationFeed (benchmark::State& state) { feed (state, false, true); }
static void MeterAndCorrelationFeed (benchmark::State& state) { feed (state, true, true); }

BENCHMARK (MeterFeed)->Arg (64)->Arg (512)->UseManualTime();
BENCHMARK (CorrelationFeed)->Arg (64)->Arg (512)->UseManualTime();
BENCHMARK (MeterAndCorrelationFeed)->Arg (64)->Arg (512)->Arg (2048)->UseManualTime();
