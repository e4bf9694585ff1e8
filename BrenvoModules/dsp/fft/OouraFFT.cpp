#include "dsp/fft/OouraFFT.h"

#include <cmath>

namespace juce::vexa
{
namespace
{
// Twiddle factors come from a rotation recurrence, restarted from an exact sine and cosine every
// so many steps, so that rounding cannot pile up along a long stage.
constexpr int twiddleRestart = 64;

struct Rotation
{
    float re, im;
};

inline Rotation exactRotation (double angle) noexcept { return { (float) std::cos (angle), (float) std::sin (angle) }; }

inline Rotation multiply (Rotation a, Rotation b) noexcept
{
    return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re };
}

/** Two radix-2 decimation-in-frequency stages at once over blocks of length L (a radix-2^2
    butterfly), with the exponent sign given. The output stays in bit-reversed order. */
void radix4Stage (float* a, int numPoints, int L, float sign) noexcept
{
    const int quarter = L / 4;
    const double step = sign * MathConstants<double>::twoPi / L;

    Rotation w1[twiddleRestart], w2[twiddleRestart], w3[twiddleRestart];

    for (int chunk = 0; chunk < quarter; chunk += twiddleRestart)
    {
        const int count = jmin (twiddleRestart, quarter - chunk);
        const auto delta = exactRotation (step);
        auto w = exactRotation (step * chunk);

        for (int j = 0; j < count; ++j)
        {
            w1[j] = w;
            w2[j] = multiply (w, w);
            w3[j] = multiply (w2[j], w);
            w = multiply (w, delta);
        }

        for (int block = 0; block < numPoints; block += L)
        {
            float* x0 = a + 2 * (block + chunk);
            float* x1 = x0 + 2 * quarter;
            float* x2 = x1 + 2 * quarter;
            float* x3 = x2 + 2 * quarter;

            for (int j = 0; j < count; ++j)
            {
                const int re = 2 * j, im = re + 1;

                const float t0r = x0[re] + x2[re], t0i = x0[im] + x2[im];
                const float t1r = x1[re] + x3[re], t1i = x1[im] + x3[im];
                const float t2r = x0[re] - x2[re], t2i = x0[im] - x2[im];
                // (x1 - x3) turned by a quarter: times i for a positive exponent, times -i else.
                const float dr = -sign * (x1[im] - x3[im]), di = sign * (x1[re] - x3[re]);

                x0[re] = t0r + t1r;
                x0[im] = t0i + t1i;

                const float ur = t0r - t1r, ui = t0i - t1i;
                x1[re] = ur * w2[j].re - ui * w2[j].im;
                x1[im] = ur * w2[j].im + ui * w2[j].re;

                const float vr = t2r + dr, vi = t2i + di;
                x2[re] = vr * w1[j].re - vi * w1[j].im;
                x2[im] = vr * w1[j].im + vi * w1[j].re;

                const float yr = t2r - dr, yi = t2i - di;
                x3[re] = yr * w3[j].re - yi * w3[j].im;
                x3[im] = yr * w3[j].im + yi * w3[j].re;
            }
        }
    }
}

void bitReverse (float* a, int numPoints) noexcept
{
    for (int i = 0, j = 0; i < numPoints; ++i)
    {
        if (i < j)
        {
            std::swap (a[2 * i], a[2 * j]);
            std::swap (a[2 * i + 1], a[2 * j + 1]);
        }

        int bit = numPoints >> 1;

        while ((j & bit) != 0)
        {
            j ^= bit;
            bit >>= 1;
        }

        j |= bit;
    }
}

/** In-place complex transform of numPoints (a power of two) values in natural order, unscaled,
    with the exponent sign * 2*pi*i*jk/numPoints. */
void complexTransform (float* a, int numPoints, float sign) noexcept
{
    if (numPoints < 2)
        return;

    int L = numPoints;

    for (; L >= 4; L /= 4)
        radix4Stage (a, numPoints, L, sign);

    if (L == 2)
    {
        for (int i = 0; i < 2 * numPoints; i += 4)
        {
            const float r = a[i] - a[i + 2], im = a[i + 1] - a[i + 3];
            a[i] += a[i + 2];
            a[i + 1] += a[i + 3];
            a[i + 2] = r;
            a[i + 3] = im;
        }
    }

    bitReverse (a, numPoints);
}

/** Rotation e^(-2*pi*i*k/n) for k = first, first + 1, ..., handed out in turn. */
struct HalfSpectrumTwiddle
{
    HalfSpectrumTwiddle (int n) noexcept : step (-MathConstants<double>::twoPi / n), delta (exactRotation (step)) {}

    Rotation next (int k) noexcept
    {
        current = ((k - 1) % twiddleRestart == 0) ? exactRotation (step * k) : multiply (current, delta);
        return current;
    }

    double step;
    Rotation delta;
    Rotation current{ 1.0f, 0.0f };
};
} // namespace

void OouraFFT::perform (const float* input, float* output, bool inverse) const noexcept
{
    const int n = 1 << order;

    std::copy (input, input + 2 * n, output);
    complexTransform (output, n, inverse ? 1.0f : -1.0f);

    if (inverse)
        FloatVectorOperations::multiply (output, 1.0f / (float) n, 2 * n);
}

void OouraFFT::performRealOnlyForwardTransform (float* data, bool onlyCalculateNonNegativeFrequencies) const noexcept
{
    if (order == 0)
        return;

    const int n = 1 << order, half = n / 2;

    // The n real samples, read as n/2 complex values, give the spectra of the even and the odd
    // samples at once; the pass below separates them and joins them into bins 1 .. n/2 - 1.
    complexTransform (data, half, -1.0f);

    HalfSpectrumTwiddle twiddle (n);

    for (int k = 1; k <= half / 2; ++k)
    {
        const int m = half - k;
        const float ar = data[2 * k], ai = data[2 * k + 1];
        const float br = data[2 * m], bi = data[2 * m + 1];

        const float er = 0.5f * (ar + br), ei = 0.5f * (ai - bi);   // even samples' bin k
        const float orr = 0.5f * (ai + bi), oi = -0.5f * (ar - br); // odd samples' bin k
        const auto w = twiddle.next (k);
        const float wor = orr * w.re - oi * w.im, woi = orr * w.im + oi * w.re;

        data[2 * k] = er + wor;
        data[2 * k + 1] = ei + woi;

        if (m != k)
        {
            data[2 * m] = er - wor;
            data[2 * m + 1] = woi - ei;
        }
    }

    const float x0 = data[0], x1 = data[1];
    data[0] = x0 + x1;
    data[1] = 0.0f;
    data[n] = x0 - x1;
    data[n + 1] = 0.0f;

    if (!onlyCalculateNonNegativeFrequencies)
    {
        for (int k = half + 1; k < n; ++k)
        {
            data[2 * k] = data[2 * (n - k)];
            data[2 * k + 1] = -data[2 * (n - k) + 1];
        }
    }
}

void OouraFFT::performRealOnlyInverseTransform (float* data) const noexcept
{
    if (order == 0)
        return;

    const int n = 1 << order, half = n / 2;

    // Bins above n/2 are not input; their imaginary parts are left negated, as this engine always has.
    for (int i = n + 1; i < 2 * n; i += 2)
        data[i] = -data[i];

    HalfSpectrumTwiddle twiddle (n);

    for (int k = 1; k <= half / 2; ++k)
    {
        const int m = half - k;
        const float ar = data[2 * k], ai = data[2 * k + 1];
        const float br = data[2 * m], bi = data[2 * m + 1];

        const float er = 0.5f * (ar + br), ei = 0.5f * (ai - bi);
        const float dr = 0.5f * (ar - br), di = 0.5f * (ai + bi);
        const auto w = twiddle.next (k);
        // Odd samples' bin k: the difference turned back by the conjugate twiddle.
        const float orr = dr * w.re + di * w.im, oi = di * w.re - dr * w.im;

        data[2 * k] = er - oi;
        data[2 * k + 1] = ei + orr;

        if (m != k)
        {
            data[2 * m] = er + oi;
            data[2 * m + 1] = orr - ei;
        }
    }

    const float x0 = data[0], xn = data[n];
    data[0] = 0.5f * (x0 + xn);
    data[1] = 0.5f * (x0 - xn);

    complexTransform (data, half, 1.0f);
    FloatVectorOperations::multiply (data, 2.0f / (float) n, n);
}
} // namespace juce::vexa
