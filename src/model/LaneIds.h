#pragma once

#include <juce_core/juce_core.h>

// The property ids of one lane, made once: the live ids of the pattern on screen ("C_a",
// "C_b", "C_c0".."C_c15", "C_d0".."C_d15") and the ids a snapshot stores them under
// ("C_size", "C_dir", "C_stp1".."C_stp16", "C_stpl1".."C_stpl16"). A state holds some
// six thousand of them; making each from text again would look every one up in JUCE's
// string pool.
struct LaneIds
{
    static constexpr int numSteps = 16;

    // Ids of any prefix (the lane letter, as the stores take it).
    explicit LaneIds (const juce::String& prefix);

    // The ids of lane letter 'B' to 'O', made on first use; nullptr for any other letter.
    static const LaneIds* forLetter (char letter);

    // The same for a prefix of one lane letter; nullptr for any other prefix.
    static const LaneIds* forPrefix (const juce::String& prefix);

    juce::Identifier lastStep, direction, steps[numSteps], locks[numSteps];
    juce::Identifier storedLastStep, storedDirection, storedSteps[numSteps], storedLocks[numSteps];
};
