#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace juce::vexa
{
/** Fast Fourier transforms of one fixed power-of-two size, served by the best registered engine.

    Complex values are interleaved pairs of floats, real part first. Forward transforms are
    unscaled (exponent -2*pi*i*jk/n); inverse transforms carry the whole 1/n, so a forward transform
    followed by an inverse one returns the input.

    Real transforms work in place on 2n floats: the forward one reads n samples from data[0..n-1]
    and writes bins 0..n/2 as complex values (bin k at data[2k], data[2k+1]) and, unless asked not
    to, their conjugate mirror in bins n/2+1..n-1. The inverse one reads bins 0..n/2, ignores the
    imaginary parts of bins 0 and n/2, and writes n samples scaled by 1/n to data[0..n-1].

    The engine is chosen and allocated in the constructor; the transforms allocate nothing (but the
    fallback engine's large real transforms) and may be called from any thread, as the engine
    allows: the portable engines keep no mutable state.
*/
class FFT
{
public:
    /** One transform of size n = 1 << order. The transforms are const, never throw and never fail. */
    class Instance
    {
    public:
        virtual ~Instance() = default;

        /** input and output are distinct arrays of n complex values. */
        virtual void perform (const float* input, float* output, bool inverse) const noexcept = 0;
        virtual void performRealOnlyForwardTransform (float* data,
                                                      bool onlyCalculateNonNegativeFrequencies) const noexcept = 0;
        virtual void performRealOnlyInverseTransform (float* data) const noexcept = 0;
    };

    /** A factory of instances. Constructing one registers it, process-wide and for good: the list
        does not own its engines and never shrinks, so an engine must live as long as the process. */
    class Engine
    {
    public:
        explicit Engine (int priority);
        virtual ~Engine() = default;

        Engine (const Engine&) = delete;
        Engine& operator= (const Engine&) = delete;

        /** A new instance for this order, owned by the caller, or null when this engine cannot serve it. */
        virtual Instance* create (int order) const = 0;

        /** An instance of the highest-priority engine that serves this order, or null. Any thread. */
        static Instance* createBestEngineForPlatform (int order);

        /** The registered engines, highest priority first. The module's own engines are in it
            before anything of the module runs, even in a statically linked binary. */
        static Array<Engine*>& getEngines();

        const int priority;
    };

    /** An engine for the instance class T, with T's class constant `priority`. */
    template <typename T>
    class EngineImpl : public Engine
    {
    public:
        EngineImpl() : Engine (T::priority) {}
        Instance* create (int order) const override { return new T (order); }
    };

    explicit FFT (int order);
    ~FFT();

    FFT (const FFT&) = delete;
    FFT& operator= (const FFT&) = delete;

    /** The three transforms forward to the engine, and do nothing when no engine served the size. */
    void perform (const float* input, float* output, bool inverse) const noexcept;
    void performRealOnlyForwardTransform (float* data, bool onlyCalculateNonNegativeFrequencies = false) const noexcept;
    void performRealOnlyInverseTransform (float* data) const noexcept;

    int getSize() const noexcept { return size; }

    /** The instance that serves the transforms; null when no engine served the size. */
    const Instance* getInstance() const noexcept { return engine.get(); }

private:
    std::unique_ptr<Instance> engine;
    int size;
};
} // namespace juce::vexa

/** Registers the module's own engines, if they are not yet. They are registered at load anyway;
    the build makes every binary that links the module reference this, which keeps them in it. */
extern "C" void juce_vexa_registerBuiltInFFTEngines();
