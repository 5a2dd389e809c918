/*
 * Sends parameter ids and values into a GlobalData and compares the fields that come out. An id is
 * a group letter, an underscore and a field letter, with a step index for some fields: B to O pick
 * one of fourteen lanes, while A, Y and Z reach global, pattern and scale fields. Steps, locks,
 * last steps and directions land in the pattern that curPattern names, so the pattern is set
 * before such ids are sent. allFields flattens the object into numbers, to show that a call
 * changed nothing. A pattern change also starts timer 0, which toggles ptrnChangeValue later, so
 * tests of that have to run the message loop.
 */
#include <gtest/gtest.h>

#include "support/MessageLoop.h"

#include "model/GlobalData.h"
#include "support/AllocationCounter.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
    // Flattens a lane of either value type into doubles, which hold ints and floats exactly, so
    // lanes can be compared with ==. A lane adds 7 + 12 * (2 + 16 * 2) = 415 numbers. A field left
    // out here could change without the "changes nothing" checks noticing.
    template <typename T>
    void appendLane (std::vector<double>& out, const RowParamDataBase<T>& b)
    {
        // The casts are needed: inside braces, C++ refuses to narrow a bool or an int variable to
        // double.
        out.insert (out.end(), { (double) b.enabled.get(), (double) b.option.get(), (double) b.minVal.get(),
                                 (double) b.maxVal.get(), (double) b.defaultVal.get(), (double) b.curStep.get(),
                                 (double) b.stepChanged.get() });
        for (int p = 0; p < 12; ++p)
        {
            out.push_back (b.lastStep[p].get());
            out.push_back (b.direction[p].get());
            for (int s = 0; s < 16; ++s)
            {
                out.push_back ((double) b.stepVal[p][s].get());
                out.push_back (b.stepLock[p][s].get());
            }
        }
    }

    // Everything the dispatch may write, for "changes nothing" checks.
    std::vector<double> allFields (GlobalData& g)
    {
        // The timer and the toggled value are in the list too, so an id that only starts the
        // pattern delay, and stores nothing, still counts as a change.
        std::vector<double> out { g.hostBpm.get(), g.invBpm.get(), (double) g.curPattern.get(),
                                  (double) g.devicePower.get(), (double) g.masterLength.get(), (double) g.swing.get(),
                                  (double) g.advMode.get(), (double) g.midiTrigFlag.get(), (double) g.clockIdx.get(),
                                  (double) g.glbOct.get(), (double) g.glbTp.get(), (double) g.midiPtrnSel.get(),
                                  (double) g.midiPtrnBaseNote.get(), (double) g.midiTrigOffset.get(),
                                  (double) g.ptrnChanged.get(), (double) g.exportBusy.get(), (double) g.exportReady.get(),
                                  (double) g.scaleData.rootKey.get(), (double) g.scaleData.rootShift.get(),
                                  (double) g.scaleData.scaleOrder.get(), (double) g.scaleData.displayRefresh.load(),
                                  (double) g.isTimerRunning (0), (double) g.ptrnChangeValue.getValue() };
        // The two sets of engine counters, four numbers for each set.
        for (int set = 0; set < 2; ++set)
            out.insert (out.end(), { (double) g.cycleCount[set].get(), (double) g.stepSamples[set].get(),
                                     (double) g.swingRatio[set].get(), (double) g.oddStep[set].get() });

        // The lambda is generic because withLane hands it an int lane or a float lane, depending
        // on the letter.
        for (char letter = 'B'; letter <= 'O'; ++letter)
            g.withLane (letter, [&] (auto& lane) { appendLane (out, lane); });
        return out;
    }

    using message_loop::idleTimerThread;
    using message_loop::pump;
    using message_loop::pumpUntil;

    // Counts notifications, not assignments: a juce::Value calls its listeners later from the
    // message loop and merges changes made before that into one call.
    struct ChangeCounter : juce::Value::Listener
    {
        void valueChanged (juce::Value&) override { ++changes; }
        int changes = 0;
    };

    // Inputs that no integer field can represent, for the range test further down.
    const auto fNaN = std::numeric_limits<float>::quiet_NaN();
    const auto fInf = std::numeric_limits<float>::infinity();
}

// Pins the state before any parameter arrives. The other tests rely on these numbers when they
// check that a field moved or stayed.
TEST (GlobalData, ConstructionDefaults)
{
    GlobalData g;

    EXPECT_EQ (g.hostBpm.get(), 60.0);
    // The reciprocal is stored beside the tempo, so the two defaults must agree: 60 and 1/60.
    EXPECT_DOUBLE_EQ (g.invBpm.get(), 1.0 / 60.0);
    EXPECT_EQ (g.curPattern.get(), 0);
    EXPECT_TRUE (g.devicePower.get());
    EXPECT_EQ (g.masterLength.get(), 1.0f);
    EXPECT_EQ (g.swing.get(), 0.0f);
    EXPECT_EQ (g.advMode.get(), 0);
    EXPECT_FALSE (g.midiTrigFlag.get());
    EXPECT_EQ (g.clockIdx.get(), 4);
    // This and glbTp start in the middle of their ranges, which the non-finite test below gives as
    // 0 to 4 and 0 to 24.
    EXPECT_EQ (g.glbOct.get(), 2);
    EXPECT_EQ (g.glbTp.get(), 12);
    EXPECT_FALSE (g.midiPtrnSel.get());
    EXPECT_EQ (g.midiPtrnBaseNote.get(), 24);
    EXPECT_EQ (g.midiTrigOffset.get(), -1);
    EXPECT_FALSE (g.ptrnChanged.get());
    EXPECT_FALSE (g.exportBusy.get());
    EXPECT_FALSE (g.exportReady.get());
    // Checks the type as well as the number, since a var holding false or an empty string would
    // also convert to 0.
    EXPECT_TRUE (g.ptrnChangeValue.getValue().isInt());
    EXPECT_EQ ((int) g.ptrnChangeValue.getValue(), 0);
    EXPECT_FALSE (g.isTimerRunning (0));

    for (int set = 0; set < 2; ++set)
    {
        EXPECT_EQ (g.cycleCount[set].get(), 0);
        EXPECT_EQ (g.stepSamples[set].get(), 0.0f);
        EXPECT_EQ (g.swingRatio[set].get(), 1.0f);
        EXPECT_FALSE (g.oddStep[set].get());
    }

    struct LaneDefault
    {
        char letter;
        double value;
    };

    // The defaults of int and float lanes share one table of doubles. They are compared as floats,
    // because 0.26 or 0.79 has no exact float and would differ from the double.
    const LaneDefault defaults[] = { { 'B', 0 }, { 'C', 0.26 }, { 'D', 0.26 }, { 'E', 1.0 }, { 'F', 0.79 },
                                     { 'G', 0.5 }, { 'H', 2 }, { 'I', 12 }, { 'J', 0 }, { 'K', 0 },
                                     { 'L', 0 }, { 'M', 0 }, { 'N', 1.0 }, { 'O', 0 } };

    for (const auto& d : defaults)
    {
        // The static default and the one stored in the lane are checked separately. They have to
        // match, since a pattern load falls back to the lane default for missing properties.
        EXPECT_FLOAT_EQ (GlobalData::laneDefault (d.letter), (float) d.value) << d.letter;

        // The checks run only if withLane finds the letter. Without the test of its result below,
        // an unknown letter would skip them all and still pass.
        const bool found = g.withLane (d.letter, [&] (auto& lane)
        {
            EXPECT_FLOAT_EQ ((float) lane.defaultVal.get(), (float) d.value) << d.letter;
            EXPECT_FALSE (lane.enabled.get());
            EXPECT_EQ (lane.option.get(), 0);
            EXPECT_EQ (lane.minVal.get(), 0.0f);
            EXPECT_EQ (lane.maxVal.get(), 1.0f);
            for (int p = 0; p < 12; ++p)
            {
                // The last step is a zero-based index, so 15 means that all 16 steps play.
                EXPECT_EQ (lane.lastStep[p].get(), 15);
                EXPECT_EQ (lane.direction[p].get(), 0);
                for (int s = 0; s < 16; ++s)
                {
                    EXPECT_FLOAT_EQ ((float) lane.stepVal[p][s].get(), (float) d.value) << d.letter;
                    EXPECT_EQ (lane.stepLock[p][s].get(), 0);
                }
            }
        });
        EXPECT_TRUE (found) << d.letter;
    }

    EXPECT_EQ (g.scaleData.rootKey.get(), 0);
    EXPECT_FALSE (g.scaleData.rootShift.get());
    EXPECT_EQ (g.scaleData.scaleOrder.get(), 0);
}

// Walks through the lane ids with the pattern set to 3, and checks both that the value arrives in
// pattern 3 and that pattern 0 stays as it was.
TEST (GlobalData, LaneIdsStoreIntoTheirLaneForTheCurrentPattern)
{
    struct Case
    {
        const char* id;
        float value;
        std::function<bool (GlobalData&)> check;
    };

    // Int lanes drop the fraction: 3.9 for "H_c5" gives 3 and 64.5 for "K_c8" gives 64. The last
    // step is also limited, so 40 for "B_a" gives 15. The min, max, option and enabled fields
    // exist once for the lane, not once for each pattern, so their checks have no pattern index.
    const Case cases[] = {
        { "C_c5", 0.5f, [] (GlobalData& g) { return g.pitchRow.stepVal[3][5].get() == 0.5f; } },
        { "C_c15", 0.4f, [] (GlobalData& g) { return g.pitchRow.stepVal[3][15].get() == 0.4f; } },
        { "C_c0", 0.1f, [] (GlobalData& g) { return g.pitchRow.stepVal[3][0].get() == 0.1f; } },
        { "B_c15", 1.0f, [] (GlobalData& g) { return g.stepOnOffRow.stepVal[3][15].get() == 1; } },
        { "D_c1", 0.6f, [] (GlobalData& g) { return g.pitch2Row.stepVal[3][1].get() == 0.6f; } },
        { "E_c2", 0.3f, [] (GlobalData& g) { return g.pitchProbRow.stepVal[3][2].get() == 0.3f; } },
        { "F_c3", 0.2f, [] (GlobalData& g) { return g.veloRow.stepVal[3][3].get() == 0.2f; } },
        { "G_c4", 0.9f, [] (GlobalData& g) { return g.stepLengRow.stepVal[3][4].get() == 0.9f; } },
        { "H_c5", 3.9f, [] (GlobalData& g) { return g.octRow.stepVal[3][5].get() == 3; } },
        { "I_c6", 14.0f, [] (GlobalData& g) { return g.tpRow.stepVal[3][6].get() == 14; } },
        { "J_c7", 1.0f, [] (GlobalData& g) { return g.slideRow.stepVal[3][7].get() == 1; } },
        { "K_c8", 64.5f, [] (GlobalData& g) { return g.ccRow1.stepVal[3][8].get() == 64; } },
        { "L_c9", 5.0f, [] (GlobalData& g) { return g.ccRow2.stepVal[3][9].get() == 5; } },
        { "M_c10", 6.0f, [] (GlobalData& g) { return g.ccRow3.stepVal[3][10].get() == 6; } },
        { "N_c11", 0.25f, [] (GlobalData& g) { return g.stepTrigChRow.stepVal[3][11].get() == 0.25f; } },
        { "O_c12", 2.7f, [] (GlobalData& g) { return g.ratchetRow.stepVal[3][12].get() == 2; } },
        { "F_d2", 1.0f, [] (GlobalData& g) { return g.veloRow.stepLock[3][2].get() == 1; } },
        { "C_d15", 1.0f, [] (GlobalData& g) { return g.pitchRow.stepLock[3][15].get() == 1; } },
        { "K_a", 7.9f, [] (GlobalData& g) { return g.ccRow1.lastStep[3].get() == 7; } },
        { "B_a", 40.0f, [] (GlobalData& g) { return g.stepOnOffRow.lastStep[3].get() == 15; } },
        { "J_b", 3.0f, [] (GlobalData& g) { return g.slideRow.direction[3].get() == 3; } },
        { "F_h", 0.2f, [] (GlobalData& g) { return g.veloRow.minVal.get() == 0.2f; } },
        { "F_i", 0.9f, [] (GlobalData& g) { return g.veloRow.maxVal.get() == 0.9f; } },
        { "K_y", 74.0f, [] (GlobalData& g) { return g.ccRow1.option.get() == 74; } },
        { "K_z", 0.51f, [] (GlobalData& g) { return g.ccRow1.enabled.get(); } },
    };

    for (const auto& c : cases)
    {
        // A new object for each case, so a check can't pass because of what an earlier case
        // stored.
        GlobalData g;
        // Set directly and not through "Y_a", which would start the pattern timer and spoil the
        // check that a lane id leaves it stopped.
        g.curPattern = 3;
        g.parameterChanged (c.id, c.value);
        EXPECT_TRUE (c.check (g)) << c.id;

        // Pattern 0 keeps its defaults.
        EXPECT_FLOAT_EQ (g.pitchRow.stepVal[0][5].get(), 0.26f) << c.id;
        // The counterpart of the "F_d2" case: the lock goes into pattern 3 and the same step of
        // pattern 0 stays unlocked.
        EXPECT_EQ (g.veloRow.stepLock[0][2].get(), 0) << c.id;
        EXPECT_FALSE (g.isTimerRunning (0)) << c.id;
    }
}

// Ids that come close to valid ones must be ignored as a whole, not stored in the nearest field.
TEST (GlobalData, IdsOutsideTheDispatchChangeNothing)
{
    // The first row has step ids with no index, with an index past 15, and with a sign, a space or
    // trailing text. "C_c5x" must not be taken for "C_c5", nor "C_c150" for step 15. The next rows
    // have unused field letters and groups, then broken separators and the empty string.
    const char* const ids[] = {
        "F_d", "C_c", "C_c16", "C_c99", "C_c150", "C_c5x", "C_c-1", "C_d16", "F_d 2",
        "C_e", "C_f", "C_g", "C_x", "K_e3", "C_a1", "F_hh",
        "A_x", "A_y", "A_z", "A_c", "A_e", "A_bb", "A_a1",
        "Y_c", "Y_d", "Y_aa", "Z_e1", "Z_f3", "Z_e7", "Z_g", "Z_a", "Z_dd",
        "Q_a", "P_c1", "a_b", "A-a", "A", "A_", "_a", "", "B_", "BB_c1"
    };

    for (auto* id : ids)
    {
        GlobalData g;
        g.curPattern = 2;
        // Taken after the pattern is set, so that the difference can come only from the call under
        // test.
        const auto before = allFields (g);
        g.parameterChanged (id, 1.0f);
        // Compares the whole object, so a value that strayed into another lane or pattern fails
        // here too.
        EXPECT_EQ (allFields (g), before) << "\"" << id << "\"";
    }
}

// The calls share one object, and most values sent differ from the default, so a call that stored
// nothing would show.
TEST (GlobalData, GlobalIdsStoreTheirFields)
{
    GlobalData g;

    // Switches turn on only above 0.5. The power starts on, so exactly 0.5 has to turn it off, and
    // 0.51 turns it on again.
    g.parameterChanged ("A_a", 0.5f);
    EXPECT_FALSE (g.devicePower.get());
    g.parameterChanged ("A_a", 0.51f);
    EXPECT_TRUE (g.devicePower.get());

    // Integer fields drop the fraction and don't round: 7.9 gives 7.
    g.parameterChanged ("A_b", 7.9f);
    EXPECT_EQ (g.clockIdx.get(), 7);
    g.parameterChanged ("A_d", 0.3f);
    EXPECT_EQ (g.masterLength.get(), 0.3f);
    g.parameterChanged ("A_f", -0.4f);
    EXPECT_EQ (g.swing.get(), -0.4f);
    g.parameterChanged ("A_g", 2.0f);
    EXPECT_EQ (g.advMode.get(), 2);
    g.parameterChanged ("A_h", 3.9f);
    EXPECT_EQ (g.glbOct.get(), 3);
    g.parameterChanged ("A_i", 24.0f);
    EXPECT_EQ (g.glbTp.get(), 24);

    // This switch starts off, so 0.5 proves only that the threshold itself doesn't count as on;
    // the 1.0 after it proves the store.
    g.parameterChanged ("Y_b", 0.5f);
    EXPECT_FALSE (g.midiPtrnSel.get());
    g.parameterChanged ("Y_b", 1.0f);
    EXPECT_TRUE (g.midiPtrnSel.get());
}

// The pattern is cut to a whole number and kept within 0 to 11, the range of the lane arrays it
// indexes.
TEST (GlobalData, PatternChangeLimitsThePatternAndFlagsTheEngine)
{
    struct Case
    {
        float value;
        int expected;
    };

    // 20 is limited to 11, -3 to 0, and 4.9 becomes 4. Two of the cases end at 0, where the object
    // started, and still have to raise the flag and start the timer.
    const Case cases[] = { { 20.0f, 11 }, { -3.0f, 0 }, { 4.9f, 4 }, { 11.0f, 11 }, { -0.5f, 0 } };

    for (const auto& c : cases)
    {
        GlobalData g;
        g.parameterChanged ("Y_a", c.value);
        EXPECT_EQ (g.curPattern.get(), c.expected) << c.value;
        EXPECT_TRUE (g.ptrnChanged.get());
        EXPECT_TRUE (g.isTimerRunning (0));
    }
}

// A change starts a 10 ms delay and a further change within it must not add a second toggle. The
// test measures real time, so it makes the strict checks only when the machine was quick enough
// for them to hold.
TEST (GlobalData, PatternChangesInQuickSuccessionToggleTheValueOnce)
{
    GlobalData g;
    ChangeCounter counter;
    g.ptrnChangeValue.addListener (&counter);

    idleTimerThread();
    // Read before the call that starts the timer, so the time measured is never shorter than the
    // time the timer has been running.
    const auto firstChangeMs = juce::Time::getMillisecondCounterHiRes();
    g.parameterChanged ("Y_a", 1.0f);
    pump (5);

    // A busy machine may hold the test up past the 10 ms: only an earlier toggle is wrong.
    if (juce::Time::getMillisecondCounterHiRes() - firstChangeMs < 10.0)
    {
        // No toggle before the delay is over.
        EXPECT_EQ ((int) g.ptrnChangeValue.getValue(), 0);
    }

    g.parameterChanged ("Y_a", 2.0f);
    // Read after the second change. If it's true, both changes fell into one delay and exactly one
    // toggle is due. If not, the first delay may have run out in between, and two toggles would be
    // correct.
    const auto withinDelay = juce::Time::getMillisecondCounterHiRes() - firstChangeMs < 10.0;

    // Waits for the timer and for the listener, because the notification arrives through the
    // message loop after the timer has set the value.
    ASSERT_TRUE (pumpUntil ([&] { return ! g.isTimerRunning (0) && counter.changes > 0; }));

    if (withinDelay)
    {
        EXPECT_EQ (counter.changes, 1);
        EXPECT_EQ ((int) g.ptrnChangeValue.getValue(), 1);
    }
    // The last change wins, however the toggles fell.
    EXPECT_EQ (g.curPattern.get(), 2);
    EXPECT_FALSE (g.isTimerRunning (0));

    // The next change toggles back.
    const auto changesBefore = counter.changes;
    // The value before the change is read and not assumed: on a slow run the earlier part may have
    // toggled once or twice.
    const auto valueBefore = (int) g.ptrnChangeValue.getValue();
    g.parameterChanged ("Y_a", 5.0f);
    ASSERT_TRUE (pumpUntil ([&] { return counter.changes > changesBefore; }));
    // The value swaps between 0 and 1, so the opposite of v is 1 - v.
    EXPECT_EQ ((int) g.ptrnChangeValue.getValue(), 1 - valueBefore);

    // The counter is declared after g and so is destroyed before it. It has to be taken off the
    // list first.
    g.ptrnChangeValue.removeListener (&counter);
}

// Calls the callback directly, so no loop or delay is involved. Only timer 0 belongs to the
// pattern change.
TEST (GlobalData, OtherTimerIdsDoNothing)
{
    GlobalData g;
    g.timerCallback (1);
    g.timerCallback (7);
    EXPECT_EQ ((int) g.ptrnChangeValue.getValue(), 0);

    // The value itself changes at once; only its listeners are told later.
    g.timerCallback (0);
    EXPECT_EQ ((int) g.ptrnChangeValue.getValue(), 1);
}

// Covers the conversion from host values to the scale model, and which of the ids ask for a
// display refresh.
TEST (GlobalData, ScaleIdsStoreIntoTheScaleModel)
{
    struct Case
    {
        const char* id;
        float value;
        int rootKey;
        bool rootShift;
        int scaleOrder;
        bool refresh;
    };

    // "Z_d" counts from one while the root key counts from zero: 3 gives 2, 12.9 is cut to 12 and
    // gives 11, and both 0 and 13 are held at the ends, 0 and 11. "Z_b" works the same way for two
    // orders: 1.9 gives 0, 2 gives 1 and 5 is held at 1.
    const Case cases[] = {
        { "Z_d", 0.0f, 0, false, 0, true },
        { "Z_d", 13.0f, 11, false, 0, true },
        { "Z_d", 3.0f, 2, false, 0, true },
        { "Z_d", 12.9f, 11, false, 0, true },
        { "Z_e", 0.51f, 0, true, 0, true },
        { "Z_e", 0.5f, 0, false, 0, true },
        { "Z_b", 0.0f, 0, false, 0, false },
        { "Z_b", 1.0f, 0, false, 0, false },
        { "Z_b", 1.9f, 0, false, 0, false },
        { "Z_b", 2.0f, 0, false, 1, false },
        { "Z_b", 5.0f, 0, false, 1, false },
    };

    for (const auto& c : cases)
    {
        GlobalData g;
        g.parameterChanged (c.id, c.value);
        EXPECT_EQ (g.scaleData.rootKey.get(), c.rootKey) << c.id << " " << c.value;
        EXPECT_EQ (g.scaleData.rootShift.get(), c.rootShift) << c.id << " " << c.value;
        EXPECT_EQ (g.scaleData.scaleOrder.get(), c.scaleOrder) << c.id << " " << c.value;
        EXPECT_EQ (g.scaleData.displayRefresh.load(), c.refresh) << c.id << " " << c.value;
    }

    // "Z_b" leaves a pending refresh as it is.
    GlobalData g;
    // The table starts with the flag off, so it can't tell "leaves it alone" from "clears it".
    // Starting with the flag on can.
    g.scaleData.displayRefresh = true;
    g.parameterChanged ("Z_b", 2.0f);
    EXPECT_TRUE (g.scaleData.displayRefresh.load());
}

// Converting a NaN, an infinity or a float beyond the int range to int is undefined in C++, so the
// value has to be dealt with before the cast. The test asks for valid ranges and not for a
// particular result.
TEST (GlobalData, NonFiniteValuesStayInsideEveryIntegerRange)
{
    // 3.0e38 is finite, so a check for finite values alone would let it through to the cast.
    for (auto v : { fNaN, fInf, -fInf, 3.0e38f, -3.0e38f })
    {
        GlobalData g;
        // "Y_a" comes before the lane ids, so their values go into the pattern it selects, which
        // is the one read back below.
        for (auto* id : { "A_b", "A_g", "A_h", "A_i", "A_d", "A_f", "Y_a", "Z_d", "Z_b",
                          "C_c3", "B_c3", "B_a", "B_d4", "K_y", "F_h", "F_i" })
            g.parameterChanged (id, v);

        EXPECT_GE (g.clockIdx.get(), 0);
        EXPECT_LE (g.clockIdx.get(), 13);
        EXPECT_GE (g.advMode.get(), 0);
        EXPECT_LE (g.advMode.get(), 2);
        EXPECT_GE (g.glbOct.get(), 0);
        EXPECT_LE (g.glbOct.get(), 4);
        EXPECT_GE (g.glbTp.get(), 0);
        EXPECT_LE (g.glbTp.get(), 24);
        EXPECT_GE (g.curPattern.get(), 0);
        EXPECT_LE (g.curPattern.get(), 11);
        EXPECT_GE (g.scaleData.rootKey.get(), 0);
        EXPECT_LE (g.scaleData.rootKey.get(), 11);
        EXPECT_TRUE (g.scaleData.scaleOrder.get() == 0 || g.scaleData.scaleOrder.get() == 1);
        EXPECT_TRUE (std::isfinite (g.masterLength.get()));
        EXPECT_TRUE (std::isfinite (g.swing.get()));

        // Read back, because the pattern that comes of these inputs is not fixed here. It has been
        // checked to be 0 to 11, so it can index the lanes.
        const int p = g.curPattern;
        EXPECT_TRUE (std::isfinite (g.pitchRow.stepVal[p][3].get()));
        EXPECT_GE (g.stepOnOffRow.lastStep[p].get(), 0);
        EXPECT_LE (g.stepOnOffRow.lastStep[p].get(), 15);
        EXPECT_TRUE (std::isfinite (g.veloRow.minVal.get()));
        EXPECT_TRUE (std::isfinite (g.veloRow.maxVal.get()));
    }
}

// These ids can reach the dispatch from the host, possibly on the audio thread, where a heap
// allocation could block.
TEST (GlobalData, HostParameterDispatchDoesNotAllocate)
{
    if (! allocation_counter::available())
        GTEST_SKIP() << "sanitizer build";

    GlobalData g;
    // Built before the counting starts, since making a juce::String from a literal allocates.
    const juce::String hostIds[] = { "A_a", "A_b", "A_d", "A_f", "A_g", "A_h", "A_i",
                                     "F_h", "F_i", "K_h", "K_i", "K_y" };

    size_t allocations = 0;
    {
        // The scope holds nothing but the calls under test. The number is copied out, so the test
        // framework's own allocations are not counted.
        ScopedAllocationCount counter;
        for (const auto& id : hostIds)
            g.parameterChanged (id, 0.7f);
        allocations = counter.count();
    }

    EXPECT_EQ (allocations, 0u);
    // An int field takes 0.7 as 0. The float field below shows that the calls really stored
    // something.
    EXPECT_EQ (g.ccRow1.option.get(), 0);
    EXPECT_EQ (g.veloRow.maxVal.get(), 0.7f);
}

// A load replaces the whole pattern: what the snapshot lacks goes back to the lane default and
// doesn't keep its old value.
TEST (GlobalData, SinglePatternLoadFillsEveryLaneWithSnapshotOrDefaults)
{
    GlobalData g;
    // Values other than the defaults go into pattern 2, to be overwritten, and into pattern 5, to
    // be left alone.
    g.octRow.stepVal[2][0] = 4;
    g.pitchRow.lastStep[2] = 3;
    g.veloRow.stepVal[5][0] = 0.1f;

    juce::ValueTree snapshot ("snap3");
    // Property names count steps from one, so "C_stp1" fills index 0 and "O_stpl16" index 15. The
    // size is stored as it is: 4 gives last step 4.
    snapshot.setProperty ("B_size", 4, nullptr);
    snapshot.setProperty ("C_stp1", 0.5, nullptr);
    snapshot.setProperty ("O_stpl16", 1, nullptr);
    // Given as text, because a ValueTree read from XML holds its properties as strings.
    snapshot.setProperty ("J_dir", "2", nullptr);

    g.loadSinglePatternDataFromVt (snapshot, 2);

    EXPECT_EQ (g.stepOnOffRow.lastStep[2].get(), 4);
    EXPECT_EQ (g.pitchRow.stepVal[2][0].get(), 0.5f);
    EXPECT_EQ (g.ratchetRow.stepLock[2][15].get(), 1);
    EXPECT_EQ (g.slideRow.direction[2].get(), 2);

    // Missing properties take the lane defaults.
    EXPECT_EQ (g.octRow.stepVal[2][0].get(), 2);
    EXPECT_EQ (g.pitchRow.lastStep[2].get(), 15);
    EXPECT_EQ (g.tpRow.stepVal[2][9].get(), 12);

    // Other patterns stay.
    EXPECT_EQ (g.veloRow.stepVal[5][0].get(), 0.1f);
}

// Checks the table from lane id to lane, in both directions: the right lane moves and no other
// does.
TEST (GlobalData, StepPositionsGoToTheLaneOfTheEngineId)
{
    // Int and float lanes are different template types, so a case fills in one of the two getters
    // and leaves the other empty.
    struct Case
    {
        int laneId;
        std::function<RowParamDataBase<int>*(GlobalData&)> intLane;
        std::function<RowParamDataBase<float>*(GlobalData&)> floatLane;
    };

    // The ids follow the letters except at the start: the three pitch lanes C, D and E are 0 to 2,
    // lane B is 3, and F to O go on from 4 to 13.
    const Case cases[] = {
        { 0, nullptr, [] (GlobalData& g) { return &g.pitchRow; } },
        { 1, nullptr, [] (GlobalData& g) { return &g.pitch2Row; } },
        { 2, nullptr, [] (GlobalData& g) { return &g.pitchProbRow; } },
        { 3, [] (GlobalData& g) { return &g.stepOnOffRow; }, nullptr },
        { 4, nullptr, [] (GlobalData& g) { return &g.veloRow; } },
        { 5, nullptr, [] (GlobalData& g) { return &g.stepLengRow; } },
        { 6, [] (GlobalData& g) { return &g.octRow; }, nullptr },
        { 7, [] (GlobalData& g) { return &g.tpRow; }, nullptr },
        { 8, [] (GlobalData& g) { return &g.slideRow; }, nullptr },
        { 9, [] (GlobalData& g) { return &g.ccRow1; }, nullptr },
        { 10, [] (GlobalData& g) { return &g.ccRow2; }, nullptr },
        { 11, [] (GlobalData& g) { return &g.ccRow3; }, nullptr },
        { 12, nullptr, [] (GlobalData& g) { return &g.stepTrigChRow; } },
        { 13, [] (GlobalData& g) { return &g.ratchetRow; }, nullptr },
    };

    for (const auto& c : cases)
    {
        GlobalData g;
        // Cleared first, so that the count of changed lanes below starts from zero whatever the
        // constructor leaves in the flags.
        for (char letter = 'B'; letter <= 'O'; ++letter)
            g.withLane (letter, [] (auto& lane) { lane.stepChanged = false; });

        g.setStepPos (9, c.laneId);

        int moved = 0;
        for (char letter = 'B'; letter <= 'O'; ++letter)
            g.withLane (letter, [&] (auto& lane) { moved += lane.stepChanged.get() ? 1 : 0; });
        // Exactly one, so a position that also went to a second lane would fail.
        EXPECT_EQ (moved, 1) << "lane id " << c.laneId;

        // A std::function made from nullptr tests false, which tells the float cases from the int
        // ones.
        if (c.intLane)
        {
            EXPECT_EQ (c.intLane (g)->curStep.get(), 9) << "lane id " << c.laneId;
            EXPECT_TRUE (c.intLane (g)->stepChanged.get());
        }
        else
        {
            EXPECT_EQ (c.floatLane (g)->curStep.get(), 9) << "lane id " << c.laneId;
            EXPECT_TRUE (c.floatLane (g)->stepChanged.get());
        }
    }

    GlobalData g;
    // The ids just outside 0 to 13 have to be ignored; -1 must not wrap round to a lane.
    const auto before = allFields (g);
    g.setStepPos (3, -1);
    g.setStepPos (3, 14);
    EXPECT_EQ (allFields (g), before);
}
