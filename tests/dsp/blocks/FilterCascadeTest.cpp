/*
 * Measures a filter cascade from outside: impulses, sines, noise or a constant go in, and the
 * output is compared with closed-form curves or with a second cascade. cascadeResponse sets the
 * filter before prepare, so what it measures belongs to one fixed design. The glide and order
 * tests change settings afterwards and depend on redesigns every 20 samples, so their run-in
 * lengths matter: they fix where the counter stands when the change is made.
 */
#include "dsp/blocks/FilterCascade.h"

#include "Measure.h"
#include "support/AllocationCounter.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using namespace BV::Test;

namespace
{
/** The impulse response of a cascade set up before prepare (so its values are reached at once).
    Every channel must respond alike; the response of channel 0 is returned. */
std::vector<float> cascadeResponse (int type, double rate, double frequency, double q, double gain, int order,
                                    int length, int channels = 3)
{
    FilterCascade cascade;
    cascade.setFilter (type, (float) frequency, (float) q, (float) gain, order);
    cascade.prepare ({ rate, 512, (juce::uint32) channels });

    const auto responses =
        impulseResponses ([&] (const juce::dsp::AudioBlock<float>& b) { cascade.process (b); }, channels, length);

    for (int ch = 1; ch < channels; ++ch)
        EXPECT_EQ (responses[(size_t) ch], responses[0]) << "channel " << ch;

    return responses[0];
}

// Covers 20 periods of the cutoff, so that the response has died away before its magnitude is
// taken: 10 Hz at 48000 Hz gives 96000 samples. For 1000 Hz that would be 960, and the floor of
// 4096 applies.
int responseLength (double rate, double cutoff) { return std::max (4096, (int) (rate * 20.0 / cutoff)); }

/** Analog Butterworth low-pass of order n at s, from its poles on the unit circle. */
std::complex<double> butterworthLowPass (std::complex<double> s, int n)
{
    std::complex<double> h = 1.0;
    for (int k = 0; k < n; ++k)
    {
        // The angles lie in the left half-plane, as a stable filter needs: n = 2 gives 135 and 225
        // degrees, n = 1 gives the pole -1. Each factor is 1 at s = 0, so the product has unity
        // gain there.
        const auto pole = std::polar (1.0, pi * (2.0 * k + n + 1.0) / (2.0 * n));
        h *= -pole / (s - pole);
    }
    return h;
}

/** Feeds a constant 1 in blocks; keeps channel 0's output when asked to. */
void processDc (FilterCascade& cascade, juce::AudioBuffer<float>& buffer, int samples, int blockSize,
                std::vector<float>* output = nullptr)
{
    // The cascade works in place, so the constant is written anew before each block. The buffer
    // must hold at least blockSize samples; 2000 samples in blocks of 512 end with a block of 464.
    for (int done = 0; done < samples; done += blockSize)
    {
        const auto n = std::min (blockSize, samples - done);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, n);

        cascade.process (juce::dsp::AudioBlock<float> (buffer).getSubBlock (0, (size_t) n));

        if (output != nullptr)
            output->insert (output->end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + n);
    }
}
} // namespace

TEST (FilterCascade, ButterworthTypesFollowTheirCurveAtEverySampleRate)
{
    struct Case
    {
        int type;
        double rate, cutoff;
        int order;
    };

    const Case cases[]{
        { FilterCascade::highPassButterworth, 44100, 100, 1 },  { FilterCascade::highPassButterworth, 48000, 20, 3 },
        { FilterCascade::highPassButterworth, 48000, 10, 4 },   { FilterCascade::highPassButterworth, 192000, 10, 4 },
        { FilterCascade::highPassButterworth, 48000, 1000, 8 }, { FilterCascade::highPassButterworth, 96000, 30, 2 },
        { FilterCascade::lowPassButterworth, 44100, 1000, 1 },  { FilterCascade::lowPassButterworth, 48000, 5000, 2 },
        { FilterCascade::lowPassButterworth, 96000, 200, 4 },   { FilterCascade::lowPassButterworth, 48000, 1000, 7 },
    };

    for (const auto& c : cases)
    {
        const auto response =
            cascadeResponse (c.type, c.rate, c.cutoff, 1.0, 1.0, c.order, responseLength (c.rate, c.cutoff));
        // A low-pass falls as the ratio grows and a high-pass as it shrinks, hence the sign. At a
        // warped ratio of 1 the curve gives about -3.01 dB for any order. The q passed above does
        // not enter it, so these types must ignore q.
        const auto exponent = (c.type == FilterCascade::highPassButterworth ? -2.0 : 2.0) * c.order;

        for (const auto ratio : { 0.5, 1.0, 2.0 })
        {
            const auto f = ratio * c.cutoff;
            const auto expected = -10.0 * std::log10 (1.0 + std::pow (warpedRatio (f, c.cutoff, c.rate), exponent));
            EXPECT_NEAR (toDb (magnitudeAt (response, f, c.rate)), expected, 0.01)
                << "type " << c.type << ", " << c.rate << " Hz, cutoff " << c.cutoff << ", order " << c.order << ", at "
                << f << " Hz";
        }
    }
}

TEST (FilterCascade, LowCutoffHighPassAddsNoNoiseFloor)
{
    // A steady sine through the order-4 high-pass at 10 Hz must come out as the closed-form response
    // predicts, with nothing left over but the rounding of the output to float.
    constexpr int order = 4;
    constexpr double cutoff = 10.0, amplitude = 0.5;

    for (const auto rate : { 48000.0, 192000.0 })
        for (const auto frequency : { 20.0, 1000.0 })
        {
            FilterCascade cascade;
            // A gain of 0 is passed, yet the expected sine has the full pass-band level: this type
            // must not apply the gain.
            cascade.setFilter (FilterCascade::highPassButterworth, (float) cutoff, 1.0f, 0.0f, order);
            cascade.prepare ({ rate, 512, 1 });

            const auto length = (int) (2.5 * rate);
            const auto w = 2.0 * pi * frequency / rate;
            juce::AudioBuffer<float> buffer (1, length);
            for (int n = 0; n < length; ++n)
                buffer.setSample (0, n, (float) (amplitude * std::sin (w * n)));

            juce::dsp::AudioBlock<float> block (buffer);
            for (int start = 0; start < length; start += 512)
                cascade.process (block.getSubBlock ((size_t) start, (size_t) std::min (512, length - start)));

            const auto s = std::complex<double> (0.0, warpedRatio (frequency, cutoff, rate));
            // Replacing s by 1 / s turns the low-pass into the high-pass of the same order: for
            // order 1, 1 / (s + 1) becomes s / (s + 1).
            const auto h = butterworthLowPass (1.0 / s, order);
            // The first 2 s let the start-up transient of the 10 Hz filter die out; the last 0.5
            // s, 24000 samples at 48 kHz, are compared.
            const auto from = (int) (2.0 * rate);
            // Both the magnitude and the phase of h enter the expected sine, so a wrong phase
            // counts as an error too. The limit of -130 dB is a difference of about 3.2e-7.
            const auto worst = BV::Test::largestDifference (
                length - from, [&] (int i) { return buffer.getSample (0, from + i); },
                [&] (int i) { return amplitude * std::abs (h) * std::sin (w * (from + i) + std::arg (h)); });

            EXPECT_LT (toDb (worst), -130.0) << rate << " Hz, sine at " << frequency << " Hz";
        }
}

TEST (FilterCascade, OrdersAboveEightActAsOrderEight)
{
    const auto length = responseLength (48000, 1000);
    EXPECT_EQ (cascadeResponse (FilterCascade::highPassButterworth, 48000, 1000, 1, 1, 12, length),
               cascadeResponse (FilterCascade::highPassButterworth, 48000, 1000, 1, 1, 8, length));
}

TEST (FilterCascade, MatchedAndPeakTypesHoldTheirGainsWhereTheyAreMatched)
{
    constexpr double rate = 48000, fc = 1000, nyquist = rate / 2;
    const auto x = nyquist / fc;
    // Magnitude of the analog second-order low-pass at half the sample rate, where x = 24. For q =
    // sqrt (0.5) the sum under the root is 1 + x^4, giving about 0.00174; the high-pass is x * x
    // times that, just under 1.
    const auto prototypeLowPass = [x] (double q)
    { return 1.0 / std::sqrt ((1 - x * x) * (1 - x * x) + x * x / (q * q)); };
    const auto prototypeHighPass = [&] (double q) { return x * x * prototypeLowPass (q); };
    const auto halfPower = std::sqrt (0.5);

    struct Case
    {
        int type, order;
        double gain, at, expected;
    };

    // The Nyquist types are checked at half the rate, the corner types at fc, where orders 2 and 4
    // must give half power, and the peaks at fc and 0 Hz. The order-3 Nyquist high-pass expects
    // just a second-order pair of q = 1, so its first-order part must add nothing there.
    const Case cases[]{
        { FilterCascade::lowPassMatchedNyquist, 2, 1, 0, 1 },
        { FilterCascade::lowPassMatchedNyquist, 2, 1, nyquist, prototypeLowPass (std::sqrt (0.5)) },
        { FilterCascade::lowPassMatchedNyquist, 3, 1, 0, 1 },
        { FilterCascade::lowPassMatchedCorner, 2, 1, 0, 1 },
        { FilterCascade::lowPassMatchedCorner, 2, 1, fc, halfPower },
        { FilterCascade::lowPassMatchedCorner, 4, 1, fc, halfPower },
        { FilterCascade::lowPassMatchedCorner, 3, 1, 0, 1 },
        { FilterCascade::highPassMatchedNyquist, 2, 1, nyquist, prototypeHighPass (std::sqrt (0.5)) },
        { FilterCascade::highPassMatchedNyquist, 3, 1, nyquist, prototypeHighPass (1.0) },
        { FilterCascade::highPassMatchedCorner, 2, 1, fc, halfPower },
        { FilterCascade::highPassMatchedCorner, 4, 1, fc, halfPower },
        { FilterCascade::peak, 2, 2, fc, 2 },
        { FilterCascade::peak, 2, 2, 0, 1 },
        { FilterCascade::peak, 2, 0.5, fc, 0.5 },
        { FilterCascade::peakMatched, 2, 2, fc, 2 },
        { FilterCascade::peakMatched, 2, 2, 0, 1 },
        { FilterCascade::peakMatched, 2, 0.5, fc, 0.5 },
        // The peak types are one biquad; other orders must neither silence nor add sections.
        { FilterCascade::peak, 4, 2, fc, 2 },
        { FilterCascade::peak, 3, 2, fc, 2 },
        { FilterCascade::peakMatched, 1, 2, fc, 2 },
        // An unknown type designs nothing and passes the signal.
        { 11, 2, 1, fc, 1 },
    };

    for (const auto& c : cases)
    {
        const auto response = cascadeResponse (c.type, rate, fc, 1.0, c.gain, c.order, 8192);
        EXPECT_NEAR (toDb (magnitudeAt (response, c.at, rate)), toDb (c.expected), 0.01)
            << "type " << c.type << ", order " << c.order << ", gain " << c.gain << ", at " << c.at << " Hz";
    }
}

TEST (FilterCascade, ShelvesAndTiltFollowTheButterworthShelfCurve)
{
    constexpr double rate = 48000, fc = 1000;

    for (const auto type : { FilterCascade::lowShelf, FilterCascade::highShelf, FilterCascade::tilt })
        for (const auto gain : { 4.0, 0.25 })
            for (int order = 1; order <= 4; ++order)
            {
                const auto response = cascadeResponse (type, rate, fc, 1.0, gain, order, 16384);

                for (const auto ratio : { 0.25, 1.0, 4.0 })
                {
                    const auto f = ratio * fc;
                    // With r the warped ratio to the power of twice the order, r = 1 gives a
                    // squared magnitude of g for both shelves and 1 for the tilt. Toward r = 0 the
                    // low shelf tends to g * g, the high shelf to 1 and the tilt to 1 / (g * g).
                    const auto r = std::pow (warpedRatio (f, fc, rate), 2.0 * order);
                    const auto g = gain;
                    // Shelves pass the square root of their gain at the corner; the tilt pivots there.
                    const auto squared = type == FilterCascade::lowShelf    ? (r + g) / (r + 1 / g)
                                         : type == FilterCascade::highShelf ? (g * g * r + g) / (r + g)
                                                                            : (g * g * r + 1) / (r + g * g);
                    EXPECT_NEAR (toDb (magnitudeAt (response, f, rate)), 10.0 * std::log10 (squared), 0.01)
                        << "type " << type << ", gain " << gain << ", order " << order << ", at " << f << " Hz";
                }
            }
}

TEST (FilterCascade, FrequencyGlidesGeometricallyInTenRedesignsEveryTwentySamples)
{
    constexpr double rate = 48000;
    constexpr int settle = 20, glide = 260;
    const auto input = noise (glide, 1);

    // The reference stays at rest and is redesigned by hand at the moments the glide should happen.
    FilterCascade gliding, reference;
    // Both take in 20 silent samples first, so the glide starts with the redesign counter at 0 and
    // the filter state still clear.
    for (auto* c : { &gliding, &reference })
    {
        c->setFilter (FilterCascade::lowPassButterworth, 100.0f, 1.0f, 1.0f, 2);
        c->prepare ({ rate, 512, 1 });
        juce::AudioBuffer<float> silence (1, settle);
        silence.clear();
        c->process (juce::dsp::AudioBlock<float> (silence));
    }

    gliding.setFrequency (1000.0f);

    for (int k = 1; k <= glide; ++k)
    {
        // Integer division counts the completed steps: k = 19 gives 0, 20 gives 1, and from 200 on
        // it stays at 10. The first step goes from 100 to about 125.9 Hz, and the 60 samples past
        // 200 check that the glide stops at 1000 Hz.
        const auto redesigns = std::min (k / 20, 10);
        const auto expected = 100.0 * std::pow (10.0, redesigns / 10.0);
        // The reference is redesigned before it runs sample k, so the glide's new coefficients
        // must already act on the 20th sample itself.
        if (k % 20 == 0 && k <= 200)
            reference.updateCoefficients ((float) expected, 1.0f, 1.0f);

        float a = input[(size_t) k - 1], b = a;
        float* pa[]{ &a };
        float* pb[]{ &b };
        gliding.process (juce::dsp::AudioBlock<float> (pa, 1, 1));
        reference.process (juce::dsp::AudioBlock<float> (pb, 1, 1));

        ASSERT_NEAR (gliding.getFrequency(), expected, expected * 1e-5) << "after sample " << k;
        ASSERT_NEAR (a, b, 1e-5f) << "sample " << k;
    }
}

TEST (FilterCascade, OrderChangeTakesEffectAtTheTwentiethSampleWithoutDropout)
{
    // A low-pass settled on a constant input puts out that constant whatever its order. Growing the
    // order must keep it until the redesign (the new section passes the signal, from a clear state),
    // and the redesign must come with the sample that brings the counter to 20, also over blocks of 16.
    // Runs of exactly 20 samples on the redesigning path leave the counter at 0.
    FilterCascade cascade;
    cascade.setFilter (FilterCascade::lowPassButterworth, 1000.0f, 1.0f, 1.0f, 4);
    cascade.prepare ({ 48000, 512, 2 });
    juce::AudioBuffer<float> buffer (2, 512);

    processDc (cascade, buffer, 20, 20);
    processDc (cascade, buffer, 2000, 512);
    // Dropping to order 2 and settling there comes first, so that the growth back to 4 takes in a
    // section that has run before and must start clear.
    cascade.setOrder (2);
    processDc (cascade, buffer, 20, 20);
    processDc (cascade, buffer, 800, 512);
    ASSERT_NEAR (buffer.getSample (0, 15), 1.0f, 1e-6f);

    cascade.setOrder (4);
    std::vector<float> output;
    // Sample 20 is the fourth of the second block, so the counter has to carry over the block
    // border for the last check to hold.
    processDc (cascade, buffer, 32, 16, &output);

    for (int i = 0; i < 19; ++i)
        EXPECT_NEAR (output[(size_t) i], 1.0f, 1e-6f) << "sample " << i + 1 << " after the change";
    EXPECT_GT (std::abs (output[19] - 1.0f), 1e-3f) << "the new design should act on sample 20";
}

TEST (FilterCascade, DesignsStayFiniteAndSensibleAtAndAboveHalfTheSampleRate)
{
    constexpr double rate = 32000;

    // Relies on the type constants being consecutive from lowPassButterworth to tilt. Half the
    // rate is 16000 Hz, so the three frequencies lie at and above it; the loop asks for finite
    // values, not for a curve.
    for (int type = FilterCascade::lowPassButterworth; type <= FilterCascade::tilt; ++type)
        for (const auto order : { 2, 3 })
            for (const auto frequency : { 16000.0f, 20000.0f, 30000.0f })
            {
                const auto response = cascadeResponse (type, rate, frequency, 1.0, 2.0, order, 4096, 2);
                const auto finite =
                    std::all_of (response.begin(), response.end(), [] (float v) { return std::isfinite (v); });
                EXPECT_TRUE (finite) << "type " << type << ", order " << order << ", " << frequency << " Hz";
            }

    // A low-pass asked for 20 kHz at 32 kHz is as open as it can be.
    const auto open = cascadeResponse (FilterCascade::lowPassButterworth, rate, 20000, 1, 1, 4, 4096, 2);
    EXPECT_NEAR (toDb (magnitudeAt (open, 1000, rate)), 0.0, 0.01);
}

TEST (FilterCascade, NeitherProcessingNorChangingSettingsAllocates)
{
    FilterCascade cascade;
    cascade.prepare ({ 48000, 512, 2 });
    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::dsp::AudioBlock<float> block (buffer);

    BV::Test::AllocationCounter counter;
    for (int type = 0; type <= FilterCascade::tilt; ++type)
        for (int order = 1; order <= 8; ++order)
        {
            // Order 1 is followed by order 8 below, and order 8 by order 1, so the settings jump
            // both ways. The 37-sample block is longer than the 20 samples between redesigns, so
            // the changes are acted on while allocations are counted.
            cascade.setFilter (type, 200.0f + 100.0f * (float) order, 1.2f, 2.0f, order);
            cascade.process (block);
            cascade.setOrder (9 - order);
            cascade.setType (10 - type);
            cascade.process (block.getSubBlock (0, 37));
        }
    cascade.process (block);
    cascade.reset();
    EXPECT_EQ (counter.count(), 0u);
}
