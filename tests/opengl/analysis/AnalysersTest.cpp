#include "MeterTestSupport.h"

#include "brenvo_plugins_opengl/analysis/LevelMeterDSP.h"
#include "brenvo_plugins_opengl/analysis/SpectrumAnalyserDSP.h"
#include "brenvo_plugins_opengl/analysis/VUMeterDSP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace BV;
using namespace BV::Test;

namespace
{
float reading (const LevelMeterDSP& m) { return m.getLevel (0) + m.getHeld (0); }
float reading (const VUMeterDSP& m) { return m.getDisplay (0) + m.getTarget (0); }
float reading (const SpectrumAnalyserDSP& m)
{
    auto sum = 0.0f;
    for (auto v : m.getBandLevels (0))
        sum += v;
    return sum;
}

/** Whether channel 0 shows a signal rather than silence. */
bool hears (const LevelMeterDSP& m) { return m.getLevel (0) > 0.0f; }
bool hears (const VUMeterDSP& m) { return m.getTarget (0) > 0.0f; }
bool hears (const SpectrumAnalyserDSP& m)
{
    const auto levels = m.getBandLevels (0);
    return !levels.empty() && *std::max_element (levels.begin(), levels.end()) > -100.0f;
}

template <typename DSP>
class Analyser : public ::testing::Test
{
};

template <typename DSP>
class AnalyserStress : public ::testing::Test
{
};

using Analysers = ::testing::Types<LevelMeterDSP, FilteredLevelMeterDSP, VUMeterDSP, SpectrumAnalyserDSP>;
TYPED_TEST_SUITE (Analyser, Analysers);
TYPED_TEST_SUITE (AnalyserStress, Analysers);
} // namespace

// Like the digital meter, every analyser starts on the base's 44.1 kHz stereo spec, so it measures
// as soon as a component shows it, prepared or not.
TYPED_TEST (Analyser, MeasuresOnItsStartingSpecBeforeAnyPrepare)
{
    ManualClock clock;
    auto dsp = std::make_shared<TypeParam> (clock.function());
    EXPECT_EQ (dsp->getNumChannels(), 2);

    ProbeComponent component (dsp, 16);
    component.setVisible (true);
    VisualizersDSPRateManager::getInstance()->unregisterDSP (dsp.get(), true);
    ASSERT_TRUE (dsp->isReady());
    dsp->processTick();

    TestBlock block (2, 4096, 0.5f);
    dsp->push (block.block(), 1.0f);
    clock.advance (16);
    dsp->processTick();
    EXPECT_TRUE (hears (*dsp));
}

// Everything that can happen to an analyser at once: the audio thread feeds it, the host prepares
// it again with every layout, its timer analyses it (and now and then finds it idle, because the
// clock jumps), and the message thread shows and hides the component that keeps it running. Run
// under the thread and address sanitizers; the readings must stay finite.
TYPED_TEST (AnalyserStress, FeedingPreparingAndAnalysingAllAtOnce)
{
    ManualClock clock;
    auto dsp = std::make_shared<TypeParam> (clock.function());
    dsp->prepare ({ 48000.0, 256, 2 });
    ProbeComponent component (dsp, 5);
    component.setVisible (true);

    std::atomic<bool> stop{ false };
    std::atomic<int> pushes{ 0 };

    std::thread audio (
        [&]
        {
            juce::Random random (1);
            TestBlock block (2, 512);
            for (int n = 0; !stop; ++n)
            {
                for (int i = 0; i < 512; ++i)
                    block.set (0, i, random.nextFloat() * 2.0f - 1.0f).set (1, i, 0.25f);

                // Any block length up to the largest of the layouts below.
                auto b = block.block().getSubBlock (0, (size_t) (1 + n % 512));
                dsp->push (b, 1.0f);
                ++pushes;
                std::this_thread::sleep_for (std::chrono::microseconds (300));
            }
        });

    std::thread host (
        [&]
        {
            const juce::dsp::ProcessSpec layouts[]{ { 48000.0, 256, 1 },
                                                    { 44100.0, 512, 2 },
                                                    { 96000.0, 128, 2 },
                                                    { 22050.0, 64, 1 } };
            for (int n = 0; !stop; ++n)
            {
                dsp->prepare (layouts[n % 4]);
                if (n % 3 == 0)
                    clock.advance (300); // the next tick finds no push within the idle time-out
                std::this_thread::sleep_for (std::chrono::milliseconds (4));
            }
        });

    // Counted rounds, not a fixed time, so that a busy machine still gets through them all; then
    // more rounds until the audio thread has pushed enough, for a minute at most.
    constexpr int visibilityRounds = 200, wantedPushes = 100;
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    for (int n = 0;
         n < visibilityRounds || (pushes.load() <= wantedPushes && juce::Time::getMillisecondCounter() < deadline); ++n)
    {
        component.setVisible (n % 5 != 0);
        juce::Thread::sleep (7);
    }

    stop = true;
    audio.join();
    host.join();

    component.setVisible (true);
    juce::Thread::sleep (50);

    EXPECT_GT (pushes.load(), wantedPushes);
    EXPECT_TRUE (std::isfinite (reading (*dsp)));
}
