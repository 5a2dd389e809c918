#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>

// Lenient number reading for model-tree values: every property may hold text after a
// load, and a text that is no number reads 0. Every float-to-int conversion in the
// model goes through saturatingTrunc, so NaN, infinities and huge values never reach
// an undefined conversion or an array index.
namespace text_number
{
    // JUCE's number reading overflows an int on an exponent of ten or more significant
    // digits ("1e2599999999"), which is undefined behaviour; such text is no number of ours.
    inline bool hasOverlongExponent (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer().findEndOfWhitespace();
        if (*p == '-' || *p == '+')
            ++p;

        while (p.isDigit() || *p == '.')
            ++p;

        if (*p != 'e' && *p != 'E')
            return false;

        ++p;
        if (*p == '-' || *p == '+')
            ++p;

        while (*p == '0')
            ++p;

        for (int digits = 0; p.isDigit(); ++p)
            if (++digits > 6)
                return true;

        return false;
    }

    // JUCE's text-to-number reading (leading white space, sign, digits, point, exponent);
    // NaN for text it cannot read safely.
    inline double readDouble (const juce::String& text)
    {
        return hasOverlongExponent (text) ? std::numeric_limits<double>::quiet_NaN() : text.getDoubleValue();
    }

    inline double readDouble (const juce::var& value)
    {
        return readDouble (value.toString());
    }

    // Truncates toward zero; NaN gives nanValue, the result is limited to [lo, hi].
    inline int saturatingTrunc (double v, int lo, int hi, int nanValue = 0) noexcept
    {
        if (std::isnan (v))
            return nanValue;
        if (v <= static_cast<double> (lo))
            return lo;
        if (v >= static_cast<double> (hi))
            return hi;
        return static_cast<int> (v);
    }

    // Truncation over the whole useful int range (kept well inside int so that later
    // arithmetic cannot overflow).
    inline int truncToInt (double v) noexcept
    {
        return saturatingTrunc (v, -1000000, 1000000);
    }

    // The integer at the start of a text: white space, optional sign, decimal digits up
    // to the first other character; no digits read 0. Saturates instead of overflowing.
    inline int leadingInt (const juce::String& text) noexcept
    {
        auto p = text.getCharPointer();
        while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
            ++p;

        bool negative = false;
        if (*p == '-' || *p == '+')
        {
            negative = (*p == '-');
            ++p;
        }

        long long result = 0;
        while (! p.isEmpty() && juce::CharacterFunctions::isDigit (*p))
        {
            if (result < 1000000000LL)
                result = result * 10 + (*p - '0');
            ++p;
        }

        if (negative)
            result = -result;
        return static_cast<int> (juce::jlimit (-1000000LL, 1000000LL, result));
    }

    inline int leadingInt (const juce::var& value) noexcept
    {
        return leadingInt (value.toString());
    }

    inline float finiteOr (double v, float fallback) noexcept
    {
        if (! std::isfinite (v))
            return fallback;
        if (v > static_cast<double> (std::numeric_limits<float>::max())
            || v < -static_cast<double> (std::numeric_limits<float>::max()))
            return fallback;
        return static_cast<float> (v);
    }
}
