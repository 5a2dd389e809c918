#pragma once

#include <cstdint>
#include <cstring>

// A float's bit pattern and back. Non-negative floats order like their patterns, and within
// one binade the pattern counts ulps.
namespace float_bits
{
    inline std::uint32_t of (float x) noexcept
    {
        std::uint32_t b;
        std::memcpy (&b, &x, sizeof b);
        return b;
    }

    inline float toFloat (std::uint32_t b) noexcept
    {
        float x;
        std::memcpy (&x, &b, sizeof x);
        return x;
    }
}
