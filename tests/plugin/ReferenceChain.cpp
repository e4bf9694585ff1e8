/*
 * Computes what the channel chain should put out for one fixed set of parameter values, as a
 * yardstick for the processor. Whole channels pass through one step after another: mid/side
 * decoding, polarity and routing, phase shift, high-pass, delay, mono or width, and last a 2 by 2
 * gain matrix with optional mid/side encoding. Filters and delays start from silence on each call,
 * so the start of the output holds their settling. The order of the steps matters, because routing
 * and the width stage mix the channels that earlier steps treated separately.
 */
#include "ReferenceChain.h"

#include <cmath>
#include <vector>

namespace BV::Test
{
namespace
{
constexpr double pi = 3.14159265358979323846;

/** y = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2), direct form I. */
struct Biquad
{
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    // Filters in place. The history is local, so each call starts from zero and one channel cannot
    // affect the other. The input must be saved in x1 before v is overwritten.
    void run (std::vector<double>& x) const
    {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (auto& v : x)
        {
            const auto y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
};

/** Butterworth high-pass of order N: the analog prototype's pole pairs, each bilinear-transformed
    with the cutoff prewarped. */
void butterworthHighPass (std::vector<double>& x, double cutoff, int order, double rate)
{
    // The cutoff must stay below half the sample rate, where the tangent runs off to infinity.
    const auto k = std::tan (pi * cutoff / rate);

    // An odd order has one real pole, which becomes a first-order section. Order 3 is this section
    // plus one pair with damping 2 sin (pi / 6) = 1.
    if (order % 2 == 1)
        Biquad{ 1 / (1 + k), -1 / (1 + k), 0, (k - 1) / (k + 1), 0 }.run (x);

    for (int i = 1; i <= order / 2; ++i)
    {
        // The prototype's poles lie on the unit circle; pair i has damping 2 sin (pi (2i - 1) / (2N)).
        const auto damping = 2.0 * std::sin (pi * (2 * i - 1) / (2.0 * order));
        const auto d = 1 + damping * k + k * k;
        Biquad{ 1 / d, -2 / d, 1 / d, 2 * (k * k - 1) / d, (1 - damping * k + k * k) / d }.run (x);
    }
}

/** (wc - s) / (wc + s), bilinear-transformed with wc prewarped. */
void firstOrderAllPass (std::vector<double>& x, double frequency, double rate)
{
    // The gain is 1 at all frequencies; only the phase turns, from 0 degrees at DC through 90 at
    // the given frequency to 180 at the top.
    const auto k = std::tan (pi * frequency / rate);
    const auto c = (k - 1) / (k + 1);
    Biquad{ c, 1, 0, c, 0 }.run (x);
}

std::vector<double> delayed (const std::vector<double>& x, double delay)
{
    // A delay of 2.25 samples gives 0.75 x[n - 2] + 0.25 x[n - 3]; reads before the start count as
    // silence.
    const auto whole = (int) std::floor (delay);
    const auto fraction = delay - whole;
    std::vector<double> y (x.size(), 0.0);
    const auto at = [&] (long n) { return n >= 0 && n < (long) x.size() ? x[(size_t) n] : 0.0; };

    for (long n = 0; n < (long) x.size(); ++n)
        y[(size_t) n] = (1 - fraction) * at (n - whole) + fraction * at (n - whole - 1);
    return y;
}

// Runs from 0 at y = 0 to 1 at y = 1. The laws differ in the centre, y = 0.5: about 0.75 (-2.5 dB)
// for law 0, 0.707 for the default, 0.604 for law 2 and 0.5 for law 3.
double panLawGain (int law, double y)
{
    switch (law)
    {
        case 0:
            return std::sin (std::pow (y, 0.88925) * pi / 2);
        case 2:
            return (std::sin (y * pi / 2) + y) / 2;
        case 3:
            return y;
        default:
            return std::sin (y * pi / 2);
    }
}

// Unlike the pan laws, these give about 1 in the centre and differ at the end: y = 1 yields 1 for
// the default, then about 1.41, 1.68 and 2 for laws 1 to 3.
double balanceLawGain (int law, double y)
{
    switch (law)
    {
        case 1:
            return std::sqrt (2.0) * std::sin (y * pi / 2);
        case 2:
            return std::pow (10.0, 0.225) * std::pow (std::sin (y * pi / 2), 1.5);
        case 3:
            return 2 * std::pow (std::sin (y * pi / 2), 2.0);
        default:
            return std::min (4 * y * y, 1.0);
    }
}
} // namespace

juce::AudioBuffer<double> ReferenceChain::process (const juce::AudioBuffer<float>& input, double rate) const
{
    // at() throws on a missing identifier, so `values` must hold each parameter that the chosen
    // settings read.
    const auto v = [this] (const char* id) { return values.at (id); };
    const auto on = [&] (const char* id) { return v (id) >= 0.5; };
    const auto n = (size_t) input.getNumSamples();

    std::vector<double> l (n), r (n);
    for (size_t i = 0; i < n; ++i)
    {
        l[i] = input.getSample (0, (int) i);
        r[i] = input.getSample (inputs == 1 ? 0 : 1, (int) i);
    }

    const auto stereoOut = outputs == 2;
    if (stereoOut && midSideMode == 2)
        for (size_t i = 0; i < n; ++i)
        {
            // Side is half of right minus left throughout, so left is mid minus side. The encoding
            // at the end uses the same sign.
            const auto m = l[i], s = r[i];
            l[i] = m - s;
            r[i] = m + s;
        }

    // Routing and polarity.
    const auto sL = on ("PHASE_INVERT_L") ? -1.0 : 1.0;
    // A linked or mono input takes the left polarity on both channels.
    const auto sR = on ("PHASE_INVERT_LINK") || inputs == 1 ? sL : (on ("PHASE_INVERT_R") ? -1.0 : 1.0);
    for (size_t i = 0; i < n; ++i)
    {
        // Polarity belongs to the input channel and is applied before routing, so after a swap the
        // left output carries the right input's sign.
        const auto a = l[i] * sL, b = r[i] * sR;
        switch (stereoOut ? (int) v ("STEREO_MODE") : 0)
        {
            case 1:
                l[i] = r[i] = a / 2;
                break;
            case 2:
                l[i] = r[i] = b / 2;
                break;
            case 3:
                l[i] = b;
                r[i] = a;
                break;
            default:
                l[i] = a;
                r[i] = b;
                break;
        }
    }

    // A value of exactly 10 counts as off even when the section is enabled; the high-pass below
    // does the same.
    const auto phaseShiftOn = on ("PHASE_SHIFT_ENABLED") && v ("PHASE_SHIFT") != 10.0;
    if (phaseShiftOn)
        for (auto* x : { &l, &r })
            firstOrderAllPass (*x, v ("PHASE_SHIFT"), rate);

    // HP_SLOPE is an index from 0, so index 0 means a first-order filter.
    if (on ("HP_ENABLED") && v ("HP_FREQ") != 10.0)
        for (auto* x : { &l, &r })
            butterworthHighPass (*x, v ("HP_FREQ"), (int) v ("HP_SLOPE") + 1, rate);

    if (on ("TIMING_ENABLED"))
    {
        const auto inMs = on ("TIMING_TYPE");
        // Milliseconds become samples, often fractional: 7.3 ms at 48000 Hz is 350.4 samples.
        const auto dl = inMs ? v ("TIMING_MS_L") / 1000 * rate : v ("TIMING_SAMPLES_L");
        const auto dr = on ("TIMING_LINK") ? dl : (inMs ? v ("TIMING_MS_R") / 1000 * rate : v ("TIMING_SAMPLES_R"));
        l = delayed (l, dl);
        r = delayed (r, dr);
    }

    if (stereoOut && on ("MONO_MODE"))
    {
        for (size_t i = 0; i < n; ++i)
            l[i] = r[i] = (l[i] + r[i]) / 2;
    }
    else if (stereoOut)
    {
        std::vector<double> mid (n), side (n);
        for (size_t i = 0; i < n; ++i)
        {
            mid[i] = (l[i] + r[i]) / 2;
            side[i] = (r[i] - l[i]) / 2;
        }

        // Removing the lows from the side leaves them in the mid alone, which makes the bass mono.
        if (on ("BASS_MONO_ENABLED"))
            butterworthHighPass (side, v ("BASS_MONO_FREQ"), 3, rate);

        double midGain = 1, sideGain = 1;
        if (on ("WIDTH_ENABLED"))
        {
            // 100 leaves the signal as it is, and a side gain of 0 leaves only the mid in both
            // channels.
            sideGain = (on ("WIDTH_MODE") ? v ("SIDE_GAIN") : v ("WIDTH")) / 100;
            midGain = on ("WIDTH_MODE") ? v ("MID_GAIN") / 100 : 1.0;
        }

        for (size_t i = 0; i < n; ++i)
        {
            l[i] = mid[i] * midGain - side[i] * sideGain;
            r[i] = mid[i] * midGain + side[i] * sideGain;
        }
    }

    // Gain, trim and pan.
    double ll = 0, lr = 0, rl = 0, rr = 0;
    const auto trim = v ("TRIM") / 100;
    // Otherwise the matrix stays at zero: a GAIN of -60 means silence, not a factor of 0.001.
    if (trim > 0 && v ("GAIN") > -60)
    {
        const auto separate = stereoOut && on ("GAIN_MODE");
        // The all-pass inverts the highs, so this sign turns them upright again and leaves the
        // lows inverted.
        const auto polarity = phaseShiftOn ? -1.0 : 1.0;
        const auto eL = std::pow (10.0, (separate ? v ("GAIN_L") : v ("GAIN")) / 20) * trim * polarity;
        const auto eR = std::pow (10.0, (separate ? v ("GAIN_R") : v ("GAIN")) / 20) * trim * polarity;

        if (!stereoOut)
        {
            ll = eL;
        }
        else if (on ("PAN_MODE"))
        {
            // The first letter of each coefficient is the input, the second the output. The gain
            // follows the output, so lr uses eR. DUAL_PAN_L at -100 gives u = 0: the left input
            // goes to the left output only.
            const auto u = (v ("DUAL_PAN_L") + 100) / 200, w = (v ("DUAL_PAN_R") + 100) / 200;
            ll = panLawGain (panLaw, 1 - u) * eL;
            lr = panLawGain (panLaw, u) * eR;
            rl = panLawGain (panLaw, 1 - w) * eL;
            rr = panLawGain (panLaw, w) * eR;
        }
        else
        {
            // PAN 0 gives p = 0.5 and leaves both sides at about their own gain; -100 gives p = 0,
            // which silences the right.
            const auto p = (v ("PAN") + 100) / 200;
            ll = balanceLawGain (balanceLaw, 1 - p) * eL;
            rr = balanceLawGain (balanceLaw, p) * eR;
        }
    }

    juce::AudioBuffer<double> out (outputs, (int) n);
    for (size_t i = 0; i < n; ++i)
    {
        auto a = ll * l[i] + rl * r[i];
        auto b = lr * l[i] + rr * r[i];

        if (stereoOut && midSideMode == 1)
        {
            const auto m = (a + b) / 2, s = (b - a) / 2;
            a = m;
            b = s;
        }

        out.setSample (0, (int) i, a);
        if (stereoOut)
            out.setSample (1, (int) i, b);
    }
    return out;
}
} // namespace BV::Test
