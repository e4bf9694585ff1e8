/*
 * Checks a digital meter against values worked out from its ballistics, with a clock that moves
 * only when a test ticks. A push takes in audio at once and also sets the clip state and emits the
 * clip signals; a tick then turns what was pushed into peak, held peak and RMS levels. Tests
 * therefore push, tick and read in that order, except for clipping, which needs no tick. The last
 * test uses two real threads to check that a push completes while an analysis is stalled.
 */
#include "MeterTestSupport.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace BV::Test;

namespace
{
// exp (-2 pi 1000 / (rate ms)) at the editor's 62 ticks a second and the processor's 500 ms.
const double releasePerTick = std::exp (-2.0 * juce::MathConstants<double>::pi * 1000.0 / (62.0 * 500.0));

double db (double level) { return 20.0 * std::log10 (level); }
} // namespace

TEST (DigitalMeterDSP, RunsAtTheEditorsRateWithTheProcessorsBallistics)
{
    ManualMeter meter;
    // The default interval is 16 ms, and 1000 / 16 = 62.5 is cut to a whole 62, the rate that
    // releasePerTick is built on.
    EXPECT_EQ (meter.dsp->getRateHz(), 62);
    EXPECT_NEAR (releasePerTick, 0.81654, 1e-5);

    TestBlock loud (2, 512, 0.5f), silent (2, 512);
    meter.push (loud);
    meter.tick();
    EXPECT_FLOAT_EQ (meter.dsp->getPeak (0), 0.5f) << "attack is instant";

    for (int k = 1; k <= 20; ++k)
    {
        // Without a silent push on each pass the tick peak would stay at 0.5 and nothing would
        // release. The level shrinks by one factor per tick: 0.5, then about 0.4083, then 0.3334.
        meter.push (silent);
        meter.tick();
        EXPECT_NEAR (meter.dsp->getPeak (1), 0.5 * std::pow (releasePerTick, k), 1e-6) << "tick " << k;
    }
}

TEST (DigitalMeterDSP, HoldsThePeakForOneSecondThenFallsTowardsTheCurrentPeak)
{
    ManualMeter meter;
    TestBlock peak (2, 512, 0.0f), quiet (2, 512, 0.1f), higher (2, 512, 0.0f);
    peak.set (0, 100, -0.8f);
    higher.set (0, 7, 0.9f);

    meter.push (peak);
    meter.tick();
    EXPECT_FLOAT_EQ (meter.dsp->getHeldPeak (0), 0.8f);
    EXPECT_NEAR (meter.dsp->getHeldPeakDb (0), db (0.8), 1e-4);

    // 62 more ticks of 16 ms reach 992 ms: still inside the hold time.
    for (int k = 0; k < 62; ++k)
    {
        meter.push (quiet);
        meter.tick();
    }
    EXPECT_FLOAT_EQ (meter.dsp->getHeldPeak (0), 0.8f);

    // From 1008 ms on, each tick falls towards 0.1 with the release coefficient.
    double expected = 0.8;
    // The first falling tick gives (0.8 - 0.1) x 0.81654 + 0.1 = 0.6716, the second 0.5667.
    for (int k = 0; k < 5; ++k)
    {
        meter.push (quiet);
        meter.tick();
        expected = (expected - 0.1) * releasePerTick + 0.1;
        EXPECT_NEAR (meter.dsp->getHeldPeak (0), expected, 1e-5) << "falling tick " << k;
    }

    // A new higher peak restarts the hold.
    meter.push (higher);
    meter.tick();
    EXPECT_FLOAT_EQ (meter.dsp->getHeldPeak (0), 0.9f);
    // 60 ticks are 960 ms, inside the hold that the 0.9 peak began anew. If the hold still counted
    // from the 0.8 peak, the value would be falling by now.
    for (int k = 0; k < 60; ++k)
    {
        meter.push (quiet);
        meter.tick();
    }
    EXPECT_FLOAT_EQ (meter.dsp->getHeldPeak (0), 0.9f);
}

TEST (DigitalMeterDSP, SilenceReadsTheFloorNeverMinusInfinity)
{
    ManualMeter meter;
    TestBlock silent (2, 512);

    meter.push (silent);
    meter.tick();
    EXPECT_EQ (meter.dsp->getHeldPeakDb (0), -300.0f);

    TestBlock tiny (2, 512, 1.0e-3f);
    meter.push (tiny);
    meter.tick();
    // The level starts at -60 dB and loses about 1.76 dB per tick once the hold is over, so it
    // needs some 137 falling ticks to reach -300 dB. 2000 ticks go far past that point.
    for (int k = 0; k < 2000; ++k)
    {
        meter.push (silent);
        meter.tick();
    }
    EXPECT_EQ (meter.dsp->getHeldPeakDb (1), -300.0f);
    EXPECT_FALSE (std::isinf (meter.dsp->getHeldPeakDb (1)));
}

TEST (DigitalMeterDSP, RmsOfASineOverTheLast100Ms)
{
    // At 48 kHz the window is 4800 samples: ten whole periods of 100 Hz.
    ManualMeter meter (48000.0, 480, 2);
    // The values expected below hold for a window of whole periods, where the mean square of a
    // sine is half its squared amplitude, so another length ends the test here.
    ASSERT_EQ (meter.dsp->getWindowLength(), 4800);

    const float amplitude = 0.5f;
    TestBlock block (2, 480);
    // n runs on across blocks to keep the sine's phase unbroken at their edges. The 20 blocks make
    // 9600 samples, twice the window, so no initial silence is left in it.
    int n = 0;
    for (int b = 0; b < 20; ++b)
    {
        for (int i = 0; i < 480; ++i, ++n)
        {
            const auto x = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 100.0 * n / 48000.0);
            block.set (0, i, x).set (1, i, 0.5f * x);
        }
        meter.push (block);
    }
    meter.tick();

    EXPECT_NEAR (meter.dsp->getRms (0), amplitude / std::sqrt (2.0), 1e-4);
    EXPECT_NEAR (meter.dsp->getRms (1), 0.5 * amplitude / std::sqrt (2.0), 1e-4);

    // The release is 500 ms: after silence fills the window the level falls as the square root of
    // the mean-square follower.
    TestBlock silent (2, 4800);
    // One push of 4800 zeros replaces the whole window. The mean square falls by 0.81654 in one
    // tick, so the RMS falls by its root, 0.9036, from 0.3536 to about 0.3195.
    meter.push (silent);
    meter.tick();
    EXPECT_NEAR (meter.dsp->getRms (0), amplitude / std::sqrt (2.0) * std::sqrt (releasePerTick), 1e-4);
}

TEST (DigitalMeterDSP, ClipsOnceAtFullScaleUntilReset)
{
    ManualMeter meter;
    int emitted[2] = { 0, 0 };
    for (int ch = 0; ch < 2; ++ch)
        meter.dsp->clipSignals[(size_t) ch].connect ([&emitted, ch] { ++emitted[ch]; });

    TestBlock almost (2, 64, 0.0f), full (2, 64, 0.0f);
    almost.set (0, 3, 0.99999f);
    full.set (0, 5, -1.0f);

    // No tick runs in this test: push itself finds the clip and emits before it returns. 0.99999
    // is still below full scale, while -1.0 reaches it by magnitude.
    meter.push (almost);
    EXPECT_FALSE (meter.dsp->isClipping (0));
    meter.push (full);
    meter.push (full);
    EXPECT_TRUE (meter.dsp->isClipping (0));
    EXPECT_FALSE (meter.dsp->isClipping (1));
    EXPECT_EQ (emitted[0], 1);
    EXPECT_EQ (emitted[1], 0);
    EXPECT_FLOAT_EQ (meter.dsp->getMaxPeak (0), 1.0f);

    // The reset emits on both channels, even on channel 1, which never clipped, so the counts go
    // from 1 and 0 to 2 and 1.
    meter.dsp->resetMaxAndClip();
    EXPECT_FALSE (meter.dsp->isClipping (0));
    EXPECT_EQ (meter.dsp->getMaxPeak (0), 0.0f);
    EXPECT_EQ (emitted[0], 2);
    EXPECT_EQ (emitted[1], 1);

    meter.push (full);
    EXPECT_EQ (emitted[0], 3);
}

TEST (DigitalMeterDSP, BlockPeakIgnoresThePushGainButTheHistoryDoesNot)
{
    // The block is as long as the 100 ms window, so one push fills it. A shorter block would leave
    // silence in the window and pull the RMS below 0.5 x 0.1 = 0.05.
    ManualMeter meter (48000.0, 4800, 1);
    TestBlock block (1, 4800, 0.5f);
    meter.dsp->push (block.block(), 0.1f);
    meter.tick();
    EXPECT_FLOAT_EQ (meter.dsp->getTickPeak (0), 0.5f);
    EXPECT_NEAR (meter.dsp->getRms (0), 0.05, 1e-6);
}

TEST (DigitalMeterDSP, ATickSeesTheLargestPushSinceTheLastTickAndNothingOlder)
{
    ManualMeter meter;
    TestBlock a (2, 128, 0.3f), b (2, 128, 0.6f), c (2, 128, 0.2f);

    meter.push (a);
    meter.push (b);
    meter.push (c);
    meter.tick();
    EXPECT_FLOAT_EQ (meter.dsp->getTickPeak (0), 0.6f);

    meter.push (c);
    meter.tick();
    EXPECT_FLOAT_EQ (meter.dsp->getTickPeak (0), 0.2f) << "the first push after a tick replaces the peak";

    meter.tick();
    EXPECT_FLOAT_EQ (meter.dsp->getTickPeak (0), 0.2f) << "without a push the peak is kept until the idle reset";
}

TEST (DigitalMeterDSP, NeverMissesALoneFullScaleSampleEvenWhenTheNextTickIsLate)
{
    // The delays lie on both sides of the 200 ms idle time-out. At 250 and 5000 ms the audio is
    // older than that, yet the tick must report its peak before any reset.
    for (const auto delayMs : { 1, 16, 199, 250, 5000 })
    {
        ManualMeter meter;
        TestBlock silent (2, 512), single (2, 512);
        single.set (1, 511, 1.0f);

        meter.push (silent);
        meter.tick();
        meter.push (single);
        meter.tick (delayMs);
        EXPECT_FLOAT_EQ (meter.dsp->getTickPeak (1), 1.0f) << delayMs << " ms";
        EXPECT_FLOAT_EQ (meter.dsp->getHeldPeak (1), 1.0f) << delayMs << " ms";
        EXPECT_TRUE (meter.dsp->isClipping (1));
    }
}

TEST (DigitalMeterDSP, IdleAfter200MsResetsTheHistoryOnceAndTheLevelsDecay)
{
    ManualMeter meter (48000.0, 4800, 2);
    TestBlock loud (2, 4800, 0.5f);
    meter.push (loud);
    meter.tick();
    EXPECT_FALSE (meter.dsp->isIdle());
    const auto rmsBefore = meter.dsp->getRms (0);
    EXPECT_NEAR (rmsBefore, 0.5f, 1e-6);

    meter.tick (150);
    EXPECT_FALSE (meter.dsp->isIdle());
    EXPECT_FLOAT_EQ (meter.dsp->getTickPeak (0), 0.5f);

    meter.tick (100); // 250 ms since the push
    EXPECT_TRUE (meter.dsp->isIdle());
    EXPECT_EQ (meter.dsp->getTickPeak (0), 0.0f);
    // The reset empties the input but the levels do not jump to zero: the release gives 0.5 x
    // 0.81654 = 0.4083 for the peak and 0.5 x 0.9036 = 0.4518 for the RMS.
    EXPECT_NEAR (meter.dsp->getPeak (0), 0.5 * releasePerTick, 1e-6);
    EXPECT_NEAR (meter.dsp->getRms (0), 0.5 * std::sqrt (releasePerTick), 1e-5) << "the window was cleared";

    meter.tick();
    EXPECT_NEAR (meter.dsp->getPeak (0), 0.5 * releasePerTick * releasePerTick, 1e-6);
    EXPECT_NEAR (meter.dsp->getRms (0), 0.5 * releasePerTick, 1e-5);

    meter.push (loud);
    EXPECT_FALSE (meter.dsp->isIdle());
}

TEST (DigitalMeterDSP, ASampleThatIsNotFiniteClipsButDoesNotStickTheMeter)
{
    // NaN needs its own case beside the infinities: ordered comparisons with it are false, so a
    // plain test for a magnitude of at least 1 would pass over it.
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
    {
        ManualMeter meter (48000.0, 480, 2);
        TestBlock poisoned (2, 480, 0.25f), normal (2, 480, 0.25f);
        poisoned.set (0, 17, bad);

        meter.push (poisoned);
        meter.tick();
        EXPECT_TRUE (meter.dsp->isClipping (0));
        EXPECT_TRUE (std::isfinite (meter.dsp->getPeak (0)));
        EXPECT_TRUE (std::isfinite (meter.dsp->getRms (0)));

        // Past the window and the hold, the meter reads the finite signal again.
        for (int k = 0; k < 200; ++k)
        {
            // Two blocks are 960 samples, so five passes replace the 4800-sample window, and 200
            // ticks are 3200 ms, well past the one-second hold.
            for (int b = 0; b < 2; ++b)
                meter.push (normal);
            meter.tick();
        }
        EXPECT_NEAR (meter.dsp->getPeak (0), 0.25, 1e-4);
        EXPECT_NEAR (meter.dsp->getRms (0), 0.25, 1e-3);
        EXPECT_NEAR (meter.dsp->getHeldPeak (0), 0.25, 1e-3);
    }
}

TEST (DigitalMeterDSP, WindowIsTheLargerOfTheBlockAnd100Ms)
{
    struct Case
    {
        double rate;
        int block;
        int expected;
    };
    for (const auto c : { Case{ 44100.0, 512, 4410 }, Case{ 48000.0, 8192, 8192 }, Case{ 96000.0, 64, 9600 } })
    {
        ManualMeter meter (c.rate, c.block, 2);
        EXPECT_EQ (meter.dsp->getWindowLength(), c.expected) << c.rate;
    }
}

TEST (DigitalMeterDSP, PreparingAgainRestartsTheLevelsButKeepsMaximaAndClips)
{
    ManualMeter meter;
    TestBlock full (2, 512, 1.0f);
    meter.push (full);
    meter.tick();
    ASSERT_FLOAT_EQ (meter.dsp->getPeak (0), 1.0f);

    meter.dsp->prepare ({ 44100.0, 256, 1 });
    meter.tick();
    EXPECT_EQ (meter.dsp->getNumChannels(), 1);
    EXPECT_EQ (meter.dsp->getPeak (0), 0.0f);
    EXPECT_EQ (meter.dsp->getHeldPeakDb (0), -300.0f);
    EXPECT_FLOAT_EQ (meter.dsp->getMaxPeak (0), 1.0f);
    EXPECT_TRUE (meter.dsp->isClipping (1));

    // A stereo block pushed into the mono analyser only feeds channel 0.
    TestBlock half (2, 256, 0.5f);
    meter.push (half);
    meter.tick();
    EXPECT_FLOAT_EQ (meter.dsp->getPeak (0), 0.5f);
    EXPECT_EQ (meter.dsp->getPeak (1), 0.0f);
    EXPECT_FLOAT_EQ (meter.dsp->getMaxOfPeaks(), 0.5f);
}

TEST (DigitalMeterDSP, FeedingTheMeterAllocatesNothing)
{
    ManualMeter meter;
    meter.dsp->clipSignals[0].connect ([] {});
    TestBlock block (2, 512, 0.5f);
    block.set (0, 9, 1.0f);
    meter.push (block); // the first clip notice is the only one that may do work elsewhere

    AllocationCounter allocations;
    for (int i = 0; i < 100; ++i)
        meter.push (block);
    // The reset rearms the clip, so the push after it emits once more inside the counted region.
    meter.dsp->resetMaxAndClip();
    meter.push (block);
    EXPECT_EQ (allocations.count(), 0u);
}

namespace
{
/** A meter whose analysis stops in the middle of a tick until the test lets it go on. */
class StalledMeter : public BV::DigitalMeterDSP
{
public:
    using DigitalMeterDSP::DigitalMeterDSP;
    // Detaching here, while the two events and the override of process still exist, keeps a timer
    // tick from reaching members that are already destroyed.
    ~StalledMeter() override { detachFromTimer(); }

    juce::WaitableEvent entered, goOn;

protected:
    void process() override
    {
        // The signal must come before the wait, or the test would not learn that the tick has
        // begun. The 10 s limit ends the stall even if goOn is never signalled.
        entered.signal();
        goOn.wait (10000);
        DigitalMeterDSP::process();
    }
};
} // namespace

TEST (DigitalMeterDSP, APushNeverWaitsForATickInProgress)
{
    ManualClock clock;
    auto dsp = std::make_shared<StalledMeter> (clock.function());
    dsp->prepare ({ 48000.0, 512, 2 });
    ProbeComponent component (dsp, 16);
    component.setVisible (true);
    BV::VisualizersDSPRateManager::getInstance()->unregisterDSP (dsp.get(), true);

    std::thread timer ([&] { dsp->processTick(); });
    ASSERT_TRUE (dsp->entered.wait (5000));

    juce::WaitableEvent pushed;
    TestBlock block (2, 512, 1.0f);
    std::thread audio (
        [&]
        {
            dsp->push (block.block(), 1.0f);
            pushed.signal();
        });

    // This wait is shorter than the 10 s stall, so a push held up by the tick times out here and
    // cannot pass by outlasting the stall.
    EXPECT_TRUE (pushed.wait (5000)) << "the audio thread waited for the analysis";
    EXPECT_TRUE (dsp->isClipping (0));

    // The tick has to be let go before the join, which would otherwise sit out the stall.
    dsp->goOn.signal();
    timer.join();
    audio.join();
}
