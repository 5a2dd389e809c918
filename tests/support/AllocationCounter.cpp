/*
 * Counts heap allocations by routing malloc and its relatives, and through them operator new, past
 * noteAllocation. That feeds two independent tallies: a thread-local one read by
 * ScopedAllocationCount and an atomic one for all threads between beginGlobal and endGlobal. Where
 * the replacements are compiled out both stay at zero, so available() tells a caller whether a
 * zero means anything. Frees are not counted.
 */
#include "support/AllocationCounter.h"
#include "support/SanitizerBuild.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
    // A depth and not a flag, so an inner scope that closes leaves the outer one counting.
    thread_local int scopeDepth = 0;
    thread_local size_t threadCount = 0;
    std::atomic<bool> globalOn { false };
    std::atomic<size_t> globalCount { 0 };

    // Runs inside malloc, so it must not allocate itself or it would recurse.
    inline void noteAllocation() noexcept
    {
        if (scopeDepth > 0)
            ++threadCount;

        if (globalOn.load (std::memory_order_relaxed))
            globalCount.fetch_add (1, std::memory_order_relaxed);
    }
}

ScopedAllocationCount::ScopedAllocationCount() : startCount (threadCount) { ++scopeDepth; }
ScopedAllocationCount::~ScopedAllocationCount() { --scopeDepth; }
// threadCount is never reset: a scope opened at 5 and read at 8 reports 3, nested scopes included.
// Open, read and close it on one thread.
size_t ScopedAllocationCount::count() const { return threadCount - startCount; }

void allocation_counter::beginGlobal()
{
    // Zeroed before counting is switched on, so nothing counted in this run is wiped out.
    globalCount = 0;
    globalOn = true;
}

size_t allocation_counter::endGlobal()
{
    globalOn = false;
    return globalCount.load();
}


#if ! defined (TAMSEL_SANITIZER_BUILD) && defined (__GLIBC__)
// JUCE's HeapBlock and MemoryBlock use malloc directly, so malloc is counted as well.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);

    void* malloc (size_t size)               { noteAllocation(); return __libc_malloc (size); }
    void* calloc (size_t n, size_t size)     { noteAllocation(); return __libc_calloc (n, size); }
    void* realloc (void* p, size_t size)     { noteAllocation(); return __libc_realloc (p, size); }
    void* memalign (size_t a, size_t size)   { noteAllocation(); return __libc_memalign (a, size); }
    int posix_memalign (void** out, size_t a, size_t size)
    {
        noteAllocation();
        *out = __libc_memalign (a, size);
        return *out != nullptr ? 0 : 12;
    }
    void* aligned_alloc (size_t a, size_t size) { noteAllocation(); return __libc_memalign (a, size); }
}

void* operator new (size_t size)
{
    // This malloc is the counted one above, so noting here too would count twice. Size 0 asks for
    // 1 byte, since malloc (0) may return null, which would read as failure.
    if (auto* p = malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (size_t size) { return operator new (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept { return malloc (size == 0 ? 1 : size); }
void operator delete (void* p) noexcept { free (p); }
void operator delete[] (void* p) noexcept { free (p); }
void operator delete (void* p, size_t) noexcept { free (p); }
void operator delete[] (void* p, size_t) noexcept { free (p); }

void* operator new (size_t size, std::align_val_t al)
{
    void* p = nullptr;
    if (posix_memalign (&p, static_cast<size_t> (al), size == 0 ? 1 : size) == 0)
        return p;
    throw std::bad_alloc();
}
void* operator new[] (size_t size, std::align_val_t al) { return operator new (size, al); }
// Aligned blocks come from glibc's allocator too, so plain free fits them.
void operator delete (void* p, std::align_val_t) noexcept { free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { free (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { free (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { free (p); }
bool allocation_counter::available() { return true; }
#else
// Sanitizers keep their own allocator; counting is unavailable there.
bool allocation_counter::available() { return false; }
#endif
