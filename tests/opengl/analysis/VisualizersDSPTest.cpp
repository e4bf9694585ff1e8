/*
 * Checks when an analyser runs. A visible component makes it ready and registers it with the
 * shared timer for its interval, the fastest active component sets the rate, and hiding them all
 * takes it off again. Ticks come from running timers here, so a test that needs one pumps messages
 * until it has happened. Components do not keep the analyser alive, so resetting the test's
 * pointer destroys it even while a component remains.
 */
#include "MeterTestSupport.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

using namespace BV;
using namespace BV::Test;

namespace
{
// The result is prepared but not yet ready: it ignores pushes until a component using it becomes
// visible. It gets no hand-moved clock, unlike the meters that a test ticks itself.
std::shared_ptr<DigitalMeterDSP> makeMeter()
{
    auto dsp = std::make_shared<DigitalMeterDSP>();
    dsp->setAttackMs (0.0f);
    dsp->setReleaseMs (500.0f);
    dsp->prepare ({ 48000.0, 512, 2 });
    return dsp;
}

std::shared_ptr<VisualizersDSPProcessingTimer> timerFor (int intervalMs)
{
    return VisualizersDSPRateManager::getInstance()->getTimerForInterval (intervalMs);
}

/** An analyser whose analysis takes a while, to catch a destruction during a tick. */
class SlowDSP : public VisualizersDSP
{
public:
    ~SlowDSP() override
    {
        // Detaching must come first, because a tick still running writes to the members. If it
        // returned during the 40 ms sleep, inTick would still be true and the result false.
        // Requiring ticks > 0 keeps an analyser that never ran from passing.
        detachFromTimer();
        finishedBeforeDestruction = inTick.load() == false && ticks.load() > 0;
    }

    std::atomic<int> ticks{ 0 };
    std::atomic<bool> inTick{ false };
    // Static because the test reads it after the object is gone.
    static inline std::atomic<bool> finishedBeforeDestruction{ false };

protected:
    void updateWindowLength() override { windowLength = 0; }
    void process() override
    {
        inTick = true;
        ++ticks;
        std::this_thread::sleep_for (std::chrono::milliseconds (40));
        inTick = false;
    }
};
} // namespace

TEST (VisualizersDSP, IgnoresPushesUntilAComponentIsVisible)
{
    auto dsp = makeMeter();
    ProbeComponent component (dsp, 16);
    EXPECT_FALSE (dsp->isReady());

    TestBlock full (2, 512, 1.0f);
    dsp->push (full.block(), 1.0f);
    EXPECT_FALSE (dsp->isClipping (0));
    EXPECT_TRUE (dsp->isIdle());

    component.setVisible (true);
    EXPECT_TRUE (dsp->isReady());
    EXPECT_TRUE (dsp->isRegistered());
    EXPECT_EQ (dsp->getRateHz(), 62);
    ASSERT_NE (timerFor (16), nullptr);
    EXPECT_TRUE (timerFor (16)->contains (dsp.get()));
    EXPECT_TRUE (timerFor (16)->isTimerRunning());

    dsp->push (full.block(), 1.0f);
    EXPECT_TRUE (dsp->isClipping (0));
}

TEST (VisualizersDSP, FollowsTheFastestActiveComponentAndStopsWhenNoneIsVisible)
{
    auto dsp = makeMeter();
    ProbeComponent slow (dsp, 16), fast (dsp, 10), lazy (dsp, 1000);

    lazy.setVisible (true);
    EXPECT_FALSE (dsp->isReady()) << "a second or more needs no analysis";
    EXPECT_FALSE (dsp->isRegistered());

    slow.setVisible (true);
    EXPECT_EQ (dsp->getIntervalMs(), 16);

    fast.setVisible (true);
    EXPECT_EQ (dsp->getIntervalMs(), 10);
    EXPECT_EQ (dsp->getRateHz(), 100);
    EXPECT_TRUE (timerFor (10)->contains (dsp.get()));
    EXPECT_FALSE (timerFor (16)->contains (dsp.get()));
    EXPECT_FALSE (timerFor (16)->isTimerRunning()) << "a timer left without analysers stops";

    fast.setVisible (false);
    slow.setVisible (false);
    lazy.setVisible (false);
    EXPECT_FALSE (dsp->isRegistered());
    EXPECT_TRUE (dsp->isReady()) << "pushes keep filling the history until the next reconfiguration";
    EXPECT_FALSE (timerFor (10)->isTimerRunning()) << "no timer runs while no meter is visible";
}

TEST (VisualizersDSP, TwoInstancesShareOneTimerAndOneLeavingKeepsTheOther)
{
    auto first = makeMeter();
    auto second = makeMeter();
    auto a = std::make_unique<ProbeComponent> (first, 16);
    ProbeComponent b (second, 16);
    a->setVisible (true);
    b.setVisible (true);

    auto timer = timerFor (16);
    // The timer comes from the shared manager, so this count also depends on earlier tests having
    // taken their analysers off it.
    EXPECT_EQ (timer->getNumDSPs(), 2);

    a.reset();
    first.reset();
    EXPECT_EQ (timer->getNumDSPs(), 1);
    EXPECT_TRUE (timer->isTimerRunning());

    const auto before = second->getRateHz();
    TestBlock block (2, 512, 0.5f);
    ASSERT_TRUE (pumpMessagesUntil (
        [&]
        {
            // getPeak moves only with a tick, so passing 0.49 shows that the timer still serves
            // the second analyser. Pushing on each pass keeps the analyser from going idle.
            second->push (block.block(), 1.0f);
            juce::Thread::sleep (2);
            return second->getPeak (0) > 0.49f;
        }));
    EXPECT_EQ (before, 62);
}

TEST (VisualizersDSP, AddingTwiceNeitherDuplicatesNorRestarts)
{
    auto dsp = makeMeter();
    // This timer is the test's own, outside the shared manager, so no other analyser can change
    // the count.
    VisualizersDSPProcessingTimer timer (25);
    timer.addDSP (dsp.get());
    timer.addDSP (dsp.get());
    EXPECT_EQ (timer.getNumDSPs(), 1);
    EXPECT_TRUE (timer.isTimerRunning());
    timer.removeDSP (dsp.get());
    timer.removeDSP (dsp.get());
    EXPECT_FALSE (timer.isTimerRunning());
}

TEST (VisualizersDSP, DestructionWaitsForATickInProgress)
{
    auto dsp = std::make_shared<SlowDSP>();
    dsp->prepare ({ 48000.0, 512, 2 });
    ProbeComponent component (dsp, 5);
    component.setVisible (true);
    ASSERT_TRUE (dsp->isReady());

    // Waiting for inTick lets the reset below fall within the 40 ms analysis, which is the case
    // under test.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return dsp->inTick.load(); }));
    dsp.reset();
    EXPECT_TRUE (SlowDSP::finishedBeforeDestruction.load());
}

TEST (VisualizersDSP, ADestroyedAnalyserLeavesItsComponentsHarmless)
{
    auto dsp = makeMeter();
    auto component = std::make_unique<ProbeComponent> (dsp, 16);
    component->setVisible (true);
    // From here the component outlives its analyser, so the visibility changes and its own
    // destruction must cope with a pointer that has expired.
    dsp.reset();
    component->setVisible (false);
    component->setVisible (true);
    component.reset();
    SUCCEED();
}
