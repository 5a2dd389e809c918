#include <gtest/gtest.h>

#include "support/MessageLoop.h"

#include "model/ScaleData.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

// Found by gtest through the type's namespace: a failed expectation names the state.
static void PrintTo (ScaleData::HandOver state, std::ostream* os)
{
    const char* const names[] = { "free", "pending", "taking" };
    *os << names[(int) state];
}

namespace
{
    using HandOver = ScaleData::HandOver;

    // Switch ids in pitch-class order, C to B.
    const char* const switchIdsByPitch[12] = { "Z_e1", "Z_f1", "Z_e2", "Z_f2", "Z_e3", "Z_e4",
                                               "Z_f3", "Z_e5", "Z_f4", "Z_e6", "Z_f5", "Z_e7" };

    const std::vector<int> chromatic { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
    const std::vector<int> cMajor { 0, 2, 4, 5, 7, 9, 11 };

    void setSwitches (juce::ValueTree& tree, const std::vector<int>& onPitches)
    {
        for (int i = 0; i < 12; ++i)
            tree.setProperty (switchIdsByPitch[i], 0, nullptr);
        for (auto p : onPitches)
            tree.setProperty (switchIdsByPitch[p], 1, nullptr);
    }

    // The processor's wiring, on a model tree of this test's own.
    struct WiredScale
    {
        WiredScale()
        {
            modelTree.appendChild (scaleTree, nullptr);
            for (auto* id : switchIdsByPitch)
                scaleTree.setProperty (id, 1, nullptr);

            scale.modelTreeRef.referTo (modelTree, "scaletree", nullptr);
            scale.modelTreeRef.getValueTree().addListener (&scale);
            scale.scaleTree = scaleTree;
        }

        juce::ValueTree modelTree { "maintree" };
        juce::ValueTree scaleTree { "scaletree" };
        ScaleData scale;
    };

    // Builds a set for the audio thread and, before it is taken, a newer one that waits.
    void buildPendingAndWaiting (WiredScale& w, const std::vector<int>& pending, const std::vector<int>& waiting)
    {
        setSwitches (w.scaleTree, pending);
        w.scale.updateType1ScaleList();
        setSwitches (w.scaleTree, waiting);
        w.scale.updateType1ScaleList();
    }

    using message_loop::idleTimerThread;
    using message_loop::pump;
    using message_loop::pumpUntil;
}

TEST (ScaleData, ConstructsChromaticWithEmptyBackBufferAndClearFlags)
{
    ScaleData scale;

    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (scale.keyMap[i], i);

    for (int r = 0; r < 12; ++r)
    {
        EXPECT_EQ (scale.getAudioLists()[(size_t) r], chromatic);
        EXPECT_EQ (scale.getMessageLists()[(size_t) r], chromatic);
        EXPECT_TRUE (scale.backLists[(size_t) r].empty());
    }

    EXPECT_EQ (scale.listHandOver.load(), HandOver::free);
    EXPECT_FALSE (scale.displayRefresh.load());
    EXPECT_EQ (scale.switchIds[1], "Z_f1");
    EXPECT_EQ (scale.switchIds[11], "Z_e7");
    ASSERT_EQ (scale.noteNames.size(), 12u);
    EXPECT_EQ (scale.noteNames[10], "A#");
}

TEST (ScaleData, AllSwitchesOffOrOnGiveChromaticLists)
{
    for (const auto& on : { std::vector<int> {}, chromatic })
    {
        WiredScale w;
        setSwitches (w.scaleTree, on);
        w.scale.updateType1ScaleList();
        w.scale.takePendingLists();

        for (int i = 0; i < 12; ++i)
            EXPECT_EQ (w.scale.keyMap[i], i);
        for (int r = 0; r < 12; ++r)
            EXPECT_EQ (w.scale.getAudioLists()[(size_t) r], chromatic) << "list " << r;
    }
}

TEST (ScaleData, KeyMapSnapsToNearestNoteUpwardWinningTies)
{
    struct Case
    {
        std::vector<int> on;
        std::vector<std::pair<int, int>> expected; // pitch class, key map value
    };

    const Case cases[] = {
        // Only C: F snaps down 5, F# up 6 (upward wins at 6), G up 5 to the C above.
        { { 0 }, { { 0, 0 }, { 5, 0 }, { 6, 12 }, { 7, 12 }, { 1, 0 }, { 11, 12 } } },
        // Only F#: C up 6, C# up 5, B down 5.
        { { 6 }, { { 0, 6 }, { 1, 6 }, { 11, 6 }, { 6, 6 } } },
        // C major: the black keys C#, D#, F#, G#, A# tie and snap upward.
        { cMajor, { { 1, 2 }, { 3, 4 }, { 6, 7 }, { 8, 9 }, { 10, 11 }, { 4, 4 } } },
        // Only B: C and E snap down to the B below (-1); F ties at 6 and goes up.
        { { 11 }, { { 0, -1 }, { 4, -1 }, { 5, 11 }, { 6, 11 }, { 10, 11 } } },
    };

    for (const auto& c : cases)
    {
        WiredScale w;
        setSwitches (w.scaleTree, c.on);
        w.scale.updateType1ScaleList();

        for (auto [pitch, value] : c.expected)
            EXPECT_EQ (w.scale.keyMap[pitch], value) << "pitch class " << pitch;
    }
}

TEST (ScaleData, ListsAreTheScaleTransposedToEachRoot)
{
    WiredScale w;
    setSwitches (w.scaleTree, cMajor);
    w.scale.updateType1ScaleList();
    w.scale.takePendingLists();

    const auto& lists = w.scale.getAudioLists();
    EXPECT_EQ (lists[0], cMajor);
    EXPECT_EQ (lists[2], (std::vector<int> { 1, 2, 4, 6, 7, 9, 11 }));   // D major
    EXPECT_EQ (lists[7], (std::vector<int> { 0, 2, 4, 6, 7, 9, 11 }));   // G major
    EXPECT_EQ (lists[11], (std::vector<int> { 1, 3, 4, 6, 8, 10, 11 })); // B major
    EXPECT_EQ (w.scale.getMessageLists(), lists);
}

TEST (ScaleData, OnlyCGivesOneNoteListPerRoot)
{
    WiredScale w;
    setSwitches (w.scaleTree, { 0 });
    w.scale.updateType1ScaleList();
    w.scale.takePendingLists();

    for (int r = 0; r < 12; ++r)
        EXPECT_EQ (w.scale.getAudioLists()[(size_t) r], std::vector<int> { r });
}

TEST (ScaleData, SwitchIsOnOnlyWhenItsLeadingIntegerIsOne)
{
    // Every other switch off: an "on" C gives the one-note scale, an "off" C the
    // chromatic fallback.
    struct Case
    {
        const char* name;
        juce::var value;
        bool missing;
        bool on;
    };

    const Case cases[] = {
        { "integer 1", 1, false, true },
        { "double 1.0", 1.0, false, true },
        { "text 1.0", "1.0", false, true },
        { "text with leading space", " 1", false, true },
        { "missing", {}, true, true },
        { "integer 0", 0, false, false },
        { "integer 2", 2, false, false },
        { "double 0.99", 0.99, false, false },
        { "text true", "true", false, false },
        { "text abc", "abc", false, false },
        { "text nan", "nan", false, false },
        { "huge", "99999999999999999999", false, false },
    };

    for (const auto& c : cases)
    {
        WiredScale w;
        setSwitches (w.scaleTree, {});
        if (c.missing)
            w.scaleTree.removeProperty ("Z_e1", nullptr);
        else
            w.scaleTree.setProperty ("Z_e1", c.value, nullptr);

        w.scale.updateType1ScaleList();
        EXPECT_EQ (w.scale.getMessageLists()[0], c.on ? std::vector<int> { 0 } : chromatic) << c.name;
    }
}

TEST (ScaleData, InvalidScaleTreeKeepsThePreviousLists)
{
    WiredScale w;
    setSwitches (w.scaleTree, cMajor);
    w.scale.updateType1ScaleList();
    w.scale.takePendingLists();

    w.scale.scaleTree = juce::ValueTree();
    w.scale.updateType1ScaleList();

    EXPECT_EQ (w.scale.listHandOver.load(), HandOver::free);
    EXPECT_EQ (w.scale.getMessageLists()[0], cMajor);
    EXPECT_EQ (w.scale.getAudioLists()[0], cMajor);
    EXPECT_EQ (w.scale.keyMap[1], 2);
}

TEST (ScaleData, AudioThreadSeesARebuildOnlyAfterTakingIt)
{
    WiredScale w;
    setSwitches (w.scaleTree, cMajor);
    w.scale.updateType1ScaleList();

    EXPECT_EQ (w.scale.listHandOver.load(), HandOver::pending);
    EXPECT_EQ (w.scale.getAudioLists()[0], chromatic);
    EXPECT_EQ (w.scale.getMessageLists()[0], cMajor);
    EXPECT_FALSE (w.scale.displayRefresh.load());

    w.scale.takePendingLists();

    EXPECT_EQ (w.scale.listHandOver.load(), HandOver::free);
    EXPECT_TRUE (w.scale.displayRefresh.load());
    EXPECT_EQ (w.scale.getAudioLists()[0], cMajor);

    // Nothing pending: a further block changes nothing and sets no refresh.
    w.scale.displayRefresh = false;
    w.scale.takePendingLists();
    EXPECT_FALSE (w.scale.displayRefresh.load());
    EXPECT_EQ (w.scale.getAudioLists()[0], cMajor);
}

TEST (ScaleData, TakingPendingListsDoesNotAllocate)
{
    if (! allocation_counter::available())
        GTEST_SKIP() << "sanitizer build";

    WiredScale w;
    setSwitches (w.scaleTree, cMajor);
    w.scale.updateType1ScaleList();

    size_t allocations = 0;
    {
        ScopedAllocationCount counter;
        w.scale.takePendingLists();
        w.scale.takePendingLists();
        allocations = counter.count();
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (w.scale.getAudioLists()[0], cMajor);
}

TEST (ScaleData, RebuildWhileASetIsPendingReplacesItAtOnce)
{
    WiredScale w;
    buildPendingAndWaiting (w, cMajor, { 0 });

    // The newer set is the message thread's at once and takes the older one's place.
    EXPECT_EQ (w.scale.getMessageLists()[0], std::vector<int> { 0 });
    EXPECT_EQ (w.scale.keyMap[5], 0);
    EXPECT_EQ (w.scale.listHandOver.load(), HandOver::pending);
    EXPECT_EQ (w.scale.getAudioLists()[0], chromatic);

    w.scale.takePendingLists();
    EXPECT_EQ (w.scale.getAudioLists()[0], std::vector<int> { 0 });
    EXPECT_EQ (w.scale.getAudioLists()[3], std::vector<int> { 3 });
    EXPECT_EQ (w.scale.listHandOver.load(), HandOver::free);

    // The older set never arrives later; the switch edits' delay only rebuilds the same.
    ASSERT_TRUE (pumpUntil ([&] { return ! w.scale.isTimerRunning (0); }));
    w.scale.takePendingLists();
    EXPECT_EQ (w.scale.getAudioLists()[0], std::vector<int> { 0 });
}

// The host processes no blocks: the newest set waits for the audio thread without any
// timer running for it, however many rebuilds come before the next block.
TEST (ScaleData, HostProcessingNoBlocksLeavesNoTimerRunning)
{
    WiredScale w;
    buildPendingAndWaiting (w, cMajor, { 0 });

    // The switch edits' own delay runs out and nothing is left to do.
    EXPECT_TRUE (pumpUntil ([&] { return ! w.scale.isTimerRunning (0); }));

    w.scaleTree.setProperty (switchIdsByPitch[7], 1, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return w.scale.getMessageLists()[0] == std::vector<int> { 0, 7 }; }));
    EXPECT_TRUE (pumpUntil ([&] { return ! w.scale.isTimerRunning (0); }));
    EXPECT_EQ (w.scale.listHandOver.load(), HandOver::pending);
    EXPECT_EQ (w.scale.getAudioLists()[0], chromatic);

    w.scale.takePendingLists();
    EXPECT_EQ (w.scale.getAudioLists()[0], (std::vector<int> { 0, 7 }));
    EXPECT_EQ (w.scale.getAudioLists()[5], (std::vector<int> { 0, 5 }));
}

// A rebuild meets the audio thread in the middle of taking the previous set: the new set
// waits, is retried without rebuilding or allocating, and goes over once the exchange is
// done.
TEST (ScaleData, SetMetWhileTheAudioThreadTakesThePreviousIsRetried)
{
    WiredScale w;
    setSwitches (w.scaleTree, cMajor);
    w.scale.updateType1ScaleList();

    // As takePendingLists leaves the hand-over while it exchanges the lists.
    w.scale.listHandOver = HandOver::taking;
    setSwitches (w.scaleTree, { 0 });
    w.scale.updateType1ScaleList();
    EXPECT_TRUE (w.scale.isTimerRunning (0));

    size_t allocations = 0;
    {
        ScopedAllocationCount counter;
        for (int retry = 0; retry < 50; ++retry)
            w.scale.timerCallback (0);
        allocations = counter.count();
    }

    if (allocation_counter::available())
    {
        EXPECT_EQ (allocations, 0u);
    }
    EXPECT_TRUE (w.scale.isTimerRunning (0));
    EXPECT_EQ (w.scale.listHandOver.load(), HandOver::taking);

    // The exchange of the C major set ends.
    w.scale.listHandOver = HandOver::free;
    w.scale.timerCallback (0);
    EXPECT_FALSE (w.scale.isTimerRunning (0));
    EXPECT_EQ (w.scale.listHandOver.load(), HandOver::pending);
    w.scale.takePendingLists();
    EXPECT_EQ (w.scale.getAudioLists()[0], std::vector<int> { 0 });
    EXPECT_EQ (w.scale.getAudioLists()[7], std::vector<int> { 7 });
}

TEST (ScaleData, NewestOfSeveralWaitingRebuildsWins)
{
    WiredScale w;
    buildPendingAndWaiting (w, cMajor, { 0 });
    setSwitches (w.scaleTree, { 6 });
    w.scale.updateType1ScaleList();

    w.scale.takePendingLists();
    EXPECT_EQ (w.scale.getAudioLists()[0], std::vector<int> { 6 });

    // The skipped sets never arrive later; the switch edits' delay only rebuilds the same.
    ASSERT_TRUE (pumpUntil ([&] { return ! w.scale.isTimerRunning (0); }));
    w.scale.takePendingLists();
    EXPECT_EQ (w.scale.getAudioLists()[0], std::vector<int> { 6 });
}

TEST (ScaleData, SwitchEditRebuildsOnTimerAfterTreeChange)
{
    WiredScale w;
    w.scaleTree.setProperty ("Z_f3", 0, nullptr);
    EXPECT_EQ (w.scale.listHandOver.load(), HandOver::free); // not at once

    ASSERT_TRUE (pumpUntil ([&] { return w.scale.listHandOver.load() == HandOver::pending; }));
    w.scale.takePendingLists();

    // F# off: 11 notes, F# snaps up to G.
    EXPECT_EQ (w.scale.getAudioLists()[0], (std::vector<int> { 0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11 }));
    EXPECT_EQ (w.scale.keyMap[6], 7);
}

TEST (ScaleData, BurstOfSwitchEditsYieldsOneRebuild)
{
    WiredScale w;
    int swaps = 0;
    auto audioBlock = [&]
    {
        w.scale.takePendingLists();
        if (w.scale.displayRefresh.exchange (false))
            ++swaps;
    };

    idleTimerThread();

    // Six edits about 10 ms apart: longer than one 30 ms delay in all, each well inside
    // it. A busy machine may hold the test up for longer between two edits; a rebuild is
    // then due, and the check below counts only what came too early.
    const int offInOrder[] = { 1, 3, 6, 8, 10, 5 };
    double lastEditMs = 0.0;
    int dueRebuilds = 0;
    for (auto pitch : offInOrder)
    {
        if (lastEditMs > 0.0)
        {
            const auto sinceEdit = juce::Time::getMillisecondCounterHiRes() - lastEditMs;
            const auto before = swaps;
            audioBlock();
            if (swaps > before)
            {
                EXPECT_GE (sinceEdit, 30.0) << "rebuilt before the delay after the edit of " << pitch;
                ++dueRebuilds;
            }
        }

        w.scaleTree.setProperty (switchIdsByPitch[pitch], 0, nullptr);
        lastEditMs = juce::Time::getMillisecondCounterHiRes();
        pump (10);
    }

    ASSERT_TRUE (pumpUntil ([&] { audioBlock(); return swaps > dueRebuilds; }));
    ASSERT_TRUE (pumpUntil ([&] { return ! w.scale.isTimerRunning (0); }));
    audioBlock();

    EXPECT_EQ (swaps, dueRebuilds + 1);
    EXPECT_EQ (w.scale.getAudioLists()[0], (std::vector<int> { 0, 2, 4, 7, 9, 11 }));
}

TEST (ScaleData, LanePropertyWithEOrFThirdRebuildsTheSameLists)
{
    WiredScale w;
    setSwitches (w.scaleTree, cMajor);
    w.scale.updateType1ScaleList();
    w.scale.takePendingLists();

    w.modelTree.setProperty ("C_e", 0.4, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return w.scale.listHandOver.load() == HandOver::pending; }));
    w.scale.takePendingLists();
    EXPECT_EQ (w.scale.getAudioLists()[0], cMajor);
    EXPECT_EQ (w.scale.getAudioLists()[2], (std::vector<int> { 1, 2, 4, 6, 7, 9, 11 }));
}

TEST (ScaleData, OtherPropertiesTriggerNoRebuild)
{
    WiredScale w;
    for (auto* id : { "C_c3", "Z_g", "Z_d", "A_b", "ab", "x" })
        w.modelTree.setProperty (id, 0.3, nullptr);

    EXPECT_FALSE (w.scale.isTimerRunning (0));
    pump (100);
    EXPECT_EQ (w.scale.listHandOver.load(), HandOver::free);
}

TEST (ScaleData, ScaledPitchNamesNoteAndOctaveInsideTheRange)
{
    struct Case
    {
        std::vector<int> on;
        int root;
        bool rootShift;
        double value;
        const char* expected;
    };

    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    const Case cases[] = {
        { cMajor, 0, false, 0.0, "C0" },
        { cMajor, 0, false, 1.0, "B3" },
        { chromatic, 0, false, 0.5, "B1" },  // p = trunc (47.5 * 0.5 + 1) - 1 = 23
        { {}, 0, false, 0.5, "B1" },         // all off is chromatic
        { cMajor, 2, true, 0.0, "D0" },
        { cMajor, 2, true, 0.23, "C#1" },    // p = 6: degree 6 (B) + D = C# an octave up
        { cMajor, 2, false, 0.0, "C#0" },    // list 2 (D major) starts at C#
        { cMajor, 11, true, 1.0, "A#4" },    // B major's top degree wraps into octave 4
        // The top position only covers the last 0.5 / 47.5 of the range.
        { chromatic, 0, false, 0.989, "A#3" },
        { chromatic, 0, false, 0.99, "B3" },
        // Outside 0 to 1 the value is held to the range.
        { cMajor, 0, false, -0.3, "C0" },
        { cMajor, 0, false, 1.7, "B3" },
        { cMajor, 0, false, nan, "C0" },
        { cMajor, 0, false, inf, "B3" },
        { cMajor, 0, false, -inf, "C0" },
        { cMajor, 2, true, nan, "D0" },
    };

    for (const auto& c : cases)
    {
        WiredScale w;
        setSwitches (w.scaleTree, c.on);
        w.scale.updateType1ScaleList();
        w.scale.rootKey = c.root;
        w.scale.rootShift = c.rootShift;

        EXPECT_EQ (w.scale.getScaledPitch (c.value), juce::String (c.expected))
            << "root " << c.root << " shift " << c.rootShift << " value " << c.value;
    }
}

TEST (ScaleData, ScaledPitchReadsTheNewestRebuildBeforeTheAudioThreadTakesIt)
{
    WiredScale w;
    setSwitches (w.scaleTree, { 7 });
    w.scale.updateType1ScaleList();

    EXPECT_EQ (w.scale.listHandOver.load(), HandOver::pending);
    EXPECT_EQ (w.scale.getScaledPitch (0.0), "G0");
    EXPECT_EQ (w.scale.getScaledPitch (1.0), "G3");
}

TEST (ScaleData, ConcurrentBlocksAlwaysSeeOneWholeListSet)
{
    WiredScale w;
    std::atomic<bool> done { false };
    std::atomic<int> badSets { 0 };

    std::thread audio ([&]
    {
        while (! done.load())
        {
            w.scale.takePendingLists();
            const auto& lists = w.scale.getAudioLists();
            const auto n = lists[0].size();
            for (size_t r = 0; r < 12; ++r)
            {
                if (lists[r].size() != n || n == 0)
                {
                    ++badSets;
                    break;
                }
                for (size_t k = 0; k < n; ++k)
                {
                    if (lists[r][k] < 0 || lists[r][k] > 11 || (k > 0 && lists[r][k] <= lists[r][k - 1]))
                    {
                        ++badSets;
                        break;
                    }
                }
            }
            std::this_thread::yield();
        }
    });

    const std::vector<int> scales[] = { cMajor, { 0 }, {}, { 1, 6, 11 }, { 0, 3, 7 } };
    for (int i = 0; i < 200; ++i)
    {
        setSwitches (w.scaleTree, scales[i % 5]);
        w.scale.updateType1ScaleList();
        pump (1);
    }

    done = true;
    audio.join();

    // From here the test thread plays the audio thread.
    ASSERT_TRUE (pumpUntil ([&]
    {
        w.scale.takePendingLists();
        return w.scale.getAudioLists() == w.scale.getMessageLists() && w.scale.listHandOver.load() == HandOver::free;
    }));

    EXPECT_EQ (badSets.load(), 0);
    EXPECT_EQ (w.scale.getAudioLists()[0], (std::vector<int> { 0, 3, 7 }));
}
