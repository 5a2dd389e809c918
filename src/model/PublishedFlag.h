#pragma once

#include <atomic>

// A flag that announces a value written just before it on another thread. The writer
// stores the value and then raises the flag (release); the reader takes the flag
// (acquire) and then reads the value, so a taken flag never goes with an older value.
class PublishedFlag
{
public:
    explicit PublishedFlag (bool initial) noexcept : flag (initial) {}
    PublishedFlag (const PublishedFlag&) = delete;

    void raise() noexcept  { flag.store (true, std::memory_order_release); }

    // True when the flag was raised since the last take; clears it.
    bool take() noexcept  { return flag.exchange (false, std::memory_order_acquire); }

    bool get() const noexcept  { return flag.load (std::memory_order_acquire); }

    PublishedFlag& operator= (bool value) noexcept
    {
        flag.store (value, std::memory_order_release);
        return *this;
    }

private:
    std::atomic<bool> flag;
};
