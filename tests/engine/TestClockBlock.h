#pragma once

#include "engine/TickClockSteps.h"

#include <vector>

// A block of clock ticks, one per sample, for driving lane engines without the clock.
struct TestClockBlock
{
    explicit TestClockBlock (std::vector<float> ticks) : data (std::move (ticks)) {}

    // numSamples samples of clock step s, starting mid-step.
    static TestClockBlock ofStep (int s, int numSamples = 64)
    {
        return TestClockBlock (std::vector<float> ((size_t) numSamples, (float) s * 240.0f + 100.0f));
    }

    // Step `from` up to sample `boundary`, then step `to`.
    static TestClockBlock withBoundary (int from, int to, int boundary, int numSamples = 64)
    {
        std::vector<float> ticks ((size_t) numSamples);
        for (int i = 0; i < numSamples; ++i)
            ticks[(size_t) i] = (float) (i < boundary ? from : to) * 240.0f + (float) (i < boundary ? 200 : 0);
        return TestClockBlock (std::move (ticks));
    }

    int size() const { return (int) data.size(); }

    const ClockSteps& steps()
    {
        view.reset (data.data(), size());
        return view;
    }

    std::vector<float> data;
    TickClockSteps view;
};
