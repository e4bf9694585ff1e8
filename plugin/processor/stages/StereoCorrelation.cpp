#include "processor/stages/StereoCorrelation.h"

namespace
{
constexpr int minimumHistory = 1024;
constexpr float silence = 0.001f;

int sign (float x) noexcept { return (x > 0.0f) - (x < 0.0f); }

/** l r / (|l| |r|), which is the product of the signs: 0 when either sample is 0, and never
    0 / 0 for samples whose product underflows. */
int agreement (float l, float r) noexcept { return sign (l) * sign (r); }

int audible (float l, float r) noexcept { return l * l + r * r >= silence * silence ? 1 : 0; }

/** Adds the contributions of n samples to the two counts (or takes them out, with sign -1). */
void count (const float* l, const float* r, int n, int direction, int& signSum, int& audibleCount) noexcept
{
    int signs = 0, audibles = 0;
    for (int i = 0; i < n; ++i)
    {
        signs += agreement (l[i], r[i]);
        audibles += audible (l[i], r[i]);
    }
    signSum += direction * signs;
    audibleCount += direction * audibles;
}
} // namespace

void StereoCorrelation::prepare (int maximumBlockSize)
{
    history.setSize (2, std::max (minimumHistory, maximumBlockSize));
    reset();
}

void StereoCorrelation::reset() noexcept
{
    history.fill (0.0f);
    signSum = 0;
    audibleCount = 0;
}

float StereoCorrelation::process (const juce::dsp::AudioBlock<float>& stereo) noexcept
{
    const auto length = history.getLength();
    const auto n = std::min ((int) stereo.getNumSamples(), length);
    const auto newest = stereo.getSubsetChannelBlock (0, 2).getSubBlock (stereo.getNumSamples() - (size_t) n);

    // Take out the samples the block overwrites, then add the block's own.
    const auto& ring = history.getBuffer();
    const auto* oldL = ring.getReadPointer (0);
    const auto* oldR = ring.getReadPointer (1);
    const auto start = history.getWritePosition();
    const auto first = std::min (n, length - start);
    count (oldL + start, oldR + start, first, -1, signSum, audibleCount);
    count (oldL, oldR, n - first, -1, signSum, audibleCount);

    count (newest.getChannelPointer (0), newest.getChannelPointer (1), n, 1, signSum, audibleCount);

    history.write (newest, 1.0f);

    if (audibleCount == 0)
        return 0.0f;

    return juce::jlimit (-1.0f, 1.0f, (float) signSum / (float) length);
}
