#pragma once

#include "engine/ClockSteps.h"
#include "engine/BlockClock.h"

// A block's clock written out as one tick value per sample, read sample by sample: the
// last sample's step, and a scan from the first sample for the first one in a step.
class TickClockSteps final : public ClockSteps
{
public:
    void reset (const float* ticksToRead, int length) noexcept
    {
        ticks = ticksToRead;
        numSamples = length;
        stepAtEnd = numSamples > 0 ? BlockClock::stepOfTicks (ticks[numSamples - 1]) : 0;
    }

    int findFirstSampleInStep (int step) const noexcept override
    {
        for (int i = 0; i < numSamples; ++i)
            if (BlockClock::stepOfTicks (ticks[i]) == step)
                return i;

        return -1;
    }

private:
    const float* ticks = nullptr;
};
