#pragma once

#include "engine/ZySimdPhasor.h"
#include "engine/ZySwinger.h"

// The clock of one block, shared by the live engine and the offline renderer: each brings
// its own phasor, swinger and scratch block and publishes the results into its own set.
namespace BlockClock
{
    // Clock values in [0, 1] become ticks in [0, 3839.78]: 240 per step, and a value of
    // exactly 1 still truncates to step 15.
    constexpr float ticksPerCycle = 3839.78f;

    struct Input
    {
        double ppq = 0.0;          // host position in quarter notes
        float bpm = 0.0f;          // host tempo, 0 when the host gives none
        int clockIdx = 0;          // "Master Clock", 0 to 13
        float swing = 0.0f;        // "Swing", -1 to 1
        int numSamples = 0;
        float swingPointMin = 0.51f;
        float swingPointMax = 1.49f;
    };

    struct Output
    {
        float swingPoint = 1.0f;      // where the second step of a pair begins, in steps
        float lastSwungValue = 0.0f;  // swung clock value (0 to 1) of the block's last sample
        float stepSamples = 0.0f;     // step length in samples
    };

    // Fills channel 0 of block (at most its length) with the block's clock in ticks.
    // Audio thread.
    Output process (ZySimdPhasor& phasor,
                    zy::zydsp::ZySwinger<float>& swinger,
                    juce::dsp::AudioBlock<float>& block,
                    const Input& input) noexcept;
}
