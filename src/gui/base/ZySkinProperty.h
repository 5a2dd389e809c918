#pragma once

#include "model/TextNumber.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// How skins read the component properties that widgets set for them: by name, with the
// painter's default when the widget has none, converted through the value's text form.
namespace ZySkinProperty
{
    inline const juce::var* find (const juce::Component& c, const juce::Identifier& name)
    {
        return c.getProperties().getVarPointer (name);
    }

    // The decimal integer at the start of the text form: 1, 1.0, true and "1" read 1,
    // 0.9 reads 0, text without digits reads 0.
    inline int integer (const juce::Component& c, const juce::Identifier& name, int defaultValue)
    {
        const auto* v = find (c, name);
        return v != nullptr ? text_number::leadingInt (v->toString()) : defaultValue;
    }

    // The value as a number; text that is no number (or no finite number) reads 0.
    inline double number (const juce::Component& c, const juce::Identifier& name, double defaultValue)
    {
        const auto* v = find (c, name);
        if (v == nullptr)
            return defaultValue;

        const auto d = v->isString() ? text_number::readDouble (*v) : static_cast<double> (*v);
        return std::isfinite (d) ? d : 0.0;
    }

    // The text form read as ARGB hex digits (other characters skipped, the last eight
    // digits count): "0xff616263" gives 0xff616263, "0" transparent black.
    inline juce::Colour colour (const juce::Component& c, const juce::Identifier& name, juce::Colour defaultValue)
    {
        const auto* v = find (c, name);
        return v != nullptr ? juce::Colour (static_cast<juce::uint32> (v->toString().getHexValue32())) : defaultValue;
    }

    inline juce::String text (const juce::Component& c, const juce::Identifier& name, const juce::String& defaultValue)
    {
        const auto* v = find (c, name);
        return v != nullptr ? v->toString() : defaultValue;
    }
}
