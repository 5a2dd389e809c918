/*
 * Checks the main view inside a real editor: its layout, child order, lane lengths, shift buttons
 * and row removal. A test sets the fold state, opens the editor until it has settled, then acts on
 * the view or on the processor's modelTree and reads the result from the other side. Sliders and
 * tree meet only through the message loop, so checks after a change first flush or pump it. Length
 * arrays share one lane order, B, C, J, F, K, and PropertyChanges tells a lane that was written
 * from one that merely holds the right value.
 */
#include "gui/editor/EditorTestSupport.h"

#include "model/TextNumber.h"

using namespace editor_test;

namespace
{
    // Counts the changes of each property of a tree.
    struct PropertyChanges : juce::ValueTree::Listener
    {
        // Registers on the member, not on the parameter: JUCE keeps listeners per ValueTree
        // object, so the registration lasts as long as this copy, which shares its data with the
        // processor's tree.
        explicit PropertyChanges (juce::ValueTree t) : tree (t)  { tree.addListener (this); }
        ~PropertyChanges() override                              { tree.removeListener (this); }

        // A listener also hears changes in subtrees, so the comparison keeps a child's property of
        // the same name out of the counts. JUCE sends nothing when the new value equals the old
        // one, so a count of 0 means no real change.
        void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& id) override
        {
            if (changed == tree)
                ++counts[id.toString()];
        }

        // Goes through at() because this is const; an id that never changed gives 0 and adds no
        // entry.
        int operator[] (const char* id) const  { return counts.count (id) > 0 ? counts.at (id) : 0; }

        juce::ValueTree tree;
        std::map<juce::String, int> counts;
    };

    // The order must match lanesInOrder(), since laneLengths() is compared with these entries
    // index by index. It differs from the order on screen, where hold (J) lies above pitch (C).
    const char* const lengthIds[] = { "B_a", "C_a", "J_a", "F_a", "K_a" };

    int storedLength (const juce::ValueTree& tree, const char* id)
    {
        return text_number::truncToInt (text_number::readDouble (tree.getProperty (id)));
    }
}

class MainPanelTest : public EditorTest
{
protected:
    // Takes the index of each lane's last step, so 15 means 16 steps. The null undo manager keeps
    // these writes out of the undo history.
    void setLengths (std::array<int, 5> lastSteps)
    {
        for (size_t i = 0; i < lastSteps.size(); ++i)
            processor->modelTree.setProperty (lengthIds[i], lastSteps[i], nullptr);

        // The sliders take the tree's values on a later turn of the loop; until then one
        // compares a new value with its old one.
        EXPECT_TRUE (message_loop::flush());
        EXPECT_EQ (laneLengths(), lastSteps);
    }

    std::array<int, 5> laneLengths()
    {
        std::array<int, 5> result {};
        const auto lanes = main().lanesInOrder();
        for (size_t i = 0; i < lanes.size(); ++i)
            result[i] = (int) MainPanel::lengthSlider (*lanes[i]).getValue();
        return result;
    }
};

TEST_F (MainPanelTest, LaysOutTheHeaderLanesBottomAreaAndStatusBarAtBothHeights)
{
    setFolded (false);
    openSettled();
    auto& view = main();

    // Bounds are relative to the main view. Of these children only the status bar moves: it sits
    // 161 lower when open, the difference between the heights 574 and 413.
    struct Case { const char* name; juce::Component* child; juce::Rectangle<int> folded, open; };
    const Case cases[] = {
        { "gate", &view.gateLane, { 0, 48, 1205, 52 }, { 0, 48, 1205, 52 } },
        { "hold", &view.holdLane, { 0, 101, 1205, 52 }, { 0, 101, 1205, 52 } },
        { "pitch", &view.pitchLane, { 0, 161, 1205, 68 }, { 0, 161, 1205, 68 } },
        { "velocity", &view.veloLane, { 0, 237, 1205, 68 }, { 0, 237, 1205, 68 } },
        { "cc", &view.ccLane, { 0, 313, 1205, 68 }, { 0, 313, 1205, 68 } },
        { "status bar", &view.tooltipPanel, { 0, 381, 1205, 32 }, { 0, 542, 1205, 32 } },
        { "preset bar", &view.menuPanel, { 336, 0, 487, 48 }, { 336, 0, 487, 48 } },
        { "knob", &view.glbSizeKnob, { 918, 8, 72, 32 }, { 918, 8, 72, 32 } },
        { "shift right", &view.shiftRightButton, { 1054, 8, 32, 32 }, { 1054, 8, 32, 32 } },
        { "shift left", &view.shiftLeftButton, { 1022, 8, 32, 32 }, { 1022, 8, 32, 32 } },
    };

    // The bottom area spans 389 to 542 and so ends where the open status bar starts.
    ASSERT_NE (view.bottomPanel, nullptr);
    EXPECT_EQ (view.bottomPanel->getBounds(), juce::Rectangle<int> (0, 389, 1205, 153));
    EXPECT_EQ (view.makerLogoArea, juce::Rectangle<int> (1126, 12, 63, 24));

    for (const auto& c : cases)
        EXPECT_EQ (c.child->getBounds(), c.open) << c.name;

    view.tooltipPanel.foldButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return view.bottomPanel == nullptr; }));
    ASSERT_EQ (view.getHeight(), 413);

    for (const auto& c : cases)
        EXPECT_EQ (c.child->getBounds(), c.folded) << c.name;
}

TEST_F (MainPanelTest, BuildsItsChildrenInTheirZOrderAndTheLaneRecipes)
{
    setFolded (true);
    openSettled();
    auto& view = main();

    // Listed from back to front, as getChildComponent counts. The wordmark may be null, in which
    // case 11 children are expected instead of 12.
    const juce::Component* expectedOrder[] = { &view.tooltipPanel, view.wordmark.get(), view.makerLogo.get(),
                                               &view.menuPanel, &view.gateLane, &view.pitchLane, &view.holdLane,
                                               &view.veloLane, &view.ccLane, &view.shiftLeftButton,
                                               &view.shiftRightButton, &view.glbSizeKnob };
    ASSERT_NE (view.makerLogo, nullptr);
    ASSERT_EQ (view.getNumChildComponents(), (int) std::size (expectedOrder) - (view.wordmark == nullptr ? 1 : 0));

    int index = 0;
    for (auto* child : expectedOrder)
    {
        // A null entry is skipped without advancing the index, so the children after it still line
        // up.
        if (child != nullptr)
        {
            EXPECT_EQ (view.getChildComponent (index++), child);
        }
    }

    struct Recipe { LaneBasePanel* lane; const char* letter; const char* title; int corners; };
    const Recipe recipes[] = { { &view.gateLane, "B", "Gate", 1 }, { &view.pitchLane, "C", "Pitch", 3 },
                               { &view.holdLane, "J", "Hold", 2 }, { &view.veloLane, "F", "Velocity", 3 },
                               { &view.ccLane, "K", "CC", 3 } };

    for (const auto& r : recipes)
    {
        EXPECT_EQ (r.lane->laneLetter, r.letter);
        EXPECT_EQ (r.lane->leftCtrlPanel.nameLabel.getText(), r.title) << r.letter;
        EXPECT_EQ (r.lane->cornerMode, r.corners) << r.letter;
    }

    EXPECT_TRUE (view.ccLane.leftCtrlPanel.ccFlag);
    EXPECT_EQ (view.shiftLeftButton.getTooltip(), "Shift the all active lanes values to the left.");
    EXPECT_EQ (view.shiftRightButton.getTooltip(), "Shift the all active lanes values to the right.");
    EXPECT_EQ (view.glbSizeKnob.getTooltip(), "General lane length");
    EXPECT_EQ (view.glbSizeKnob.getName(), "Step Size");
}

TEST_F (MainPanelTest, AViewLowerThanTheHeaderGivesTheHeaderEverything)
{
    setFolded (true);
    openSettled();
    auto& view = main();

    // 40 is less than the header's 48, so nothing is left for the lanes and the status bar, which
    // must end at height 0 and not below.
    view.setBounds (0, 0, 1205, 40);
    view.resized();

    EXPECT_EQ (view.tooltipPanel.getHeight(), 0);
    for (auto* lane : view.lanesInOrder())
        EXPECT_EQ (lane->getHeight(), 0);
}

TEST_F (MainPanelTest, GlbSizeChangesOnlyTheLanesOfAnotherLength)
{
    setFolded (true);
    openSettled();

    // B 15, C 7, J 3, F 7, K 0 in the order B, C, J, F, K.
    setLengths ({ 15, 7, 3, 7, 0 });
    // Repeats the check of setLengths() as an ASSERT, because a failed EXPECT in the helper would
    // let the test go on from wrong lengths.
    ASSERT_EQ (laneLengths(), (std::array<int, 5> { 15, 7, 3, 7, 0 }));

    // Created after the lengths are set, so it counts only what glbSize() writes. C and F already
    // hold 7 and must stay at 0 changes; B, J and K change once each.
    PropertyChanges changes (processor->modelTree);
    main().glbSize (7);

    EXPECT_EQ (laneLengths(), (std::array<int, 5> { 7, 7, 7, 7, 7 }));
    EXPECT_EQ (changes["B_a"], 1);
    EXPECT_EQ (changes["C_a"], 0);
    EXPECT_EQ (changes["J_a"], 1);
    EXPECT_EQ (changes["F_a"], 0);
    EXPECT_EQ (changes["K_a"], 1);

    for (auto* id : lengthIds)
        EXPECT_EQ (storedLength (processor->modelTree, id), 7) << id;

    // Out of range: clamped to the slider's 0 to 15.
    main().glbSize (20);
    EXPECT_EQ (laneLengths(), (std::array<int, 5> { 15, 15, 15, 15, 15 }));
    main().glbSize (-3);
    EXPECT_EQ (laneLengths(), (std::array<int, 5> { 0, 0, 0, 0, 0 }));
}

TEST_F (MainPanelTest, TheKnobShowsStepCountsAndFollowsAyWithoutMovingLanes)
{
    setFolded (true);
    openSettled();
    auto& knob = main().glbSizeKnob;

    EXPECT_EQ (knob.getTextFromValue (0.0), "1");
    EXPECT_EQ (knob.getTextFromValue (15.0), "16");
    EXPECT_EQ (knob.getTextFromValue (7.0), "8");

    setLengths ({ 15, 15, 15, 15, 15 });
    processor->modelTree.setProperty ("A_y", 4, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return knob.getValue() == 4.0; }));
    // Gives a wrongly triggered lane update time to show: the knob now holds 4, yet the lanes must
    // still hold 15.
    pump (100);
    EXPECT_EQ (laneLengths(), (std::array<int, 5> { 15, 15, 15, 15, 15 }));
}

TEST_F (MainPanelTest, TheKnobDrivesTheLanesOnlyAfterTwoSecondsAndOnceAfterAQuickTurn)
{
    setFolded (true);
    openSettled();
    auto& knob = main().glbSizeKnob;
    setLengths ({ 15, 15, 15, 15, 15 });

    // While the knob has no onValueChange handler yet, a turn is stored in A_y but does not reach
    // the lanes.
    knob.setValue (9.0, juce::sendNotificationSync);
    pump (100);
    EXPECT_EQ (laneLengths(), (std::array<int, 5> { 15, 15, 15, 15, 15 }));
    EXPECT_EQ (storedLength (processor->modelTree, "A_y"), 9);

    // The handler appears some time after opening; its presence marks the moment from which turns
    // drive the lanes.
    ASSERT_TRUE (pumpUntil ([&] { return knob.onValueChange != nullptr; }));

    PropertyChanges changes (processor->modelTree);
    // Three turns without running the loop in between. Only the last value, 7, may reach the
    // lanes: a write for 8 or 6 as well would raise the counts above 1.
    for (auto v : { 8.0, 6.0, 7.0 })
        knob.setValue (v, juce::sendNotificationSync);

    ASSERT_TRUE (pumpUntil ([&] { return laneLengths()[0] == 7; }));
    // The wait above looks at the first lane only; this leaves time for the others and for a
    // second write that would spoil the counts.
    pump (60);
    EXPECT_EQ (laneLengths(), (std::array<int, 5> { 7, 7, 7, 7, 7 }));
    EXPECT_EQ (changes["B_a"], 1);
    EXPECT_EQ (changes["K_a"], 1);
}

TEST_F (MainPanelTest, TheLengthCheckRaisesAndLowersNeedConfirm)
{
    setFolded (true);
    openSettled();
    auto& view = main();

    // One lane of 16 steps among four of 12 is enough to raise needConfirm. The test starts the
    // timer itself, and it must have stopped once the flag is up.
    setLengths ({ 15, 11, 11, 11, 11 });
    view.startTimer (MainPanel::laneLengthCheckTimer, 300);
    ASSERT_TRUE (pumpUntil ([&] { return view.glbSizeKnob.needConfirm; }));
    EXPECT_FALSE (view.isTimerRunning (MainPanel::laneLengthCheckTimer));

    setLengths ({ 11, 11, 11, 11, 11 });
    view.restartLaneLengthCheck();
    // Read straight after the restart, before the loop can run the callback and stop or change the
    // timer.
    EXPECT_EQ (view.getTimerInterval (MainPanel::laneLengthCheckTimer), 500);
    ASSERT_TRUE (pumpUntil ([&] { return ! view.glbSizeKnob.needConfirm; }));
}

TEST_F (MainPanelTest, ShiftButtonsRotateEveryLaneAndUndoEachOther)
{
    setFolded (true);
    openSettled();
    auto& tree = processor->modelTree;
    // Last step 3 gives each lane four steps, so the rotation wraps from step 3 to step 0 and not
    // at 15.
    setLengths ({ 3, 3, 3, 3, 3 });

    // Distinct values per step make the direction visible: C holds 0.1 to 0.4, K 10 to 40, and B a
    // single 1 at step 0.
    for (int i = 0; i < 4; ++i)
    {
        tree.setProperty ("B_c" + juce::String (i), i == 0 ? 1 : 0, nullptr);
        tree.setProperty ("C_c" + juce::String (i), 0.1 * (i + 1), nullptr);
        tree.setProperty ("K_c" + juce::String (i), 10 * (i + 1), nullptr);
    }
    pump (50);

    main().shiftRightButton.triggerClick();
    // K_c1 held 20 before the click, so reading 10 here proves that the shift has run.
    ASSERT_TRUE (pumpUntil ([&] { return text_number::readDouble (tree["K_c1"]) == 10.0; }));

    // Steps 0 to 3 move one to the right; the last comes round to the first.
    EXPECT_EQ (text_number::leadingInt (tree["B_c0"]), 0);
    EXPECT_EQ (text_number::leadingInt (tree["B_c1"]), 1);
    EXPECT_NEAR (text_number::readDouble (tree["C_c0"]), 0.4, 1.0e-6);
    EXPECT_NEAR (text_number::readDouble (tree["C_c1"]), 0.1, 1.0e-6);
    EXPECT_EQ (text_number::readDouble (tree["K_c0"]), 40.0);

    main().shiftLeftButton.triggerClick();
    // The left shift brings 10 back from step 1 to step 0, where the right shift had put 40, and
    // returns 0.4 to step 3.
    ASSERT_TRUE (pumpUntil ([&] { return text_number::readDouble (tree["K_c0"]) == 10.0; }));
    EXPECT_EQ (text_number::leadingInt (tree["B_c0"]), 1);
    EXPECT_NEAR (text_number::readDouble (tree["C_c3"]), 0.4, 1.0e-6);
}

TEST_F (MainPanelTest, DelRowPanelKeepsTheLanesAndRecomputesTheWindow)
{
    setFolded (false);
    openSettled();
    auto& view = main();
    const auto children = view.getNumChildComponents();

    for (auto laneId : { 4, 13, 99 })
    {
        // Each pass starts from a wrong height of 300. Without this, the 574 left by the previous
        // pass would satisfy the check even if delRowPanel() recomputed nothing.
        editor->setSize (1205, 300);
        view.delRowPanel (laneId);

        EXPECT_EQ (view.getNumChildComponents(), children) << laneId;
        EXPECT_TRUE (view.activeRows.empty());
        EXPECT_EQ (editor->getHeight(), 574) << laneId;
    }
}
