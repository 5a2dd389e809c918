/*
 * Checks how the 12 patterns move between three places: the live lane properties in the tree, one
 * snapshot per pattern, and the model the engine plays. Setting Y_a makes the model play the new
 * pattern at once, but the lanes follow later on the message loop: the shown pattern is stored in
 * its snapshot, then the new one is recalled. Until then shownPattern, not curPattern, says where
 * an edit belongs, so the tests wait for shownPattern after a switch. Clear and paste act at once
 * on all three places, and, like a switch made outside the undo manager, they drop the undo
 * history.
 */
#include "processor/ProcessorTestSupport.h"

using namespace processor_test;

namespace
{
    // Distinct values for pattern p, so that a value in the wrong pattern shows.
    void editLivePattern (VeskSeqAudioProcessor& proc, int p)
    {
        auto& tree = proc.modelTree;
        // Pattern 2, for example, gets 0.3, a last step of 8, a CC value of 30 and J_b at 3. None
        // of these equals the lane's default, so a lost value shows as well.
        tree.setProperty ("C_c0", 0.1 * (p + 1), nullptr);
        tree.setProperty ("C_a", 10 - p, nullptr);
        tree.setProperty ("B_c3", 1, nullptr);
        tree.setProperty ("K_c5", 10 * (p + 1), nullptr);
        tree.setProperty ("F_d2", 1, nullptr);
        tree.setProperty ("J_b", 1 + (p % 4), nullptr);
    }

    // Y_a is set without the undo manager, so this switch is not an undo step. A failed ASSERT
    // leaves just this helper, and the calling test carries on.
    void switchTo (VeskSeqAudioProcessor& proc, int pattern)
    {
        proc.modelTree.setProperty ("Y_a", pattern, nullptr);
        ASSERT_TRUE (waitForShownPattern (proc, pattern));
    }

    // A note-on of the pattern window as the audio callback sees it.
    void playNote (VeskSeqAudioProcessor& proc, int note)
    {
        // The block has 64 samples, the size given to prepareToPlay by the tests that call this.
        // The note sits at sample 0, and processBlock runs on the test's own thread, so the model
        // can be read right afterwards.
        juce::AudioBuffer<float> audio (2, 64);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        proc.processBlock (audio, midi);
    }

    // Every live lane property of every lane.
    std::vector<juce::String> liveLanes (const juce::ValueTree& tree)
    {
        // The order is fixed, so two lists can be compared by position. B to O are 14 lanes with
        // 34 entries each, 476 in all; a property that does not exist gives an empty string.
        std::vector<juce::String> out;
        for (char l = 'B'; l <= 'O'; ++l)
        {
            out.push_back (tree.getProperty (lane (l, "_a")).toString());
            out.push_back (tree.getProperty (lane (l, "_b")).toString());
            for (int s = 0; s < 16; ++s)
            {
                out.push_back (tree.getProperty (lane (l, "_c") + juce::String (s)).toString());
                out.push_back (tree.getProperty (lane (l, "_d") + juce::String (s)).toString());
            }
        }
        return out;
    }
}

TEST (Patterns, SwitchStoresThePatternLeftAndRecallsTheNewOne)
{
    VeskSeqAudioProcessor proc;
    editLivePattern (proc, 0);

    // Snapshot names count steps from 1, live names from 0: C_stp1 is C_c0, K_stp6 is K_c5 and
    // F_stpl3 is F_d2. C_size goes with C_a, and J_dir with J_b.
    auto snap4 = proc.getSnapshot (3);
    snap4.setProperty ("C_stp1", 0.9, nullptr);
    snap4.setProperty ("K_stp6", 77, nullptr);
    snap4.setProperty ("C_size", 4, nullptr);

    switchTo (proc, 3);

    const auto snap1 = proc.getSnapshot (0);
    EXPECT_FLOAT_EQ ((float) (double) snap1.getProperty ("C_stp1"), 0.1f);
    EXPECT_EQ ((int) snap1.getProperty ("C_size"), 10);
    EXPECT_EQ ((int) snap1.getProperty ("B_stp4"), 1);
    EXPECT_EQ ((int) snap1.getProperty ("K_stp6"), 10);
    EXPECT_EQ ((int) snap1.getProperty ("F_stpl3"), 1);
    EXPECT_EQ ((int) snap1.getProperty ("J_dir"), 1);
    // Storing copies the values with their type: the live pitch was set as a double and the CC
    // value as an int.
    EXPECT_TRUE (snap1.getProperty ("C_stp1").isDouble());
    EXPECT_TRUE (snap1.getProperty ("K_stp6").isInt());

    const auto& tree = proc.modelTree;
    EXPECT_EQ ((double) tree.getProperty ("C_c0"), 0.9);
    EXPECT_EQ ((int) tree.getProperty ("K_c5"), 77);
    EXPECT_EQ ((int) tree.getProperty ("C_a"), 4);
    // Missing from snap4: the defaults, as doubles.
    EXPECT_EQ ((double) tree.getProperty ("C_c4"), 0.26);
    EXPECT_EQ ((double) tree.getProperty ("B_c3"), 0.0);
    EXPECT_EQ ((double) tree.getProperty ("B_a"), 15.0);
    EXPECT_EQ ((double) tree.getProperty ("F_d2"), 0.0);
    EXPECT_EQ ((double) tree.getProperty ("J_b"), 0.0);
    EXPECT_EQ ((double) tree.getProperty ("I_c0"), 12.0);
    EXPECT_TRUE (tree.getProperty ("C_c4").isDouble());

    EXPECT_EQ (proc.shownPattern, 3);
    EXPECT_EQ (proc.globalData.curPattern, 3);
    // The model keeps both patterns side by side, so the recall into pattern 3 must not disturb
    // pattern 0.
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[0][0], 0.1f);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[3][0], 0.9f);
}

TEST (Patterns, EditsFollowTheirPatternsAcrossSwitches)
{
    VeskSeqAudioProcessor proc;
    for (int p : { 0, 1, 2 })
    {
        // Pattern 0 is shown from the start and needs no switch.
        if (p > 0)
            switchTo (proc, p);
        editLivePattern (proc, p);
    }

    // Going back recalls from the snapshots, so these values prove that the earlier switches
    // stored what they left.
    switchTo (proc, 1);
    EXPECT_FLOAT_EQ ((float) number (proc.modelTree, "C_c0"), 0.2f);
    EXPECT_EQ (number (proc.modelTree, "K_c5"), 20.0);

    switchTo (proc, 0);
    EXPECT_FLOAT_EQ ((float) number (proc.modelTree, "C_c0"), 0.1f);
    EXPECT_EQ (number (proc.modelTree, "C_a"), 10.0);

    for (int p = 0; p < 3; ++p)
    {
        EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[p][0], 0.1f * (float) (p + 1)) << p;
        EXPECT_EQ (proc.globalData.ccRow1.stepVal[p][5], 10 * (p + 1)) << p;
        EXPECT_EQ (proc.globalData.pitchRow.lastStep[p], 10 - p) << p;
    }
}

TEST (Patterns, TwoChangesWithinTheDeferralMakeOneSwitch)
{
    VeskSeqAudioProcessor proc;
    editLivePattern (proc, 0);
    proc.getSnapshot (5).setProperty ("C_stp1", 0.6, nullptr);

    // No message loop in between: the deferral cannot have run.
    proc.modelTree.setProperty ("Y_a", 3, nullptr);
    proc.modelTree.setProperty ("Y_a", 5, nullptr);
    ASSERT_TRUE (waitForShownPattern (proc, 5));

    // Pattern 3 was named in the tree but never shown. Had the deferral taken it for the pattern
    // being left, the edits of pattern 0 would have been stored here.
    EXPECT_EQ (proc.getSnapshot (3).getNumProperties(), 0);
    EXPECT_FLOAT_EQ ((float) (double) proc.getSnapshot (0).getProperty ("C_stp1"), 0.1f);
    EXPECT_EQ (number (proc.modelTree, "C_c0"), 0.6);
}

TEST (Patterns, SwitchClearsTheUndoHistory)
{
    VeskSeqAudioProcessor proc;
    // Lets the start-up work finish first, so that it cannot touch the history during the test.
    ASSERT_TRUE (settle (proc));
    proc.modelTree.setProperty ("C_c0", 0.5, &proc.undoManager);
    ASSERT_TRUE (proc.undoManager.canUndo());

    switchTo (proc, 2);
    EXPECT_FALSE (proc.undoManager.canUndo());

    // Nothing of pattern 0 can be written into pattern 2.
    proc.undoManager.undo();
    // With the history empty, undo does nothing: the lanes keep pattern 2's default 0.26, and
    // pattern 0 keeps its edit of 0.5 in the model.
    EXPECT_EQ (number (proc.modelTree, "C_c0"), 0.26);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[0][0], 0.5f);
}

// The pattern panel selects patterns through the undo manager: such a switch is an undo
// step. Undoing it shows the pattern left again at once, so that undoing the edit made
// there before restores it in that pattern, and the other pattern keeps its own steps.
TEST (Patterns, SwitchThroughTheUndoManagerIsUndoneBeforeTheEditsAheadOfIt)
{
    VeskSeqAudioProcessor proc;
    ASSERT_TRUE (settle (proc));
    auto& tree = proc.modelTree;
    auto& gd = proc.globalData;
    auto& undo = proc.undoManager;

    proc.getSnapshot (1).setProperty ("C_stp4", 0.4, nullptr);
    // A change inside a snapshot does not reach the model by itself, so the value has to be loaded
    // into pattern 1 by hand.
    gd.loadSinglePatternDataFromVt (proc.getSnapshot (1), 1);

    // The live lane properties exist, as the editor's bindings make them.
    proc.recallPattern (0);
    ASSERT_TRUE (waitForTransactionTimer (proc));

    tree.setProperty ("C_c3", 0.7, &undo);
    // The waits close the current transaction. Without them the edit and the switch could fall
    // into one undo step, and the first undo would take back both.
    ASSERT_TRUE (waitForTransactionTimer (proc));
    tree.setProperty ("Y_a", 1, &undo);
    ASSERT_TRUE (waitForShownPattern (proc, 1));
    ASSERT_TRUE (waitForTransactionTimer (proc));

    ASSERT_TRUE (undo.canUndo());
    EXPECT_FLOAT_EQ ((float) number (tree, "C_c3"), 0.4f);

    // Run twice, because the undo has to be right at once and must stay right when the deferred
    // switch fires later.
    auto expectPatternOneShownUnedited = [&] (const char* when)
    {
        EXPECT_EQ (proc.shownPattern, 0) << when;
        EXPECT_EQ (number (tree, "Y_a"), 0.0) << when;
        EXPECT_EQ (number (tree, "C_c3"), 0.26) << when;
        EXPECT_FLOAT_EQ (gd.pitchRow.stepVal[0][3], 0.26f) << when;
        EXPECT_FLOAT_EQ (gd.pitchRow.stepVal[1][3], 0.4f) << when;
        EXPECT_FLOAT_EQ ((float) number (proc.getSnapshot (1), "C_stp4"), 0.4f) << when;
    };

    // Two undos in a row, as fast as a host can call them.
    undo.undo();
    EXPECT_EQ (proc.shownPattern, 0);
    // The first undo takes back the switch alone: pattern 0 is shown again, still with its edit of
    // 0.7. The second one then restores 0.26.
    EXPECT_FLOAT_EQ ((float) number (tree, "C_c3"), 0.7f);
    undo.undo();
    expectPatternOneShownUnedited ("after the undos");

    ASSERT_TRUE (waitForShownPattern (proc, 0));
    // Gives late work time to run. The pattern is already shown again by then, so the deferred
    // switch must not store or recall over the undone values.
    pump (30);
    expectPatternOneShownUnedited ("after the deferred switch");

    // Redo runs forward: first the edit to 0.7 in pattern 0, then the switch. The last line checks
    // that the 0.7 did not land in pattern 1.
    undo.redo();
    undo.redo();
    EXPECT_EQ (proc.shownPattern, 1);
    EXPECT_FLOAT_EQ ((float) number (tree, "C_c3"), 0.4f);
    EXPECT_FLOAT_EQ (gd.pitchRow.stepVal[0][3], 0.7f);
    EXPECT_FLOAT_EQ (gd.pitchRow.stepVal[1][3], 0.4f);
}

// The audio thread may make another pattern current while the message thread recalls one
// (a second MIDI pattern note): the recalled values belong to the recalled pattern.
TEST (Patterns, RecallWritesIntoTheRecalledPatternWhileTheModelMovedOn)
{
    VeskSeqAudioProcessor proc;
    switchTo (proc, 7);
    editLivePattern (proc, 7);
    switchTo (proc, 0);
    proc.getSnapshot (4).setProperty ("C_stp1", 0.55, nullptr);
    proc.getSnapshot (4).setProperty ("K_stp6", 44, nullptr);
    // Brings the model's pattern 4 in line with its snapshot, so that a correct recall changes
    // nothing in the model and the whole data can be compared with before.
    proc.globalData.loadSinglePatternDataFromVt (proc.getSnapshot (4), 4);
    const auto before = patternData (proc.globalData);

    // Stands in for the audio thread, which changes curPattern without touching the tree.
    proc.globalData.curPattern = 7;
    proc.recallPattern (4);

    // The recall sets live properties, and each change is dispatched to the model. If that went by
    // curPattern, the 0.55 of pattern 4 would replace the 0.8 of pattern 7.
    EXPECT_EQ (patternData (proc.globalData), before);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[7][0], 0.8f);
    EXPECT_EQ (proc.globalData.ccRow1.stepVal[7][5], 80);
    EXPECT_EQ (number (proc.modelTree, "C_c0"), 0.55);
    EXPECT_EQ (proc.shownPattern, 4);
}

TEST (Patterns, EditDuringAPendingSwitchStaysWithTheShownPattern)
{
    VeskSeqAudioProcessor proc;
    switchTo (proc, 1);

    // The model plays pattern 5 at once; the lanes still show pattern 1 for 10 ms.
    proc.modelTree.setProperty ("Y_a", 5, nullptr);
    proc.modelTree.setProperty ("C_c0", 0.9, nullptr);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[1][0], 0.9f);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[5][0], 0.26f);

    ASSERT_TRUE (waitForShownPattern (proc, 5));
    // The deferred switch stores the lanes, late edit included, into the pattern that was shown,
    // and then recalls pattern 5 with its default 0.26.
    EXPECT_FLOAT_EQ ((float) number (proc.getSnapshot (1), "C_stp1"), 0.9f);
    EXPECT_EQ (number (proc.modelTree, "C_c0"), 0.26);
}

TEST (Patterns, MidiPatternNoteDrainsIntoTheTreeWithoutUndoEntry)
{
    VeskSeqAudioProcessor proc;
    proc.prepareToPlay (48000.0, 64);
    proc.modelTree.setProperty ("Y_b", 1, nullptr);
    switchTo (proc, 1);
    editLivePattern (proc, 1);
    proc.getSnapshot (4).setProperty ("C_stp1", 0.85, nullptr);
    ASSERT_TRUE (waitForTransactionTimer (proc));
    // Emptied here so that canUndo below tells about the write caused by the note alone.
    proc.undoManager.clearUndoHistory();

    // Pattern notes start at 24, so note 28 selects pattern index 4. The model has switched by the
    // time processBlock returns; the tree follows when the message loop drains the queue.
    playNote (proc, 24 + 4);
    EXPECT_EQ (proc.globalData.curPattern, 4);

    ASSERT_TRUE (pumpUntil ([&] { return number (proc.modelTree, "Y_a") == 4.0; }));
    // switchTo wrote an int, so a double shows that the value came from the drained event.
    EXPECT_TRUE (proc.modelTree.getProperty ("Y_a").isDouble());
    EXPECT_FALSE (proc.undoManager.canUndo());
    ASSERT_TRUE (waitForShownPattern (proc, 4));

    EXPECT_FLOAT_EQ ((float) (double) proc.getSnapshot (1).getProperty ("C_stp1"), 0.2f);
    EXPECT_EQ (number (proc.modelTree, "C_c0"), 0.85);
}

TEST (Patterns, MidiNoteForTheShownPatternChangesNothing)
{
    VeskSeqAudioProcessor proc;
    proc.prepareToPlay (48000.0, 64);
    proc.modelTree.setProperty ("Y_b", 1, nullptr);
    switchTo (proc, 2);
    const auto before = liveLanes (proc.modelTree);
    const auto yA = proc.modelTree.getProperty ("Y_a");

    playNote (proc, 24 + 2);
    ASSERT_TRUE (pumpUntil ([&] { return proc.patternEventQueue.size() == 0; }));
    pump (30);

    EXPECT_EQ (proc.modelTree.getProperty ("Y_a"), yA);
    // A var holding 2 equals one holding 2.0, so the comparison above would miss a rewrite by the
    // drained event; the type reveals it.
    EXPECT_TRUE (proc.modelTree.getProperty ("Y_a").isInt());
    EXPECT_EQ (liveLanes (proc.modelTree), before);
    EXPECT_FALSE (proc.globalData.isTimerRunning (0));
}

TEST (Patterns, RecallFillsMissingSnapshotValuesWithLaneDefaults)
{
    struct Case
    {
        char letter;
        double stepDefault;
    };

    const Case cases[] = { { 'B', 0.0 }, { 'C', 0.26 }, { 'D', 0.26 }, { 'E', 1.0 }, { 'F', 0.79 }, { 'G', 0.5 },
                           { 'H', 2.0 }, { 'I', 12.0 }, { 'J', 0.0 }, { 'K', 0.0 }, { 'L', 0.0 }, { 'M', 0.0 },
                           { 'N', 1.0 }, { 'O', 0.0 } };

    VeskSeqAudioProcessor proc;
    auto& tree = proc.modelTree;
    // No lane has 5 as its default, so a step the recall skipped would still read 5.
    for (const auto& c : cases)
        for (int s = 0; s < 16; ++s)
            tree.setProperty (lane (c.letter, "_c") + juce::String (s), 5, nullptr);

    // Snapshot 6 is empty, so each value the recall writes is a default: 0.26 for the C steps, 15
    // for the last step and 0 for the direction and the locks.
    proc.recallPattern (6);

    for (const auto& c : cases)
    {
        for (int s = 0; s < 16; ++s)
        {
            const auto id = lane (c.letter, "_c") + juce::String (s);
            EXPECT_TRUE (tree.getProperty (id).isDouble()) << id;
            EXPECT_EQ ((double) tree.getProperty (id), c.stepDefault) << id;
            EXPECT_EQ ((double) tree.getProperty (lane (c.letter, "_d") + juce::String (s)), 0.0);
        }
        EXPECT_EQ ((double) tree.getProperty (lane (c.letter, "_a")), 15.0) << c.letter;
        EXPECT_EQ ((double) tree.getProperty (lane (c.letter, "_b")), 0.0) << c.letter;
    }

    EXPECT_EQ (proc.shownPattern, 6);
}

TEST (Patterns, ClearingTheShownPatternResetsLiveLanesAndModel)
{
    VeskSeqAudioProcessor proc;
    switchTo (proc, 2);
    editLivePattern (proc, 2);
    proc.storePattern (2);
    // Made after the store, so this edit is in the lanes and the model but not in the snapshot.
    // Clearing must remove it too, not just what was stored.
    proc.modelTree.setProperty ("C_c1", 0.4, &proc.undoManager);

    proc.clearPtrn (2);

    const auto& tree = proc.modelTree;
    // A cleared snapshot is empty; it does not hold the defaults. They are filled in when the
    // pattern is recalled.
    EXPECT_EQ (proc.getSnapshot (2).getNumProperties(), 0);
    EXPECT_EQ (number (tree, "C_c0"), 0.26);
    EXPECT_EQ (number (tree, "C_c1"), 0.26);
    EXPECT_EQ (number (tree, "C_a"), 15.0);
    EXPECT_EQ (number (tree, "B_c3"), 0.0);
    EXPECT_EQ (number (tree, "K_c5"), 0.0);
    EXPECT_EQ (number (tree, "F_d2"), 0.0);
    EXPECT_EQ (number (tree, "J_b"), 0.0);

    const auto& g = proc.globalData;
    EXPECT_FLOAT_EQ (g.pitchRow.stepVal[2][0], 0.26f);
    EXPECT_EQ (g.pitchRow.lastStep[2], 15);
    EXPECT_EQ (g.veloRow.stepLock[2][2], 0);
    EXPECT_EQ (g.slideRow.direction[2], 0);

    // The edit before the clear cannot come back.
    EXPECT_FALSE (proc.undoManager.canUndo());
}

TEST (Patterns, ClearingAnotherPatternLeavesTheLiveLanes)
{
    VeskSeqAudioProcessor proc;
    switchTo (proc, 4);
    editLivePattern (proc, 4);
    switchTo (proc, 1);
    editLivePattern (proc, 1);
    // Pattern 1 is shown with its own values, so defaults written into the lanes while clearing
    // pattern 4 would show against this list.
    const auto before = liveLanes (proc.modelTree);

    proc.clearPtrn (4);

    EXPECT_EQ (liveLanes (proc.modelTree), before);
    EXPECT_EQ (proc.getSnapshot (4).getNumProperties(), 0);
    // The model's pattern 4 is reset even though it is not shown, because the engine can switch to
    // it without a recall.
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[4][0], 0.26f);
    EXPECT_EQ (proc.globalData.ccRow1.stepVal[4][5], 0);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[1][0], 0.2f);
}

TEST (Patterns, PasteOntoTheShownPatternShowsTheSource)
{
    VeskSeqAudioProcessor proc;
    switchTo (proc, 2);
    editLivePattern (proc, 2);
    switchTo (proc, 5);
    editLivePattern (proc, 5);

    proc.copyPasteSnapshot (2, 5);

    const auto snap3 = proc.getSnapshot (2);
    const auto snap6 = proc.getSnapshot (5);
    // Guards the loop below, which would pass without checking anything if both snapshots were
    // empty. Equal counts rule out leftovers of pattern 5 that the source does not have.
    ASSERT_GT (snap3.getNumProperties(), 0);
    ASSERT_EQ (snap6.getNumProperties(), snap3.getNumProperties());
    for (int i = 0; i < snap3.getNumProperties(); ++i)
    {
        const auto name = snap3.getPropertyName (i);
        EXPECT_EQ (snap6.getProperty (name), snap3.getProperty (name)) << name.toString();
    }

    // The values of pattern 2 (0.3, 8 and 30) replace the 0.6, 5 and 60 that were live before the
    // paste.
    EXPECT_FLOAT_EQ ((float) number (proc.modelTree, "C_c0"), 0.3f);
    EXPECT_EQ (number (proc.modelTree, "C_a"), 8.0);
    EXPECT_EQ (number (proc.modelTree, "K_c5"), 30.0);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[5][0], 0.3f);
    EXPECT_EQ (proc.globalData.ccRow1.stepVal[5][5], 30);
    EXPECT_EQ (proc.shownPattern, 5);
}

TEST (Patterns, PasteFromTheShownPatternCopiesItsEditsEachTime)
{
    VeskSeqAudioProcessor proc;
    switchTo (proc, 2);

    // This edit exists in the live lanes and not yet in snapshot 2, so the paste has to store the
    // shown pattern before it copies.
    proc.modelTree.setProperty ("C_c0", 0.45, nullptr);
    proc.copyPasteSnapshot (2, 7);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[7][0], 0.45f);
    EXPECT_FLOAT_EQ ((float) (double) proc.getSnapshot (7).getProperty ("C_stp1"), 0.45f);

    proc.modelTree.setProperty ("C_c0", 0.55, nullptr);
    // Index 7 already holds the first copy. It must take the new 0.55, which a paste that used the
    // earlier stored snapshot would miss.
    proc.copyPasteSnapshot (2, 7);
    proc.copyPasteSnapshot (2, 8);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[7][0], 0.55f);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[8][0], 0.55f);

    // The live lanes still show pattern 2.
    EXPECT_EQ (number (proc.modelTree, "C_c0"), 0.55);
    EXPECT_EQ (proc.shownPattern, 2);
}

TEST (Patterns, PasteCreatesAMissingTargetSnapshot)
{
    VeskSeqAudioProcessor proc;
    proc.getSnapshot (1).setProperty ("C_stp1", 0.33, nullptr);
    auto snapMain = proc.modelTree.getChildWithName ("snapmain");
    // Leaves the tree without "snap10". getSnapshot is called anew after this, since a handle
    // taken earlier would still point to the detached node.
    snapMain.removeChild (proc.getSnapshot (9), nullptr);
    ASSERT_FALSE (proc.getSnapshot (9).isValid());

    proc.copyPasteSnapshot (1, 9);

    ASSERT_TRUE (proc.getSnapshot (9).isValid());
    EXPECT_EQ (number (proc.getSnapshot (9), "C_stp1"), 0.33);
    EXPECT_FLOAT_EQ (proc.globalData.pitchRow.stepVal[9][0], 0.33f);
}

TEST (Patterns, OutOfRangeIndicesChangeNothing)
{
    VeskSeqAudioProcessor proc;
    editLivePattern (proc, 0);
    const auto before = liveLanes (proc.modelTree);
    const auto data = patternData (proc.globalData);

    // -1 and 12 are the nearest indices outside 0 to 11. The pastes test a bad target and a bad
    // source separately, each with pattern 0 at the other end, whose edits would be the ones
    // damaged.
    proc.clearPtrn (-1);
    proc.clearPtrn (12);
    proc.copyPasteSnapshot (0, 12);
    proc.copyPasteSnapshot (-3, 0);

    EXPECT_EQ (liveLanes (proc.modelTree), before);
    EXPECT_EQ (patternData (proc.globalData), data);
}

TEST (Patterns, PasteIsNotUndoableAndClearsHistory)
{
    VeskSeqAudioProcessor proc;
    proc.modelTree.setProperty ("C_c0", 0.5, &proc.undoManager);
    // Snapshot 3 is empty, so pasting it onto the shown pattern 0 puts the defaults into the
    // lanes. The undo entry for 0.5 must go, as it would change a pattern that has since been
    // replaced.
    proc.copyPasteSnapshot (3, 0);

    EXPECT_FALSE (proc.undoManager.canUndo());
    EXPECT_EQ (number (proc.modelTree, "C_c0"), 0.26);
}
