#pragma once

#include "engine/PhaseRun.h"

#include <juce_dsp/juce_dsp.h>

// The clock's phase ramp: one value per sample in cycles (0 to 1), four samples per step
// while the increment is steady, sample by sample while it ramps to a new value.
class ZySimdPhasor
{
public:
    // A per-sample increment that moves linearly to each new target over the ramp length.
    struct LinearSmoother
    {
        float current = 0.0f;
        float target = 0.0f;
        int countdown = 0;
        float step = 0.0f;
        int rampLength = 0;

        // True when a and b are equal within single-precision rounding.
        static bool approximatelyEqual (float a, float b) noexcept;

        void setTargetValue (float newTarget) noexcept;
        float getNextValue() noexcept;
        bool isSmoothing() const noexcept { return countdown > 0; }
        void snapToTarget() noexcept;
    };

    ZySimdPhasor() = default;

    // Timing for a sample rate (at least 1000 Hz); the tempo keeps its value.
    void prepare (double sampleRate) noexcept;

    // Tempo in bpm, at least 10; updates the samples per beat. Audio thread.
    void setTempo (float bpm) noexcept;

    // Phase 0, ramp and last outputs zero, increment settled on its target. The first block
    // after a reset starts at the increment it is given rather than ramping towards it: a
    // start has no earlier rate to glide from. Audio thread (at a transport start) or
    // message thread.
    void reset() noexcept;

    // Moves the smoothed increment towards a new per-sample value; in the first block after
    // a reset, jumps to it. Audio thread.
    void setIncrement (float newIncrement) noexcept;

    // Sets the phase from a host position in quarter notes at the rate the increment is
    // heading for, so that a start, a tempo change or a new division lands on the step the
    // position lies in at once. Audio thread.
    void syncToPpq (double ppq) noexcept;

    // Writes numSamples clock values into channel 0 of block and advances the phase.
    // Audio thread.
    void process (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

    // The same block as process, leaving the phasor in the same state, but a steady block
    // is only described in run, which evaluates its samples where they are asked for; while
    // the increment ramps the samples are written into block as process writes them. At most
    // the block's length is run. Audio thread.
    void process (juce::dsp::AudioBlock<float>& block, int numSamples, PhaseRun& run) noexcept;

    float getSampleRate() const noexcept { return sampleRate; }
    float getInverseSampleRate() const noexcept { return inverseSampleRate; }
    float getSamplesPerBeat() const noexcept { return samplesPerBeat; }
    float getTempo() const noexcept { return tempo; }
    float getPhase() const noexcept { return phase; }
    float getRampLane0() const noexcept { return ramp[0]; }
    const float* getLastOutputs() const noexcept { return lastOutputs; }
    const LinearSmoother& getIncrement() const noexcept { return increment; }

private:
    // The steady increment times 1 to 4, the step of each lane of a group; returns the increment.
    float setSteadyRamp() noexcept;

    void processSteady (float* out, int numSamples) noexcept;
    void processRamping (float* out, int numSamples) noexcept;

    LinearSmoother increment;
    float sampleRate = 48000.0f;
    float inverseSampleRate = 1.0f / 48000.0f;
    float samplesPerBeat = 24000.0f;
    float tempo = 120.0f;
    float phase = 0.0f;
    bool startsSteady = true;   // no block has run since the last reset
    alignas (16) float lastOutputs[4] {};
    alignas (16) float ramp[4] {};
};
