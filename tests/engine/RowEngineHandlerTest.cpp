/*
 * Runs short clock blocks through RowEngineHandler::process and checks the notes, the controller
 * events and the step state it leaves in GlobalData. A clock block either stays on one step or
 * crosses into another at a given sample, and the lanes read it to decide where a note starts.
 * Pitch conversion is checked first on its own through computeNote. The handler remembers the step
 * its lanes stand on, so tests either play a lead-in block, build a fresh handler for each case,
 * or rely on the step having moved.
 */
#include <gtest/gtest.h>

#include "engine/TestClockBlock.h"

#include "engine/RowEngineHandler.h"
#include "model/GlobalData.h"
#include "support/AllocationCounter.h"

#include <limits>
#include <vector>

namespace
{
    const std::vector<int> chromatic { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    const std::vector<int> major { 0, 2, 4, 5, 7, 9, 11 };

    // The 12 per-key lists of a scale given by its key-0 list.
    ScaleData::NoteLists listsOf (const std::vector<int>& keyZero)
    {
        ScaleData::NoteLists lists;
        for (int r = 0; r < 12; ++r)
        {
            // Shifting by the key and folding into 0 to 11 breaks the order, hence the sort. Major
            // on key 2 becomes 1, 2, 4, 6, 7, 9, 11: its lowest entry is 1, not the root 2.
            for (auto x : keyZero)
                lists[(size_t) r].push_back ((x + r) % 12);
            std::sort (lists[(size_t) r].begin(), lists[(size_t) r].end());
        }
        return lists;
    }

    using ClockBlock = TestClockBlock;

    int countEvents (const juce::MidiBuffer& buffer, int status)
    {
        // The whole status byte is compared, so 0xb0 counts controllers on channel 1 only.
        int n = 0;
        for (const auto meta : buffer)
            n += (meta.data[0] == status) ? 1 : 0;
        return n;
    }

    class RowEngineHandlerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // A note that finds the list full is dropped, so the list needs its room before the
            // first block.
            notes.reserve (16);
            midi.ensureSize (4096);
            // Step length 1000, even swing and master length 0.5 give the gate of 500 samples that
            // the expected lengths below build on.
            gd.stepSamples[GlobalData::liveSet] = 1000.0f;
            gd.swingRatio[GlobalData::liveSet] = 1.0f;
            gd.masterLength = 0.5f;
            setLaneB (1);
        }

        void setLaneB (int value, int pattern = 0)
        {
            for (int s = 0; s < 16; ++s)
                gd.stepOnOffRow.stepVal[pattern][s] = value;
        }

        void setPitch (float value, int pattern = 0)
        {
            for (int s = 0; s < 16; ++s)
                gd.pitchRow.stepVal[pattern][s] = value;
        }

        void run (RowEngineHandler& h, ClockBlock& clock, bool publish = true)
        {
            // Clearing keeps the reserved capacity and leaves only this block's output to look at.
            notes.clear();
            midi.clear();
            h.process (publish, clock.steps(), notes, midi, clock.size());
        }

        void run (ClockBlock& clock, bool publish = true) { run (handler, clock, publish); }

        GlobalData gd;
        // Declared after gd, which it is built from and which must therefore exist first.
        RowEngineHandler handler { gd };
        std::vector<NoteInfo> notes;
        juce::MidiBuffer midi;
    };
}

//==============================================================================
TEST (ComputeNote, PitchThroughScaleOctaveAndTransposition)
{
    constexpr int before = 0, after = 1;

    struct Case
    {
        const char* what;
        // A reference to one of the lists above, which outlive the table.
        const std::vector<int>& scale;
        int rootKey;
        bool rootShift;
        int scaleOrder;
        int glbOct;
        // 12 means no transposition: 13 is one up and 0 is twelve down, counted in scale degrees
        // before the scale or in semitones after it.
        int glbTp;
        double pitch;
        int note;
    };

    // Pitch 0 to 1 covers four octaves of list entries, 48 for chromatic and 28 for major, and the
    // octave setting adds 12 semitones each. Twelve degrees down in major is two octaves down and
    // two degrees up: 24 - 24 + 4 = 4. From octave 0 the same gives -20, which is raised by
    // octaves to 4, so folding keeps the note's name. Without root shift, D starts at its sorted
    // list's lowest entry: 24 + 1 = 25.
    const Case cases[] = {
        { "chromatic bottom", chromatic, 0, false, before, 2, 12, 0.0, 24 },
        { "chromatic top", chromatic, 0, false, before, 2, 12, 1.0, 71 },
        { "chromatic middle", chromatic, 0, false, before, 2, 12, 0.5, 47 },
        { "major bottom", major, 0, false, before, 2, 12, 0.0, 24 },
        { "major top", major, 0, false, before, 2, 12, 1.0, 71 },
        { "major one degree up before scale", major, 0, false, before, 2, 13, 0.0, 26 },
        { "major one semitone up after scale", major, 0, false, after, 2, 13, 0.0, 25 },
        { "major on D, root shift", major, 2, true, before, 2, 12, 0.0, 26 },
        { "major on D, no root shift", major, 2, false, before, 2, 12, 0.0, 25 },
        { "chromatic octave down in degrees", chromatic, 0, false, before, 2, 0, 0.0, 12 },
        { "major octave down in degrees", major, 0, false, before, 2, 0, 0.0, 4 },
        { "top octave", chromatic, 0, false, before, 4, 12, 1.0, 95 },
        { "top octave after scale", chromatic, 0, false, after, 4, 24, 1.0, 107 },
        { "130 folds to 118", chromatic, 0, false, before, 7, 12, 0.975, 118 },
        { "-12 folds to 0", chromatic, 0, false, before, 0, 0, 0.0, 0 },
        { "-20 folds to 4", major, 0, false, before, 0, 0, 0.0, 4 },
        { "127 stays", chromatic, 0, false, before, 7, 12, 0.91, 127 },
        { "128 folds to 116", chromatic, 0, false, before, 7, 12, 0.93, 116 },
        { "root key beyond range limited to B", chromatic, 30, true, before, 2, 12, 0.0, 35 },
        { "NaN pitch plays the bottom", chromatic, 0, false, before, 2, 12, std::numeric_limits<double>::quiet_NaN(), 24 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (RowEngineHandler::computeNote (c.pitch, listsOf (c.scale), c.rootKey, c.rootShift,
                                                  c.scaleOrder, c.glbOct, c.glbTp),
                   c.note)
            << c.what;
}

TEST (ComputeNote, ExtremeInputsStayInMidiRange)
{
    const auto lists = listsOf (major);
    // Converting an infinite or huge double to int is undefined in C++, so the pitch has to be
    // limited before it becomes a degree. Only the range is checked, not which note comes out.
    const double pitches[] = { std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1.0e12, -1.0e12 };

    for (auto pitch : pitches)
        for (int oct : { -1000000, 0, 1000000 })
            for (int tp : { -1000000, 12, 1000000 })
                for (int order : { 0, 1 })
                {
                    const auto note = RowEngineHandler::computeNote (pitch, lists, 3, false, order, oct, tp);
                    EXPECT_GE (note, 0);
                    EXPECT_LE (note, 127);
                }
}

TEST (ComputeNote, EmptyListGivesNoNote)
{
    ScaleData::NoteLists empty;
    EXPECT_EQ (RowEngineHandler::computeNote (0.5, empty, 0, false, 0, 2, 12), -1);

    // Key 0 filled, the root key's list missing.
    auto partial = listsOf (major);
    // With root shift off the root key picks list 5, now empty, and gives -1. With it on, the
    // key-0 list is read and the root is added afterwards, so a note is found.
    partial[5].clear();
    EXPECT_EQ (RowEngineHandler::computeNote (0.5, partial, 5, false, 0, 2, 12), -1);
    EXPECT_GE (RowEngineHandler::computeNote (0.5, partial, 5, true, 0, 2, 12), 0);
}

//==============================================================================
TEST_F (RowEngineHandlerTest, SoundingStepYieldsOneNote)
{
    setPitch (1.0f);
    gd.veloRow.stepVal[0][3] = 0.4f;
    gd.slideRow.stepVal[0][3] = 1;

    // Puts the lanes on step 2 first, so that the next block's only change is step 3 starting at
    // sample 10.
    auto before = ClockBlock::ofStep (2);
    run (before);
    auto clock = ClockBlock::withBoundary (2, 3, 10);
    run (clock);

    ASSERT_EQ (notes.size(), 1u);
    const auto& n = notes[0];
    EXPECT_EQ (n.note, 71);
    EXPECT_EQ (n.sampleOffset, 10);
    // The gate of 500 is counted from the note's offset and the length from the block's start,
    // with one sample more: 511. NoteHandler takes the same offset and one sample off again to
    // find the gate.
    EXPECT_EQ (n.length, 500 + 10 + 1);
    EXPECT_TRUE (n.slide);
    EXPECT_FLOAT_EQ (n.velocity, 0.4f);
    EXPECT_EQ (n.channel, 1);
    EXPECT_FALSE (n.endPending);
    EXPECT_FALSE (n.merged);
    EXPECT_EQ (n.pendingLength, 0);
}

TEST_F (RowEngineHandlerTest, NoNoteWhileStepStaysOrIsOff)
{
    auto clock = ClockBlock::ofStep (4);
    run (clock);
    EXPECT_EQ (notes.size(), 1u);

    // The same block again brings no new step, and notes start only where the step changes.
    run (clock);
    EXPECT_TRUE (notes.empty());

    setLaneB (0);
    auto next = ClockBlock::ofStep (5);
    run (next);
    EXPECT_TRUE (notes.empty());
}

TEST_F (RowEngineHandlerTest, NoteReadsTheAudioListsAndScaleSettings)
{
    gd.scaleData.liveLists = listsOf (major);
    setPitch (0.0f);

    struct Case
    {
        int rootKey;
        bool rootShift;
        int note;
    };

    const Case cases[] = { { 0, false, 24 }, { 2, true, 26 }, { 2, false, 25 } };

    for (const auto& c : cases)
    {
        gd.scaleData.rootKey = c.rootKey;
        gd.scaleData.rootShift = c.rootShift;
        // A fresh handler has not played step 0 yet. The shared one would still stand on it after
        // the first case and give no note.
        RowEngineHandler h (gd);
        auto clock = ClockBlock::ofStep (0);
        run (h, clock);
        ASSERT_EQ (notes.size(), 1u);
        EXPECT_EQ (notes[0].note, c.note) << "root " << c.rootKey << " shift " << c.rootShift;
    }
}

TEST_F (RowEngineHandlerTest, EmptyNoteListYieldsNoNote)
{
    for (auto& list : gd.scaleData.liveLists)
        list.clear();

    auto clock = ClockBlock::ofStep (0);
    run (clock);
    EXPECT_TRUE (notes.empty());
}

TEST_F (RowEngineHandlerTest, GateLengthFollowsSwingOfTheClockStep)
{
    gd.swingRatio[GlobalData::liveSet] = 1.25f;

    struct Case
    {
        int from, to;
        // Even steps take the swing ratio r and odd ones 2 - r, so a pair of steps keeps its total
        // length. The clock's step number decides which applies.
        int gate;
    };

    // Step length 1000 at master length 0.5: 500 * 1.25 on even, 500 * 0.75 on odd steps.
    const Case cases[] = { { 1, 2, 625 }, { 2, 3, 375 }, { 13, 14, 625 }, { 14, 15, 375 } };

    for (const auto& c : cases)
    {
        RowEngineHandler h (gd);
        auto before = ClockBlock::ofStep (c.from);
        run (h, before);
        auto clock = ClockBlock::withBoundary (c.from, c.to, 10);
        run (h, clock);

        ASSERT_EQ (notes.size(), 1u);
        EXPECT_EQ (notes[0].length, c.gate + 10 + 1) << "step " << c.to;
    }
}

TEST_F (RowEngineHandlerTest, GateBelowOneSampleYieldsNoNote)
{
    struct Case
    {
        float masterLength;
        float stepSamples;
    };

    // The gates come to 0, half a sample and NaN. None of them reaches one sample, so no note may
    // start.
    const Case cases[] = { { 0.0f, 1000.0f }, { 0.5f, 1.0f }, { 0.5f, std::numeric_limits<float>::quiet_NaN() } };

    for (const auto& c : cases)
    {
        gd.masterLength = c.masterLength;
        gd.stepSamples[GlobalData::liveSet] = c.stepSamples;
        RowEngineHandler h (gd);
        auto clock = ClockBlock::ofStep (0);
        run (h, clock);
        EXPECT_TRUE (notes.empty()) << c.masterLength << " " << c.stepSamples;
    }
}

TEST_F (RowEngineHandlerTest, PowerOffSendsControllersButNoNotesAndNoPositions)
{
    gd.ccRow1.option = 1;
    gd.ccRow1.stepVal[0][6] = 127;
    gd.stepOnOffRow.stepChanged = false;
    gd.pitchRow.stepChanged = false;

    auto clock = ClockBlock::withBoundary (5, 6, 12);
    run (clock, false);

    EXPECT_TRUE (notes.empty());
    // The lanes still move on inside the handler, so they stay with the clock; only the notes and
    // the published positions are held back.
    EXPECT_EQ (handler.stepOnOffEngine.curStep, 6);
    EXPECT_EQ (handler.pitchEngine.curStep, 6);
    EXPECT_FALSE (gd.stepOnOffRow.stepChanged.get());
    EXPECT_FALSE (gd.pitchRow.stepChanged.get());

    ASSERT_EQ (countEvents (midi, 0xb0), 1);
    const auto meta = *midi.begin();
    EXPECT_EQ (meta.samplePosition, 12);
    EXPECT_EQ (meta.data[2], 127);
}

TEST_F (RowEngineHandlerTest, LivePlayPublishesSteppedLanesOnly)
{
    // The flags are cleared first, so one that is set afterwards must come from this block.
    for (auto* lane : { &gd.stepOnOffRow.stepChanged, &gd.pitchRow.stepChanged, &gd.veloRow.stepChanged,
                        &gd.slideRow.stepChanged, &gd.ccRow1.stepChanged, &gd.octRow.stepChanged,
                        &gd.stepTrigChRow.stepChanged })
        *lane = false;

    auto clock = ClockBlock::ofStep (9);
    run (clock);

    EXPECT_EQ (gd.stepOnOffRow.curStep.get(), 9);
    EXPECT_EQ (gd.pitchRow.curStep.get(), 9);
    EXPECT_EQ (gd.veloRow.curStep.get(), 9);
    EXPECT_EQ (gd.slideRow.curStep.get(), 9);
    EXPECT_EQ (gd.ccRow1.curStep.get(), 9);
    EXPECT_FALSE (gd.octRow.stepChanged.get());
    EXPECT_FALSE (gd.stepTrigChRow.stepChanged.get());
}

TEST_F (RowEngineHandlerTest, TriggerChanceLaneIsNotPlayed)
{
    gd.stepTrigChRow.enabled = true;
    // A chance of 0 on all 16 steps would silence the pattern if this lane were read.
    for (int s = 0; s < 16; ++s)
        gd.stepTrigChRow.stepVal[0][s] = 0.0f;

    auto clock = ClockBlock::ofStep (0);
    run (clock);
    EXPECT_EQ (notes.size(), 1u);
}

TEST_F (RowEngineHandlerTest, ControllerFollowsLaneBInTheSameBlock)
{
    gd.ccRow1.option = 8;
    // Only step 5 is switched off. The controller must already see lane B's result for the new
    // step: step 4 sends at sample 20, and step 5 sends nothing.
    gd.stepOnOffRow.stepVal[0][5] = 0;

    auto on = ClockBlock::withBoundary (3, 4, 20);
    run (on);
    ASSERT_EQ (countEvents (midi, 0xb0), 1);
    EXPECT_EQ ((*midi.begin()).samplePosition, 20);

    auto off = ClockBlock::withBoundary (4, 5, 20);
    run (off);
    EXPECT_EQ (countEvents (midi, 0xb0), 0);
}

TEST_F (RowEngineHandlerTest, MidiTrigPlaysAtTriggerWhateverLaneBHolds)
{
    gd.advMode = 2;
    setLaneB (0);

    struct Case
    {
        int triggerOffset;
        int noteOffset;
    };

    // An input position past the block is kept inside it.
    const Case cases[] = { { 37, 37 }, { 0, 0 }, { 5000, 63 }, { -1, 0 } };

    // The clock stays on step 3 and lane B is off throughout, so each note can only come from its
    // trigger. The blocks hold 64 samples: offset 5000 is limited to 63, giving a length of 500 +
    // 63 + 1 = 564, and -1 is raised to 0.
    for (const auto& c : cases)
    {
        gd.midiTrigFlag = true;
        gd.midiTrigOffset = c.triggerOffset;
        auto clock = ClockBlock::ofStep (3);
        run (clock);

        // The flag is used up by the block that reads it, so one trigger plays one note and each
        // case sets it again.
        EXPECT_FALSE (gd.midiTrigFlag.get());
        ASSERT_EQ (notes.size(), 1u) << "offset " << c.triggerOffset;
        EXPECT_EQ (notes[0].sampleOffset, c.noteOffset);
        EXPECT_EQ (notes[0].length, 500 + c.noteOffset + 1);
    }

    // No trigger, no note, although the clock moves on.
    auto later = ClockBlock::ofStep (8);
    run (later);
    EXPECT_TRUE (notes.empty());
}

TEST_F (RowEngineHandlerTest, MidiTrigControllerAtTriggerOffset)
{
    gd.advMode = 2;
    gd.ccRow1.option = 1;
    gd.midiTrigFlag = true;
    // Limited to sample 63 like the note's offset, so the event stays inside the block.
    gd.midiTrigOffset = 900; // past the end of a 64-sample block

    auto clock = ClockBlock::ofStep (0);
    run (clock);

    ASSERT_EQ (countEvents (midi, 0xb0), 1);
    EXPECT_EQ ((*midi.begin()).samplePosition, 63);
}

TEST_F (RowEngineHandlerTest, TriggerFlagOutsideMidiTrigIsClearedWithoutEffect)
{
    for (int mode : { 0, 1 })
    {
        gd.advMode = mode;
        setLaneB (0);
        gd.midiTrigFlag = true;
        gd.midiTrigOffset = 37;

        RowEngineHandler h (gd);
        auto clock = ClockBlock::ofStep (0);
        run (h, clock);
        // The flag is cleared in these modes too, so that an old trigger cannot fire later when
        // the mode changes to 2.
        EXPECT_FALSE (gd.midiTrigFlag.get());
        EXPECT_TRUE (notes.empty()) << "mode " << mode;

        // With lane B on, the note keeps lane B's own position.
        setLaneB (1);
        // The first block cleared the flag, so it is set again; its offset is still 37, and a note
        // placed there instead of at 10 would show that the trigger had taken effect.
        gd.midiTrigFlag = true;
        auto next = ClockBlock::withBoundary (0, 1, 10);
        run (h, next);
        ASSERT_EQ (notes.size(), 1u);
        EXPECT_EQ (notes[0].sampleOffset, 10);
    }
}

TEST_F (RowEngineHandlerTest, ExportHandlerUsesExportSetAndLeavesLiveState)
{
    gd.stepSamples[GlobalData::exportSet] = 2000.0f;
    gd.swingRatio[GlobalData::exportSet] = 1.5f;
    gd.swingRatio[GlobalData::liveSet] = 1.0f;
    gd.oddStep[GlobalData::liveSet] = false;
    gd.midiTrigFlag = true;
    gd.stepOnOffRow.stepChanged = false;

    // run() asks for publishing, yet the export handler leaves stepChanged alone. It also leaves
    // the trigger flag set for the live handler, and step 3 marks the odd step in the export set
    // only.
    RowEngineHandler exporter (gd, true);
    auto clock = ClockBlock::withBoundary (2, 3, 10);
    run (exporter, clock);

    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].length, 500 + 10 + 1); // 2000 * 0.5 * (2 - 1.5)
    EXPECT_TRUE (gd.oddStep[GlobalData::exportSet].get());
    EXPECT_FALSE (gd.oddStep[GlobalData::liveSet].get());
    EXPECT_TRUE (gd.midiTrigFlag.get());
    EXPECT_FALSE (gd.stepOnOffRow.stepChanged.get());
}

TEST_F (RowEngineHandlerTest, PatternIndexIsLimited)
{
    setLaneB (0);
    setLaneB (1, 11);
    // Limited to 11, the pattern switched on above. Pattern 0 is off, so falling back to it would
    // give no note.
    gd.curPattern = 20;

    auto clock = ClockBlock::ofStep (0);
    run (clock);
    EXPECT_EQ (notes.size(), 1u);
}

TEST_F (RowEngineHandlerTest, ResetRestartsTheLanes)
{
    auto clock = ClockBlock::ofStep (6);
    run (clock);
    ASSERT_EQ (notes.size(), 1u);
    run (clock);
    ASSERT_TRUE (notes.empty());

    // After a reset no step counts as played, so the step that was just silent sounds again.
    handler.reset();
    run (clock);
    EXPECT_EQ (notes.size(), 1u);
}

TEST_F (RowEngineHandlerTest, FullNoteListDropsTheNote)
{
    std::vector<NoteInfo> full;
    full.reserve (1);
    // An empty entry takes up the reserved place. Step 0 would sound, but process drops its note
    // instead of growing the caller's list, which would allocate.
    full.push_back ({});
    const auto capacity = full.capacity();

    auto clock = ClockBlock::ofStep (0);
    handler.process (true, clock.steps(), full, midi, clock.size());

    EXPECT_EQ (full.size(), capacity);
    EXPECT_EQ (full.capacity(), capacity);
}

TEST_F (RowEngineHandlerTest, ProcessDoesNotAllocate)
{
    if (! allocation_counter::available())
        GTEST_SKIP() << "allocation counting unavailable in this build";

    gd.ccRow1.option = 1;
    gd.pitchRow.direction[0] = 5;
    // Both clock blocks are built before counting starts, and process is called directly on lists
    // that already have their room.
    auto first = ClockBlock::ofStep (0);
    auto second = ClockBlock::withBoundary (0, 1, 30);

    ScopedAllocationCount count;
    notes.clear();
    handler.process (true, first.steps(), notes, midi, first.size());
    notes.clear();
    handler.process (true, second.steps(), notes, midi, second.size());
    handler.reset();
    EXPECT_EQ (count.count(), 0u);
    // Shows that the second block did produce a note, so the count covers the path that writes
    // one.
    EXPECT_EQ (notes.size(), 1u);
}
