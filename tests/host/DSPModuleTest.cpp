#include "host/HostedPlugin.h"

#include "dsp/fft/FFT.h"

#include <gtest/gtest.h>

#include <cstdint>

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <link.h>
#endif

namespace
{
/** Where the loaded plug-in binary starts in this process's memory; 0 when it is not loaded. */
std::uintptr_t loadedPluginBase()
{
#if JUCE_WINDOWS
    return (std::uintptr_t) GetModuleHandleW (L"Tolvane.vst3");
#else
    std::uintptr_t base = 0;
    dl_iterate_phdr (
        [] (dl_phdr_info* info, size_t, void* result)
        {
            if (!juce::String (info->dlpi_name).endsWith ("/Tolvane.so"))
                return 0;

            *static_cast<std::uintptr_t*> (result) = (std::uintptr_t) info->dlpi_addr;
            return 1;
        },
        &base);
    return base;
#endif
}
} // namespace

// The plug-in never builds a transform, and nothing of the module runs in it but the engines'
// registrar at load: so the engines stand in the loaded binary's own list only if that ran. The
// list is read in place, where the build found it in the binary's symbol table.
TEST (LoadedBundle, HoldsTheFFTEnginesThatTheDSPModuleRegisteredAtLoad)
{
    const auto offsetFile =
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("engine-list-offset.txt");
    ASSERT_TRUE (offsetFile.existsAsFile()) << offsetFile.getFullPathName();
    const auto offset = (std::uintptr_t) offsetFile.loadFileAsString().trim().getLargeIntValue();
    ASSERT_NE (offset, 0u) << "the plug-in binary holds no engine list of the DSP module";

    const auto plugin = BV::Test::loadTolvane();
    ASSERT_NE (plugin, nullptr);
    const auto base = loadedPluginBase();
    ASSERT_NE (base, 0u);

    const auto& engines = *reinterpret_cast<const juce::Array<juce::vexa::FFT::Engine*>*> (base + offset);
    ASSERT_EQ (engines.size(), 2);
    EXPECT_EQ (engines[0]->priority, 2);  // the Ooura engine
    EXPECT_EQ (engines[1]->priority, -1); // the fallback engine
}
