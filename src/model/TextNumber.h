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

    // A number held as a number is taken as it is; only text is read (JUCE's text of a
    // number would cost an allocation for the same value).
    inline double readDouble (const juce::var& value)
    {
        if (value.isInt() || value.isInt64() || value.isBool())
            return static_cast<double> (value);

        if (value.isDouble())
        {
            const auto number = static_cast<double> (value);
            if (std::isfinite (number))
                return number;
        }

        return readDouble (value.toString());
    }

    // Whether readDouble gives a finite number. Plain decimal text is finite as long as it
    // is too short to overflow, so only other text is read in full.
    inline bool readsAsFinite (const juce::var& value)
    {
        if (value.isString())
        {
            const auto& text = value.toString();
            if (text.length() <= 300
                && text.containsOnly ("0123456789+-. \t\r\n"))
                return true;
        }

        return std::isfinite (readDouble (value));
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
        if (value.isInt() || value.isBool())
            return juce::jlimit (-1000000, 1000000, static_cast<int> (value));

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
