/*
 * Pins down how RowParamDataBase keeps a lane of twelve patterns with sixteen steps each, and how
 * that lane moves to and from a JUCE ValueTree. The tests fill a lane through setDefaultVal or
 * direct field writes, then load a pattern from a tree, write one into it, or store a number by
 * parameter code, and read the fields back. Property names join a lane prefix such as "F" with a
 * field suffix. A default has to be set before a load, because missing and NaN steps fall back on
 * it. Lanes and trees are local to each test, so test order does not matter.
 */
#include <gtest/gtest.h>

#include "model/RowParamDataBase.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace
{
    // Every field of a block, in a fixed order, for "nothing changed" checks.
    template <typename T>
    std::vector<double> allFields (const RowParamDataBase<T>& b)
    {
        // Widening to double is exact for both int and float, so one vector type serves both kinds
        // of lane and can be compared with ==. The result has 7 + 12 * (2 + 16 * 2) = 415 entries.
        // A NaN in any field would make two otherwise equal lists differ, since NaN never equals
        // itself.
        std::vector<double> out { (double) b.enabled.get(), (double) b.option.get(), (double) b.minVal.get(),
                                  (double) b.maxVal.get(), (double) b.defaultVal.get(), (double) b.curStep.get(),
                                  (double) b.stepChanged.get() };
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
        return out;
    }

    // Float lane whose default is already set on construction. 0.79 is neither 0 nor 1, so a step
    // that fell back on the default cannot be mistaken for one that was read as zero.
    struct VeloLane : RowParamDataBase<float>
    {
        VeloLane() { setDefaultVal (0.79f); }
    };

    // Counts property callbacks, which shows whether a write really changed the tree or only
    // repeated what it held.
    struct CountingListener : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changes; }
        int changes = 0;
    };

    const auto fNaN = std::numeric_limits<float>::quiet_NaN();
    const auto fInf = std::numeric_limits<float>::infinity();
}

// The default goes into all 12 * 16 steps, not just the pattern in use. The last step is an index,
// so 15 means the full sixteen steps.
TEST (RowParamDataBase, SetDefaultValFillsEveryStepOfEveryPattern)
{
    RowParamDataBase<int> lane;
    lane.setDefaultVal (12);

    EXPECT_EQ (lane.defaultVal.get(), 12);
    for (int p = 0; p < 12; ++p)
    {
        EXPECT_EQ (lane.lastStep[p].get(), 15);
        EXPECT_EQ (lane.direction[p].get(), 0);
        for (int s = 0; s < 16; ++s)
        {
            EXPECT_EQ (lane.stepVal[p][s].get(), 12);
            EXPECT_EQ (lane.stepLock[p][s].get(), 0);
        }
    }
    EXPECT_FALSE (lane.enabled.get());
    EXPECT_EQ (lane.option.get(), 0);
    EXPECT_FLOAT_EQ (lane.minVal.get(), 0.0f);
    EXPECT_FLOAT_EQ (lane.maxVal.get(), 1.0f);
    EXPECT_EQ (lane.curStep.get(), 0);
    EXPECT_TRUE (lane.stepChanged.get());
}

TEST (RowParamDataBase, SnapshotWithoutTheLaneLoadsDefaults)
{
    juce::ValueTree snapshot ("snap4");
    snapshot.setProperty ("C_size", 3, nullptr);    // another lane's properties are ignored
    snapshot.setProperty ("C_stp1", 0.5, nullptr);

    // A valid node without any "F_" property and an invalid, default-constructed node have to give
    // the same result.
    for (auto tree : { snapshot, juce::ValueTree() })
    {
        VeloLane lane;
        // Values that differ from the defaults are planted first. Without them the test would also
        // pass if the load did nothing.
        lane.lastStep[3] = 4;
        lane.direction[3] = 2;
        lane.stepVal[3][7] = 0.1f;
        lane.stepLock[3][7] = 1;

        lane.loadPatternDataFromVt (tree, 3, "F");

        EXPECT_EQ (lane.lastStep[3].get(), 15);
        EXPECT_EQ (lane.direction[3].get(), 0);
        for (int s = 0; s < 16; ++s)
        {
            EXPECT_FLOAT_EQ (lane.stepVal[3][s].get(), 0.79f);
            EXPECT_EQ (lane.stepLock[3][s].get(), 0);
        }
    }
}

TEST (RowParamDataBase, SizeReadsTheLeadingIntegerLimitedToLastStepRange)
{
    struct Case
    {
        juce::var stored;
        int expected;
    };

    // Text is cut at the first character that cannot belong to an integer, then limited to 0 to
    // 15: "14.9" gives 14, "-4" gives -4 and then 0, 20 gives 15. The twenty-digit texts exceed
    // even 64 bits, so the parse must hold its sign for the limit to land on the correct end.
    // "1e999" stops at the "e" and gives 1, where a floating-point parse would give infinity.
    const Case cases[] = {
        { "7", 7 },
        { 7.0, 7 },
        { 7, 7 },
        { "15.0", 15 },
        { "14.9", 14 },
        { "  3", 3 },
        { "+5", 5 },
        { "abc", 0 },
        { "", 0 },
        { 20, 15 },
        { "-4", 0 },
        { "99999999999999999999", 15 },
        { "-99999999999999999999", 0 },
        { "nan", 0 },
        { "inf", 0 },
        { "1e999", 1 },   // the leading integer of the text
        { "-1e999", 0 },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree snapshot ("snap1");
        snapshot.setProperty ("B_size", c.stored, nullptr);

        RowParamDataBase<int> lane;
        lane.loadPatternDataFromVt (snapshot, 0, "B");
        EXPECT_EQ (lane.lastStep[0].get(), c.expected) << c.stored.toString();
    }
}

// Direction is parsed like the size but has no range limit, so -1 and 9 come through unchanged.
TEST (RowParamDataBase, DirectionReadsTheLeadingIntegerUnlimited)
{
    struct Case
    {
        juce::var stored;
        int expected;
    };

    const Case cases[] = { { "3", 3 }, { 2.7, 2 }, { "5x", 5 }, { "abc", 0 }, { "-1", -1 }, { 9, 9 } };

    for (const auto& c : cases)
    {
        // The node type stays "snap1" although pattern 5 is loaded: the target pattern comes from
        // the argument, not from the node's name.
        juce::ValueTree snapshot ("snap1");
        snapshot.setProperty ("J_dir", c.stored, nullptr);

        RowParamDataBase<int> lane;
        lane.loadPatternDataFromVt (snapshot, 5, "J");
        EXPECT_EQ (lane.direction[5].get(), c.expected) << c.stored.toString();
    }

    // A huge direction is stored saturated, never wrapped or undefined.
    juce::ValueTree snapshot ("snap1");
    snapshot.setProperty ("J_dir", "99999999999999999999", nullptr);
    RowParamDataBase<int> lane;
    lane.loadPatternDataFromVt (snapshot, 5, "J");
    // Only a lower bound is checked, which leaves the exact saturation value open.
    EXPECT_GT (lane.direction[5].get(), 5);
}

// Unlike size and direction, step values are parsed as floating-point numbers, exponent included,
// and only then converted to the lane's type. Int lanes cut toward zero, so "-1.9" becomes -1 and
// not -2. Locks are cut the same way, so "0.99" is 0, not "non-zero, therefore locked".
TEST (RowParamDataBase, StepValuesReadAsNumbersAndIntLanesTruncate)
{
    juce::ValueTree snapshot ("snap1");
    snapshot.setProperty ("B_stp1", "1.9", nullptr);
    snapshot.setProperty ("B_stp2", "-1.9", nullptr);
    snapshot.setProperty ("B_stp3", 2.0, nullptr);
    snapshot.setProperty ("B_stp4", "abc", nullptr);
    snapshot.setProperty ("B_stpl1", "1.9", nullptr);
    snapshot.setProperty ("B_stpl2", "0.99", nullptr);
    snapshot.setProperty ("F_stp1", "0.125", nullptr);
    snapshot.setProperty ("F_stp2", 0.6, nullptr);
    snapshot.setProperty ("F_stp3", "x", nullptr);
    snapshot.setProperty ("F_stp4", " 2.5e-1", nullptr);

    RowParamDataBase<int> onOff;
    onOff.setDefaultVal (0);
    onOff.loadPatternDataFromVt (snapshot, 0, "B");
    EXPECT_EQ (onOff.stepVal[0][0].get(), 1);
    EXPECT_EQ (onOff.stepVal[0][1].get(), -1);
    EXPECT_EQ (onOff.stepVal[0][2].get(), 2);
    EXPECT_EQ (onOff.stepVal[0][3].get(), 0);
    EXPECT_EQ (onOff.stepLock[0][0].get(), 1);
    EXPECT_EQ (onOff.stepLock[0][1].get(), 0);

    // The 0.79 default separates two cases that look alike: "x" is present but not numeric and
    // reads 0, while F_stp5 is absent and reads 0.79.
    VeloLane velo;
    velo.loadPatternDataFromVt (snapshot, 0, "F");
    EXPECT_EQ (velo.stepVal[0][0].get(), 0.125f);
    EXPECT_EQ (velo.stepVal[0][1].get(), 0.6f);
    EXPECT_EQ (velo.stepVal[0][2].get(), 0.0f);   // text that is no number reads 0
    EXPECT_EQ (velo.stepVal[0][3].get(), 0.25f);
    EXPECT_EQ (velo.stepVal[0][4].get(), 0.79f);  // missing
}

TEST (RowParamDataBase, NonFiniteAndHugeStepTextsNeverEscapeTheirType)
{
    // Index 0 is NaN, 1 to 4 are infinite or beyond the range of double, and 5 and 6 fit a float
    // but not an int. A plain cast of the last two to int would be undefined behaviour.
    const char* const texts[] = { "nan", "inf", "-inf", "1e999", "-1e999", "1e30", "-1e30" };

    juce::ValueTree snapshot ("snap1");
    for (int i = 0; i < 7; ++i)
    {
        // Property names count steps from 1, the arrays from 0: texts[5] is stored as "H_stp6" and
        // read back from stepVal[0][5].
        const auto k = juce::String (i + 1);
        snapshot.setProperty ("H_stp" + k, texts[i], nullptr);
        snapshot.setProperty ("H_stpl" + k, texts[i], nullptr);
        snapshot.setProperty ("G_stp" + k, texts[i], nullptr);
    }

    RowParamDataBase<int> oct;
    oct.setDefaultVal (2);
    oct.loadPatternDataFromVt (snapshot, 0, "H");

    RowParamDataBase<float> leng;
    leng.setDefaultVal (0.5f);
    leng.loadPatternDataFromVt (snapshot, 0, "G");

    // NaN is no value at all: the default.
    EXPECT_EQ (oct.stepVal[0][0].get(), 2);
    // Locks do not use the lane default of 2; a NaN lock reads as 0.
    EXPECT_EQ (oct.stepLock[0][0].get(), 0);
    EXPECT_EQ (leng.stepVal[0][0].get(), 0.5f);

    for (int s = 0; s < 7; ++s)
    {
        // Float lanes keep only finite values.
        EXPECT_TRUE (std::isfinite (leng.stepVal[0][s].get())) << texts[s];

        // Int lanes take the default or a value saturated with the sign of the text.
        const auto step = oct.stepVal[0][s].get();
        const auto lock = oct.stepLock[0][s].get();
        // NaN at index 0 has no sign to compare and was checked above.
        if (s >= 1)
        {
            const bool negative = texts[s][0] == '-';
            // For "-1e30" the step may be 2 or below zero, but never a large positive number,
            // which is what a wrapped conversion could produce.
            EXPECT_TRUE (step == 2 || (negative ? step < 0 : step > 2)) << texts[s] << " " << step;
            EXPECT_TRUE (negative ? lock <= 0 : lock >= 0) << texts[s] << " " << lock;
        }
    }

    // A finite float value stays as it is.
    EXPECT_EQ (leng.stepVal[0][5].get(), 1e30f);
    EXPECT_EQ (leng.stepVal[0][6].get(), -1e30f);
}

TEST (RowParamDataBase, UpdatePatternVtWritesTypedPropertiesAndNotifiesOnlyOnChange)
{
    VeloLane velo;
    velo.lastStep[2] = 9;
    velo.direction[2] = 4;
    velo.stepVal[2][0] = 0.3f;
    velo.stepLock[2][0] = 1;

    juce::ValueTree snapshot ("snap3");
    CountingListener listener;
    snapshot.addListener (&listener);

    // Pattern index 2 goes into the node under plain names, so the names carry the lane and the
    // step but not the pattern.
    velo.updatePatternVt (snapshot, 2, "F");

    // Size and direction plus a value and a lock for each of 16 steps: 2 + 16 * 2 = 34.
    EXPECT_EQ (snapshot.getNumProperties(), 34);
    EXPECT_EQ (listener.changes, 34);
    EXPECT_TRUE (snapshot["F_size"].isInt());
    EXPECT_EQ ((int) snapshot["F_size"], 9);
    EXPECT_TRUE (snapshot["F_dir"].isInt());
    EXPECT_EQ ((int) snapshot["F_dir"], 4);
    EXPECT_TRUE (snapshot["F_stp1"].isDouble());
    // The expected value is 0.3f widened to double, because the literal 0.3 is a slightly
    // different double.
    EXPECT_EQ ((double) snapshot["F_stp1"], (double) 0.3f);
    EXPECT_TRUE (snapshot["F_stpl1"].isInt());
    EXPECT_EQ ((int) snapshot["F_stpl1"], 1);
    EXPECT_TRUE (snapshot["F_stp16"].isDouble());
    EXPECT_TRUE (snapshot["F_stpl16"].isInt());

    // Written in order: size, direction, then value and lock per step.
    EXPECT_EQ (snapshot.getPropertyName (0).toString(), "F_size");
    EXPECT_EQ (snapshot.getPropertyName (1).toString(), "F_dir");
    EXPECT_EQ (snapshot.getPropertyName (2).toString(), "F_stp1");
    EXPECT_EQ (snapshot.getPropertyName (3).toString(), "F_stpl1");
    // The value of step s sits at index 2 + 2 * s and its lock one further, so the lock of step 15
    // is at 33.
    EXPECT_EQ (snapshot.getPropertyName (33).toString(), "F_stpl16");

    velo.updatePatternVt (snapshot, 2, "F");
    // A second write of the same values must stay silent. JUCE compares type as well as value
    // here, so writing an int where a double was stored would count as a change.
    EXPECT_EQ (listener.changes, 34);

    // The listener is detached while it still exists, so the tree is not left holding a pointer to
    // a destroyed object.
    snapshot.removeListener (&listener);
}

// The property type follows the lane's type: int steps are stored as int, while the float lane
// above stores double.
TEST (RowParamDataBase, IntLaneStepsAreWrittenAsIntegers)
{
    RowParamDataBase<int> tp;
    tp.setDefaultVal (12);
    tp.stepVal[0][3] = 17;

    juce::ValueTree snapshot ("snap1");
    tp.updatePatternVt (snapshot, 0, "I");

    EXPECT_TRUE (snapshot["I_stp4"].isInt());
    EXPECT_EQ ((int) snapshot["I_stp4"], 17);
    EXPECT_EQ ((int) snapshot["I_stp1"], 12);
}

TEST (RowParamDataBase, WrittenPatternReadsBackUnchangedAlsoAsText)
{
    VeloLane source;
    for (int s = 0; s < 16; ++s)
    {
        // These values have no exact binary form, so the text version must carry enough digits to
        // give back the identical float.
        source.stepVal[6][s] = 0.1f * (float) s + 0.013f;
        source.stepLock[6][s] = s % 2;
    }
    source.lastStep[6] = 11;
    source.direction[6] = 3;

    juce::ValueTree snapshot ("snap7");
    source.updatePatternVt (snapshot, 6, "F");

    // A state load turns every property into text.
    juce::ValueTree asText ("snap7");
    for (int i = 0; i < snapshot.getNumProperties(); ++i)
    {
        const auto name = snapshot.getPropertyName (i);
        asText.setProperty (name, snapshot[name].toString(), nullptr);
    }

    for (const auto& tree : { snapshot, asText })
    {
        VeloLane target;
        target.loadPatternDataFromVt (tree, 6, "F");
        // The comparison covers the whole block, so it also fails if loading pattern 6 disturbs
        // another pattern or a lane-wide field.
        EXPECT_EQ (allFields (target), allFields (source));
    }
}

TEST (RowParamDataBase, UpdatePatternVtLeavesAnInvalidNodeAlone)
{
    VeloLane velo;
    juce::ValueTree invalid;
    // A default-constructed ValueTree has no node to hold properties. The call must return without
    // creating one.
    velo.updatePatternVt (invalid, 0, "F");
    EXPECT_FALSE (invalid.isValid());
}

TEST (RowParamDataBase, StepOnlyLoadersLeaveTheOtherFields)
{
    RowParamDataBase<float> pitch;
    pitch.setDefaultVal (0.26f);
    // These two fields contradict C_size and C_stpl1 in the snapshot below, so a loader that read
    // more than step values would change them.
    pitch.lastStep[1] = 5;
    pitch.stepLock[1][0] = 1;

    juce::ValueTree snapshot ("snap2");
    snapshot.setProperty ("C_stp1", "0.75", nullptr);
    snapshot.setProperty ("C_size", 2, nullptr);
    snapshot.setProperty ("C_stpl1", 0, nullptr);
    // There is no C_stp2, so this 0.9 must be replaced by the default 0.26 rather than survive
    // from before the load.
    pitch.stepVal[1][1] = 0.9f;

    pitch.loadPatternStpDataFromVt (snapshot, 1, "C");
    EXPECT_EQ (pitch.stepVal[1][0].get(), 0.75f);
    EXPECT_EQ (pitch.stepVal[1][1].get(), 0.26f);
    EXPECT_EQ (pitch.lastStep[1].get(), 5);
    EXPECT_EQ (pitch.stepLock[1][0].get(), 1);

    // Live properties: the prefix is followed directly by the step index 0 to 15.
    juce::ValueTree live ("maintree");
    live.setProperty ("C_c0", 0.5, nullptr);
    live.setProperty ("C_c15", "0.125", nullptr);
    // Sixteen is one past the last index. It is a trap for a loader that counts from 1 as the
    // snapshot names do, since that would put 0.9 into step 15.
    live.setProperty ("C_c16", 0.9, nullptr);

    pitch.loadPatternStpDataFromVt2 (live, 1, "C_c");
    EXPECT_EQ (pitch.stepVal[1][0].get(), 0.5f);
    EXPECT_EQ (pitch.stepVal[1][15].get(), 0.125f);
    EXPECT_EQ (pitch.stepVal[1][7].get(), 0.26f);
    EXPECT_EQ (pitch.lastStep[1].get(), 5);
    EXPECT_EQ (pitch.stepLock[1][0].get(), 1);
}

TEST (RowParamDataBase, SetParamValStoresByCode)
{
    struct Case
    {
        int code;
        float value;
        int pattern;
        std::function<bool (const RowParamDataBase<int>&)> check;
    };

    // Codes 0 to 15 address step values and 16 to 31 the locks, so 31 is lock 31 - 16 = 15. The
    // remaining codes each name one field. Integer fields cut toward zero (3.9 to 3, -2.5 to -2),
    // and only the last step is limited as well, so 25 becomes 15 while direction keeps 8.
    const Case cases[] = {
        { 5, 0.7f, 0, [] (auto& b) { return b.stepVal[0][5].get() == 0; } },
        { 15, 3.9f, 2, [] (auto& b) { return b.stepVal[2][15].get() == 3; } },
        { 0, -2.5f, 1, [] (auto& b) { return b.stepVal[1][0].get() == -2; } },
        { 16, 1.0f, 3, [] (auto& b) { return b.stepLock[3][0].get() == 1; } },
        { 31, 1.0f, 11, [] (auto& b) { return b.stepLock[11][15].get() == 1; } },
        { 97, 25.0f, 0, [] (auto& b) { return b.lastStep[0].get() == 15; } },
        { 97, 7.9f, 4, [] (auto& b) { return b.lastStep[4].get() == 7; } },
        { 97, -3.0f, 4, [] (auto& b) { return b.lastStep[4].get() == 0; } },
        { 98, 2.9f, 6, [] (auto& b) { return b.direction[6].get() == 2; } },
        { 98, 8.0f, 6, [] (auto& b) { return b.direction[6].get() == 8; } },
        { 104, 0.25f, 0, [] (auto& b) { return b.minVal.get() == 0.25f; } },
        { 105, 0.75f, 0, [] (auto& b) { return b.maxVal.get() == 0.75f; } },
        { 121, 64.9f, 0, [] (auto& b) { return b.option.get() == 64; } },
        { 122, 0.51f, 0, [] (auto& b) { return b.enabled.get(); } },
    };

    for (const auto& c : cases)
    {
        // A new lane per row keeps one code's effect from hiding another's.
        RowParamDataBase<int> lane;
        lane.setParamVal (c.code, c.value, c.pattern);
        EXPECT_TRUE (c.check (lane)) << "code " << c.code << " value " << c.value;
    }

    RowParamDataBase<int> lane;
    // Starting enabled proves that exactly 0.5 switches off; the threshold is strictly above 0.5,
    // as the 0.51 row shows.
    lane.enabled = true;
    lane.setParamVal (122, 0.5f, 0);
    EXPECT_FALSE (lane.enabled.get());

    RowParamDataBase<float> pitch;
    pitch.setParamVal (5, 0.7f, 0);
    EXPECT_EQ (pitch.stepVal[0][5].get(), 0.7f);
}

TEST (RowParamDataBase, SetParamValIgnoresUnknownCodes)
{
    RowParamDataBase<float> lane;
    lane.setDefaultVal (0.26f);
    const auto before = allFields (lane);

    // The codes sit in the gaps around the known ones: 32 follows the last lock, 96 and 99 enclose
    // 97 and 98, 120 and 123 enclose 121 and 122, and -1 precedes step 0.
    for (int code : { 101, 115, 32, 33, 96, 99, 120, 123, -1, 1000 })
    {
        lane.setParamVal (code, 1.0f, 0);
        EXPECT_EQ (allFields (lane), before) << "code " << code;
    }
}

TEST (RowParamDataBase, SetParamValKeepsNonFiniteValuesInRange)
{
    RowParamDataBase<int> intLane;
    intLane.setDefaultVal (2);
    RowParamDataBase<float> floatLane;
    floatLane.setDefaultVal (0.79f);

    // Both lanes are reused for all five values, so each round starts from what the previous one
    // left. 3.0e38 is still a finite float but far outside int.
    for (auto v : { fNaN, fInf, -fInf, 3.0e38f, -3.0e38f })
    {
        for (int code : { 0, 16, 97, 98, 104, 105, 121, 122 })
        {
            intLane.setParamVal (code, v, 0);
            floatLane.setParamVal (code, v, 0);
        }

        EXPECT_GE (intLane.lastStep[0].get(), 0);
        EXPECT_LE (intLane.lastStep[0].get(), 15);
        EXPECT_GE (floatLane.lastStep[0].get(), 0);
        EXPECT_LE (floatLane.lastStep[0].get(), 15);
        EXPECT_TRUE (std::isfinite (floatLane.stepVal[0][0].get()));
        EXPECT_TRUE (std::isfinite (floatLane.minVal.get()));
        EXPECT_TRUE (std::isfinite (floatLane.maxVal.get()));
    }

    // NaN is no value: the step keeps a usable default, the last step stays in range.
    intLane.setParamVal (0, fNaN, 1);
    floatLane.setParamVal (0, fNaN, 1);
    EXPECT_EQ (intLane.stepVal[1][0].get(), 2);
    EXPECT_EQ (floatLane.stepVal[1][0].get(), 0.79f);

    // Huge finite values saturate with their sign.
    intLane.setParamVal (97, 3.0e38f, 2);
    EXPECT_EQ (intLane.lastStep[2].get(), 15);
    intLane.setParamVal (97, -3.0e38f, 2);
    EXPECT_EQ (intLane.lastStep[2].get(), 0);
    // Steps have no 0 to 15 limit, so only the sign is checked.
    intLane.setParamVal (3, 3.0e38f, 2);
    EXPECT_GT (intLane.stepVal[2][3].get(), 0);
    intLane.setParamVal (3, -3.0e38f, 2);
    EXPECT_LT (intLane.stepVal[2][3].get(), 0);
}
