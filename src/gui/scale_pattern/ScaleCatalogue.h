#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <vector>

// The scale as the model stores it and the panel shows it. Twelve switches in
// "scaletree" stand for the intervals above the root key (not for absolute keys): "Z_e1"
// to "Z_e7" for 0, 2, 4, 5, 7, 9, 11 semitones and "Z_f1" to "Z_f5" for 1, 3, 6, 8, 10.
// Everything here is a pure function of its arguments.
namespace ScaleCatalogue
{
    using NoteSet = std::vector<int>;

    constexpr int numScales = 36;
    constexpr int chromaticIndex = 0;

    // The built-in scales in menu order, each as its intervals in ascending order.
    const std::array<juce::String, numScales>& names();
    const std::array<NoteSet, numScales>& sets();

    // The interval of switch k in the order "Z_e1" .. "Z_e7", "Z_f1" .. "Z_f5"; the same
    // numbers give the pitch class of key place k (the seven white keys, then the black).
    constexpr std::array<int, 12> keyOrder { 0, 2, 4, 5, 7, 9, 11, 1, 3, 6, 8, 10 };

    // The switch of each interval 0 .. 11 above the root.
    const std::array<juce::Identifier, 12>& noteIds();

    // A switch is on only when its text reads as the integer 1 (leading white space, sign
    // and digits): "1", "1.0" and " 1" are on; "2", "true" and "" are off. A missing
    // switch counts as on.
    bool switchIsOn (const juce::var& value);

    // The switched-on intervals of a scale tree (or of any node with the twelve
    // properties), ascending. An invalid tree reads as twelve missing switches.
    NoteSet switchedOnIntervals (const juce::ValueTree& scaleTree);

    // The twelve switch values, by interval, that a note set writes.
    std::array<int, 12> switchesFor (const NoteSet& set);

    // The name of a note set: the first built-in scale with the same notes, else the first
    // user scale (names and sets index-aligned), else "Custom Scale". An empty set is
    // always "Custom Scale".
    juce::String recognise (const NoteSet& intervals, const std::vector<juce::String>& userNames,
                            const std::vector<NoteSet>& userSets);

    constexpr const char* customScaleName = "Custom Scale";

    // The lit keys: the pitch class (root + target[j]) mod 12 of every interval j, in
    // ascending order without repeats. target is the scale model's key target of each
    // interval (an interval that is not in the scale targets one that is).
    std::vector<int> litPitchClasses (int root, const std::array<int, 12>& targets);

    // The switches that the keys form as intervals above the root: switch value by
    // interval i is 1 when key (i + root) mod 12 is on.
    std::array<int, 12> switchesFromKeys (const std::array<bool, 12>& keysOn, int root);
}
