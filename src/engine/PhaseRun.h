#pragma once

#include <cstdint>

// One block of the phasor's output (cycles, 0 to 1), evaluated only at the samples that
// are asked for, with the values the phasor would have written bit for bit.
//
// A steady block is the phasor's chain of groups of four samples: a group adds one to four
// increments to its start value and wraps above 1, and its last value starts the next
// group. Within one binade every float addition of the chain rounds by the same amount, so
// the chain runs in stretches that are arithmetic progressions of the float's bit pattern;
// it is walked a stretch at a time instead of a group at a time. A block in which the
// increment ramps is read from the samples the phasor wrote.
class PhaseRun
{
public:
    // A steady block: groups start from startPhase and add ramp (the increment times 1 to
    // 4); the last numSamples % 4 samples add the increment one at a time. Computes the
    // block's end right away. Audio thread.
    void setSteady (float startPhase, const float (&ramp)[4], int numSamples) noexcept;

    // A block whose samples are written out; they must outlive the run. Audio thread.
    void setStored (const float* samples, int numSamples) noexcept;

    int getNumSamples() const noexcept { return numSamples; }
    bool isSteady() const noexcept { return steady; }

    // The value of the block's last sample (0 for an empty block).
    float getLastValue() const noexcept { return lastValue; }

    // Steady blocks: the phase the phasor keeps after the block, and the four values of the
    // last whole group (unchanged from before when the block has fewer than four samples).
    float getEndPhase() const noexcept { return endPhase; }
    bool hasWholeGroup() const noexcept { return numGroups > 0; }
    const float* getLastGroup() const noexcept { return lastGroup; }

    // The value of one sample, 0 <= sample < getNumSamples(). Walks the chain up to it.
    float valueAt (int sample) const noexcept;

    // The first sample whose value v has low <= v < high, or -1 when none has. low must be
    // at least 0. Audio thread.
    int findFirstIn (float low, float high) const noexcept;

private:
    float laneValue (float groupStart, int lane) const noexcept;
    float tailValue (float groupsEnd, int tailIndex) const noexcept;
    float startOfGroup (int group) const noexcept;

    bool steady = true;
    int numSamples = 0;
    int numGroups = 0;
    float start = 0.0f;
    float ramp[4] {};
    const float* stored = nullptr;

    float lastValue = 0.0f;
    float endPhase = 0.0f;
    float lastGroup[4] {};

    // The binade in which the group step rounds half-way, for the step it was found for.
    float halfWayBinadeStep = -1.0f;
    std::uint32_t halfWayBinade = 0;
};
