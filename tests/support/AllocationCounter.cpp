/*
 * Replaces the program's global operator new and delete and, where the macro below is 1, malloc,
 * calloc and realloc as well. Each replacement calls noteAllocation and then fetches the memory
 * from the C library. The tally is kept per thread and rises only while that thread has a live
 * AllocationCounter, which reports how far the tally has moved since its own construction.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BV_TEST_COUNTS_MALLOC 0
#else
#define BV_TEST_COUNTS_MALLOC 1
#endif

namespace
{
// Never reset, so nested counters can share it: if an outer counter starts at 0 and an inner one
// at 2, one more allocation makes them read 3 and 1.
thread_local std::size_t allocations = 0;
// Both variables have constant initial values, so malloc can read them before any constructor has
// run.
thread_local int activeCounters = 0;

void noteAllocation() noexcept
{
    if (activeCounters > 0)
        ++allocations;
}
} // namespace

#if BV_TEST_COUNTS_MALLOC
extern "C"
{
    // glibc's own entry points to its allocator. Calling std::malloc from the malloc below would
    // recurse without end.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);

    // This program's own definitions win over the C library's; they count, then forward.
    void* malloc (std::size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* p, std::size_t size)
    {
        noteAllocation();
        return __libc_realloc (p, size);
    }
}

namespace
{
// Goes past the malloc above, so that one operator new is counted once and not twice.
void* rawAllocate (std::size_t size) noexcept { return __libc_malloc (size); }
void* rawAllocateAligned (std::size_t align, std::size_t size) noexcept { return __libc_memalign (align, size); }
} // namespace
#else
namespace
{
void* rawAllocate (std::size_t size) noexcept { return std::malloc (size); }
void* rawAllocateAligned (std::size_t align, std::size_t size) noexcept
{
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes at alignment 64 become 163 / 64 * 64 = 128.
    return std::aligned_alloc (align, (size + align - 1) / align * align);
}
} // namespace
#endif

namespace
{
void* allocate (std::size_t size) noexcept
{
    noteAllocation();
    // malloc (0) may return null, which orThrow would take for a failure, while operator new must
    // give a non-null pointer even for size 0.
    return rawAllocate (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    noteAllocation();
    return rawAllocateAligned (static_cast<std::size_t> (alignment), size == 0 ? 1 : size);
}

void* orThrow (void* p)
{
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
} // namespace

void* operator new (std::size_t size) { return orThrow (allocate (size)); }
void* operator new[] (std::size_t size) { return orThrow (allocate (size)); }
void* operator new (std::size_t size, std::align_val_t a) { return orThrow (allocateAligned (size, a)); }
void* operator new[] (std::size_t size, std::align_val_t a) { return orThrow (allocateAligned (size, a)); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, a);
}
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return allocateAligned (size, a);
}
// Every form of new above gets its block from the malloc family, so free takes them all back,
// aligned ones included, and the size and alignment go unused.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }

namespace BV::Test
{
// Construct, read and destroy a counter on one thread, since both variables belong to the thread
// that touches them.
AllocationCounter::AllocationCounter() noexcept : start (allocations) { ++activeCounters; }
AllocationCounter::~AllocationCounter() { --activeCounters; }
std::size_t AllocationCounter::count() const noexcept { return allocations - start; }
bool AllocationCounter::countsMalloc() noexcept { return BV_TEST_COUNTS_MALLOC != 0; }
} // namespace BV::Test
