#pragma once

#include "engine/ClockSteps.h"
#include "engine/PhaseRun.h"
#include "engine/ZySimdPhasor.h"
#include "engine/ZySwinger.h"

#include <array>

// The clock of one block, shared by the live engine and the offline renderer: each brings
// its own phasor, swinger, scratch block and block clock, and publishes the results into
// its own set.
namespace BlockClock
{
    // Clock values in [0, 1] become ticks in [0, 3839.78]: 240 per step, and a value of
    // exactly 1 still truncates to step 15.
    constexpr float ticksPerCycle = 3839.78f;
    constexpr int ticksPerStep = 240;
    constexpr int stepsPerCycle = 16;

    // The clock step (0 to 15) of a tick value, the remainder keeping the dividend's sign.
    int stepOfTicks (float ticks) noexcept;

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

    // Where each step of the swung clock begins, as a clock value before swing: the
    // smallest value whose swung tick lies in the step. The swing table rises, so a value's
    // step is the number of starts at or below it and the samples of one step lie between
    // two starts. Recomputed only when the swing table was rebuilt.
    class StepStarts
    {
    public:
        // Audio thread.
        void update (const zy::zydsp::ZySwinger<float>& swinger) noexcept
        {
            if (swinger.builtSwingPoint != builtFor)
                findStarts (swinger);
        }

        // Step 0 starts at 0; a step the clock never reaches, and step 16, start at infinity.
        float getStart (int step) const noexcept { return starts[(size_t) step]; }

    private:
        void findStarts (const zy::zydsp::ZySwinger<float>& swinger) noexcept;

        std::array<float, stepsPerCycle + 1> starts {};
        float builtFor = -1.0f;   // the swing point of the table they were found in
    };

    // An engine's block clock: the current block's phase ramp, swung and divided into steps
    // only where the lanes ask, and what carries over from block to block (the step starts
    // of the swing table, the rate of the division and tempo).
    class Block final : public ClockSteps
    {
    public:
        int findFirstSampleInStep (int step) const noexcept override;

        // The swung tick value of one sample, for inspection; walks the block up to it.
        float ticksAt (int sample) const noexcept;

        PhaseRun phase;
        StepStarts starts;

    private:
        friend Output process (ZySimdPhasor&, zy::zydsp::ZySwinger<float>&,
                               juce::dsp::AudioBlock<float>&, const Input&, Block&) noexcept;

        // The division's rate and step length only change with the division, the tempo or
        // the sample rate, and take a chain of divisions to compute.
        struct Rate
        {
            int division = -1;
            float bpm = -1.0f;
            float sampleRate = 0.0f;
            float hz = 0.0f;
            float stepSamples = 0.0f;
        };

        const Rate& rateFor (int division, float bpm, float sampleRate) noexcept;

        // The swing point of the last "Swing" value and range.
        struct SwingPoint
        {
            float swing = 0.0f;
            float low = 0.0f;
            float high = 0.0f;
            float point = 1.0f;
            bool valid = false;
        };

        float swingPointFor (const Input& input) noexcept;

        Rate rate;
        SwingPoint swingPoint;
        const zy::zydsp::ZySwinger<float>* swinger = nullptr;
    };

    // Runs one block's clock into clock: the phasor advances over the block (writing into
    // channel 0 of scratch, of which at most the length is used, only while its increment
    // ramps), the swing table and step starts follow the swing, and the last sample is
    // swung and stepped. Audio thread.
    Output process (ZySimdPhasor& phasor,
                    zy::zydsp::ZySwinger<float>& swinger,
                    juce::dsp::AudioBlock<float>& scratch,
                    const Input& input,
                    Block& clock) noexcept;
}
