#pragma once

#include <atomic>

// A word that one thread writes and another reads whole, without ordering: the model's
// convention for every field the audio thread shares with the message thread.
template <typename T>
class RelaxedAtomic
{
public:
    RelaxedAtomic() noexcept : value (T {}) {}
    RelaxedAtomic (T initial) noexcept : value (initial) {}
    RelaxedAtomic (const RelaxedAtomic&) = delete;

    operator T() const noexcept { return value.load (std::memory_order_relaxed); }
    T get() const noexcept { return value.load (std::memory_order_relaxed); }

    RelaxedAtomic& operator= (T newValue) noexcept
    {
        value.store (newValue, std::memory_order_relaxed);
        return *this;
    }

    RelaxedAtomic& operator= (const RelaxedAtomic& other) noexcept { return *this = other.get(); }

    T exchange (T newValue) noexcept { return value.exchange (newValue, std::memory_order_acq_rel); }

    RelaxedAtomic& operator++() noexcept
    {
        value.fetch_add (1, std::memory_order_relaxed);
        return *this;
    }

private:
    std::atomic<T> value;
};
