#include "dsp/fft/FFT.h"

#include "dsp/fft/FFTFallback.h"
#include "dsp/fft/OouraFFT.h"

#if JUCE_MAC
#include "dsp/platform/AppleFFT.h"
#endif

namespace juce::vexa
{
namespace
{
// Created by the first engine that registers, so it exists before any engine is added to it,
// and destroyed after the static engines at exit. The test of the loaded plug-in finds it by this
// name in the binary's symbol table.
Array<FFT::Engine*>& engineList()
{
    static Array<FFT::Engine*> list;
    return list;
}

// The module's own engines live here rather than in their own files: a static library drops an
// object file that nothing references, and with it any registrar it holds. Every route into the
// registry passes through this function, and the registrar below runs it at load.
void registerBuiltInEngines()
{
    static const FFT::EngineImpl<FFTFallback> fallbackEngine;
#if JUCE_MAC
    static const FFT::EngineImpl<AppleFFT> platformEngine;
#endif
    static const FFT::EngineImpl<OouraFFT> oouraEngine;
}

struct BuiltInEngineRegistrar
{
    BuiltInEngineRegistrar() { registerBuiltInEngines(); }
};

const BuiltInEngineRegistrar builtInEngineRegistrar;
} // namespace

// Every binary that links the module is made to reference this (see the module's CMakeLists.txt),
// so this file, and with it the registrar above, is in every binary, even one that never builds
// a transform itself.
extern "C" void juce_vexa_registerBuiltInFFTEngines() { registerBuiltInEngines(); }

FFT::Engine::Engine (int enginePriority) : priority (enginePriority)
{
    auto& list = engineList();
    list.add (this);

    // Moved forward past every engine of lower priority: the list stays sorted, highest first, and
    // engines of equal priority keep their order of registration. The list is short, and this
    // runs at load, so a plain insertion step is all it needs.
    for (int i = list.size() - 1; i > 0 && list.getUnchecked (i - 1)->priority < priority; --i)
        list.swap (i, i - 1);
}

Array<FFT::Engine*>& FFT::Engine::getEngines()
{
    registerBuiltInEngines();
    return engineList();
}

FFT::Instance* FFT::Engine::createBestEngineForPlatform (int order)
{
    for (auto* engine : getEngines())
        if (auto* instance = engine->create (order))
            return instance;

    return nullptr;
}

FFT::FFT (int order) : engine (Engine::createBestEngineForPlatform (order)), size (1 << order) {}

FFT::~FFT() = default;

void FFT::perform (const float* input, float* output, bool inverse) const noexcept
{
    if (engine != nullptr)
        engine->perform (input, output, inverse);
}

void FFT::performRealOnlyForwardTransform (float* data, bool onlyCalculateNonNegativeFrequencies) const noexcept
{
    if (engine != nullptr)
        engine->performRealOnlyForwardTransform (data, onlyCalculateNonNegativeFrequencies);
}

void FFT::performRealOnlyInverseTransform (float* data) const noexcept
{
    if (engine != nullptr)
        engine->performRealOnlyInverseTransform (data);
}
} // namespace juce::vexa
