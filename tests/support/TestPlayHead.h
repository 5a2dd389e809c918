#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A host's transport for tests: playing at 120 bpm from a position the test moves.
struct TestPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        info.setBpm (120.0);
        return info;
    }

    double ppq = 0.0;
};
