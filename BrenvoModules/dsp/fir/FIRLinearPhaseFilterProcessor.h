#pragma once

#include "dsp/convolution/Convolution.h"
#include "dsp/fir/RampBank.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>

namespace juce::vexa
{
/** Turns a filter chain into a linear-phase FIR filter and loads it into a convolution.

    A subclass runs its chain over a unit impulse (`filterImpulse`); the design keeps the magnitude
    of the result's spectrum, drops the phase, builds a symmetric response centred in the filter
    length, applies a Hamming window and loads the taps. The filter is then a pure delay of
    N - N/2 samples with the chain's magnitude.

    The first design runs on the caller's thread; every later one on this object's own worker
    thread, so that changing the settings never stalls the caller. A subclass whose `filterImpulse`
    uses members of its own must call `stopDesigning` first thing in its destructor.
*/
class FIRLinearPhaseFilterProcessor : public Thread
{
public:
    /** Prepares the convolution for blocks of up to maximumBlockSize stereo samples. */
    FIRLinearPhaseFilterProcessor (double sampleRate, int filterLength, int maximumBlockSize = 512, int numRamps = 0,
                                   double rampSeconds = 0.05);
    ~FIRLinearPhaseFilterProcessor() override;

    /** One design. */
    void run() override;

    /** Overrides call this first. Clears the convolution, applies what is pending, and snaps the ramps. */
    virtual void reset();

    /** Audio thread: runs the subclass's own filters. */
    virtual void process (const dsp::AudioBlock<float>& block) noexcept = 0;

    /** The chain over the first 2N samples of the work buffer, in place; called with the design lock held. */
    virtual void filterImpulse() = 0;

    virtual void prepare (const dsp::ProcessSpec& spec) = 0;

    /** Designs now if nothing has been designed yet; otherwise starts the worker, unless it is
        already designing, in which case the request is dropped. */
    virtual void requestDesign();

    bool hasDesigned() const noexcept { return designed.load(); }
    int getFilterLength() const noexcept { return filterLength; }

    /** Runs the designed filter; audio thread. */
    Convolution& getConvolution() noexcept { return convolution; }

protected:
    /** Stops a running design, waiting up to a second. */
    void stopDesigning();

    AudioBuffer<float>& getWorkBuffer() noexcept { return workBuffer; }
    CriticalSection& getDesignLock() noexcept { return designLock; }

private:
    bool shouldAbandon() const noexcept { return isThreadRunning() && threadShouldExit(); }

    double sampleRate;
    int filterLength;
    std::unique_ptr<dsp::FFT> fft;
    AudioBuffer<float> workBuffer;
    Convolution convolution;
    CriticalSection designLock;
    std::atomic<bool> designed{ false };
    RampBank rampBank;
};
} // namespace juce::vexa
