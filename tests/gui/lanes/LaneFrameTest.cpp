/*
 * Checks the frame shared by the lanes: its layout, its outline and the handle that marks the last
 * step. Most tests use the Frame fixture, a pitch lane whose mouse position is set by the test.
 * The handle is placed by setStepSize, by command messages of 1000 plus a step index, or by a
 * drag, which goes through the constrainer and is written to the tree after a short delay. A hover
 * timer hides the handle once the mouse is off the steps, so several tests pump messages or stop
 * timers to control when that happens.
 */
#include "gui/lanes/LaneTestSupport.h"

namespace
{
    using namespace lane_test;

    // A pitch lane whose hover watch sees a mouse the test places.
    struct WatchedLane : PitchLanePanel
    {
        using PitchLanePanel::PitchLanePanel;

        juce::Point<int> mousePosition() const override  { return mouse; }
        bool isAnyMouseButtonDown() const override       { return buttonDown; }

        // Starts far outside the lane, so the hover watch counts the mouse as away until a test
        // moves it.
        juce::Point<int> mouse { -500, -500 };
        bool buttonDown = false;
    };

    struct Frame : LaneFixture
    {
        Frame() { lane = makeLane<WatchedLane> ("C", 0, 0, 68); }

        juce::Rectangle<int> handle() const  { return lane->stepSizeFlag.getBounds(); }

        // The handle is pressed at (6, 6) of itself; the frame moves it to x - 6.
        void dragHandleTo (int proposedX)
        {
            // The press and release go to the handle, but the moves go to the lane, in the lane's
            // coordinates.
            lane->stepSizeFlag.mouseDown (mouseEvent (lane->stepSizeFlag, { 6.0f, 6.0f }, leftButton));
            lane->mouseDrag (mouseEvent (*lane, { (float) proposedX + 6.0f, 7.0f }, leftButton));
            lane->stepSizeFlag.mouseUp (mouseEvent (lane->stepSizeFlag, { 6.0f, 6.0f }));
        }

        // Owned by the derived fixture, so the lane is destroyed before the view and tree it is
        // attached to.
        std::unique_ptr<WatchedLane> lane;
    };
}

TEST_F (Frame, LaysOutStripsAndStepColumnsAtFullWidth)
{
    EXPECT_EQ (lane->leftCtrlPanel.getBounds(), juce::Rectangle<int> (8, 0, 160, 68));
    EXPECT_EQ (lane->rightCtrlPanel.getBounds(), juce::Rectangle<int> (1081, 0, 116, 68));
    EXPECT_EQ (lane->stepPanel.getBounds(), juce::Rectangle<int> (168, 0, 912, 68));
    // Sixteen columns of 57 pixels fill the 912 between the strips, from 168 to 1080.
    ASSERT_EQ (lane->stepRects.getNumRectangles(), 16);
    for (int i : { 0, 9, 15 })
        EXPECT_EQ (lane->stepRects.getRectangle (i), juce::Rectangle<int> (168 + 57 * i, 0, 57, 68));

    auto& right = lane->rightCtrlPanel;
    EXPECT_EQ (right.stepSizeBox.getBounds(), juce::Rectangle<int> (8, 9, 32, 50));
    EXPECT_EQ (right.diceButton.getBounds(), juce::Rectangle<int> (42, 10, 32, 48));
    EXPECT_EQ (right.menuButton.getBounds(), juce::Rectangle<int> (76, 10, 32, 48));

    // With margins of 8 the content ends at 52. The box takes 8 to 40, the dice button starts at
    // 42 and keeps 10 pixels, and nothing is left for the menu button.
    right.setSize (60, 68);
    EXPECT_EQ (right.stepSizeBox.getWidth(), 32);
    EXPECT_EQ (right.diceButton.getWidth(), 10);
    EXPECT_EQ (right.menuButton.getWidth(), 0);

    // The outline covers both strips.
    EXPECT_EQ (lane->outlinePath.getPath().getBounds(), juce::Rectangle<float> (8.0f, 0.0f, 1189.0f, 68.0f));
}

TEST_F (Frame, NarrowAndFlatFramesKeepSafeGeometry)
{
    // Narrower than its two margins of 8, so both strips shrink to nothing, while the columns keep
    // their width of 57 and start at the margin.
    lane->setBounds (0, 0, 10, 68);
    EXPECT_EQ (lane->leftCtrlPanel.getWidth(), 0);
    EXPECT_EQ (lane->rightCtrlPanel.getWidth(), 0);
    EXPECT_EQ (lane->stepRects.getRectangle (0), juce::Rectangle<int> (8, 0, 57, 68));

    lane->setBounds (0, 0, 1205, 0);
    EXPECT_TRUE (lane->stepRects.isEmpty());
    // With no columns to sit in, the handle is parked one handle width left of the lane, at -12.
    lane->setStepSize (4);
    EXPECT_EQ (handle(), juce::Rectangle<int> (-12, 1, 12, 12));
    // The constrainer kept the limits of the last layout with steps, the narrow one at
    // x = 8: 8 + 57 - 12 and 8 + 16 x 57 - 12.
    EXPECT_EQ (lane->stepSizeFlag.constrainer.minX, 53);
    EXPECT_EQ (lane->stepSizeFlag.constrainer.maxX, 908);
}

TEST_F (Frame, OutlineCornersFollowTheCornerMode)
{
    struct Case { int mode; bool leftTop, leftBottom, rightTop, rightBottom; };
    // Mode 0 rounds the left side, 1 the top, 2 the bottom and 3 all four corners.
    const Case cases[] = { { 0, true, true, false, false }, { 1, true, false, true, false },
                           { 2, false, true, false, true }, { 3, true, true, true, true } };

    // A rounded corner leaves its outermost pixel of the 2-unit curve uncovered.
    for (const auto& c : cases)
    {
        lane->cornerMode = c.mode;
        // Setting the mode is not enough here: the path has to be rebuilt before its corners are
        // probed.
        lane->updateDrawpath();
        const auto& path = lane->outlinePath.getPath();
        EXPECT_EQ (! path.contains (8.2f, 0.2f), c.leftTop) << c.mode;
        EXPECT_EQ (! path.contains (8.2f, 67.8f), c.leftBottom) << c.mode;
        EXPECT_EQ (! path.contains (1196.8f, 0.2f), c.rightTop) << c.mode;
        EXPECT_EQ (! path.contains (1196.8f, 67.8f), c.rightBottom) << c.mode;
    }
}

TEST_F (Frame, HandleSitsAtTheEndOfTheLastStep)
{
    for (int n : { 0, 7, 15 })
    {
        // For step 7 the column ends at 168 + 57 x 8 = 624, so the 12-pixel handle starts at 612.
        lane->setStepSize (n);
        EXPECT_EQ (handle(), juce::Rectangle<int> (213 + 57 * n, 1, 12, 12)) << n;
    }
    EXPECT_TRUE (lane->stepSizeFlag.isVisible());

    // Commands place it one pixel higher; ids above 1999 are not the frame's.
    lane->postCommandMessage (1005);
    ASSERT_TRUE (pumpUntil ([&] { return handle().getX() == 168 + 57 * 6 - 12; }));
    EXPECT_EQ (handle(), juce::Rectangle<int> (498, 0, 12, 12));

    lane->handleCommandMessage (2000);
    EXPECT_EQ (handle().getX(), 498);

    // Stopped by hand so that the check below proves that the command starts it again.
    lane->stopTimer (LaneBasePanel::hoverTimer);
    // Step 20 does not exist. The id is still in the frame's range, so the handle is parked
    // outside the lane and the hover watch starts.
    lane->handleCommandMessage (1020);
    EXPECT_EQ (handle(), juce::Rectangle<int> (-12, 0, 12, 12));
    EXPECT_TRUE (lane->isTimerRunning (LaneBasePanel::hoverTimer));
}

TEST_F (Frame, DraggingTheHandleCommitsTheSnappedStepOnceAsOneUndoableChange)
{
    // Bound before its first layout, the lane shows its handle once the mouse enters.
    lane->setStepSize (15);
    ASSERT_EQ (handle().getX(), 1068);
    undo().beginNewTransaction();

    // A left edge at 173 falls in step 0, so the handle snaps to the end of that step, 168 + 57 -
    // 12 = 213.
    dragHandleTo (173);
    EXPECT_EQ (handle().getX(), 213);
    EXPECT_EQ (lane->stepSizeFlag.constrainer.hitIndex, 0);
    EXPECT_DOUBLE_EQ (number (tree, "C_a"), 15.0) << "written 10 ms after the last move, not on the move";

    ASSERT_TRUE (pumpUntil ([&] { return number (tree, "C_a") == 0.0; }));
    // A single action, so one undo brings back the old length.
    EXPECT_EQ (undo().getNumActionsInCurrentTransaction(), 1);
    EXPECT_TRUE (pumpUntil ([&] { return lane->stepPanel.stepEditor.lastStep == 0; }));

    undo().undo();
    EXPECT_DOUBLE_EQ (number (tree, "C_a"), 15.0);
    EXPECT_TRUE (pumpUntil ([&] { return lane->stepPanel.stepEditor.lastStep == 15; }));
}

TEST_F (Frame, ADragIntoASnapGapChangesNothing)
{
    lane->setStepSize (15);
    undo().beginNewTransaction();

    // One pixel past the snap zone of step 0. No step is hit, so the handle stays at 1068 and
    // nothing is scheduled for the tree.
    dragHandleTo (220);
    EXPECT_EQ (handle().getX(), 1068);
    EXPECT_EQ (lane->stepSizeFlag.constrainer.hitIndex, -1);
    // Well beyond the 10 ms delay of a commit, so a wrong write would have landed by now.
    pump (60);
    EXPECT_DOUBLE_EQ (number (tree, "C_a"), 15.0);
    EXPECT_EQ (undo().getNumActionsInCurrentTransaction(), 0);
}

TEST_F (Frame, TheConstrainerSnapsLeftEdgesInsideAStepAndKeepsThePlaceElsewhere)
{
    auto& c = lane->stepSizeFlag.constrainer;
    struct Case { int proposedX; int previousX; int expectedX; int hit; };
    // Step 0 catches left edges from 173 to 219. After the gap the next zone starts at 230, 57
    // further on. The limits at this width are 213 and 1068, which is where previous places of 100
    // and 1200 end up.
    const Case cases[] = {
        { 173, 500, 213, 0 },
        { 219, 500, 213, 0 },
        { 220, 500, 500, -1 },     // the 10 pixels between two snap zones
        { 1100, 1200, 1068, -1 },  // beyond the last step: the previous place, limited
        { 1100, 100, 213, -1 },
    };

    for (const auto& k : cases)
    {
        juce::Rectangle<int> bounds (k.proposedX, 40, 12, 12);
        // The four false flags say that no edge is being stretched, so this is a plain move. The
        // proposed y of 40 is dropped, as the handle stays in the top row.
        c.checkBounds (bounds, { k.previousX, 1, 12, 12 }, {}, false, false, false, false);
        EXPECT_EQ (bounds, juce::Rectangle<int> (k.expectedX, 0, 12, 12)) << k.proposedX;
        EXPECT_EQ (c.hitIndex, k.hit) << k.proposedX;
    }

    // A rectangle without width is handed back untouched, even its y, and counts as no hit.
    juce::Rectangle<int> empty (300, 40, 0, 12);
    c.checkBounds (empty, { 500, 1, 12, 12 }, {}, false, false, false, false);
    EXPECT_EQ (empty, juce::Rectangle<int> (300, 40, 0, 12));
    EXPECT_EQ (c.hitIndex, -1);

    // Overlapping steps that both match: the later one wins.
    MyConstrainer overlap;
    overlap.snapRects.add ({ 0, 0, 57, 10 });
    overlap.snapRects.add ({ 10, 0, 57, 10 });
    overlap.maxX = 1000;
    // A left edge at 20 lies in both steps. The second ends at 67, so the handle goes to 67 - 12 =
    // 55.
    juce::Rectangle<int> b (20, 0, 12, 12);
    overlap.checkBounds (b, {}, {}, false, false, false, false);
    EXPECT_EQ (overlap.hitIndex, 1);
    EXPECT_EQ (b.getX(), 55);
}

TEST_F (Frame, HandleFadesOutOnceTheMouseLeavesTheStepsAndLocksFollowLockMode)
{
    // Inside the columns, which run from 168 to 1080 in the lane's coordinates.
    lane->mouse = { 500, 30 };
    lane->setStepSize (7);
    pump (300);
    EXPECT_TRUE (lane->stepSizeFlag.isVisible()) << "kept while the mouse is over the steps";

    // Over the right strip counts as outside; a held button keeps the handle.
    lane->mouse = { 1100, 30 };
    lane->buttonDown = true;
    pump (250);
    EXPECT_TRUE (lane->stepSizeFlag.isVisible());

    lane->buttonDown = false;
    EXPECT_TRUE (pumpUntil ([&] { return ! lane->stepSizeFlag.isVisible(); }));
    // The watch stops itself once the handle is gone; showing the handle starts it again.
    EXPECT_FALSE (lane->isTimerRunning (LaneBasePanel::hoverTimer));

    auto& locks = lane->stepPanel.stepEditor.locks;
    // With A_x at 1 the locks appear and vanish together with the handle. With it at 0, the same
    // command below leaves them hidden.
    tree.setProperty ("A_x", 1, nullptr);
    lane->mouse = { 500, 30 };
    lane->handleCommandMessage (1000 + 15);
    EXPECT_TRUE (locks[3].isVisible());
    lane->mouse = { 100, 30 };
    EXPECT_TRUE (pumpUntil ([&] { return ! locks[3].isVisible(); }));

    tree.setProperty ("A_x", 0, nullptr);
    // The handle must be gone before the next command, so that the second round starts from the
    // hidden state.
    EXPECT_TRUE (pumpUntil ([&] { return ! lane->stepSizeFlag.isVisible(); }));
    lane->handleCommandMessage (1000 + 15);
    EXPECT_FALSE (locks[3].isVisible());
}

TEST_F (Frame, EnteringTheStepsAsksTheFrameToShowTheHandle)
{
    auto& steps = lane->stepPanel.stepEditor;
    lane->stepSizeFlag.setVisible (false);
    // Sets the length in the step editor alone. The frame learns of it from the request sent on
    // entering, and the handle's y of 0 shows that it was placed by a command.
    steps.setStepSize (9);
    steps.mouseEnter (mouseEvent (steps, { 30.0f, 30.0f }));
    EXPECT_TRUE (pumpUntil ([&] { return lane->stepSizeFlag.isVisible(); }));
    EXPECT_EQ (handle(), juce::Rectangle<int> (213 + 57 * 9, 0, 12, 12));
}

TEST_F (Frame, HandleFadeTicksAndHoverAlpha)
{
    auto& flag = lane->stepSizeFlag;
    const auto alphaOf = [] (const juce::DrawablePath& d) { return d.getFill().colour.getAlpha(); };

    flag.startFade (0);
    // The timer is stopped and its callback called by hand, so the number of ticks does not depend
    // on the clock.
    flag.stopTimer();
    for (int tick = 0; tick < 10; ++tick)
        flag.timerCallback();
    // 0.7 of the last fade alpha 0.9999999: 178.49998 rounds to 178.
    EXPECT_EQ (alphaOf (flag.triangle), 178);
    EXPECT_EQ (alphaOf (flag.line), 255);
    // The eleventh tick ends the fade; after fading in it must not hide the handle.
    flag.timerCallback();
    EXPECT_TRUE (flag.isVisible());

    flag.mouseEnter (mouseEvent (flag, { 6.0f, 6.0f }));
    EXPECT_EQ (alphaOf (flag.triangle), 255);
    // While the handle is pressed, leaving it must not dim it, since a drag can run ahead of the
    // handle.
    flag.pressed = true;
    flag.mouseExit (mouseEvent (flag, { 6.0f, 6.0f }));
    EXPECT_EQ (alphaOf (flag.triangle), 255);
    flag.pressed = false;
    flag.mouseExit (mouseEvent (flag, { 6.0f, 6.0f }));
    EXPECT_EQ (alphaOf (flag.triangle), 178);

    flag.startFade (1);
    flag.stopTimer();
    for (int tick = 0; tick < 10; ++tick)
        flag.timerCallback();
    EXPECT_TRUE (flag.isVisible());
    EXPECT_EQ (alphaOf (flag.line), 0);
    // Ten ticks bring the alpha to 0 but leave the component visible; the eleventh hides it.
    flag.timerCallback();
    EXPECT_FALSE (flag.isVisible());
}

TEST_F (LaneFixture, TheFiveLanesRenderInTheirRows)
{
    const auto lanes = makeFiveLanes();
    const auto image = gui_test::render (view, juce::Colour (0xff1a1b1e));
    gui_test::savePng (image, "lanes");

    // Each lane's strips are drawn in its own rows, the step columns are left to the steps.
    const auto outline = gui_test::near (juce::Colour (0xff27282c), 2);
    // One row per lane. x = 12 lies in the left strip and 1190 in the right one, while x = 4 below
    // is in the margin outside the outline.
    for (int y : { 26, 79, 147, 223, 299 })
    {
        EXPECT_TRUE (outline (gui_test::pixel (image, 12, y))) << y;
        EXPECT_TRUE (outline (gui_test::pixel (image, 1190, y))) << y;
    }
    EXPECT_FALSE (outline (gui_test::pixel (image, 4, 26)));
}
