/*
 * Checks FIR filters designed to have the magnitude of recursive filters with a symmetric impulse
 * response. A design starts from an impulse, passes it through the design's filters and posts the
 * resulting taps to a convolution; the tests pump that convolution until it has taken them in,
 * then compare the taps with the impulse response of separately built recursive filters. The first
 * design runs on the calling thread and later ones on a worker, so a test that redesigns must wait
 * for the worker, and then for the convolution's reload and crossfade, before it judges the
 * result.
 */
#include "dsp/convolution/ConvolutionImpl.h"
#include "dsp/fir/FIRLinearPhaseCascadeProcessor.h"
#include "dsp/fir/FIRLinearPhaseSmoothedSVFProcessor.h"
#include "dsp/fir/FIRLinearPhaseStageGroupProcessor.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>

namespace juce::vexa
{
namespace
{
constexpr double rate = 48000.0;
// Matches the 512-sample stereo blocks that the tests feed to the convolution. The recursive
// references are prepared separately for one channel and much longer blocks.
const dsp::ProcessSpec spec{ rate, 512, 2 };

/** Lets the convolution take in what the design posted, and returns the taps it runs. */
std::vector<float> loadedTaps (FIRLinearPhaseFilterProcessor& fir)
{
    auto& convolution = fir.getConvolution();
    convolution.reset();

    // Both a reload and the crossfade after it must end, and the crossfade needs blocks to
    // advance, so silence is processed in each round. The loop gives up after 10000 rounds, at
    // least ten seconds, and the caller then sees whatever is loaded.
    for (int i = 0; i < 10000 && (convolution.getImpl().isReloading() || convolution.getImpl().isInterpolating()); ++i)
    {
        float left[512]{}, right[512]{};
        float* channels[]{ left, right };
        dsp::AudioBlock<float> block (channels, 2, 512);
        convolution.process (block, block);
        Thread::sleep (1);
    }

    const auto& ir = convolution.getImpl().getImpulseResponse();
    // Copies the taps out, so the result stays valid after the processor is gone. The length comes
    // from the convolution's current size and not from the buffer.
    return { ir.getReadPointer (0), ir.getReadPointer (0) + convolution.getCurrentIRSize() };
}

// Evaluates the Fourier sum at one frequency and keeps only its magnitude. The delay of the
// linear-phase taps changes just the phase, so they compare directly with an undelayed recursive
// response. The small floor turns silence into -600 dB instead of minus infinity.
double magnitudeDb (const std::vector<float>& x, double frequency)
{
    std::complex<double> sum;
    for (size_t t = 0; t < x.size(); ++t)
        sum += (double) x[t] * std::polar (1.0, -MathConstants<double>::twoPi * frequency * (double) t / rate);
    return 20.0 * std::log10 (std::abs (sum) + 1.0e-30);
}

/** The recursive filter's own impulse response, long enough to have died away. */
template <typename Filter>
std::vector<float> recursiveResponse (Filter& filter)
{
    // 32768 samples, about 0.68 s at 48 kHz, go through as a single block. The caller must
    // therefore have prepared the filter for blocks of at least that length.
    std::vector<float> x (1 << 15, 0.0f);
    x[0] = 1.0f;
    float* channels[]{ x.data() };
    filter.process (dsp::AudioBlock<float> (channels, 1, x.size()));
    return x;
}

// For n = 4096 there are 4095 taps with the centre at 2048. The symmetry check pairs taps 2 to
// 2047 with 2049 to 4094, which leaves taps 0 and 1 without a partner. The size is asserted first
// because the indexing that follows depends on it.
void expectLinearPhaseVersionOf (const std::vector<float>& taps, const std::vector<float>& recursive, int n)
{
    ASSERT_EQ ((int) taps.size(), n - 1);
    const auto centre = (size_t) (n - n / 2);

    // Symmetric to within the float rounding of the design's transforms.
    const auto tolerance = std::max (1.0e-6f, 1.0e-5f * (float) BV::Test::peak (taps));
    for (size_t i = 1; centre + i < taps.size(); ++i)
        ASSERT_NEAR (taps[centre - i], taps[centre + i], tolerance) << i;

    for (const double f : { 50.0, 200.0, 700.0, 1000.0, 1500.0, 2000.0, 3000.0, 5000.0, 9000.0 })
    {
        const auto expected = magnitudeDb (recursive, f);
        // Deep in the stop band a decibel tolerance becomes too strict: at -40 dB the gain is
        // 0.01, and 0.25 dB of it is only about 0.0003.
        if (expected > -40.0)
        {
            EXPECT_NEAR (magnitudeDb (taps, f), expected, 0.25) << f << " Hz";
        }
    }
}

/** The base alone, with a hook given by the test. */
struct HookedDesign final : FIRLinearPhaseFilterProcessor
{
    // The hook stands in for the filtering step, and receives the object so that it can reach the
    // counter, the work buffer and the exit flag.
    HookedDesign (int length, std::function<void (HookedDesign&)> h)
        : FIRLinearPhaseFilterProcessor (rate, length), hook (std::move (h))
    {
    }

    // The worker calls filterImpulse, which uses members of this class. They are destroyed before
    // the base class's destructor runs, so the worker must be stopped here.
    ~HookedDesign() override { stopDesigning(); }

    void filterImpulse() override { hook (*this); }
    void prepare (const dsp::ProcessSpec&) override {}
    void process (const dsp::AudioBlock<float>&) noexcept override {}
    using FIRLinearPhaseFilterProcessor::getWorkBuffer;
    using Thread::threadShouldExit;

    std::function<void (HookedDesign&)> hook;
    // Atomic because the hook may increment it on the worker while the test thread polls it.
    std::atomic<int> calls{ 0 };
};
} // namespace

TEST (FIRLinearPhaseDesign, AnUntouchedImpulseBecomesAPureDelayOfNMinusHalfN)
{
    for (const int n : { 64, 65, 256 })
    {
        HookedDesign design (n, [] (HookedDesign&) {});
        design.requestDesign();
        ASSERT_TRUE (design.hasDesigned());

        const auto taps = loadedTaps (design);
        ASSERT_EQ ((int) taps.size(), n - 1) << n;

        // An even n of 64 gives 32, an odd n of 65 gives 33, since n / 2 rounds down.
        const auto centre = n - n / 2;
        // The value of a Hamming window spanning n - 1 intervals, read at the centre tap. With n =
        // 65 the centre, 33, lies one step past the window's middle at 32, so the weight is about
        // 0.9978; that is the largest gap from 1 among the three sizes and sets the 0.003 bound
        // below.
        const auto weight = 0.54 - 0.46 * std::cos (MathConstants<double>::twoPi * centre / (n - 1));
        for (int i = 0; i < n - 1; ++i)
            ASSERT_NEAR (taps[(size_t) i], i == centre ? weight : 0.0, 1.0e-5) << n << " tap " << i;
        EXPECT_NEAR (weight, 1.0, 0.003);
    }
}

TEST (FIRLinearPhaseDesign, EachVariantHasItsRecursiveFiltersMagnitudeWithASymmetricResponse)
{
    constexpr int n = 4096;
    {
        FIRLinearPhaseCascadeProcessor fir (rate, n);
        fir.addFilter (1).get().setFilter (FilterCascade::lowPassButterworth, 1000.0f, 0.7071f, 1.0f, 4);
        fir.addFilter (2).get().setFilter (FilterCascade::peak, 3000.0f, 1.0f, 2.0f, 2);
        fir.prepare (spec);
        fir.updateFilters();

        FilterCascade a, b;
        a.setFilter (FilterCascade::lowPassButterworth, 1000.0f, 0.7071f, 1.0f, 4);
        b.setFilter (FilterCascade::peak, 3000.0f, 1.0f, 2.0f, 2);
        a.prepare ({ rate, 1 << 15, 1 });
        b.prepare ({ rate, 1 << 15, 1 });
        auto recursive = recursiveResponse (a);
        float* channels[]{ recursive.data() };
        // The second filter runs in place on the first one's output, so the buffer ends up holding
        // the response of the two in series, which is what the single set of taps has to
        // reproduce.
        b.process (dsp::AudioBlock<float> (channels, 1, recursive.size()));

        expectLinearPhaseVersionOf (loadedTaps (fir), recursive, n);
    }
    {
        FIRLinearPhaseStageGroupProcessor fir (rate, n);
        auto& group = fir.addFilter (1, 2).get();
        for (int i = 0; i < 2; ++i)
        {
            // The types are set directly on the design's own filters, whereas Q and frequency are
            // set only on the live group. The reference expects all of them in the taps, so the
            // live values have to reach the design.
            fir.getDesignFilter (1)->resize (2);
            (*fir.getDesignFilter (1))[(size_t) i].setType (StateVariableFilter::lowPass);
            // Each stage keeps its own Q while the frequency is set once for the group, so a
            // design that used one Q for both stages would miss the reference.
            group.getStage (i)->get().setQ (i == 0 ? 0.54f : 1.31f);
        }
        group.setFrequency (2000.0f);
        fir.prepare (spec);
        fir.updateFilters();

        StateVariableFilter s0, s1;
        s0.setFilter (StateVariableFilter::lowPass, 2000.0f, 0.54f, 1.0f);
        s1.setFilter (StateVariableFilter::lowPass, 2000.0f, 1.31f, 1.0f);
        s0.prepare ({ rate, 1 << 15, 1 });
        s1.prepare ({ rate, 1 << 15, 1 });
        auto recursive = recursiveResponse (s0);
        float* channels[]{ recursive.data() };
        s1.process (dsp::AudioBlock<float> (channels, 1, recursive.size()));

        expectLinearPhaseVersionOf (loadedTaps (fir), recursive, n);
    }
    {
        FIRLinearPhaseSmoothedSVFProcessor fir (rate, n);
        auto& live = fir.addFilter (1).get();
        live.getFilter().setType (StateVariableFilter::bell);
        live.setFrequency (3000.0f);
        live.setQ (1.0f);
        live.setGain (2.0f);
        // The type is given to the live filter and to the design's filter separately; frequency, Q
        // and gain are set only on the live one.
        fir.getDesignFilter (1)->setType (StateVariableFilter::bell);
        fir.prepare (spec);
        fir.updateFilters();

        StateVariableFilter reference;
        reference.setFilter (StateVariableFilter::bell, 3000.0f, 1.0f, 2.0f);
        reference.prepare ({ rate, 1 << 15, 1 });
        expectLinearPhaseVersionOf (loadedTaps (fir), recursiveResponse (reference), n);
    }
}

TEST (FIRLinearPhaseDesign, ALiveFilterInMidGlideIsDesignedAtItsTargets)
{
    constexpr int n = 4096;
    {
        FIRLinearPhaseCascadeProcessor fir (rate, n);
        auto& live = fir.addFilter (1).get();
        live.setFilter (FilterCascade::lowPassButterworth, 500.0f, 0.7071f, 1.0f, 2);
        fir.prepare (spec);
        live.setFrequency (4000.0f); // gliding: still at 500 Hz until blocks run
        // Without a glide under way the test would prove nothing, since current and target values
        // would be the same.
        ASSERT_TRUE (live.isSmoothing());
        fir.updateFilters();

        FilterCascade reference;
        reference.setFilter (FilterCascade::lowPassButterworth, 4000.0f, 0.7071f, 1.0f, 2);
        reference.prepare ({ rate, 1 << 15, 1 });
        expectLinearPhaseVersionOf (loadedTaps (fir), recursiveResponse (reference), n);
    }
    {
        FIRLinearPhaseSmoothedSVFProcessor fir (rate, n);
        auto& live = fir.addFilter (1).get();
        live.getFilter().setType (StateVariableFilter::bell);
        live.setFrequency (1000.0f);
        live.setGain (0.5f);
        fir.getDesignFilter (1)->setType (StateVariableFilter::bell);
        fir.prepare (spec);
        // Changed after prepare, so the filter is still on its way from 1000 Hz and a gain of 0.5.
        // The reference below uses only the new values; a design made from the current ones would
        // fail it.
        live.setFrequency (3000.0f);
        live.setQ (2.0f);
        live.setGain (4.0f);
        fir.updateFilters();

        StateVariableFilter reference;
        reference.setFilter (StateVariableFilter::bell, 3000.0f, 2.0f, 4.0f);
        reference.prepare ({ rate, 1 << 15, 1 });
        expectLinearPhaseVersionOf (loadedTaps (fir), recursiveResponse (reference), n);
    }
}

TEST (FIRLinearPhaseDesign, ADisabledKeyLeavesTheDesignButStillFadesOutLive)
{
    const auto design = [] (bool withDisabledHighPass)
    {
        FIRLinearPhaseCascadeProcessor fir (rate, 512);
        fir.addFilter (1).get().setFilter (FilterCascade::lowPassButterworth, 3000.0f, 0.7071f, 1.0f, 2);
        if (withDisabledHighPass)
        {
            auto& highPass = fir.addFilter (2);
            highPass.get().setFilter (FilterCascade::highPassButterworth, 500.0f, 0.7071f, 1.0f, 2);
            highPass.setEnabled (false);
        }
        fir.prepare (spec);
        fir.updateFilters();
        return loadedTaps (fir);
    };

    // Exact equality, with no tolerance: the disabled filter must be skipped altogether, not
    // merely contribute something close to unity gain.
    EXPECT_EQ (design (true), design (false));

    FIRLinearPhaseCascadeProcessor fir (rate, 512);
    auto& live = fir.addFilter (1);
    live.get().setFilter (FilterCascade::lowPassButterworth, 3000.0f, 0.7071f, 1.0f, 2);
    fir.prepare (spec);
    live.setEnabled (false);

    std::vector<float> block (480, 0.5f);
    float* channels[]{ block.data() };
    // The flag is read before each block, after 0, 480, 960, 1440 and 1920 samples, so a fade that
    // ended a block early would be caught.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE (live.isFading()) << i;
        fir.process (dsp::AudioBlock<float> (channels, 1, block.size()));
    }
    EXPECT_FALSE (live.isFading()); // 5 x 480 = 2400 samples, 0.05 s at 48 kHz
}

TEST (FIRLinearPhaseDesign, ALongFilterKeepsASteadyToneAtItsLevelThroughEveryRedesign)
{
    // 16384 taps at 48 kHz put the main tap 8192 samples late, far beyond the 0.05 s crossfade.
    constexpr int n = 16384, blockSize = 512;
    // Over whole periods the mean square of a sine does not depend on where the window starts, so
    // windows at any position can be compared.
    constexpr int window = 480; // 10 ms: ten whole periods of the tone
    constexpr double tone = 1000.0;

    FIRLinearPhaseCascadeProcessor fir (rate, n, blockSize);
    auto& live = fir.addFilter (1).get();
    live.setFilter (FilterCascade::lowPassButterworth, 4000.0f, 0.7071f, 1.0f, 2);
    fir.prepare (spec);
    fir.updateFilters();
    ASSERT_TRUE (fir.hasDesigned());

    auto& convolution = fir.getConvolution();
    // Polls for at least a minute before giving up, then evaluates the condition once more and
    // returns that result, so a timeout appears as false to the assertion around it.
    const auto waitFor = [] (auto&& condition)
    {
        for (int i = 0; i < 60000 && !condition(); ++i)
            Thread::sleep (1);
        return condition();
    };

    // The audio thread is held while the convolution's worker prepares a reload, so that the
    // output does not depend on how fast the worker runs.
    std::vector<float> output;
    bool sawCrossfade = false;
    const auto toneAt = [] (size_t t)
    { return (float) (0.5 * std::sin (MathConstants<double>::twoPi * tone * (double) t / rate)); };
    const auto runBlocks = [&] (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            float left[blockSize], right[blockSize];
            // The tone's time is the number of samples produced so far, which keeps its phase
            // continuous across blocks and across calls of runBlocks. A jump would itself disturb
            // the measured level.
            for (int i = 0; i < blockSize; ++i)
                left[i] = right[i] = toneAt (output.size() + (size_t) i);
            float* channels[]{ left, right };
            dsp::AudioBlock<float> block (channels, 2, blockSize);
            convolution.process (block, block);
            output.insert (output.end(), left, left + blockSize);

            ASSERT_TRUE (waitFor ([&] { return !convolution.getImpl().isReloading(); }));
            // Looking once per block is enough: a crossfade of 0.05 s is 2400 samples and spans
            // more than four blocks of 512.
            sawCrossfade = sawCrossfade || convolution.getImpl().isInterpolating();
        }
    };

    const auto levelDb = [&] (size_t start)
    {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += (double) output[i] * (double) output[i];
        return 10.0 * std::log10 (sum / window + 1.0e-30);
    };

    // 96 blocks or 49152 samples, three times the filter's length, so the last window is well past
    // the initial delay and ring-in.
    runBlocks (3 * n / blockSize);
    const auto before = levelDb (output.size() - window);
    FilterCascade reference;
    reference.setFilter (FilterCascade::lowPassButterworth, 4000.0f, 0.7071f, 1.0f, 2);
    reference.prepare ({ rate, 1 << 15, 1 });
    // A sine of amplitude 0.5 has an RMS of about 0.354, or -9.03 dB, to which the recursive
    // filter's gain at the tone is added.
    EXPECT_NEAR (before, 20.0 * std::log10 (0.5 / std::sqrt (2.0)) + magnitudeDb (recursiveResponse (reference), tone),
                 0.05);

    for (const float cutoff : { 6000.0f, 8000.0f, 5000.0f })
    {
        const auto start = output.size();
        sawCrossfade = false;
        live.setFilter (FilterCascade::lowPassButterworth, cutoff, 0.7071f, 1.0f, 2);
        fir.updateFilters();
        // The redesign runs on the worker. Blocks started before it finished could pass without
        // the new taps, and sawCrossfade might stay false.
        ASSERT_TRUE (waitFor ([&] { return !fir.isThreadRunning(); }));

        runBlocks (3 * n / blockSize);
        ASSERT_TRUE (sawCrossfade) << cutoff;
        ASSERT_FALSE (convolution.getImpl().isInterpolating()) << cutoff;

        // The windows follow one another from the redesign onwards. If the new taps began without
        // past input, their main tap would have nothing to deliver for 8192 samples, long after
        // the 2400-sample fade had removed the old ones, and the tone would drop out. The cutoffs
        // lie far above the tone, so they hardly alter its level themselves.
        auto lowest = before;
        for (auto w = start; w + window <= output.size(); w += window)
            lowest = std::min (lowest, levelDb (w));
        EXPECT_GT (lowest, before - 1.0) << "re-design to " << cutoff << " Hz, level before " << before << " dB";
    }
}

TEST (FIRLinearPhaseDesign, CascadeCopiesGetOneSectionPerTwoOrders)
{
    FIRLinearPhaseCascadeProcessor fir (rate, 256);
    for (const auto& [key, order] : { std::pair{ 1, 3 }, std::pair{ 2, 4 }, std::pair{ 3, 1 } })
        fir.addFilter (key).get().setFilter (FilterCascade::lowPassButterworth, 1000.0f, 0.7f, 1.0f, order);
    fir.prepare (spec);
    fir.updateFilters();

    // Odd orders round up: 3 needs two sections, 4 also two, and 1 still needs one.
    EXPECT_EQ (fir.getDesignFilter (1)->getNumSections(), 2);
    EXPECT_EQ (fir.getDesignFilter (2)->getNumSections(), 2);
    EXPECT_EQ (fir.getDesignFilter (3)->getNumSections(), 1);
}

TEST (FIRLinearPhaseDesign, DesignsFirstOnTheCallerAndThenOnOneWorkerAtATime)
{
    // Declared before the design so that it is destroyed after it; the worker may still be waiting
    // on this event while the design's destructor stops it.
    WaitableEvent release;
    HookedDesign design (128,
                         [&] (HookedDesign& self)
                         {
                             if (++self.calls > 1)
                                 release.wait (5000);
                         });

    design.requestDesign();
    EXPECT_TRUE (design.hasDesigned());
    EXPECT_EQ (design.calls.load(), 1);

    design.requestDesign();
    // Waits until the worker is inside the hook and held there, so the third request is certain to
    // arrive while it is busy.
    while (design.calls.load() < 2)
        Thread::sleep (1);

    design.requestDesign(); // the worker is busy: dropped
    release.signal();

    while (design.isThreadRunning())
        Thread::sleep (1);
    // Read only after the worker has ended. A request that had been queued instead of dropped
    // would have made this 3.
    EXPECT_EQ (design.calls.load(), 2);
}

TEST (FIRLinearPhaseDesign, DestroyingMidDesignStopsTheWorkerFirst)
{
    auto design = std::make_unique<HookedDesign> (128,
                                                  [] (HookedDesign& self)
                                                  {
                                                      // The hook uses the object's own members until it is told to
                                                      // stop.
                                                      if (++self.calls > 1)
                                                          while (!self.threadShouldExit())
                                                              self.getWorkBuffer().setSample (0, 1, 0.5f);
                                                  });

    // The first request runs the hook on this thread and returns, as the count is then 1. The
    // second starts the worker, which stays in the hook's loop until it is told to exit.
    design->requestDesign();
    design->requestDesign();
    while (design->calls.load() < 2)
        Thread::sleep (1);

    const auto start = Time::getMillisecondCounter();
    // Destroys the object while the worker is writing to its buffer. The loop ends only on the
    // exit flag, so a prompt return shows that the destructor raised it.
    design.reset();
    EXPECT_LT (Time::getMillisecondCounter() - start, 1000u);
}
} // namespace juce::vexa
