/*
 * Builds the property ids of a lane from its prefix and keeps one shared set per lane letter,
 * which both lookups return.
 */
#include "model/LaneIds.h"

#include <array>

LaneIds::LaneIds (const juce::String& prefix)
    : lastStep (prefix + "_a"),
      direction (prefix + "_b"),
      storedLastStep (prefix + "_size"),
      storedDirection (prefix + "_dir")
{
    for (int s = 0; s < numSteps; ++s)
    {
        // Live ids count from 0 and stored ones from 1: step 0 of lane C is "C_c0" and "C_stp1".
        steps[s] = prefix + "_c" + juce::String (s);
        locks[s] = prefix + "_d" + juce::String (s);
        storedSteps[s] = prefix + "_stp" + juce::String (s + 1);
        storedLocks[s] = prefix + "_stpl" + juce::String (s + 1);
    }
}

const LaneIds* LaneIds::forLetter (char letter)
{
    if (letter < 'B' || letter > 'O')
        return nullptr;

    // Built once, by the first valid call, which therefore allocates.
    static const auto table = []
    {
        std::array<std::unique_ptr<LaneIds>, 14> lanes;
        for (size_t i = 0; i < lanes.size(); ++i)
            lanes[i] = std::make_unique<LaneIds> (juce::String::charToString ((juce::juce_wchar) ('B' + i)));
        return lanes;
    }();

    return table[(size_t) (letter - 'B')].get();
}

const LaneIds* LaneIds::forPrefix (const juce::String& prefix)
{
    if (prefix.length() != 1)
        return nullptr;

    const auto c = prefix[0];
    // Compared before narrowing, so a wide character cannot wrap into a lane letter.
    return (c >= 'B' && c <= 'O') ? forLetter ((char) c) : nullptr;
}
