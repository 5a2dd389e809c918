#pragma once

#include "engine/BlockClock.h"
#include "engine/ClockSteps.h"
#include "engine/NoteInfo.h"
#include "model/GlobalData.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <random>

// Plays one lane: once per block it decides whether the lane moves (from the clock or from
// triggers, by the advance mode); when it does, it refreshes the lane's length and
// direction, maps the running step through the play direction and writes the step's
// converted value into the block's StepTuple. Subclasses choose the lane data and the
// conversion.
class RowEngineBase
{
public:
    static constexpr int stepsPerCycle = BlockClock::stepsPerCycle;

    // Advance modes ("A_g") and the lane that steps from the clock in every mode but one.
    static constexpr int clockMode = 0;
    static constexpr int gateMode = 1;
    static constexpr int midiTrigMode = 2;
    static constexpr int stepOnOffLaneId = 3;

    RowEngineBase (int laneId, GlobalData& globalData);
    virtual ~RowEngineBase() = default;

    // Audio thread: runs the engine for one block of the clock. Most blocks move no lane;
    // they are decided here, without a call.
    void process (bool publish, const ClockSteps& clock, StepTuple& step,
                  juce::MidiBuffer& midiOut, int pattern, bool midiTrigger)
    {
        blockSamples = clock.getNumSamples();

        const int mode = globalData.advMode;
        const bool isStepOnOff = (laneId == stepOnOffLaneId);

        if (mode == midiTrigMode && isStepOnOff)
            return;

        if ((mode != gateMode && mode != midiTrigMode) || isStepOnOff)
        {
            if (blockSamples >= 1 && clock.getStepAtEnd() != stepCounter)
                moveToClockStep (publish, clock, step, midiOut, pattern);
        }
        else if (mode == gateMode ? step.trigger : midiTrigger)
        {
            moveByTrigger (publish, step, midiOut, pattern);
        }
    }

    // Returns the engine to its start state; lastStep and direction are refreshed by the
    // next block. Audio thread safe.
    void reset() noexcept;

    virtual void updateParams (int pattern) = 0;
    virtual void getStepVal (StepTuple& step, juce::MidiBuffer& midiOut, int pattern) = 0;

    // Maps absStep to curStep through direction; depth counts the no-repeat retries.
    void seqDirProcess (int& depth);

    // Refills rnd2TrigList with a fresh permutation of 0 .. length - 1.
    void generateRnd2TrigList (int length);

    // Fixed-capacity queue of step indices; never allocates.
    class StepFifo
    {
    public:
        static constexpr int capacity = 16;

        bool isEmpty() const noexcept { return count == 0; }
        int size() const noexcept { return count; }
        void clear() noexcept { head = 0; count = 0; }

        bool push (int value) noexcept
        {
            if (count >= capacity)
                return false;
            items[static_cast<size_t> ((head + count) % capacity)] = value;
            ++count;
            return true;
        }

        int pop() noexcept
        {
            jassert (count > 0);
            const auto value = items[static_cast<size_t> (head)];
            head = (head + 1) % capacity;
            --count;
            return value;
        }

    private:
        std::array<int, capacity> items {};
        int head = 0;
        int count = 0;
    };

    // Engine state, open to the owning handler and to the renderer.
    int stepCounter = -1;
    int lastStep = 15;
    int curStep = 0;
    int absStep = 0;
    const int laneId;
    int direction = 0;
    int stepSampleOffset = 0;
    bool isExport = false;
    GlobalData& globalData;
    StepFifo rnd2TrigList;
    juce::Random random;
    std::mt19937 shuffleEngine;

protected:
    // Audio thread, all three: a move to the clock step of the block's last sample, a move
    // by one trigger, and what every move ends with.
    void moveToClockStep (bool publish, const ClockSteps& clock, StepTuple& step, juce::MidiBuffer& midiOut, int pattern);
    void moveByTrigger (bool publish, StepTuple& step, juce::MidiBuffer& midiOut, int pattern);
    void finishMove (bool publish, StepTuple& step, juce::MidiBuffer& midiOut, int pattern);

    // Index of this engine's published values (live or export set).
    int valueSet() const noexcept { return isExport ? GlobalData::exportSet : GlobalData::liveSet; }

    // Block length of the block being processed, for limiting event positions.
    int blockSamples = 0;

    // Reads last step and direction of one lane block for a pattern, limiting the last step.
    template <typename Lane>
    void copyLaneParams (const Lane& lane, int pattern) noexcept
    {
        const auto p = juce::jlimit (0, 11, pattern);
        lastStep = juce::jlimit (0, 15, lane.lastStep[p].get());
        direction = lane.direction[p].get();
    }

    // The stored value of curStep of a lane for a pattern, indices limited.
    template <typename Lane>
    auto curStepValue (const Lane& lane, int pattern) const noexcept
    {
        return lane.stepVal[juce::jlimit (0, 11, pattern)][juce::jlimit (0, 15, curStep)].get();
    }

private:
    JUCE_DECLARE_NON_COPYABLE (RowEngineBase)
};
