#pragma once

#include "model/TextNumber.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <array>

// What the two step editors share: the ids derived from a step prefix (the lane letter
// followed by "_c"), the step-lock mode and the one-step rotation of shift.
namespace step_editing
{
    // Step i: the prefix followed by i; lock i: the prefix without its last character,
    // "d" and i; the lane default: the prefix without its last character and "e".
    inline juce::Identifier stepId (const juce::String& prefix, int i)  { return prefix + juce::String (i); }
    inline juce::Identifier lockId (const juce::String& prefix, int i)  { return prefix.dropLastCharacters (1) + "d" + juce::String (i); }
    inline juce::Identifier defaultId (const juce::String& prefix)      { return prefix.dropLastCharacters (1) + "e"; }

    // "A_x" read as an integer is 1 or more; stored as 0/1 or as true/false, missing 0.
    inline bool isLockModeOn (const juce::ValueTree& tree)
    {
        return text_number::leadingInt (tree.getProperty ("A_x").toString()) >= 1;
    }

    // The index of the last step that randomise, reset and shift touch.
    inline int lastActive (int lastStep) noexcept  { return juce::jmin (lastStep, 15); }

    // Rotates the first n + 1 entries by one: direction 0 towards the first entry, any
    // other towards the last.
    template <typename T, size_t size>
    void rotate (std::array<T, size>& values, int n, int direction)
    {
        if (n <= 0)
            return;

        auto first = values.begin();
        auto end = first + n + 1;
        if (direction == 0)
            std::rotate (first, first + 1, end);
        else
            std::rotate (first, end - 1, end);
    }

    inline void setFlag (juce::Component& c, const juce::Identifier& name, int value)
    {
        c.getProperties().set (name, value);
    }

    inline int getFlag (const juce::Component& c, const juce::Identifier& name)
    {
        return text_number::leadingInt (c.getProperties()[name].toString());
    }
}
