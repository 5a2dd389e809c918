/*
 * Moves a lane to its next step and has the subclass write that step's value. A move comes either
 * from the clock, which sets the running step number from cycle and step, or from a trigger, which
 * adds one to it. Both paths end in finishMove, where the order matters: length and direction are
 * refreshed first, then absStep is mapped to curStep, and only then is the value at curStep read.
 * The shuffled list used by direction 5 survives from move to move until it runs out or the engine
 * is reset.
 */
#include "engine/RowEngineBase.h"

#include <cstdint>

namespace
{
    // A multiple of every direction's period (lengths 1 to 16, pendulums up to 32), so that
    // running step numbers can wrap here instead of overflowing without changing any sequence.
    constexpr std::int64_t absStepWrap = 1441440;

    int wrapAbsStep (std::int64_t n) noexcept
    {
        // The remainder takes the sign of n, so negative numbers are shifted up: -1 becomes
        // 1441439, and the modulo steps in seqDirProcess never see a negative.
        const auto r = n % absStepWrap;
        return static_cast<int> (r < 0 ? r + absStepWrap : r);
    }

    std::uint32_t osSeed()
    {
        // std::random_device may throw where no entropy source is available; the tick count then
        // still gives engines differing seeds.
        try
        {
            std::random_device device;
            return device();
        }
        catch (...)
        {
            return static_cast<std::uint32_t> (juce::Time::getHighResolutionTicks());
        }
    }
}

RowEngineBase::RowEngineBase (int id, GlobalData& data)
    : laneId (id),
      globalData (data),
      shuffleEngine (osSeed())
{
}

void RowEngineBase::reset() noexcept
{
    // One before the first step: the first trigger lands on 0, and clock step 0 counts as a
    // change.
    stepCounter = -1;
    curStep = 0;
    absStep = 0;
    rnd2TrigList.clear();
    random.setSeedRandomly();
}

void RowEngineBase::moveToClockStep (bool publish, const ClockSteps& clock, StepTuple& step,
                                     juce::MidiBuffer& midiOut, int pattern)
{
    const auto c = clock.getStepAtEnd();
    const bool isStepOnOff = (laneId == stepOnOffLaneId);
    const auto set = valueSet();

    if (isStepOnOff)
        globalData.oddStep[set] = (c % 2 != 0);

    // process() compares against this, so a step spanning several blocks moves the lane once.
    stepCounter = c;
    // Counting whole cycles lets lengths that do not divide the cycle run on across its boundary.
    // The product is taken in 64 bits, before wrapping.
    absStep = wrapAbsStep (static_cast<std::int64_t> (stepsPerCycle) * globalData.cycleCount[set].get() + c);

    if (isStepOnOff)
    {
        const auto first = clock.findFirstSampleInStep (c);

        // A cycle that starts exactly on the block's first sample plays one sample later,
        // leaving room for the previous note's note-off.
        if (first <= 0)
            stepSampleOffset = (c == 0) ? 1 : 0;
        else
            stepSampleOffset = first;
    }

    finishMove (publish, step, midiOut, pattern);
}

void RowEngineBase::moveByTrigger (bool publish, StepTuple& step, juce::MidiBuffer& midiOut, int pattern)
{
    stepCounter = wrapAbsStep (static_cast<std::int64_t> (stepCounter) + 1);
    absStep = stepCounter;
    finishMove (publish, step, midiOut, pattern);
}

void RowEngineBase::finishMove (bool publish, StepTuple& step, juce::MidiBuffer& midiOut, int pattern)
{
    // The lane's length and direction matter only to a move, so they are read here.
    pattern = juce::jlimit (0, 11, pattern);
    updateParams (pattern);

    int depth = 0;
    seqDirProcess (depth);
    getStepVal (step, midiOut, pattern);

    if (publish && ! isExport)
        globalData.setStepPos (curStep, laneId);
}

void RowEngineBase::seqDirProcess (int& depth)
{
    const auto last = juce::jlimit (0, 15, lastStep);
    const auto len = last + 1;
    const auto n = absStep;

    switch (direction)
    {
        case 0:
            curStep = juce::jlimit (0, 15, n % len);
            break;

        case 1:
            curStep = juce::jmax (0, last - juce::jlimit (0, 15, n % len));
            break;

        case 2:
        {
            // End steps play once per turn: length 4 has period 6 and gives 0 1 2 3 2 1. Length 1
            // would make the period 0, a division by zero.
            const auto period = 2 * len - 2;
            if (period < 1)
            {
                curStep = 0;
            }
            else
            {
                const auto r = n % period;
                curStep = juce::jlimit (0, last, r <= last ? r : period - r);
            }
            break;
        }

        case 3:
        {
            // End steps play twice: length 4 has period 8 and gives 0 1 2 3 3 2 1 0.
            const auto period = 2 * len;
            const auto r = n % period;
            curStep = juce::jlimit (0, last, r <= last ? r : period - 1 - r);
            break;
        }

        case 4:
            curStep = juce::jlimit (0, 15, random.nextInt (len) % len);
            break;

        case 5:
            // At most 16 outdated entries, one refill and one pop fit within 32 rounds, so a step
            // is always found. A lengthened lane plays its new steps only after the next refill.
            while (depth < 32)
            {
                if (! rnd2TrigList.isEmpty())
                {
                    const auto entry = rnd2TrigList.pop();

                    // Entries made before the lane got shorter are dropped unplayed.
                    if (entry <= last)
                    {
                        curStep = entry;
                        return;
                    }
                }
                else
                {
                    generateRnd2TrigList (len);
                }

                ++depth;
            }
            break;

        default:
            break;
    }
}

void RowEngineBase::generateRnd2TrigList (int length)
{
    rnd2TrigList.clear();

    if (length < 1)
        return;

    length = juce::jmin (length, StepFifo::capacity);

    std::array<int, StepFifo::capacity> order {};
    for (int i = 0; i < length; ++i)
        order[static_cast<size_t> (i)] = i;

    // Fisher-Yates shuffle: the range includes i itself, so an entry may stay in place and every
    // order is equally likely.
    for (int i = length - 1; i > 0; --i)
    {
        std::uniform_int_distribution<int> pick (0, i);
        std::swap (order[static_cast<size_t> (i)], order[static_cast<size_t> (pick (shuffleEngine))]);
    }

    for (int i = 0; i < length; ++i)
        rnd2TrigList.push (order[static_cast<size_t> (i)]);
}
