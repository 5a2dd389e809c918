/*
 * Drives the row of sixteen step bars with synthetic mouse events and checks what ends up in the
 * value tree, the undo history and the bars' own properties. A test using the fixture binds a lane
 * first, which connects the tree, the undo manager and the bars, then acts at points computed from
 * a step number and a value. Step values are read back from the tree. Changes that travel through
 * the message loop are awaited by pumping it; the others are checked straight after the call.
 */
#include "gui/base/ZyParamAttacher.h"
#include "gui/lanes/Mslider.h"
#include "gui/lanes/LaneTestSupport.h"
#include "model/GlobalData.h"

namespace
{
    using namespace lane_test;

    // The layout test and the pixel test spell out positions for a 68-high row, so a change here
    // needs new numbers there too.
    constexpr int height = 68;

    // The bars have a one-pixel border: a value v sits at y = 1 + 66 (1 - v) in a 68-high row.
    float yOf (double v)  { return (float) (1.0 + (height - 2) * (1.0 - v)); }
    const auto xOf = stepCentreX;

    // Counts the drags JUCE's slider starts and ends on each step.
    struct DragCounter : juce::Slider::Listener
    {
        // Pure virtual in the listener, so it needs a body although only drags are counted.
        void sliderValueChanged (juce::Slider*) override {}
        void sliderDragStarted (juce::Slider*) override  { ++started; }
        void sliderDragEnded (juce::Slider*) override    { ++ended; }
        int started = 0, ended = 0;
    };

    struct SliderEditor : gui_test::GuiTest
    {
        SliderEditor()
        {
            editor.attacher = &binder;
            // 912 is 16 cells of 57, so the whole row has room.
            editor.setSize (912, height);
        }

        // May be called again to move the same editor to another lane or tree, as the looped cases
        // do. stepPrefix follows, so that step() reads the lane bound last. Ids are the prefix and
        // a step number from 0, such as "C_c0" to "C_c15".
        void bind (const juce::String& prefix = "C_c", int kind = 0, float defaultValue = 0.26f,
                   juce::NormalisableRange<double> range = { 0.0, 1.0 })
        {
            stepPrefix = prefix;
            editor.setAttachment (tree, prefix, kind, defaultValue, range);
        }

        double step (int i) const  { return number (tree, stepPrefix + juce::String (i)); }

        // Set before binding: a change made after it reaches the bar on a later turn of
        // the message loop.
        void setStep (int i, double v, const juce::String& prefix = "C_c")
        {
            // No undo manager is passed, so that preparing a test leaves nothing to undo.
            tree.setProperty (juce::Identifier (prefix + juce::String (i)), v, nullptr);
        }

        // These call the editor's own handlers with points in its coordinates, without any hit
        // test, so a point above or below the row arrives as well.
        void press (juce::Point<float> p, juce::ModifierKeys mods = leftButton)  { editor.mouseDown (mouseEvent (editor, p, mods)); }
        void drag (juce::Point<float> p, juce::ModifierKeys mods = leftButton)   { editor.mouseDrag (mouseEvent (editor, p, mods)); }
        // Takes no modifiers: right-button and Alt gestures end with the default ones of
        // mouseEvent().
        void release (juce::Point<float> p)                                      { editor.mouseUp (mouseEvent (editor, p)); }

        // The order matters: members are destroyed in reverse, so the editor goes before the tree,
        // the attacher and the undo manager it works with.
        GlobalData data;
        juce::UndoManager undo;
        ZyParamAttacher binder { &undo };
        juce::ValueTree tree { "maintree" };
        Mslider editor { data };
        juce::String stepPrefix;
    };
}

TEST_F (SliderEditor, LaysTheBarsAndLocksOutInFixedCells)
{
    bind();
    for (int i : { 0, 7, 15 })
    {
        // A bar leaves the first pixel of its 57-wide cell free: bar 7 starts at 57 * 7 + 1 = 400
        // and its lock at 399 + 47 = 446.
        EXPECT_EQ (editor.steps[(size_t) i].getBounds(), juce::Rectangle<int> (57 * i + 1, 0, 56, 68)) << i;
        EXPECT_EQ (editor.locks[(size_t) i].getBounds(), juce::Rectangle<int> (57 * i + 47, 58, 8, 8)) << i;
        EXPECT_EQ (editor.steps[(size_t) i].getName(), juce::String (i + 1));
    }

    // Without height there are no cells. The bars and locks shrink to nothing, and a press has to
    // find no step instead of indexing an empty list.
    editor.setSize (600, 0);
    EXPECT_TRUE (editor.stepRects.isEmpty());
    EXPECT_EQ (editor.steps[3].getBounds(), juce::Rectangle<int> (1, 0, 0, 0));
    EXPECT_EQ (editor.locks[3].getBounds(), juce::Rectangle<int> (1, 0, 0, 0));
    press ({ 30.0f, 0.0f });
    EXPECT_EQ (editor.currentStep, nullptr);
}

TEST_F (SliderEditor, BindingCreatesStepsAndLocksWithTheirDefaultsWithoutUndo)
{
    bind ("F_c", 4, 0.79f);
    for (int i = 0; i < 16; ++i)
    {
        // The default goes in as a float, and 0.79f widened to double is about 0.79000002.
        // Matching 0.79 this closely means that the decimal the float reads as was stored.
        EXPECT_DOUBLE_EQ (number (tree, "F_c" + juce::String (i)), 0.79);
        EXPECT_EQ (tree.getProperty (juce::Identifier ("F_d" + juce::String (i))), juce::var (0));
    }
    EXPECT_FALSE (undo.canUndo());
    EXPECT_FALSE (editor.locks[0].isVisible());
    EXPECT_EQ (editor.steps[0].barColour, juce::Colour (0xfff6c481));
    // The bar colour again, at half opacity: alpha 0x80.
    EXPECT_EQ (editor.steps[0].findColour (juce::Slider::thumbColourId), juce::Colour (0x80f6c481));
}

TEST_F (SliderEditor, PressSetsTheStepFromThePointerHeightAsOneUndoableChange)
{
    bind();
    // Starts a fresh transaction, so that the undo below takes back this press and nothing else.
    undo.beginNewTransaction();
    press ({ xOf (5), yOf (0.75) });
    release ({ xOf (5), yOf (0.75) });

    // yOf (0.75) is 1 + 66 * 0.25 = 17.5, which a float holds exactly, hence the tight tolerance.
    // A height such as 0.6 gives 27.4, which a float rounds, so the drag test allows 1e-6.
    EXPECT_NEAR (step (5), 0.75, 1e-9);
    EXPECT_DOUBLE_EQ (step (4), 0.26);

    undo.undo();
    EXPECT_DOUBLE_EQ (step (5), 0.26);
}

TEST_F (SliderEditor, DragDrawsEachColumnAtThePointerHeightWithoutFillingIn)
{
    bind();
    undo.beginNewTransaction();
    press ({ xOf (5), yOf (0.75) });
    const double heights[] = { 0.6, 0.5, 0.4, 0.3 };
    for (int i = 0; i < 4; ++i)
        drag ({ xOf (6 + i), yOf (heights[i]) });
    // A height above or below the row still edits the column under the pointer.
    drag ({ xOf (10), -40.0f });
    drag ({ xOf (11), 200.0f });
    release ({ xOf (11), 200.0f });

    // Within the float precision of pointer positions.
    EXPECT_NEAR (step (5), 0.75, 1e-6);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR (step (6 + i), heights[i], 1e-6) << 6 + i;
    // Read as a height, y = -40 would be about 1.62 and y = 200 about -2.02, so both are held to
    // the ends of the range.
    EXPECT_DOUBLE_EQ (step (10), 1.0);
    EXPECT_DOUBLE_EQ (step (11), 0.0);

    // One undo takes the whole drag back.
    undo.undo();
    for (int i = 5; i <= 11; ++i)
        EXPECT_DOUBLE_EQ (step (i), 0.26) << i;

    // Straight from step 12 to step 15: 13 and 14 keep their values.
    press ({ xOf (12), yOf (0.9) });
    drag ({ xOf (15), yOf (0.1) });
    release ({ xOf (15), yOf (0.1) });
    EXPECT_DOUBLE_EQ (step (13), 0.26);
    EXPECT_DOUBLE_EQ (step (14), 0.26);
    EXPECT_NEAR (step (15), 0.1, 1e-6);
}

TEST_F (SliderEditor, PopupClickAndAltClickReturnToTheLaneDefault)
{
    // top and mid are in the lane's own units, mid being the value before the click. A null
    // storedDefault leaves the lane's default property out. expected differs from top in each
    // case, so a click that set the step to the pointer height, here the top of the row, would
    // fail.
    struct Case { const char* prefix; int kind; float defaultValue; double top; double mid; const char* storedDefault; double expected; };
    const Case cases[] = {
        { "C_c", 0, 0.26f, 1.0, 0.5, nullptr, 0.26 },
        { "F_c", 4, 0.79f, 1.0, 0.5, nullptr, 0.79 },
        { "K_c", 9, 0.0f, 127.0, 64.0, nullptr, 0.0 },
        { "C_c", 0, 0.26f, 1.0, 0.5, "0.5", 0.5 },    // the lane default property wins
        { "F_c", 4, 0.79f, 1.0, 0.3, "loud", 0.0 },   // a text that is no number reads 0
    };

    for (const auto& c : cases)
    {
        // A new tree keeps the properties of one case out of the next. The editor moves over to it
        // in bind() below.
        tree = juce::ValueTree ("maintree");
        const juce::String letter = juce::String (c.prefix).substring (0, 1);
        if (c.storedDefault != nullptr)
            tree.setProperty (juce::Identifier (letter + "_e"), c.storedDefault, nullptr);
        // Binding creates only the steps it does not find, so these two values survive it.
        setStep (3, c.mid, c.prefix);
        setStep (4, c.mid, c.prefix);
        // The lane up to 127 moves in whole numbers; an interval of 0 leaves the others
        // continuous.
        bind (c.prefix, c.kind, c.defaultValue, { 0.0, c.top, c.top > 1.0 ? 1.0 : 0.0 });

        press ({ xOf (3), yOf (1.0) }, rightButton);
        drag ({ xOf (4), yOf (1.0) }, rightButton);  // a pop-up click starts no drag
        release ({ xOf (4), yOf (1.0) });
        EXPECT_DOUBLE_EQ (step (3), c.expected) << c.prefix;
        EXPECT_DOUBLE_EQ (step (4), c.mid) << c.prefix;

        press ({ xOf (4), yOf (1.0) }, altLeft);
        release ({ xOf (4), yOf (1.0) });
        EXPECT_DOUBLE_EQ (step (4), c.expected) << c.prefix;
    }
}

TEST_F (SliderEditor, InitValChangedReReadsTheLaneDefault)
{
    bind();
    tree.setProperty ("C_e", 0.5, nullptr);
    // The bars hold on to the default they got when bound: writing the property alone does not
    // reach them before initValChanged() is called.
    EXPECT_DOUBLE_EQ (editor.steps[9].getDoubleClickReturnValue(), 0.26);
    editor.initValChanged();
    for (auto& s : editor.steps)
        EXPECT_DOUBLE_EQ (s.getDoubleClickReturnValue(), 0.5);
}

TEST_F (SliderEditor, StepsAfterTheLastStepIgnoreTheMouseAndEveryOperation)
{
    for (int i = 0; i < 16; ++i)
        setStep (i, 0.5);
    bind();
    // The argument is the index of the last step in use, so 3 keeps the four steps 0 to 3.
    editor.setStepSize (3);

    EXPECT_TRUE (editor.steps[3].isEnabled());
    EXPECT_FALSE (editor.steps[4].isEnabled());
    EXPECT_FALSE (editor.locks[4].isEnabled());

    press ({ xOf (5), yOf (0.9) });
    drag ({ xOf (6), yOf (0.9) });
    release ({ xOf (6), yOf (0.9) });
    press ({ xOf (7), yOf (0.9) }, rightButton);
    // In order: deltaX, deltaY, isReversed, isSmooth, isInertial.
    juce::MouseWheelDetails wheel { 0.0f, 1.0f, false, false, false };
    editor.mouseWheelMove (mouseEvent (editor, { xOf (8), yOf (0.5) }), wheel);

    // The first argument selects the operation: 0 draws random values, 1 resets to the second
    // argument. A draw of at least 0.9 or a reset to 0.1 would stand out against the 0.5 of the
    // disabled steps. The shift then turns four equal values, which shows only if a disabled step
    // is drawn into it.
    editor.trigRndRst (0, 1.0f, { 0.9, 1.0 });
    editor.trigRndRst (1, 0.1f, { 0.0, 1.0 });
    editor.shiftStepValues (0);

    // Reset writes its float value as the decimal it reads as.
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ (step (i), 0.1) << i;
    for (int i = 4; i < 16; ++i)
        EXPECT_DOUBLE_EQ (step (i), 0.5) << i;
}

TEST_F (SliderEditor, WheelStepsTheValueUnderThePointer)
{
    bind ("K_c", 9, 0.0f, { 0.0, 127.0, 1.0 });
    juce::MouseWheelDetails wheel { 0.0f, 1.0f, false, false, false };
    editor.mouseWheelMove (mouseEvent (editor, { xOf (2), yOf (0.5) }), wheel);
    // Just the direction is checked, as the size of one wheel step is the slider's affair.
    // Starting from 0, the value can only rise.
    EXPECT_GT (step (2), 0.0);
    EXPECT_DOUBLE_EQ (step (1), 0.0);
}

TEST_F (SliderEditor, RandomiseDrawsInTheRangeAndHonoursLocksOnlyInLockMode)
{
    bind();
    editor.locks[2].setToggleState (true, juce::sendNotification);

    // For a draw the second argument is the probability that a step changes, from 0 to 1.
    editor.trigRndRst (0, 0.0f, { 0.0, 1.0 });
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ (step (i), 0.26) << "probability 0 changes nothing";

    // This property switches lock mode on. The lock on step 2 was set before and had no say until
    // now.
    tree.setProperty ("A_x", 1, nullptr);
    editor.trigRndRst (0, 1.0f, { 0.6, 0.7 });
    EXPECT_DOUBLE_EQ (step (2), 0.26);
    for (int i : { 0, 1, 3, 15 })
    {
        EXPECT_GE (step (i), 0.6) << i;
        EXPECT_LT (step (i), 0.7) << i;
    }

    tree.setProperty ("A_x", 0, nullptr);
    // The lock is still set, but with lock mode off step 2 is drawn like the others.
    editor.trigRndRst (0, 1.0f, { 0.6, 0.7 });
    EXPECT_GE (step (2), 0.6);

    // Reset: the same lock rule.
    tree.setProperty ("A_x", true, nullptr);
    // Lock mode is now the bool true, not the int 1, and has to count as on just the same. Step 2
    // keeps its draw of at least 0.6 where a reset would have left 0.4.
    editor.trigRndRst (1, 0.4f, { 0.0, 1.0 });
    EXPECT_GE (step (2), 0.6);
    EXPECT_DOUBLE_EQ (step (0), 0.4);
}

TEST_F (SliderEditor, MidiRangeRandomiseWritesWholeCcValues)
{
    bind ("K_c", 9, 0.0f, { 0.0, 127.0, 1.0 });
    editor.randomToMidiRange = true;

    // 0.2 x 127 = 25.4.
    editor.trigRndRst (0, 1.0f, { 0.2, 0.2 });
    // Both ends of the range are equal, so each step draws the same number and the result is
    // known: 25.4 is stored as 25.
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ (step (i), 25.0) << i;

    editor.trigRndRst (0, 1.0f, { 0.0, 1.0 });
    for (int i = 0; i < 16; ++i)
    {
        const auto v = step (i);
        EXPECT_EQ (v, std::floor (v)) << i;
        EXPECT_TRUE (v >= 0.0 && v <= 127.0) << i;
    }
}

TEST_F (SliderEditor, ShiftRotatesValuesAndLocksUpToTheLastStep)
{
    struct Case { int direction; double expected[4]; int lockAt; };
    // Direction 0 moves each value one step earlier and wraps the first round to step 3, taking
    // the lock from 0 to 3. Direction 1 moves them later, so the lock lands on 1.
    const Case cases[] = { { 0, { 0.2, 0.3, 0.4, 0.1 }, 3 }, { 1, { 0.4, 0.1, 0.2, 0.3 }, 1 } };

    for (const auto& c : cases)
    {
        tree = juce::ValueTree ("maintree");
        for (int i = 0; i < 16; ++i)
            setStep (i, i < 4 ? 0.1 * (i + 1) : 0.9);
        bind();
        // Sent with a notification so that the button's listeners hear of it: the check below
        // reads the lock from the tree, not from the button.
        editor.locks[0].setToggleState (true, juce::sendNotification);
        editor.setStepSize (3);

        editor.shiftStepValues (c.direction);

        // The start values are products such as 0.1 * 3, which is not exactly the literal 0.3,
        // hence the tolerance.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (step (i), c.expected[i], 1e-12) << "direction " << c.direction << " step " << i;
        // A rotation that ran past the last step would bring one of these 0.9s into the first
        // four.
        for (int i = 4; i < 16; ++i)
            EXPECT_DOUBLE_EQ (step (i), 0.9);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ ((int) tree.getProperty (juce::Identifier ("C_d" + juce::String (i))), i == c.lockAt ? 1 : 0)
                << "direction " << c.direction << " lock " << i;
    }
}

TEST_F (SliderEditor, HoverAndEditMarksClearWhenTheMouseLeavesAfterADrag)
{
    bind();
    // Lives shorter than the editor, so it has to be removed from each bar before the test ends.
    // An ASSERT in between could return early and leave the bars with a dangling listener.
    DragCounter drags;
    for (auto& s : editor.steps)
        s.addListener (&drags);

    editor.mouseMove (mouseEvent (editor, { xOf (2), 5.0f }));
    EXPECT_EQ (editor.steps[2].getProperties()["mouseover"], juce::var (1));
    // Gives a wrong mark time to arrive before its absence is checked.
    pump (20);
    EXPECT_EQ ((int) editor.steps[2].getProperties()["mousedown"], 0) << "hovering alone edits nothing";

    press ({ xOf (2), yOf (0.6) });
    drag ({ xOf (3), yOf (0.5) });
    drag ({ xOf (4), yOf (0.4) });
    // Marked once the value change has been seen under the pointer.
    EXPECT_TRUE (pumpUntil ([&] { return (int) editor.steps[4].getProperties()["mousedown"] == 1; }));

    release ({ xOf (4), 300.0f });
    editor.mouseExit (mouseEvent (editor, { xOf (4), 300.0f }));
    // A value change still in the queue could set a mark again, so the queue is emptied before the
    // marks are read.
    EXPECT_TRUE (message_loop::flush());

    for (auto& s : editor.steps)
    {
        // The cast lets a bar that was never hovered, and so has no such property, read as 0 too.
        EXPECT_EQ ((int) s.getProperties()["mouseover"], 0) << s.getName();
        EXPECT_EQ ((int) s.getProperties()["mousedown"], 0) << s.getName();
        s.removeListener (&drags);
    }
    // One drag each on bars 2, 3 and 4: moving onto a new bar hands the drag over, and the release
    // ends the last one.
    EXPECT_EQ (drags.started, 3);
    EXPECT_EQ (drags.ended, 3);
    EXPECT_EQ (editor.currentStep, nullptr);
    EXPECT_EQ (editor.getTooltip(), "");
}

TEST_F (SliderEditor, AChangeAwayFromThePointerClearsTheEditMark)
{
    bind();
    auto& s = editor.steps[6];
    s.getProperties().set ("mousedown", 1);
    // The reset has to differ from the bound 0.26, or there would be no change to clear the mark
    // set by hand above.
    editor.trigRndRst (1, 0.9f, { 0.0, 1.0 });
    EXPECT_TRUE (pumpUntil ([&] { return (int) s.getProperties()["mousedown"] == 0; }));
}

// A bar is its fill and its value only: juce::Slider frames a bar style without a text
// box in textBoxOutlineColourId, which the bars must not show.
TEST_F (SliderEditor, BarsHaveNoFrame)
{
    bind ("F_c", 4, 0.79f);
    for (int i = 0; i < 16; ++i)
        setStep (i, 0.0, "F_c");
    // Binding again makes the bars take the zeros from the tree at once, where a plain change
    // would wait for the message loop.
    bind ("F_c", 4, 0.79f);
    for (auto& s : editor.steps)
        s.getProperties().set ("bgc", "ff27282c");

    // The backdrop differs from the bars' background, so a spot left unpainted shows as well.
    const auto image = gui_test::render (editor, juce::Colour (0xff101010));
    gui_test::ImageOnFailure keep (image, "bars");

    // Step 3 spans x 172 to 227 and the whole height; at value 0 only its bottom row is bar.
    const auto fill = gui_test::pixel (image, 200, 30);
    EXPECT_TRUE (gui_test::nearColour (fill, juce::Colour (0xff27282c), 1)) << fill.toString();
    // A one-pixel frame would cover the left and right columns and the top row; (173, 1) is the
    // first pixel inside its corner. They are compared with the sampled fill, so its rounding does
    // not matter.
    for (const auto p : { juce::Point<int> (172, 30), juce::Point<int> (227, 30), juce::Point<int> (200, 0),
                          juce::Point<int> (173, 1) })
        EXPECT_EQ (gui_test::pixel (image, p.x, p.y), fill) << p.toString();
}

TEST (SliderEditorColour, EachLaneKindHasItsColourAndKindTwoThePitchColour)
{
    struct Case { int kind; juce::uint32 colour; };
    // A negative kind must still give a colour, the one that kinds 3, 5, 8, 12 and 13 share.
    const Case cases[] = { { 0, 0xffedaf91 }, { 1, 0xffffe484 }, { 2, 0xffedaf91 }, { 3, 0xffffafe4 },
                           { 4, 0xfff6c481 }, { 5, 0xffffafe4 }, { 6, 0xfff6c481 }, { 7, 0xfff6c481 },
                           { 8, 0xffffafe4 }, { 9, 0xffffe484 }, { 11, 0xffffe484 }, { 12, 0xffffafe4 },
                           { 13, 0xffffafe4 }, { -1, 0xffffafe4 } };

    for (const auto& c : cases)
        EXPECT_EQ (Mslider::laneColourOf (c.kind), juce::Colour (c.colour)) << c.kind;
}

// A bar released under the pointer keeps its hover look until the pointer moves; when the
// first move lands straight on another bar, that one is the only bar that looks hovered.
TEST_F (SliderEditor, EnteringABarEndsTheHoverOfEveryOtherBar)
{
    bind();
    auto& released = editor.steps[5];

    // What a release under the pointer leaves: the bar hovered, no current step.
    editor.mouseMove (mouseEvent (editor, { xOf (5), 20.0f }));
    press ({ xOf (5), 20.0f });
    release ({ xOf (5), 20.0f });
    // Without this starting state the move below would prove nothing, so the test stops here if it
    // is not reached.
    ASSERT_TRUE (released.isOver);
    ASSERT_EQ (editor.currentStep, nullptr);

    editor.mouseMove (mouseEvent (editor, { xOf (8), 20.0f }));

    // One digit per bar from the left, so a failure shows at a glance which bars look hovered.
    juce::String hovered;
    for (auto& s : editor.steps)
        hovered << (s.isOver ? "1" : "0");
    EXPECT_EQ (hovered, "0000000010000000");
    EXPECT_EQ (released.getProperties()["mouseover"], juce::var (0));
    EXPECT_EQ (editor.steps[8].getProperties()["mouseover"], juce::var (1));
}

// The hover look and the skin's hover mark ("mouseover") follow the pointer whatever the
// order of the events: after each sequence exactly the bars marked 1 show either.
TEST_F (SliderEditor, HoverEndsWhenThePointerLeavesABarWhateverTheOrderOfEvents)
{
    bind();
    // The case added below is about x = 57 * 6 = 342: bar 5 ends at 341 and bar 6 starts at 343,
    // but cell 6 begins at 342.
    auto cases = hoverCasesOfBothStepEditors();

    // The bars' cells meet: the unit between bars 5 and 6 belongs to bar 6.
    cases.push_back ({ "drag across, release, move onto the unit between two bars",
                       { { PointerEvent::move, xOf (2) }, { PointerEvent::down, xOf (2) }, { PointerEvent::drag, xOf (5) },
                         { PointerEvent::up, xOf (5) }, { PointerEvent::move, 57.0f * 6.0f } },
                       "0000001000000000" });

    const auto marked = [this]
    {
        juce::String s;
        for (auto& step : editor.steps)
            s << ((int) step.getProperties()["mouseover"] == 1 ? "1" : "0");
        return s;
    };

    for (const auto& c : cases)
    {
        send (editor, c.events);
        EXPECT_EQ (hoveredSteps (editor), c.hovered) << c.name;
        EXPECT_EQ (marked(), c.hovered) << c.name;

        // The point is below the 68-high row. Besides being checked, the exit leaves no hover
        // behind for the next case, as all cases share one editor.
        editor.mouseExit (mouseEvent (editor, { xOf (0), 80.0f }));
        EXPECT_EQ (hoveredSteps (editor), "0000000000000000") << c.name;
        EXPECT_EQ (marked(), "0000000000000000") << c.name;
    }
}
