#pragma once

#include "engine/BlockClock.h"
#include "model/GlobalData.h"

#include <juce_dsp/juce_dsp.h>

// What the live engine and the offline renderer share: the processing set-up, the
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

protected:
    // Publishes a block's clock into one set of the model (live or export) and counts a
    // wrap of the 16-step cycle: a smaller value at the end of this block than at the end
    // of the last one (the cycle wrapped, or the transport jumped back within it).
    void publishClock (const BlockClock::Output& clock, GlobalData& gd, int set) noexcept
    {
        gd.swingRatio[set] = clock.swingPoint;

        if (lastClockValue > clock.lastSwungValue)
            ++gd.cycleCount[set];

        lastClockValue = clock.lastSwungValue;
        gd.stepSamples[set] = clock.stepSamples;
    }

private:
    JUCE_DECLARE_NON_COPYABLE (ZyMainEngBase)
};
