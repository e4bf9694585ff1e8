#pragma once

#include <cstddef>

namespace BV::Test
{
/** Counts the heap allocations made by the current thread while it exists: every form of
    operator new and, outside the sanitizer builds (whose allocator must stay in charge), malloc,
    calloc and realloc too, through which JUCE's buffers allocate. Nests. */
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    std::size_t count() const noexcept;

    /** Whether malloc and its kin are counted in this build. */
    static bool countsMalloc() noexcept;

private:
    std::size_t start;
};
} // namespace BV::Test
