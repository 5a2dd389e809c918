/*
 * Checks how the row engines turn clock ticks into lane positions and step values. The direction
 * tests call seqDirProcess() directly on hand-set fields. Most lane tests instead write lane data
 * into GlobalData, pass process() a clock block, and read the result from the engine, the
 * StepTuple, the MIDI buffer or the fields published back to the model. An engine remembers the
 * clock step it handled last, so a second block in the same step does nothing until reset() or a
 * new engine. Where engines share a tuple, the step on/off engine must run first, because other
 * lanes can depend on the trigger it sets.
 */
#include <gtest/gtest.h>

#include "engine/TestClockBlock.h"

#include "engine/RowEngines.h"
#include "model/GlobalData.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace
{
    using ClockBlock = TestClockBlock;

    // One MIDI message copied out of the buffer, so that it can be indexed and compared. A data
    // byte the message lacks is held as -1, which no real data byte (0 to 127) can equal.
    struct MidiEvent
    {
        int position;
        int status, data1, data2;
    };

    // Keeps the buffer's order, which is by sample position and, at equal positions, by order of
    // insertion.
    std::vector<MidiEvent> eventsOf (const juce::MidiBuffer& buffer)
    {
        std::vector<MidiEvent> events;
        for (const auto meta : buffer)
        {
            const auto* d = meta.data;
            events.push_back ({ meta.samplePosition, d[0], meta.numBytes > 1 ? d[1] : -1, meta.numBytes > 2 ? d[2] : -1 });
        }
        return events;
    }

    // Pitch values that tell the step they come from: step s holds s / 100.
    void markPitchSteps (GlobalData& gd, int pattern = 0)
    {
        // The sixteen values 0.00 to 0.15 all differ, so a pitch read back names exactly one step.
        for (int s = 0; s < 16; ++s)
            gd.pitchRow.stepVal[pattern][s] = (float) s / 100.0f;
    }

    // Rounding is needed because the marks pass through float: 3 / 100 is stored as about
    // 0.02999999933, and truncating 2.999999933 would name step 2 instead of 3.
    int markedStep (double pitch) { return (int) std::lround (pitch * 100.0); }

    // GoogleTest builds a new fixture for each test, so the model and the MIDI buffer start fresh
    // there. Cases looped over inside one test share both, and must clear or overwrite what an
    // earlier case left.
    class LaneEngineTest : public ::testing::Test
    {
    protected:
        GlobalData gd;
        juce::MidiBuffer midi;
    };
}

//==============================================================================
TEST (SeqDirProcess, MapsRunningStepsThroughEachDirection)
{
    struct Case
    {
        int direction;
        // Index of the last step played, not a length: 3 means a lane of four steps.
        int lastStep;
        std::vector<int> expected; // for absStep 0, 1, 2, ...
    };

    // Direction 0 runs forward and 1 backward. Both 2 and 3 go back and forth: 2 plays each end
    // once, repeating after 2 * 3 = 6 steps, so absStep 4 gives 6 - 4 = 2; 3 plays each end twice,
    // repeating after 8, so absStep 4 gives 7 - 4 = 3. The one-step lanes matter because a period
    // of 2 * lastStep is 0 there and cannot be used as a divisor.
    const Case cases[] = {
        { 0, 3, { 0, 1, 2, 3, 0, 1, 2, 3, 0, 1 } },
        { 1, 3, { 3, 2, 1, 0, 3, 2, 1, 0, 3, 2 } },
        { 2, 3, { 0, 1, 2, 3, 2, 1, 0, 1, 2, 3 } },
        { 3, 3, { 0, 1, 2, 3, 3, 2, 1, 0, 0, 1 } },
        { 0, 0, { 0, 0, 0, 0, 0 } },
        { 1, 0, { 0, 0, 0, 0, 0 } },
        { 2, 0, { 0, 0, 0, 0, 0 } },
        { 3, 0, { 0, 0, 0, 0, 0 } },
        { 5, 0, { 0, 0, 0, 0, 0 } },
        { 0, 15, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1 } },
        { 1, 15, { 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15 } },
    };

    GlobalData gd;

    for (const auto& c : cases)
    {
        // These fields are set by hand because process() would load direction and lastStep from
        // the model and work out absStep from the clock.
        PitchRowEngine engine (0, gd);
        engine.direction = c.direction;
        engine.lastStep = c.lastStep;

        for (size_t n = 0; n < c.expected.size(); ++n)
        {
            engine.absStep = (int) n;
            int depth = 0;
            engine.seqDirProcess (depth);
            EXPECT_EQ (engine.curStep, c.expected[n]) << "direction " << c.direction << " lastStep " << c.lastStep
                                                      << " absStep " << engine.absStep;
        }
    }
}

// The directions in use are 0 to 5, so the values tried lie just outside both ends and far beyond.
TEST (SeqDirProcess, DirectionOutsideRangeKeepsCurrentStep)
{
    GlobalData gd;
    PitchRowEngine engine (0, gd);
    engine.lastStep = 7;

    for (int direction : { -1, 6, 99 })
    {
        engine.direction = direction;
        // A forward lane would turn absStep 2 into step 2, so starting from 5 shows that an
        // unknown direction does not fall back to forward.
        engine.curStep = 5;
        engine.absStep = 2;
        int depth = 0;
        engine.seqDirProcess (depth);
        EXPECT_EQ (engine.curStep, 5);
    }
}

// Direction 4 draws a step at random. absStep stays the same through the loop, so any movement
// comes from the draw.
TEST (SeqDirProcess, RandomStaysWithinLaneAndReachesEveryStep)
{
    GlobalData gd;
    PitchRowEngine engine (0, gd);
    engine.direction = 4;
    engine.lastStep = 4;

    std::set<int> seen;
    // With uniform draws over five steps, the chance that 400 of them miss some step is about 5 *
    // 0.8^400, roughly 1e-38, so the check for all five does not fail by bad luck.
    for (int i = 0; i < 400; ++i)
    {
        int depth = 0;
        engine.seqDirProcess (depth);
        ASSERT_GE (engine.curStep, 0);
        ASSERT_LE (engine.curStep, 4);
        seen.insert (engine.curStep);
    }

    EXPECT_EQ (seen.size(), 5u);
}

// Direction 5 draws from rnd2TrigList, a shuffled list of the lane's steps, and refills it once it
// is used up. Eight calls on a lane of eight steps are therefore one full permutation.
TEST (SeqDirProcess, NoRepeatRandomPlaysEveryStepOncePerPermutation)
{
    GlobalData gd;
    PitchRowEngine engine (0, gd);
    engine.direction = 5;
    engine.lastStep = 7;

    // Further rounds check the refill: an entry left over or lost at the seam would upset the next
    // group of eight.
    for (int round = 0; round < 6; ++round)
    {
        std::vector<int> played;
        for (int i = 0; i < 8; ++i)
        {
            int depth = 0;
            engine.seqDirProcess (depth);
            played.push_back (engine.curStep);
        }

        // Sorting removes the random order but keeps duplicates, so one comparison catches a
        // repeated step as well as a missing one.
        std::sort (played.begin(), played.end());
        EXPECT_EQ (played, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 })) << "round " << round;
    }
}

// Shortening the lane halfway through a permutation must skip the entries that no longer fit
// without starting a new permutation. If 6, 1 and 4 were played, the list still holds 0, 2, 3, 5
// and 7; with lastStep 3 the next three calls must play 0, 2 and 3 in some order.
TEST (SeqDirProcess, NoRepeatRandomDropsEntriesBeyondShortenedLane)
{
    GlobalData gd;

    // The order is random, so repeated trials cover different splits between steps already played
    // and steps left.
    for (int trial = 0; trial < 20; ++trial)
    {
        PitchRowEngine engine (0, gd);
        engine.direction = 5;
        engine.lastStep = 7;

        std::set<int> playedBefore;
        for (int i = 0; i < 3; ++i)
        {
            int depth = 0;
            engine.seqDirProcess (depth);
            playedBefore.insert (engine.curStep);
        }

        // The rest of this permutation still holds the steps 0 to 3 not yet played.
        std::set<int> leftInPermutation;
        // At least one step is always left here, since three plays cannot use up all four of the
        // steps 0 to 3.
        for (int s = 0; s < 4; ++s)
            if (playedBefore.count (s) == 0)
                leftInPermutation.insert (s);

        engine.lastStep = 3;

        std::set<int> playedAfter;
        // One call per step left: an entry beyond the lane has to be dropped within the same call,
        // and must not count as a play.
        for (size_t i = 0; i < leftInPermutation.size(); ++i)
        {
            int depth = 0;
            engine.seqDirProcess (depth);
            playedAfter.insert (engine.curStep);
        }
        EXPECT_EQ (playedAfter, leftInPermutation);

        // Then a fresh permutation of the shorter lane.
        std::vector<int> next;
        for (int i = 0; i < 4; ++i)
        {
            int depth = 0;
            engine.seqDirProcess (depth);
            next.push_back (engine.curStep);
        }
        std::sort (next.begin(), next.end());
        EXPECT_EQ (next, (std::vector<int> { 0, 1, 2, 3 }));
    }
}

TEST (GenerateRnd2TrigList, BelowOneLeavesListEmpty)
{
    GlobalData gd;
    PitchRowEngine engine (0, gd);
    // Filling the list first makes the next check meaningful: a count of 0 must clear existing
    // entries, not merely add none.
    engine.generateRnd2TrigList (16);
    EXPECT_EQ (engine.rnd2TrigList.size(), 16);

    engine.generateRnd2TrigList (0);
    EXPECT_TRUE (engine.rnd2TrigList.isEmpty());

    // More than the queue holds is limited to 16 steps.
    engine.generateRnd2TrigList (40);
    EXPECT_EQ (engine.rnd2TrigList.size(), 16);
}

// A step is 240 ticks and a cycle 16 steps, or 3840 ticks. So 4080 ticks is step 17, which wraps
// to 1.
TEST (ClockStep, TicksMapToSixteenSteps)
{
    struct Case
    {
        float ticks;
        int step;
    };

    // Negative ticks are truncated toward zero and not wrapped: -1 gives 0 and -240 gives -1, not
    // 15. NaN needs a defined answer of its own, because C++ leaves its conversion to int
    // undefined.
    const Case cases[] = {
        { 0.0f, 0 }, { 239.9f, 0 }, { 240.0f, 1 }, { 3839.78f, 15 }, { 3840.0f, 0 }, { 4080.0f, 1 },
        { -1.0f, 0 }, { -240.0f, -1 }, { std::numeric_limits<float>::quiet_NaN(), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (BlockClock::stepOfTicks (c.ticks), c.step) << c.ticks;

    // Step k begins exactly at tick 240 k: the float just below is still in the step before.
    for (int k = 1; k <= 300; ++k)
    {
        // Multiples of 240 up to 72000 are exact in float, so a wrong step here comes from the
        // function's own rounding and not from the test value.
        const auto boundary = (float) (240 * k);
        EXPECT_EQ (BlockClock::stepOfTicks (boundary), k % 16) << boundary;
        EXPECT_EQ (BlockClock::stepOfTicks (std::nextafter (boundary, 0.0f)), (k - 1) % 16) << boundary;
    }
}

//==============================================================================
TEST_F (LaneEngineTest, ClockModeWithoutStepChangeLeavesTupleAndPublishesNothing)
{
    PitchRowEngine engine (0, gd);
    markPitchSteps (gd);

    auto clock = ClockBlock::ofStep (3);
    StepTuple step;
    engine.process (true, clock.steps(), step, midi, 0, false);
    EXPECT_EQ (markedStep (step.pitch), 3);
    EXPECT_EQ (gd.pitchRow.curStep.get(), 3);

    // The first block set this flag, so it has to be cleared before it can show whether the second
    // block publishes.
    gd.pitchRow.stepChanged = false;
    StepTuple untouched;
    // No marked step holds 0.777, so finding it afterwards proves that nothing was written to the
    // tuple.
    untouched.pitch = 0.777;
    engine.process (true, clock.steps(), untouched, midi, 0, false);

    EXPECT_DOUBLE_EQ (untouched.pitch, 0.777);
    EXPECT_FALSE (gd.pitchRow.stepChanged.get());
}

TEST_F (LaneEngineTest, TwoBoundariesInOneBlockMoveOnceToTheLast)
{
    PitchRowEngine engine (0, gd);
    markPitchSteps (gd);

    StepTuple step;
    // Puts the lane on step 1, so the next block starts from a known earlier step.
    auto first = ClockBlock::ofStep (1);
    engine.process (true, first.steps(), step, midi, 0, false);

    // Steps 2, 3 and 4 all begin in this block.
    std::vector<float> ticks (60);
    // Ticks rise by 12 per sample: step 2 begins at sample 0 (480), step 3 at sample 20 (720) and
    // step 4 at sample 40 (960). The last sample has 1188, still below 1200, where step 5 would
    // begin.
    for (int i = 0; i < 60; ++i)
        ticks[(size_t) i] = 480.0f + (float) i * 12.0f;
    ClockBlock multi (ticks);

    gd.pitchRow.stepChanged = false;
    engine.process (true, multi.steps(), step, midi, 0, false);

    EXPECT_EQ (engine.curStep, 4);
    EXPECT_EQ (markedStep (step.pitch), 4);
    EXPECT_EQ (gd.pitchRow.curStep.get(), 4);
    EXPECT_TRUE (gd.pitchRow.stepChanged.get());
}

TEST_F (LaneEngineTest, StepSampleOffsetOfNewStep)
{
    struct Case
    {
        int previousStep;
        int newStep;
        int boundary; // first sample of the new step
        int expectedOffset;
    };

    // The shift by one sample needs both conditions: step 5 on sample 0 keeps offset 0, and step 0
    // on sample 37 keeps 37.
    const Case cases[] = {
        { 15, 0, 0, 1 },   // a cycle starting on the first sample plays one sample later
        { 4, 5, 0, 0 },
        { 15, 0, 37, 37 },
        { 6, 7, 63, 63 },
    };

    for (const auto& c : cases)
    {
        for (int s = 0; s < 16; ++s)
            gd.stepOnOffRow.stepVal[0][s] = 1;

        // A new engine per case, brought to previousStep by a block of its own, so that the block
        // under test holds one step change.
        StepOnOffRowEngine engine (3, gd);
        StepTuple step;
        auto before = ClockBlock::ofStep (c.previousStep);
        engine.process (true, before.steps(), step, midi, 0, false);

        auto block = ClockBlock::withBoundary (c.previousStep, c.newStep, c.boundary);
        // A separate tuple, so that the trigger checked below cannot be left over from the earlier
        // block.
        StepTuple next;
        engine.process (true, block.steps(), next, midi, 0, false);

        EXPECT_TRUE (next.trigger);
        EXPECT_EQ (next.sampleOffset, c.expectedOffset) << "step " << c.newStep << " at " << c.boundary;
    }
}

// Both engines work on the same lane of the same model; isExport alone selects which entry of
// oddStep they write. Moving the exporter on to an even step must leave the live entry as it was.
TEST_F (LaneEngineTest, StepOnOffWritesOddStepOfItsSet)
{
    StepOnOffRowEngine live (3, gd);
    StepOnOffRowEngine exporter (3, gd);
    exporter.isExport = true;

    StepTuple step;
    auto odd = ClockBlock::ofStep (5);
    live.process (true, odd.steps(), step, midi, 0, false);
    EXPECT_TRUE (gd.oddStep[GlobalData::liveSet].get());
    EXPECT_FALSE (gd.oddStep[GlobalData::exportSet].get());

    auto even = ClockBlock::ofStep (6);
    exporter.process (true, odd.steps(), step, midi, 0, false);
    EXPECT_TRUE (gd.oddStep[GlobalData::exportSet].get());
    exporter.process (true, even.steps(), step, midi, 0, false);
    EXPECT_FALSE (gd.oddStep[GlobalData::exportSet].get());
    EXPECT_TRUE (gd.oddStep[GlobalData::liveSet].get());
}

// The running step is cycles * 16 + clock step: 2 * 16 + 3 = 35 for the live set and 1 * 16 + 3 =
// 19 for export. A lane of 6 steps thus runs on across cycles, at 35 % 6 = 5 and 19 % 6 = 1, where
// restarting with each cycle would give 3 for both.
TEST_F (LaneEngineTest, RunningStepCountsCyclesOfItsSet)
{
    markPitchSteps (gd);
    gd.pitchRow.lastStep[0] = 5; // length 6
    gd.cycleCount[GlobalData::liveSet] = 2;
    gd.cycleCount[GlobalData::exportSet] = 1;

    auto clock = ClockBlock::ofStep (3);
    StepTuple step;

    PitchRowEngine live (0, gd);
    live.process (true, clock.steps(), step, midi, 0, false);
    EXPECT_EQ (live.absStep, 35);
    EXPECT_EQ (live.curStep, 35 % 6);

    PitchRowEngine exporter (0, gd);
    exporter.isExport = true;
    exporter.process (true, clock.steps(), step, midi, 0, false);
    EXPECT_EQ (exporter.absStep, 19);
    EXPECT_EQ (exporter.curStep, 19 % 6);
}

// An export engine still fills its tuple but leaves the lane's curStep and stepChanged in the
// model alone, since the live engine publishes through the same fields.
TEST_F (LaneEngineTest, ExportEnginePublishesNoStep)
{
    markPitchSteps (gd);
    PitchRowEngine exporter (0, gd);
    exporter.isExport = true;
    gd.pitchRow.stepChanged = false;

    auto clock = ClockBlock::ofStep (9);
    StepTuple step;
    exporter.process (true, clock.steps(), step, midi, 0, false);

    EXPECT_EQ (markedStep (step.pitch), 9);
    EXPECT_EQ (gd.pitchRow.curStep.get(), 0);
    EXPECT_FALSE (gd.pitchRow.stepChanged.get());
}

TEST_F (LaneEngineTest, PowerOffStepsButPublishesNothing)
{
    markPitchSteps (gd);
    PitchRowEngine engine (0, gd);
    gd.pitchRow.stepChanged = false;

    auto clock = ClockBlock::ofStep (6);
    StepTuple step;
    // The first argument is the power state. When it is false the lane still moves and fills the
    // tuple; only the publishing to the model is held back.
    engine.process (false, clock.steps(), step, midi, 0, false);

    EXPECT_EQ (engine.curStep, 6);
    EXPECT_EQ (markedStep (step.pitch), 6);
    EXPECT_EQ (gd.pitchRow.curStep.get(), 0);
    EXPECT_FALSE (gd.pitchRow.stepChanged.get());
}

TEST_F (LaneEngineTest, GateModeLanesFollowOnlySoundingSteps)
{
    gd.advMode = 1;
    markPitchSteps (gd);
    // Step 2 is the one silent step, which makes the pitch lane fall behind the clock: at clock
    // step 3 it has heard three sounding steps and stands on its third step, index 2.
    for (int s = 0; s < 16; ++s)
        gd.stepOnOffRow.stepVal[0][s] = (s == 2) ? 0 : 1;

    StepOnOffRowEngine stepOnOff (3, gd);
    PitchRowEngine pitch (0, gd);

    struct Case
    {
        int clockStep;
        bool sounds;
        int pitchStep; // the step the pitch lane then plays
    };

    // The pitch lane advances one step per sounding lane-B step, not with the clock.
    const Case cases[] = { { 0, true, 0 }, { 1, true, 1 }, { 2, false, 1 }, { 3, true, 2 }, { 3, false, 2 } };

    for (const auto& c : cases)
    {
        auto clock = ClockBlock::ofStep (c.clockStep);
        // A new tuple per block starts with trigger false. The last case repeats clock step 3, so
        // the step on/off lane writes nothing and the pitch lane stays where it is.
        StepTuple step;
        // Must run before the pitch lane, which would otherwise find the trigger still unset and
        // not advance.
        stepOnOff.process (true, clock.steps(), step, midi, 0, false);
        pitch.process (true, clock.steps(), step, midi, 0, false);

        EXPECT_EQ (step.trigger, c.sounds) << "clock step " << c.clockStep;
        EXPECT_EQ (pitch.curStep, c.pitchStep) << "clock step " << c.clockStep;
    }
}

TEST_F (LaneEngineTest, MidiTrigModeMovesOneStepPerTriggerAndLeavesLaneB)
{
    gd.advMode = 2;
    markPitchSteps (gd);
    for (int s = 0; s < 16; ++s)
        gd.stepOnOffRow.stepVal[0][s] = 1;

    StepOnOffRowEngine stepOnOff (3, gd);
    PitchRowEngine pitch (0, gd);
    gd.stepOnOffRow.stepChanged = false;

    // The first trigger plays step 0 rather than moving past it, so three triggers reach step 2.
    const bool triggers[] = { true, false, true, true, false };
    const int expectedPitchStep[] = { 0, 0, 1, 2, 2 };

    for (int i = 0; i < 5; ++i)
    {
        // The clock moves every block; only the triggers count.
        auto clock = ClockBlock::ofStep (i * 3);
        StepTuple step;
        stepOnOff.process (true, clock.steps(), step, midi, 0, triggers[i]);
        pitch.process (true, clock.steps(), step, midi, 0, triggers[i]);

        // All sixteen steps are on, yet in this mode the step on/off lane leaves the trigger to
        // the caller.
        EXPECT_FALSE (step.trigger);
        EXPECT_EQ (pitch.curStep, expectedPitchStep[i]) << "block " << i;
    }

    // -1 is the value before any step has been handled, so the lane did not follow the clock at
    // all.
    EXPECT_EQ (stepOnOff.stepCounter, -1);
    EXPECT_FALSE (gd.stepOnOffRow.stepChanged.get());
}

TEST_F (LaneEngineTest, ResetRestartsFromFirstStep)
{
    markPitchSteps (gd);
    gd.pitchRow.direction[0] = 5;
    PitchRowEngine engine (0, gd);

    auto clock = ClockBlock::ofStep (7);
    StepTuple step;
    engine.process (true, clock.steps(), step, midi, 0, false);
    // The first step fills the list with all 16 steps and takes one out, leaving 15.
    EXPECT_EQ (engine.rnd2TrigList.size(), 15);

    engine.reset();
    EXPECT_EQ (engine.stepCounter, -1);
    EXPECT_EQ (engine.curStep, 0);
    EXPECT_EQ (engine.absStep, 0);
    EXPECT_TRUE (engine.rnd2TrigList.isEmpty());

    // The same clock step is a new step after a reset.
    StepTuple again;
    // Without the reset this call would return early, as the block lies in the step already
    // handled. The -1 that reset() leaves matches none of the clock steps 0 to 15.
    engine.process (true, clock.steps(), again, midi, 0, false);
    EXPECT_EQ (engine.stepCounter, 7);
}

TEST_F (LaneEngineTest, OutOfRangeIndicesAreLimited)
{
    // Values written past the model's own limits must not index outside the arrays.
    gd.pitchRow.lastStep[11] = 40;
    gd.pitchRow.stepVal[11][15] = 0.5f;

    PitchRowEngine engine (0, gd);
    auto clock = ClockBlock::ofStep (15);
    StepTuple step;
    // Pattern 99 is limited to 11 and the stored lastStep of 40 to 15. The 0.5 sits at that
    // pattern's last step, so reading it back confirms both limits.
    engine.process (true, clock.steps(), step, midi, 99, false);

    EXPECT_EQ (engine.lastStep, 15);
    EXPECT_EQ (engine.curStep, 15);
    EXPECT_DOUBLE_EQ (step.pitch, 0.5);
}

TEST_F (LaneEngineTest, StepValueConversions)
{
    gd.veloRow.stepVal[0][4] = 0.5f;
    // The lower bound is deliberately above the upper one: the engine must order them before
    // scaling.
    gd.veloRow.minVal = 0.8f;
    gd.veloRow.maxVal = 0.2f;
    gd.stepLengRow.stepVal[0][4] = 0.25f;
    gd.stepLengRow.minVal = 0.2f;
    gd.stepLengRow.maxVal = 0.6f;
    gd.octRow.stepVal[0][4] = 3;
    gd.tpRow.stepVal[0][4] = 5;
    gd.slideRow.stepVal[0][4] = 1;
    gd.pitch2Row.stepVal[0][4] = 0.75f;
    gd.pitchProbRow.stepVal[0][4] = 0.3f;
    gd.ratchetRow.stepVal[0][4] = 2;

    VeloRowEngine velo (4, gd);
    StepLengRowEngine stepLeng (5, gd);
    OctRowEngine oct (6, gd);
    TpRowEngine tp (7, gd);
    SlideRowEngine slide (8, gd);
    // The same class serves both pitch lanes, and the lane number decides the target: lane 1 fills
    // pitch2 and leaves pitch at 0.
    PitchRowEngine pitch2 (1, gd);
    PitchProbRowEngine pitchProb (2, gd);
    RatchetRowEngine ratchet (13, gd);

    auto clock = ClockBlock::ofStep (4);
    StepTuple step;
    for (RowEngineBase* e : std::initializer_list<RowEngineBase*> { &velo, &stepLeng, &oct, &tp, &slide, &pitch2, &pitchProb, &ratchet })
        e->process (true, clock.steps(), step, midi, 0, false);

    EXPECT_FLOAT_EQ (step.velocity, 0.5f);        // 0.2 + 0.6 * 0.5, bounds swapped
    EXPECT_FLOAT_EQ (step.stepLength, 0.3f);      // 0.2 + 0.4 * 0.25
    EXPECT_EQ (step.octave, 12);                  // 3 * 12 - 24
    EXPECT_EQ (step.transpose, -7);               // 5 - 12
    EXPECT_TRUE (step.slide);
    EXPECT_DOUBLE_EQ (step.pitch2, (double) 0.75f);
    EXPECT_DOUBLE_EQ (step.pitch, 0.0);
    EXPECT_FLOAT_EQ (step.pitchProb, 0.3f);
    EXPECT_EQ (step.ratchet, 2);
}

//==============================================================================
TEST_F (LaneEngineTest, TriggerChanceOnlyWhileLaneEnabled)
{
    struct Case
    {
        bool enabled;
        float chance;
        double minShare, maxShare; // share of steps that keep sounding
    };

    // A chance above 1 acts like 1, and a disabled lane ignores its chance, so even 0 lets every
    // step through. For 0.25 over 4000 trials the standard deviation is about 0.007, so the band
    // from 0.2 to 0.3 leaves some seven deviations on either side.
    const Case cases[] = {
        { true, 0.0f, 0.0, 0.0 },
        { true, 1.0f, 1.0, 1.0 },
        { true, 1.5f, 1.0, 1.0 },
        { true, 0.25f, 0.2, 0.3 },
        { false, 0.0f, 1.0, 1.0 },
    };

    for (const auto& c : cases)
    {
        gd.stepTrigChRow.enabled = c.enabled;
        for (int s = 0; s < 16; ++s)
            gd.stepTrigChRow.stepVal[0][s] = c.chance;

        StepTrigChRowEngine engine (12, gd);
        const int trials = 4000;
        int sounding = 0;
        for (int i = 0; i < trials; ++i)
        {
            StepTuple step;
            // The lane can clear a trigger but not set one, so each trial has to begin with it
            // set.
            step.trigger = true;
            // Called directly because process() would draw once per new clock step, while this
            // draws on each call.
            engine.getStepVal (step, midi, 0);
            sounding += step.trigger ? 1 : 0;
        }

        const auto share = (double) sounding / trials;
        EXPECT_GE (share, c.minShare) << "chance " << c.chance << " enabled " << c.enabled;
        EXPECT_LE (share, c.maxShare) << "chance " << c.chance << " enabled " << c.enabled;
    }
}

TEST_F (LaneEngineTest, TriggerChanceNeverSetsTrigger)
{
    gd.stepTrigChRow.enabled = true;
    StepTrigChRowEngine engine (12, gd);
    StepTuple step;
    engine.getStepVal (step, midi, 0);
    EXPECT_FALSE (step.trigger);
}

//==============================================================================
TEST_F (LaneEngineTest, ControllerMessageFromCcLane)
{
    struct Case
    {
        int option;
        float minVal, maxVal;
        int stepValue;
        int controller, value;
    };

    // Option n sends controller n - 1, held at 127 for larger options. The value is lo + (hi - lo)
    // * step * 0.00787401, times 127.5 and truncated. The extra half is what lets a full step
    // reach 127: 0.99999927 * 127 would truncate to 126.
    const Case cases[] = {
        { 1, 0.0f, 1.0f, 64, 0, 64 },      // (64 * 0.00787401) * 127.5 = 64.25
        { 128, 0.0f, 1.0f, 127, 127, 127 },
        { 200, 0.0f, 1.0f, 0, 127, 0 },
        { 1, 0.0f, 1.0f, 127, 0, 127 },     // 127.49991, truncated
        { 1, 0.0f, 1.0f, 0, 0, 0 },
        { 12, 0.8f, 0.2f, 0, 11, 25 },      // lo 0.2: 25.5
        { 12, 0.8f, 0.2f, 127, 11, 101 },   // 0.79999956 * 127.5 = 101.99994
        { 7, 0.0f, 1.0f, 500, 6, 127 },     // beyond the byte range
        { 7, 0.0f, 1.0f, -5, 6, 0 },
    };

    for (const auto& c : cases)
    {
        gd.ccRow1.option = c.option;
        gd.ccRow1.minVal = c.minVal;
        gd.ccRow1.maxVal = c.maxVal;
        gd.ccRow1.stepVal[0][0] = c.stepValue;

        CcRowEngine engine (9, gd);
        StepTuple step;
        step.trigger = true;
        step.sampleOffset = 20;
        // The buffer is shared by all cases, and an event left from the last one would break the
        // count below.
        midi.clear();
        auto clock = ClockBlock::ofStep (0);
        engine.process (true, clock.steps(), step, midi, 0, false);

        const auto events = eventsOf (midi);
        // ASSERT stops the test here, so events[0] is not read from an empty vector.
        ASSERT_EQ (events.size(), 1u) << "option " << c.option;
        EXPECT_EQ (events[0].position, 20);
        // 0xb0 is a control change on MIDI channel 1.
        EXPECT_EQ (events[0].status, 0xb0);
        EXPECT_EQ (events[0].data1, c.controller) << "option " << c.option;
        EXPECT_EQ (events[0].data2, c.value) << "step value " << c.stepValue;
    }
}

TEST_F (LaneEngineTest, ControllerMessageNeedsTriggerAndController)
{
    struct Case
    {
        int option;
        bool trigger;
    };

    // Options of 0 or less select no controller. The last case has a valid controller but a silent
    // step, which must not send either.
    const Case cases[] = { { 0, true }, { -3, true }, { 5, false } };

    for (const auto& c : cases)
    {
        gd.ccRow1.option = c.option;
        CcRowEngine engine (9, gd);
        StepTuple step;
        step.trigger = c.trigger;
        midi.clear();
        auto clock = ClockBlock::ofStep (0);
        engine.process (true, clock.steps(), step, midi, 0, false);
        EXPECT_TRUE (midi.isEmpty()) << "option " << c.option;
    }
}

TEST_F (LaneEngineTest, ControllerPositionLimitedToBlock)
{
    gd.ccRow1.option = 1;

    struct Case
    {
        int sampleOffset;
        int position;
    };

    // A block of 64 samples has positions 0 to 63; offsets outside are moved to the nearest end,
    // so the message is still sent.
    const Case cases[] = { { -1, 0 }, { 0, 0 }, { 63, 63 }, { 64, 63 }, { 5000, 63 } };

    for (const auto& c : cases)
    {
        // Every case uses clock step 0, so a reused engine would see no new step after the first
        // case and send nothing.
        CcRowEngine engine (9, gd);
        StepTuple step;
        step.trigger = true;
        step.sampleOffset = c.sampleOffset;
        midi.clear();
        auto clock = ClockBlock::ofStep (0, 64);
        engine.process (true, clock.steps(), step, midi, 0, false);

        const auto events = eventsOf (midi);
        ASSERT_EQ (events.size(), 1u);
        EXPECT_EQ (events[0].position, c.position) << "offset " << c.sampleOffset;
    }
}

TEST_F (LaneEngineTest, PowerOffStillSendsControllerButPublishesNoStep)
{
    gd.ccRow1.option = 3;
    gd.ccRow1.stepVal[0][2] = 127;
    gd.ccRow1.stepChanged = false;

    CcRowEngine engine (9, gd);
    StepTuple step;
    step.trigger = true;
    auto clock = ClockBlock::ofStep (2);
    // Switching the power off stops notes elsewhere, but not this lane's message: option 3 still
    // sends controller 2 with the value of step 2.
    engine.process (false, clock.steps(), step, midi, 0, false);

    const auto events = eventsOf (midi);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].data1, 2);
    EXPECT_EQ (events[0].data2, 127);
    EXPECT_EQ (gd.ccRow1.curStep.get(), 0);
    EXPECT_FALSE (gd.ccRow1.stepChanged.get());
}

TEST_F (LaneEngineTest, CcEnginesReadTheirOwnLanes)
{
    gd.ccRow2.option = 20;
    gd.ccRow2.stepVal[0][0] = 127;
    gd.ccRow3.option = 30;
    gd.ccRow3.stepVal[0][0] = 0;

    // Lane numbers 9, 10 and 11 select ccRow1, ccRow2 and ccRow3, so a mix-up would show in the
    // controller number.
    CcRowEngine second (10, gd);
    CcRowEngine third (11, gd);
    StepTuple step;
    step.trigger = true;
    auto clock = ClockBlock::ofStep (0);
    // Both messages land on the same sample. MidiBuffer places a new event after those already at
    // its position, so the call order fixes the order checked below.
    second.process (true, clock.steps(), step, midi, 0, false);
    third.process (true, clock.steps(), step, midi, 0, false);

    const auto events = eventsOf (midi);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].data1, 19);
    EXPECT_EQ (events[0].data2, 127);
    EXPECT_EQ (events[1].data1, 29);
    EXPECT_EQ (events[1].data2, 0);
}
