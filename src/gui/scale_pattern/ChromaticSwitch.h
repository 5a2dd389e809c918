#pragma once

#include <vector>

class VeskSeqAudioProcessor;

// Moving the pitch steps from a scale of fewer than 12 notes to the chromatic scale so
// that every step keeps its note. A pitch step of lanes C and D is a position among four
// octaves of the scale's notes (4n positions for n notes); the new value is the position
// of the same pitch class and octave among the 48 chromatic ones.
namespace ChromaticSwitch
{
    // Whether a list of lit pitch classes is a scale to convert from: 1 to 11 notes.
    bool convertsFrom (const std::vector<int>& oldScale) noexcept;

    // One step value under the old scale (ascending pitch classes, 1 to 11 of them),
    // rewritten for the chromatic scale. Values outside 0 to 1, and NaN, are read as the
    // nearest end of the range.
    float convertStep (float value, const std::vector<int>& oldScale) noexcept;

    // Rewrites lanes C and D of all 12 patterns: the snapshots "C_stp"/"D_stp" 1 to 16,
    // the model's patterns, and the live steps "C_c"/"D_c" 0 to 15 of the pattern on
    // screen, every property through the processor's undo manager, then has the
    // processor reload the live steps (its timer 12). Nothing happens unless the old
    // scale converts.
    void convertSequence (VeskSeqAudioProcessor&, const std::vector<int>& oldScale);
}
