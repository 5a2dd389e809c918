/*
 * Drives a row of sixteen on/off steps, with a lock for each, through its mouse handlers and its
 * reset, randomise and shift operations. Results are read from the buttons' toggle states, the
 * hover flags and the bound tree, where steps live under B_c and locks under B_d plus the index.
 * The attacher carries the undo manager and must be set before the editor is attached to the tree.
 * Locks count only while the tree's A_x is 1, and the last step set by setStepSize limits what the
 * mouse and the operations reach.
 */
#include "gui/base/ZyParamAttacher.h"
#include "gui/lanes/Mbutton.h"
#include "gui/lanes/LaneTestSupport.h"

namespace
{
    using namespace lane_test;

    const auto xOf = stepCentreX;

    struct ButtonEditor : gui_test::GuiTest
    {
        ButtonEditor()
        {
            editor.attacher = &binder;
            // 912 / 16 gives 57 units a step, 1 of gap and 56 of cell, so step i starts at 57 i +
            // 1.
            editor.setSize (912, 52);
            editor.setAttachment (tree, "B_c", 3);
        }

        // Steps as a string of 0 and 1, from step 0.
        juce::String states (int count = 16) const
        {
            juce::String s;
            for (int i = 0; i < count; ++i)
                s << (editor.steps[(size_t) i].getToggleState() ? "1" : "0");
            return s;
        }

        // Takes at most one character per step; a shorter string leaves the later steps alone.
        // Listeners are notified, as they are after a click.
        void setStates (const juce::String& s)
        {
            for (int i = 0; i < s.length(); ++i)
                editor.steps[(size_t) i].setToggleState (s[i] == '1', juce::sendNotification);
        }

        // Only the mouse-down; a test sends its own drags and release. The default height is the
        // middle of the 52-high row.
        void press (int step, juce::ModifierKeys mods = leftButton, float y = 26.0f)
        {
            editor.mouseDown (mouseEvent (editor, { xOf (step), y }, mods));
        }
        void drag (int step, float y = 26.0f)  { editor.mouseDrag (mouseEvent (editor, { xOf (step), y }, leftButton)); }
        void release (int step)                { editor.mouseUp (mouseEvent (editor, { xOf (step), 26.0f })); }

        // Order matters: the binder takes the address of undo, and the editor comes last so that
        // it is destroyed while the binder and the tree still exist.
        juce::UndoManager undo;
        ZyParamAttacher binder { &undo };
        juce::ValueTree tree { "maintree" };
        Mbutton editor;
    };
}

TEST_F (ButtonEditor, BindsStepsAndLocksAsOffAndMarksGateCells)
{
    for (int i = 0; i < 16; ++i)
    {
        // The tree starts empty, and a missing property would not equal 0, so this shows that
        // binding writes the defaults.
        EXPECT_EQ (tree.getProperty (juce::Identifier ("B_c" + juce::String (i))), juce::var (0));
        EXPECT_EQ (tree.getProperty (juce::Identifier ("B_d" + juce::String (i))), juce::var (0));
        EXPECT_EQ (editor.steps[(size_t) i].getProperties()["isgate"], juce::var (1));
        EXPECT_EQ (editor.steps[(size_t) i].getButtonText(), juce::String (i + 1));
        EXPECT_EQ (editor.steps[(size_t) i].getBounds(), juce::Rectangle<int> (57 * i + 1, 0, 56, 52));
        EXPECT_EQ (editor.locks[(size_t) i].getBounds(), juce::Rectangle<int> (57 * i + 47, 42, 8, 8));
    }
    // Those default writes must stay out of the undo history, or the first undo would take back
    // the binding's own values.
    EXPECT_FALSE (undo.canUndo());

    juce::ValueTree other ("maintree");
    Mbutton slide;
    slide.attacher = &binder;
    // The same class bound with another prefix and kind gets no gate mark, and its lock names
    // follow from the step prefix: J_c gives J_d.
    slide.setAttachment (other, "J_c", 8);
    EXPECT_FALSE (slide.steps[0].getProperties().contains ("isgate"));
    EXPECT_TRUE (other.hasProperty ("J_d15"));
}

TEST_F (ButtonEditor, PressFlipsAStepAndADragPaintsThatStateAtAnyHeight)
{
    // Makes the action count below cover this gesture only: one change each for steps 5, 6, 7 and
    // 9.
    undo.beginNewTransaction();
    press (5);
    drag (6, -30.0f);
    drag (7, 26.0f);
    drag (9, 120.0f);  // straight past 8: a drag paints only the steps it enters
    release (9);
    EXPECT_EQ (states(), "0000011101000000");
    EXPECT_EQ (undo.getNumActionsInCurrentTransaction(), 4);

    // Step 6 is on, so this press turns it off and the drag paints off: 7 and 9 go dark, 8 was off
    // already, and 5 is not touched.
    press (6);
    drag (7);
    drag (8);
    drag (9);
    release (9);
    EXPECT_EQ (states(), "0000010000000000");
}

TEST_F (ButtonEditor, PopupClickSwitchesOffAndTheDragAfterItPaintsNothing)
{
    // A plain press left paintState on.
    press (0);
    release (0);
    setStates ("1110000000000000");

    press (1, rightButton);
    EXPECT_EQ (states (4), "1010");
    // The drags carry the left button, so the editor must remember that a popup press began the
    // gesture. Painting on would light 3 and 4, painting off would clear 2; neither may happen.
    drag (2);
    drag (3);
    drag (4);
    release (4);
    EXPECT_EQ (states (6), "101000");

    // Step 3 is off already: a popup click switches off and does not flip.
    press (3, rightButton);
    release (3);
    EXPECT_EQ (states (4), "1010");
}

TEST_F (ButtonEditor, StepsAfterTheLastStepIgnoreTheMouseAndEveryOperation)
{
    setStates ("0000111111111111");
    // The argument is the zero-based index of the last step, so 3 leaves steps 0 to 3 in use.
    editor.setStepSize (3);
    EXPECT_FALSE (editor.steps[4].isEnabled());
    EXPECT_FALSE (editor.locks[4].isEnabled());
    // x = 238 lies inside step 4's cell (229 to 284), so null comes from the step being disabled,
    // not from a miss.
    EXPECT_EQ (editor.getButtonAtLocation ({ 57 * 4 + 10, 20 }), nullptr);

    press (4);
    drag (5);
    release (5);
    press (2);      // on
    drag (3);
    drag (4);
    release (4);
    EXPECT_EQ (states(), "0011111111111111");

    editor.trigRndRst (1, 0.0f);
    editor.trigRndRst (0, 1.0f);
    editor.shiftStepValues (1);
    // Steps 0 to 3 are random by now, so only those after the last step can be compared.
    EXPECT_EQ (states().substring (4), "111111111111");

    editor.setStepSize (0);
    EXPECT_TRUE (editor.steps[0].isEnabled() && editor.locks[0].isEnabled());
    EXPECT_FALSE (editor.steps[1].isEnabled() || editor.locks[1].isEnabled());
    editor.setStepSize (15);
    EXPECT_TRUE (editor.steps[15].isEnabled() && editor.locks[15].isEnabled());
}

TEST_F (ButtonEditor, ResetSetsOnAboveHalfAndSkipsLockedStepsInLockModeOnly)
{
    setStates ("1111111111111111");
    editor.locks[2].setToggleState (true, juce::sendNotification);

    // A first argument of 1 resets to the given value, and exactly 0.5 still counts as off. Step 2
    // is locked but changes too, because A_x is not set yet.
    editor.trigRndRst (1, 0.5f);
    EXPECT_EQ (states(), "0000000000000000");
    editor.trigRndRst (1, 0.51f);
    EXPECT_EQ (states(), "1111111111111111");

    tree.setProperty ("A_x", 1, nullptr);
    editor.trigRndRst (1, 0.0f);
    EXPECT_EQ (states(), "0010000000000000");
}

TEST_F (ButtonEditor, RandomiseChangesNothingAtZeroAndSkipsLockedStepsInLockMode)
{
    setStates ("0010000000000000");
    editor.locks[2].setToggleState (true, juce::sendNotification);

    editor.trigRndRst (0, 0.0f);
    EXPECT_EQ (states(), "0010000000000000");

    tree.setProperty ("A_x", 1, nullptr);
    // A single round could leave step 2 on by chance; forty in a row make it plain that the lock
    // holds it.
    for (int round = 0; round < 40; ++round)
    {
        editor.trigRndRst (0, 1.0f);
        ASSERT_TRUE (editor.steps[2].getToggleState()) << "round " << round;
    }

    // Without lock mode the locked step is drawn anew: off within a few rounds.
    tree.setProperty ("A_x", 0, nullptr);
    bool switchedOff = false;
    // Stops at the first round that switches the step off; the upper limit only keeps a failing
    // test from looping forever.
    for (int round = 0; round < 60 && ! switchedOff; ++round)
    {
        editor.trigRndRst (0, 1.0f);
        switchedOff = ! editor.steps[2].getToggleState();
    }
    EXPECT_TRUE (switchedOff);
}

TEST_F (ButtonEditor, ShiftRotatesStatesAndLocksUpToTheLastStep)
{
    // Direction 0 moves left, so step 0 wraps round to the last step, 3; direction 1 moves right,
    // to step 1. The lock travels with its step.
    struct Case { int direction; const char* expected; int lockAt; };
    const Case cases[] = { { 0, "0001", 3 }, { 1, "0100", 1 } };

    for (const auto& c : cases)
    {
        setStates ("1000111111111111");
        // The case before has left its lock on another step, so all are cleared first.
        for (auto& lock : editor.locks)
            lock.setToggleState (false, juce::sendNotification);
        editor.locks[0].setToggleState (true, juce::sendNotification);
        editor.setStepSize (3);

        editor.shiftStepValues (c.direction);

        EXPECT_EQ (states (4), c.expected) << "direction " << c.direction;
        EXPECT_EQ (states().substring (4), "111111111111");
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ (editor.locks[(size_t) i].getToggleState(), i == c.lockAt) << "direction " << c.direction << " lock " << i;
    }
}

TEST_F (ButtonEditor, LeavingRightAfterAReleaseEndsTheHoverOfTheReleasedStep)
{
    editor.mouseMove (mouseEvent (editor, { xOf (4), 20.0f }));
    EXPECT_TRUE (editor.steps[4].isOver);
    press (4);
    release (4);
    EXPECT_EQ (tree.getProperty ("B_c4"), juce::var (1));
    EXPECT_EQ (states(), "0000100000000000");
    // The release must not end the hover, as the pointer is still on the step.
    EXPECT_TRUE (editor.steps[4].isOver);
    // y = 80 is below the 52-high row. No move comes between the release and this exit, so the
    // exit alone has to clear the hover.
    editor.mouseExit (mouseEvent (editor, { xOf (4), 80.0f }));
    EXPECT_FALSE (editor.steps[4].isOver);
}

// The hover look follows the pointer whatever the order of the events: after each
// sequence exactly the steps marked 1 look hovered.
TEST_F (ButtonEditor, HoverEndsWhenThePointerLeavesAStepWhateverTheOrderOfEvents)
{
    // The gap case added below depends on this editor's cells: step 5 covers x 286 to 341 and step
    // 6 starts at 343, so 342 belongs to neither.
    auto cases = hoverCasesOfBothStepEditors();

    // The unit between steps 5 and 6 hits no step.
    cases.push_back ({ "drag across, release, move into a gap",
                       { { PointerEvent::move, xOf (2) }, { PointerEvent::down, xOf (2) }, { PointerEvent::drag, xOf (5) },
                         { PointerEvent::up, xOf (5) }, { PointerEvent::move, 57.0f * 6.0f } },
                       "0000000000000000" });

    for (const auto& c : cases)
    {
        // One editor serves all the cases and its step states carry over; only the hover is
        // compared, and the exit below clears it for the next case.
        send (editor, c.events);
        EXPECT_EQ (hoveredSteps (editor), c.hovered) << c.name;

        // Leaving the editor ends every hover.
        editor.mouseExit (mouseEvent (editor, { xOf (0), 80.0f }));
        EXPECT_EQ (hoveredSteps (editor), "0000000000000000") << c.name;
    }
}
