/*
 * Filters audio in place through a cascade of up to four sections, with state kept per channel in
 * double precision. Type and order changes are stored and flagged; process picks the flag up and
 * redesigns at fixed sample intervals, so ramps move in steps while the audio runs. A redesign
 * goes from the smoothed settings through design, which writes unnormalised coefficients, to
 * updateCoefficients, which divides by a0 and fills the sections. runSections then sends channels
 * in pairs, with a single one left over, to a kernel compiled for the current section count.
 * prepare has to come first, as it supplies the sample rate and the channel states.
 */
#include "dsp/blocks/FilterCascade.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

/** Poles of an analog second-order section mapped exactly through z = e^(sT), with the quantities
    that the matched magnitude designs are written in. */
struct MatchedPoles
{
    // Quality must be above zero. Up to a damping of 1 (Q of 0.5 or more) the poles are a complex
    // pair and need the cosine; beyond that they are two real poles and need cosh. The forms meet
    // at Q = 0.5: for w0 = pi / 2, a1 = -2 e^(-pi / 2) = -0.416 and a2 = e^(-pi) = 0.043.
    MatchedPoles (double w0, double quality)
    {
        const auto zeta = 1.0 / (2.0 * quality);
        a2 = std::exp (-2.0 * zeta * w0);
        a1 = zeta <= 1.0 ? -2.0 * std::exp (-zeta * w0) * std::cos (std::sqrt (1.0 - zeta * zeta) * w0)
                         : -2.0 * std::exp (-zeta * w0) * std::cosh (std::sqrt (zeta * zeta - 1.0) * w0);
        // phi1 is sin^2 (w / 2), which runs from 0 at 0 Hz to 1 at Nyquist, and phi0 is its
        // complement. In this basis a squared magnitude is linear in its coefficients: A0 is the
        // denominator's value at 0 Hz, A1 its value at Nyquist, and A2 weights the term between
        // them.
        const auto s = std::sin (w0 / 2.0);
        phi1 = s * s;
        phi0 = 1.0 - phi1;
        A0 = (1.0 + a1 + a2) * (1.0 + a1 + a2);
        A1 = (1.0 - a1 + a2) * (1.0 - a1 + a2);
        A2 = -4.0 * a2;
        f0 = w0 / pi;
    }

    /** The denominator's squared magnitude at the corner, in the phi basis. */
    double atCorner() const noexcept { return A0 * phi0 + A1 * phi1 + 4.0 * phi0 * phi1 * A2; }

    // f0 is the corner as a fraction of Nyquist, so 0.5 means a quarter of the sample rate.
    double a1, a2, phi0, phi1, A0, A1, A2, f0;
};

// Keeps decaying states out of the denormal range. The threshold lies far below anything audible
// and far below the long tails of low cutoffs, which a float-sized threshold would cut short.
void snapToZero (double& v) noexcept
{
    // Written as a negation so that NaN, for which both comparisons are false, is also replaced by
    // zero and cannot stay in the recursion.
    if (!(v < -1.0e-15 || v > 1.0e-15))
        v = 0.0;
}
} // namespace

//==============================================================================
void FilterCascade::setFilter (int newType, float newFrequency, float newQ, float newGain, int newOrder) noexcept
{
    setOrder (newOrder);
    setType (newType);
    setFrequency (newFrequency);
    setQ (newQ);
    setGain (newGain);
}

void FilterCascade::setType (int newType) noexcept
{
    // The running coefficients stay as they are until process reaches the next redesign.
    type = newType;
    redesignRequested = true;
}

void FilterCascade::setOrder (int newOrder) noexcept
{
    // More than four sections would run past the per-channel state.
    order = std::clamp (newOrder, 1, maximumOrder);
    // An odd order needs one section more for its first-order part: order 5 gives 2 + 1 = 3, order
    // 4 gives 2.
    numSections = order / 2 + order % 2;
    redesignRequested = true;
}

//==============================================================================
void FilterCascade::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    // Allocates one state per channel; runSections leaves channels beyond this count unprocessed.
    states.assign (spec.numChannels, ChannelState{});
    reset();
}

void FilterCascade::reset() noexcept
{
    clearSections (0);
    runningSections = numSections;

    settings.reset (rampSteps);
    // Designs at once, so the first block after a reset already has coefficients for the current
    // settings and need not wait for the sample counter.
    updateCoefficients (settings.getFrequency(), settings.getQ(), settings.getGain());
    redesignPending = false;
    sampleCounter = 0;
}

void FilterCascade::clearSections (int first) noexcept
{
    for (auto& channel : states)
        std::fill (channel.begin() + first, channel.end(), State{});
}

//==============================================================================
void FilterCascade::addBiquad (const Design& biquad) noexcept
{
    // The bound keeps a further design from writing past the array; it would be dropped silently.
    if (numBiquadDesigns < maximumSections)
        biquadDesigns[(size_t) numBiquadDesigns++] = biquad;
}

void FilterCascade::design (double f, double cascadeQ, double g) noexcept
{
    numBiquadDesigns = 0;
    // An empty design has a0 = 0, which updateCoefficients turns into a pass-through section, so
    // nothing from an earlier type or order survives.
    firstOrderDesign = {};

    const auto fs = spec.sampleRate;
    // tan (pi f / fs) grows without bound as f nears half the sample rate, so f is capped at a
    // fixed fraction of the rate.
    f = std::min (f, maximumFrequencyRatio * fs);

    // With a cascade Q of 1, order 4 gives biquad Qs of 1 / (2 sin 22.5°) = 1.31 and 1 / (2 sin
    // 67.5°) = 0.54. The first is the most resonant, and it is the one the cascade's Q scales.
    const auto n = (double) order;
    const auto biquads = order / 2;
    const auto odd = order % 2 != 0;

    // Biquad i (from 1) of a Butterworth alignment; the cascade's Q scales the first one only.
    const auto butterworthQ = [&] (int i)
    { return (i == 1 ? cascadeQ : 1.0) / (2.0 * std::sin (pi * ((double) i - 0.5) / n)); };

    switch (type)
    {
        case lowPassButterworth:
        case highPassButterworth:
        {
            // Bilinear transform with the corner prewarped, so the digital corner falls exactly on
            // f.
            const auto t = std::tan (pi * f / fs);
            const auto lowPass = type == lowPassButterworth;

            // a0 is 1 + t here rather than 1; updateCoefficients divides it out. Low pass has gain
            // 2t / 2t = 1 at 0 Hz, high pass 2 / 2 = 1 at Nyquist.
            if (odd)
                firstOrderDesign = lowPass ? Design{ t, t, 0.0, 1.0 + t, t - 1.0, 0.0 }
                                           : Design{ 1.0, -1.0, 0.0, 1.0 + t, t - 1.0, 0.0 };

            for (int i = 1; i <= biquads; ++i)
            {
                // At f = fs / 4, t and K are 1. For order 2 and a cascade Q of 1, qi is 0.707, so
                // m = 1 / 3.414 = 0.293, a1 = 0 and a2 = 0.293 x 0.586 = 0.172.
                const auto qi = butterworthQ (i);
                const auto K = lowPass ? 1.0 / t : t;
                const auto m = 1.0 / (1.0 + K / qi + K * K);
                const auto a1 = lowPass ? 2.0 * m * (1.0 - K * K) : 2.0 * m * (K * K - 1.0);
                addBiquad ({ m, lowPass ? 2.0 * m : -2.0 * m, m, 1.0, a1, m * (1.0 - K / qi + K * K) });
            }
            break;
        }

        case lowPassMatchedNyquist:
        case lowPassMatchedCorner:
        case highPassMatchedNyquist:
        case highPassMatchedCorner:
        {
            const auto w0 = 2.0 * pi * f / fs;
            const auto lowPass = type == lowPassMatchedNyquist || type == lowPassMatchedCorner;

            if (odd)
            {
                // The analog pole maps to e^(-w0), without the bilinear transform's squeezing of
                // the top end.
                const auto p = std::exp (-w0);
                if (lowPass)
                {
                    // A fixed zero at -0.12, unity at 0 Hz.
                    const auto b0 = (1.0 - p) / 1.12;
                    firstOrderDesign = { b0, 0.12 * b0, 0.0, 1.0, -p, 0.0 };
                }
                else
                {
                    // The zero at z = 1 blocks 0 Hz, and the scale gives unity at Nyquist: (1 + p)
                    // / (1 + p).
                    firstOrderDesign = { (1.0 + p) / 2.0, -(1.0 + p) / 2.0, 0.0, 1.0, -p, 0.0 };
                }
            }

            for (int i = 1; i <= biquads; ++i)
            {
                const auto qi = butterworthQ (i);
                const MatchedPoles poles (w0, qi);
                const auto a1 = poles.a1, a2 = poles.a2, f0 = poles.f0;
                // The analog prototype's denominator magnitude at the Nyquist frequency. With f0 =
                // 0.5 and Q = 1 it is sqrt (0.5625 + 0.25) = 0.90, so the low pass should reach
                // 0.25 / 0.90 = 0.28 there and the high pass 1 / 0.90 = 1.11.
                const auto prototypeAtNyquist = std::sqrt ((1.0 - f0 * f0) * (1.0 - f0 * f0) + f0 * f0 / (qi * qi));

                switch (type)
                {
                    case lowPassMatchedNyquist:
                    {
                        // r0 and r1 are what the numerator must equal at 0 Hz and at Nyquist: the
                        // denominator there times the wanted gain. As b0 + b1 = r0 and b0 - b1 =
                        // r1, half their sum is b0.
                        const auto r0 = 1.0 + a1 + a2;
                        const auto r1 = (1.0 - a1 + a2) * f0 * f0 / prototypeAtNyquist;
                        const auto b0 = (r0 + r1) / 2.0;
                        addBiquad ({ b0, r0 - b0, 0.0, 1.0, a1, a2 });
                        break;
                    }
                    case lowPassMatchedCorner:
                    {
                        // The gain at the corner is set to Q, as in the analog filter, and the
                        // gain at 0 Hz to 1. With b2 = 0 the numerator has no B2 term, so B1
                        // follows from the corner value alone.
                        const auto R1 = poles.atCorner() * qi * qi;
                        const auto B1 = (R1 - poles.A0 * poles.phi0) / poles.phi1;
                        const auto b0 = (std::sqrt (poles.A0) + std::sqrt (B1)) / 2.0;
                        addBiquad ({ b0, std::sqrt (poles.A0) - b0, 0.0, 1.0, a1, a2 });
                        break;
                    }
                    case highPassMatchedNyquist:
                    {
                        // The numerator b0 (1 - z^-1)^2 equals 4 b0 at Nyquist, hence the division
                        // by 4.
                        const auto b0 = (1.0 - a1 + a2) / prototypeAtNyquist / 4.0;
                        addBiquad ({ b0, -2.0 * b0, b0, 1.0, a1, a2 });
                        break;
                    }
                    // Reached for highPassMatchedCorner alone, since the outer cases admit no
                    // other type. The numerator's magnitude at the corner is 4 b0 phi1, and b0
                    // makes the gain there equal Q.
                    default:
                    {
                        const auto b0 = qi * std::sqrt (poles.atCorner()) / (4.0 * poles.phi1);
                        addBiquad ({ b0, -2.0 * b0, b0, 1.0, a1, a2 });
                        break;
                    }
                }
            }
            break;
        }

        case peak:
        {
            // The array comes in the order b0, b1, b2, a0, a1, a2, the same as the design's
            // fields. g is a linear factor, not decibels.
            const auto c = juce::dsp::IIR::ArrayCoefficients<double>::makePeakFilter (fs, f, cascadeQ, g);
            addBiquad ({ c[0], c[1], c[2], c[3], c[4], c[5] });
            break;
        }

        case peakMatched:
        {
            const MatchedPoles poles (2.0 * pi * f / fs, cascadeQ);
            const auto phi0 = poles.phi0, phi1 = poles.phi1, A0 = poles.A0, A1 = poles.A1, A2 = poles.A2;
            // R1 asks for a gain of g at the corner. R2 is the slope of the squared numerator
            // there; making it g^2 times the denominator's slope gives the response a zero slope
            // at f, so the peak sits on f. B0 = A0 keeps 0 Hz at unity.
            const auto R1 = poles.atCorner() * g * g;
            const auto R2 = (A1 - A0 + 4.0 * (phi0 - phi1) * A2) * g * g;
            const auto B0 = A0;
            const auto B2 = (R1 - R2 * phi1 - B0) / (4.0 * phi1 * phi1);
            const auto B1 = R2 + B0 + 4.0 * (phi1 - phi0) * B2;
            // Turns the squared magnitudes back into coefficients. For g = 1 the B values equal
            // the A values, so W = 1 + a2, b0 = 1, b1 = a1 and b2 = a2, and the section is flat.
            const auto W = (std::sqrt (B0) + std::sqrt (B1)) / 2.0;
            const auto b0 = (W + std::sqrt (W * W + B2)) / 2.0;
            const auto b1 = (std::sqrt (B0) - std::sqrt (B1)) / 2.0;
            addBiquad ({ b0, b1, -B2 / (4.0 * b0), 1.0, poles.a1, poles.a2 });
            break;
        }

        case lowShelf:
        case highShelf:
        case tilt:
        {
            // The corner moves with the gain so that the shelf's midpoint stays at f.
            const auto s = type == lowShelf ? std::sqrt (g) : (type == highShelf ? 1.0 / std::sqrt (g) : 1.0 / g);
            const auto t = std::tan (pi * f / fs) * std::pow (s, -1.0 / n);
            // The gain is spread evenly over the order: a first-order section contributes root and
            // a biquad root squared. A low shelf with g = 8 and order 3 has root = 2, so the two
            // sections give 2 x 4 = 8 at 0 Hz. The tilt goes from 1 / g at 0 Hz to g at Nyquist. g
            // must be above zero.
            const auto root = std::pow (g, 1.0 / n);
            const auto inverseRoot = std::pow (g, -1.0 / n);
            const auto tt = t * t;

            if (odd)
            {
                const auto d = t + 1.0;
                const auto a1 = (t - 1.0) / d;
                if (type == lowShelf)
                    firstOrderDesign = { (t * root + 1.0) / d, (t * root - 1.0) / d, 0.0, 1.0, a1, 0.0 };
                else if (type == highShelf)
                    firstOrderDesign = { (t + root) / d, (t - root) / d, 0.0, 1.0, a1, 0.0 };
                else
                    firstOrderDesign = {
                        (t * inverseRoot + root) / d, (t * inverseRoot - root) / d, 0.0, 1.0, a1, 0.0
                    };
            }

            for (int i = 0; i < biquads; ++i)
            {
                // v is t divided by the biquad's Butterworth Q. i counts from 0 here, so the angle
                // is the one butterworthQ uses for i + 1, and again the cascade's Q affects just
                // the first biquad.
                auto v = 2.0 * t * std::sin ((2.0 * i + 1.0) * pi / (2.0 * n));
                if (i == 0)
                    v /= cascadeQ;

                const auto d = 1.0 + v + tt;
                const auto a1 = 2.0 * (tt - 1.0) / d;
                const auto a2 = (1.0 - v + tt) / d;

                if (type == lowShelf)
                {
                    const auto gg = root * root * tt;
                    addBiquad (
                        { (gg + root * v + 1.0) / d, 2.0 * (gg - 1.0) / d, (gg - root * v + 1.0) / d, 1.0, a1, a2 });
                }
                else if (type == highShelf)
                {
                    const auto hh = root * root;
                    addBiquad (
                        { (root * v + tt + hh) / d, 2.0 * (tt - hh) / d, (tt - root * v + hh) / d, 1.0, a1, a2 });
                }
                else
                {
                    const auto u = inverseRoot, gg = root * root, uu = u * u * tt;
                    addBiquad ({ (root * u * v + uu + gg) / d, 2.0 * (uu - gg) / d, (uu - root * u * v + gg) / d, 1.0,
                                 a1, a2 });
                }
            }
            break;
        }

        // An unknown type adds no designs, so the cascade passes its input through.
        default:
            break;
    }
}

void FilterCascade::updateCoefficients (float newFrequency, float newQ, float newGain) noexcept
{
    design (newFrequency, newQ, newGain);

    // Odd orders lead with the first-order section. The peak types are one biquad whatever the order.
    const auto leadingFirstOrder = order % 2 != 0 && type != peak && type != peakMatched;

    // Runs over the full section array, not just the sections in use, so coefficients of a former,
    // higher order are overwritten.
    for (int s = 0; s < maximumSections; ++s)
    {
        // Order 5 puts the first-order design in section 0, biquads 0 and 1 in sections 1 and 2,
        // and a pass-through in section 3. A peak of order 4 has its biquad in section 0 and
        // pass-throughs after it.
        const auto index = leadingFirstOrder ? s - 1 : s;
        const auto d =
            index < 0 ? firstOrderDesign : (index < numBiquadDesigns ? biquadDesigns[(size_t) index] : Design{});

        // A section without a design passes its input unchanged.
        sections[(size_t) s] =
            d.a0 == 0.0 ? Section{} : Section{ d.b0 / d.a0, d.b1 / d.a0, d.b2 / d.a0, d.a1 / d.a0, d.a2 / d.a0 };
    }
}

void FilterCascade::redesign() noexcept
{
    // The settings move on before the design, so a ramp advances once per redesign and not once
    // per sample.
    settings.advance();
    updateCoefficients (settings.getFrequency(), settings.getQ(), settings.getGain());
    redesignPending = false;
}

//==============================================================================
namespace
{
using Pair = juce::dsp::SIMDRegister<double>;

/** The two-channel cascade with both channels in one SIMD register of two doubles. */
template <int sectionCount, typename Sections, typename States>
void runPairedCascade (const Sections& sections, float* left, float* right, States& z1s, States& z2s,
                       size_t count) noexcept
{
    Pair b0[sectionCount], b1[sectionCount], b2[sectionCount], a1[sectionCount], a2[sectionCount];
    Pair z1[sectionCount], z2[sectionCount];

    for (int s = 0; s < sectionCount; ++s)
    {
        const auto& c = sections[(size_t) s];
        b0[s] = Pair::expand (c.b0);
        b1[s] = Pair::expand (c.b1);
        b2[s] = Pair::expand (c.b2);
        a1[s] = Pair::expand (c.a1);
        a2[s] = Pair::expand (c.a2);
        z1[s] = Pair::fromRawArray (z1s[s]);
        z2[s] = Pair::fromRawArray (z2s[s]);
    }

    // The register's raw loads and stores need aligned memory; 16 bytes suit two doubles.
    alignas (16) double io[2];

    for (size_t i = 0; i < count; ++i)
    {
        io[0] = (double) left[i];
        io[1] = (double) right[i];
        auto x = Pair::fromRawArray (io);

        for (int s = 0; s < sectionCount; ++s)
        {
            // Transposed direct form II. The order matters: y needs the old z1, and the new z1
            // needs the old z2, so z2 is written last. The output then becomes the next section's
            // input.
            const auto y = b0[s] * x + z1[s];
            z1[s] = (b1[s] * x + z2[s]) - a1[s] * y;
            z2[s] = b2[s] * x - a2[s] * y;
            x = y;
        }

        x.copyToRawArray (io);
        left[i] = (float) io[0];
        right[i] = (float) io[1];
    }

    for (int s = 0; s < sectionCount; ++s)
    {
        z1[s].copyToRawArray (z1s[s]);
        z2[s].copyToRawArray (z2s[s]);
    }
}
} // namespace

template <int sectionCount, int channelCount>
void FilterCascade::runCascade (float* const* channels, ChannelState* const* channelStates, size_t count) const noexcept
{
    // Depends on the target's SIMD width. Where a register does not hold exactly two doubles,
    // stereo pairs take the scalar loop below, as single channels do.
    if constexpr (channelCount == 2 && Pair::size() == 2)
    {
        // Regrouped from per channel to per section, so that one register loads the same state of
        // both channels. Rows of two doubles keep each row on a 16-byte boundary.
        alignas (16) double z1s[sectionCount][2], z2s[sectionCount][2];
        for (int s = 0; s < sectionCount; ++s)
            for (int ch = 0; ch < 2; ++ch)
            {
                z1s[s][ch] = (*channelStates[ch])[(size_t) s].s1;
                z2s[s][ch] = (*channelStates[ch])[(size_t) s].s2;
            }

        runPairedCascade<sectionCount> (sections, channels[0], channels[1], z1s, z2s, count);

        for (int s = 0; s < sectionCount; ++s)
            for (int ch = 0; ch < 2; ++ch)
            {
                (*channelStates[ch])[(size_t) s].s1 = z1s[s][ch];
                (*channelStates[ch])[(size_t) s].s2 = z2s[s][ch];
            }
        return;
    }

    // Coefficients and state are worked on in local copies, and the channel states are updated
    // after the last sample.
    std::array<Section, (size_t) sectionCount> c;
    double z1[sectionCount][channelCount], z2[sectionCount][channelCount];

    for (int s = 0; s < sectionCount; ++s)
    {
        c[(size_t) s] = sections[(size_t) s];
        for (int ch = 0; ch < channelCount; ++ch)
        {
            z1[s][ch] = (*channelStates[ch])[(size_t) s].s1;
            z2[s][ch] = (*channelStates[ch])[(size_t) s].s2;
        }
    }

    for (size_t i = 0; i < count; ++i)
    {
        double x[channelCount];
        for (int ch = 0; ch < channelCount; ++ch)
            x[ch] = (double) channels[ch][i];

        for (int s = 0; s < sectionCount; ++s)
        {
            for (int ch = 0; ch < channelCount; ++ch)
            {
                const auto y = c[(size_t) s].b0 * x[ch] + z1[s][ch];
                z1[s][ch] = (c[(size_t) s].b1 * x[ch] + z2[s][ch]) - c[(size_t) s].a1 * y;
                z2[s][ch] = c[(size_t) s].b2 * x[ch] - c[(size_t) s].a2 * y;
                x[ch] = y;
            }
        }

        for (int ch = 0; ch < channelCount; ++ch)
            channels[ch][i] = (float) x[ch];
    }

    for (int s = 0; s < sectionCount; ++s)
        for (int ch = 0; ch < channelCount; ++ch)
        {
            (*channelStates[ch])[(size_t) s].s1 = z1[s][ch];
            (*channelStates[ch])[(size_t) s].s2 = z2[s][ch];
        }
}

void FilterCascade::runSections (const juce::dsp::AudioBlock<float>& block, size_t start, size_t count) noexcept
{
    using Kernel = void (FilterCascade::*) (float* const*, ChannelState* const*, size_t) const noexcept;
    static constexpr Kernel pairs[]{ &FilterCascade::runCascade<1, 2>, &FilterCascade::runCascade<2, 2>,
                                     &FilterCascade::runCascade<3, 2>, &FilterCascade::runCascade<4, 2> };
    static constexpr Kernel singles[]{ &FilterCascade::runCascade<1, 1>, &FilterCascade::runCascade<2, 1>,
                                       &FilterCascade::runCascade<3, 1>, &FilterCascade::runCascade<4, 1> };

    // setOrder keeps the order at 1 or more, so the subtraction cannot wrap around, and both
    // tables have an entry for one to four sections.
    const auto kernel = (size_t) numSections - 1;
    const auto numChannels = std::min (block.getNumChannels(), states.size());
    size_t ch = 0;

    // Channels go through in pairs: both share the coefficients, so one loop serves two.
    for (; ch + 1 < numChannels; ch += 2)
    {
        float* channels[]{ block.getChannelPointer (ch) + start, block.getChannelPointer (ch + 1) + start };
        ChannelState* channelStates[]{ &states[ch], &states[ch + 1] };
        (this->*pairs[kernel]) (channels, channelStates, count);
    }

    // The last channel of an odd count: five channels run as two pairs and this one.
    if (ch < numChannels)
    {
        float* channels[]{ block.getChannelPointer (ch) + start };
        ChannelState* channelStates[]{ &states[ch] };
        (this->*singles[kernel]) (channels, channelStates, count);
    }
}

void FilterCascade::process (const juce::dsp::AudioBlock<float>& block) noexcept
{
    jassert (block.getNumChannels() <= states.size());
    const auto numSamples = block.getNumSamples();

    // Taking the flag with an exchange leaves a request made after this point for the next block.
    // The pending flag then holds it across blocks shorter than the interval.
    if (redesignRequested.exchange (false))
        redesignPending = true;

    // Sections that were idle still hold state from when they last ran, which would be heard as a
    // click. Going from order 4 to 6 clears sections 2 and 3.
    if (numSections > runningSections)
        clearSections (runningSections);
    runningSections = numSections;

    // With nothing to redesign the whole block runs at once, and the sample counter keeps its
    // place for the next change.
    if (!redesignPending && !isSmoothing())
    {
        runSections (block, 0, numSamples);
    }
    else
    {
        // Sample by sample in effect: the counter counts every sample and the sample that brings it
        // to the interval is filtered with the new design. Runs between redesigns go through at once.
        size_t done = 0;
        // The path is chosen once per block, so after a ramp ends inside the block the remaining
        // intervals are still redesigned, with settled values.
        while (done < numSamples)
        {
            if (sampleCounter + 1 >= updateInterval)
            {
                sampleCounter = 0;
                redesign();
                runSections (block, done, 1);
                ++done;
                continue;
            }

            // The test above guarantees at least one sample, so the loop always moves on. For an
            // interval of 32 with the counter at 0, 31 samples run with the old design, and the
            // 32nd triggers the redesign and runs alone.
            const auto run = std::min (numSamples - done, (size_t) (updateInterval - 1 - sampleCounter));
            runSections (block, done, run);
            sampleCounter += (int) run;
            done += run;
        }
    }

    // Once per block is enough to stop a decaying tail from lingering in the denormal range, and
    // it keeps the test out of the sample loops.
    for (auto& channel : states)
        for (int s = 0; s < numSections; ++s)
        {
            snapToZero (channel[(size_t) s].s1);
            snapToZero (channel[(size_t) s].s2);
        }
}
