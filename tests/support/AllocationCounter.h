#pragma once

#include <cstddef>

// Counts heap allocations (operator new and, outside AddressSanitizer builds, malloc
// and friends) made by the current thread while a scope is open.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    size_t count() const;

private:
    size_t startCount;
};

namespace allocation_counter
{
    // Counting is on for every thread between begin and end; used where the audio thread is
    // not the test's own thread.
    void beginGlobal();
    size_t endGlobal();

    // False in sanitizer builds, which keep their own allocator.
    bool available();
}
