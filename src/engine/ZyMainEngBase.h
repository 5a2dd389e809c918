#pragma once

#include <juce_dsp/juce_dsp.h>

// What the live engine and the offline renderer share: the processing specification, the
// start state and the swung clock value of the last sample of the previous block.
class ZyMainEngBase
{
public:
    ZyMainEngBase() = default;
    virtual ~ZyMainEngBase() = default;

    juce::dsp::ProcessSpec spec { 1000.0, 10, 2 };

    // Logic and the Steinberg hosts start the engine only close after a beat.
    bool startSyncEnabled = false;

    bool waitingForStart = true;
    bool needsReset = true;

    // 0 to 1; a later block whose last value is smaller has wrapped the 16-step cycle.
    float lastClockValue = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE (ZyMainEngBase)
};
