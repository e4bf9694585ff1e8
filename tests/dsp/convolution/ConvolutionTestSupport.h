#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include "support/TestSignals.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace juce::vexa::TestSupport
{
using Signal = std::vector<float>;

inline Signal noise (size_t length, unsigned seed, float amplitude = 1.0f)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    Signal s (length);
    for (auto& x : s)
        x = dist (rng);
    return s;
}

/** A response that decays like a room's, so that its peak is not at the end. */
inline Signal decayingNoise (size_t length, unsigned seed)
{
    auto s = noise (length, seed);
    for (size_t i = 0; i < length; ++i)
        s[i] *= (float) std::exp (-3.0 * (double) i / (double) length);
    return s;
}

/** The defining sum, in double precision, over the first outputLength samples. */
inline std::vector<double> directConvolution (const Signal& x, const Signal& h, size_t outputLength)
{
    std::vector<double> y (outputLength, 0.0);
    for (size_t t = 0; t < outputLength; ++t)
    {
        double sum = 0.0;
        for (size_t j = 0; j < h.size() && j <= t; ++j)
            if (t - j < x.size())
                sum += (double) h[j] * (double) x[t - j];
        y[t] = sum;
    }
    return y;
}

/** Largest difference between actual[first..] and expected delayed by `delay`, in dB of the
    expected signal's peak. */
inline double errorDb (const Signal& actual, const std::vector<double>& expected, size_t delay, size_t first = 0)
{
    const auto peak =
        std::max (1.0e-30, BV::Test::peak ((int) expected.size(), [&] (int t) { return expected[(size_t) t]; }));
    const auto error = BV::Test::largestDifference (
        (int) (actual.size() - std::min (first, actual.size())), [&] (int i) { return actual[first + (size_t) i]; },
        [&] (int i)
        {
            const auto t = first + (size_t) i;
            return t >= delay && t - delay < expected.size() ? expected[t - delay] : 0.0;
        });
    return 20.0 * std::log10 (std::max (error, 1.0e-300) / peak);
}

/** Irregular call sizes between 1 and maximum, repeatable. */
inline std::vector<size_t> irregularCallSizes (size_t total, size_t maximum, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_int_distribution<size_t> dist (1, maximum);
    std::vector<size_t> sizes;
    for (size_t done = 0; done < total;)
    {
        const auto n = std::min (dist (rng), total - done);
        sizes.push_back (n);
        done += n;
    }
    return sizes;
}

/** A 32-bit WAV file of the given channels, all as long as the first. */
inline File writeWav (const File& file, const std::vector<Signal>& channels, double rate)
{
    file.deleteFile();
    auto stream = file.createOutputStream();
    const std::unique_ptr<AudioFormatWriter> writer (
        WavAudioFormat().createWriterFor (stream.release(), rate, (unsigned) channels.size(), 32, {}, 0));
    AudioBuffer<float> buffer ((int) channels.size(), (int) channels[0].size());
    for (int ch = 0; ch < (int) channels.size(); ++ch)
        buffer.copyFrom (ch, 0, channels[(size_t) ch].data(), (int) channels[0].size());
    writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    return file;
}

/** The WAV file's bytes with its data chunk claiming about 2^29 frames. */
inline MemoryBlock withHugeLengthClaim (const File& wav)
{
    MemoryBlock bytes;
    wav.loadFileAsData (bytes);
    auto* data = static_cast<uint8*> (bytes.getData());
    for (size_t i = 12; i + 8 < bytes.getSize(); ++i)
        if (std::memcmp (data + i, "data", 4) == 0)
        {
            const uint32 huge = 0x7ffffff0u;
            std::memcpy (data + i + 4, &huge, 4);
        }
    return bytes;
}

/** A scratch folder, gone with the object. */
struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    File folder = File::createTempFile ("responses");
};
} // namespace juce::vexa::TestSupport
