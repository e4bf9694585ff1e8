#pragma once

#include "brenvo_plugins_opengl/analysis/LevelFollower.h"
#include "brenvo_plugins_opengl/analysis/VisualizersDSP.h"

#include <memory>
#include <vector>

namespace BV
{
/** Smoothed levels of logarithmically spaced frequency bands of each channel.

    Each tick takes the newest fftSize samples, applies a Hann window and a real FFT, and reads
    every band off the power spectrum in dB: by cubic interpolation where the band spans at most one
    bin, else by the band's loudest bin. A ballistic follower per band smooths the result.

    Threads: configure and prepare on the message thread or the host's; the timer thread computes
    from the values they left; readers on any thread copy the levels under the output lock. */
class SpectrumAnalyserDSP : public VisualizersDSP
{
public:
    explicit SpectrumAnalyserDSP (Clock clock = {});
    ~SpectrumAnalyserDSP() override;

    /** fftSize is rounded to a power of two of at least 4; the band centres run from minHz to
        maxHz. The size and the number of bands take effect with the next prepare, the
        frequencies with the next tick. */
    void configure (int fftSize, int bandCount, float minHz, float maxHz);

    int getFftSize() const noexcept { return fftSize.load(); }
    int getBandCount() const noexcept { return bandCount.load(); }

    /** The band levels of a channel in dB; empty before the first tick or for a channel that
        does not exist. */
    std::vector<float> getBandLevels (int channel) const;

protected:
    void updateWindowLength() override { windowLength = fftSize.load(); }
    void resizeChannelState() override { sampleRate = spec.sampleRate; }
    void updateCoefficients() override;
    void process() override;

private:
    juce::CriticalSection outputLock;
    juce::AudioBuffer<float> fftBuffer;
    std::vector<float> power, slopes;
    std::atomic<int> fftSize{ 2048 }, bandCount{ 32 };
    std::atomic<float> minFrequency{ 20.0f }, maxFrequency{ 20000.0f };
    std::atomic<double> sampleRate{ 44100.0 };

    std::unique_ptr<juce::dsp::FFT> fft;
    std::unique_ptr<juce::dsp::WindowingFunction<float>> windowTable;
    std::vector<std::vector<float>> bandLevels;
    std::vector<LevelFollower> bandFollowers;
};
} // namespace BV
