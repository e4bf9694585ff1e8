#pragma once

#include "dsp/fft/FFT.h"

#include <array>
#include <complex>
#include <memory>
#include <vector>

namespace juce::vexa
{
/** The engine of last resort: a mixed-radix decimation-in-time transform over precomputed twiddle
    tables. Serves every order, but is asked only when no other engine serves it.

    Each transform of an instance runs under the instance's spin lock, so calls from several threads
    are serialised. Real transforms of up to 16384 points take their scratch from the stack; larger
    ones allocate it for the duration of the call. The real forward transform always fills the whole
    mirrored spectrum; the real inverse one leaves the imaginary parts of its complex result in
    data[n..2n-1].
*/
class FFTFallback : public FFT::Instance
{
public:
    static constexpr int priority = -1;

    explicit FFTFallback (int order);
    ~FFTFallback() override;

    void perform (const float* input, float* output, bool inverse) const noexcept override;
    void performRealOnlyForwardTransform (float* data,
                                          bool onlyCalculateNonNegativeFrequencies) const noexcept override;
    void performRealOnlyInverseTransform (float* data) const noexcept override;

    using Complex = std::complex<float>;

    /** One direction's factor list and twiddle table. */
    struct Configuration
    {
        Configuration (int fftSize, bool inverse);

        void perform (const Complex* input, Complex* output) const noexcept;

        const int fftSize;
        const bool inverse;
        std::array<std::pair<int, int>, 32> factors{}; // (radix, remaining length), from the front
        std::vector<Complex> twiddles;

    private:
        void work (Complex* output, const Complex* input, int stride, const std::pair<int, int>* factor) const noexcept;
        void butterfly2 (Complex* data, int stride, int m) const noexcept;
        void butterfly4 (Complex* data, int stride, int m) const noexcept;
    };

    static constexpr size_t maxStackScratchBytes = 262144;

private:
    template <typename Function>
    void withScratch (Function&&) const noexcept;

    const size_t stackScratchLimit = maxStackScratchBytes;
    mutable SpinLock processLock;
    std::unique_ptr<Configuration> forwardConfiguration, inverseConfiguration;
    const int size;
};
} // namespace juce::vexa
