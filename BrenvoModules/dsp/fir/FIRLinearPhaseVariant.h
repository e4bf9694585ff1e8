#pragma once

#include "dsp/blocks/BypassableProcessor.h"
#include "dsp/fir/FIRLinearPhaseFilterProcessor.h"

#include <map>
#include <memory>

namespace juce::vexa
{
/** What the three design variants share: per integer key, a live filter that processes audio (with
    its own bypass crossfade) and a design copy that only the linear-phase design runs, iterated in
    ascending key order. Traits say how a live filter's settings reach its copy and how each is
    prepared, reset and run:

        static void copy (Live&, Design&);
        static void apply (const Live&, Design&, const dsp::AudioBlock<float>&, const dsp::ProcessSpec&);
        static void prepareLive (Live&, const dsp::ProcessSpec&);
        static dsp::ProcessSpec designSpec (const dsp::ProcessSpec&);
        static void prepareDesign (Design&, const dsp::ProcessSpec&);
        static void resetLive (Live&, const dsp::ProcessSpec&);

    Threads: `addFilter` and `prepare` while audio is stopped; `updateFilters` on the thread that
    changes the live filters' settings, between blocks; `process` and `reset` on the audio thread.
    The settings lock guards the design copies and their enables, one key at a time.
*/
template <typename Live, typename Design, typename Traits>
class FIRLinearPhaseVariant : public FIRLinearPhaseFilterProcessor
{
public:
    using FIRLinearPhaseFilterProcessor::FIRLinearPhaseFilterProcessor;

    ~FIRLinearPhaseVariant() override
    {
        // The design reads the maps below: it must end before they go.
        stopDesigning();
    }

    /** Adds a key with a default live filter and design copy; returns the live filter. */
    template <typename... Args>
    BypassableProcessor<Live>& addFilter (int key, Args&&... args)
    {
        const ScopedLock lock (settingsLock);
        auto& live = liveFilters[key];
        live = std::make_unique<BypassableProcessor<Live>>();
        if constexpr (sizeof...(Args) > 0)
            live->processor = Live (std::forward<Args> (args)...);
        designFilters[key];
        designEnables[key] = false;
        return *live;
    }

    BypassableProcessor<Live>* getLiveFilter (int key) noexcept
    {
        const auto it = liveFilters.find (key);
        return it != liveFilters.end() ? it->second.get() : nullptr;
    }

    /** The design copy of a key, e.g. to give it its filter type; only while no design runs. */
    Design* getDesignFilter (int key) noexcept
    {
        const auto it = designFilters.find (key);
        return it != designFilters.end() ? &it->second : nullptr;
    }

    /** Mirrors every live filter's settings into its design copy, then asks for a design. */
    void updateFilters()
    {
        for (auto& [key, live] : liveFilters)
        {
            const ScopedLock lock (settingsLock);
            Traits::copy (live->get(), designFilters[key]);
            designEnables[key] = live->isEnabled();
        }

        requestDesign();
    }

    void filterImpulse() override
    {
        auto& work = getWorkBuffer();
        work.getWritePointer (0);
        const auto view = dsp::AudioBlock<float> (work).getSubBlock (0, 2 * (size_t) getFilterLength());

        for (auto& [key, design] : designFilters)
        {
            const ScopedLock lock (settingsLock);

            if (designEnables[key])
                Traits::apply (liveFilters[key]->get(), design, view, designSpec);
        }
    }

    void process (const dsp::AudioBlock<float>& block) noexcept override
    {
        for (auto& [key, live] : liveFilters)
            live->process (block);
    }

    void prepare (const dsp::ProcessSpec& spec) override
    {
        liveSpec = spec;
        designSpec = Traits::designSpec (spec);

        for (auto& [key, live] : liveFilters)
        {
            live->prepare (spec, 0.05f);
            Traits::prepareLive (live->get(), spec);
        }

        const ScopedLock lock (settingsLock);

        for (auto& [key, design] : designFilters)
            Traits::prepareDesign (design, designSpec);
    }

    void reset() override
    {
        FIRLinearPhaseFilterProcessor::reset();

        for (auto& [key, live] : liveFilters)
            Traits::resetLive (live->get(), liveSpec);
    }

private:
    CriticalSection settingsLock;
    std::map<int, std::unique_ptr<BypassableProcessor<Live>>> liveFilters;
    std::map<int, Design> designFilters;
    std::map<int, bool> designEnables;
    dsp::ProcessSpec liveSpec{ 44100.0, 512, 2 }, designSpec{ 44100.0, 512, 2 };
};
} // namespace juce::vexa
