// A second definition of one of JUCE's functions, in a library that the test program links: it
// stands for a host process that already holds JUCE (a host built on it, or another plug-in). It
// counts who calls it, by the object that each call returns to.

#include "CountingClock.h"

#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <cstring>

namespace juce
{
// Declared here as JUCE declares it, so that the name is the same; no header of JUCE is included,
// since this library must not carry a copy of JUCE of its own.
class __attribute__ ((visibility ("default"))) Time
{
public:
    static unsigned int getMillisecondCounter() noexcept;
};
} // namespace juce

namespace
{
std::atomic<long> allCalls{ 0 }, pluginCalls{ 0 };

bool returnsIntoThePlugin (void* returnAddress)
{
    Dl_info info{};
    if (dladdr (returnAddress, &info) == 0 || info.dli_fname == nullptr)
        return false;
    const auto* name = std::strrchr (info.dli_fname, '/');
    return std::strcmp (name != nullptr ? name + 1 : info.dli_fname, "Tolvane.so") == 0;
}
} // namespace

__attribute__ ((noinline)) unsigned int juce::Time::getMillisecondCounter() noexcept
{
    ++allCalls;
    if (returnsIntoThePlugin (__builtin_return_address (0)))
        ++pluginCalls;

    timespec now{};
    clock_gettime (CLOCK_MONOTONIC, &now);
    return static_cast<unsigned int> (now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

long countedClockCalls() noexcept { return allCalls.load(); }

long countedClockCallsFromThePlugin() noexcept { return pluginCalls.load(); }
