#include "dsp/fft/FFT.h"
#include "dsp/fft/FFTFallback.h"
#include "dsp/fft/OouraFFT.h"

#include <gtest/gtest.h>

namespace juce::vexa
{
namespace
{
// Captured by a static initialiser of this program, before main and before any test touched
// the registry: the engines must already be there in a binary that only links the library.
const auto enginesAtLoad = []
{
    std::vector<int> priorities;
    for (auto* engine : FFT::Engine::getEngines())
        priorities.push_back (engine->priority);
    return priorities;
}();

struct MarkerInstance : OouraFFT
{
    using OouraFFT::OouraFFT;
};

/** Serves only while switched on, so that it can stay registered without disturbing other tests. */
struct SwitchableEngine : FFT::Engine
{
    explicit SwitchableEngine (int p) : Engine (p) {}
    FFT::Instance* create (int order) const override { return serving ? new MarkerInstance (order) : nullptr; }
    bool serving = false;
};
} // namespace

TEST (FFTRegistry, HoldsTheOouraAndFallbackEnginesFromLoadInPriorityOrder)
{
#if JUCE_MAC
    EXPECT_EQ (enginesAtLoad, (std::vector<int>{ 5, 2, -1 }));
#else
    EXPECT_EQ (enginesAtLoad, (std::vector<int>{ 2, -1 }));
#endif
}

TEST (FFTRegistry, ServesEveryOrderWithTheOouraEngine)
{
    for (int order = 0; order <= 16; ++order)
    {
        const FFT fft (order);
        EXPECT_EQ (fft.getSize(), 1 << order);
#if !JUCE_MAC
        EXPECT_NE (dynamic_cast<const OouraFFT*> (fft.getInstance()), nullptr) << order;
#endif
    }
}

TEST (FFTRegistry, PlacesNewEnginesByPriorityAndPrefersTheFirstThatServes)
{
    // Engines must outlive the process's use of the list, hence static.
    static SwitchableEngine high (10), low (-5);
    const auto& engines = FFT::Engine::getEngines();

    EXPECT_EQ (engines.getFirst(), &high);
    EXPECT_EQ (engines.getLast(), &low);

    high.serving = true;
    {
        const FFT fft (6);
        EXPECT_NE (dynamic_cast<const MarkerInstance*> (fft.getInstance()), nullptr);
    }
    high.serving = false;

    // One that declines passes the request on to the next.
    const FFT fft (6);
    EXPECT_EQ (dynamic_cast<const MarkerInstance*> (fft.getInstance()), nullptr);
    EXPECT_NE (fft.getInstance(), nullptr);
}
} // namespace juce::vexa
