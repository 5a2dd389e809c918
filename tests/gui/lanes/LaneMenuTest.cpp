/*
 * Checks the menu that opens from a lane's strip: its layout, the texts and ranges of its value
 * boxes, their binding to tree and host parameters, and what its buttons do to the lane. Layout
 * and binding tests build a LaneCtrlPanel directly on a strip, bind it and size it by hand. The
 * tests based on LaneMenu go the full way instead: click the strip's menu button, run the message
 * loop until the call-out appears, act on the menu inside it, then close it. Opening, closing,
 * delayed refreshes and host changes arrive through the message loop, so these tests wait for a
 * condition before they check the result.
 */
#include "gui/lanes/LaneCtrlPanel.h"
#include "gui/lanes/LaneTestSupport.h"
#include "model/GlobalData.h"

namespace
{
    using namespace lane_test;

    // Counts what the menu asks of its lane.
    struct RecordingVelo : VeloLanePanel
    {
        using VeloLanePanel::VeloLanePanel;

        // The overrides record and do not call the base, so a click leaves the lane's steps as
        // they were and the test sees just the request.
        void trigRndRst (int mode, float value) override  { rndRst.push_back ({ mode, value }); }
        void shiftStepValues (int direction) override      { shifts.push_back (direction); }
        void initValChanged() override                     { ++defaultRefreshes; }

        std::vector<std::pair<int, float>> rndRst;
        std::vector<int> shifts;
        int defaultRefreshes = 0;
    };

    // Lanes as the main view builds them; menus opened from their strips' menu buttons,
    // in call-outs on the editor stand-in.
    struct LaneMenu : LaneFixture
    {
        // Runs before the fixture's members are destroyed, so a box left open by a failed
        // assertion is deleted while the editor that holds it still exists. Lanes local to the
        // test body are gone by then.
        ~LaneMenu() override  { closeCallOuts (editor); }

        // triggerClick posts the click instead of running it, so the menu exists only after the
        // message loop has run. The wait's own result is dropped: if no menu came, menu() gives
        // null, and callers must assert on that before using the pointer.
        LaneCtrlPanel* open (LaneBasePanel& lane)
        {
            lane.rightCtrlPanel.menuButton.triggerClick();
            pumpUntil ([this] { return menu() != nullptr; });
            return menu();
        }

        LaneCtrlPanel* menu()  { return callOutContent<LaneCtrlPanel> (editor); }

        // Waits for the box itself to leave the editor. The strip's menu button switches off
        // later, so a test that opens the same menu again has to wait for that too.
        bool closed()  { return pumpUntil ([this] { return findCallOut (editor) == nullptr; }); }

        // The short pump lets messages posted by the click be handled before the test reads any
        // result.
        static void click (juce::Button& b)
        {
            gui_test::deliverClick (b);
            pump (5);
        }
    };

    // Names the menu's controls without needing a menu, so that the table of expected bounds can
    // be written before the menus it is checked against are built.
    enum class Item
    {
        nudgeLeft, nudgeRight, randomize, density, high, low, maximum, minimum, reset, laneDefault, resetLocks, close
    };

    juce::Component& itemOf (LaneCtrlPanel& m, Item item)
    {
        switch (item)
        {
            case Item::nudgeLeft:   return m.nudgeLeftButton;
            case Item::nudgeRight:  return m.nudgeRightButton;
            case Item::randomize:   return m.randomizeButton;
            case Item::density:     return m.valueBoxes[LaneCtrlPanel::densityBox];
            case Item::high:        return m.valueBoxes[LaneCtrlPanel::highBox];
            case Item::low:         return m.valueBoxes[LaneCtrlPanel::lowBox];
            case Item::maximum:     return m.valueBoxes[LaneCtrlPanel::maximumBox];
            case Item::minimum:     return m.valueBoxes[LaneCtrlPanel::minimumBox];
            case Item::reset:       return m.resetButton;
            case Item::laneDefault: return m.valueBoxes[LaneCtrlPanel::defaultBox];
            case Item::resetLocks:  return m.resetLocksButton;
            case Item::close:       return m.closeButton;
        }
        // Not reached for the enumerators above, which each return from the switch; it gives the
        // function a result on every path.
        return m;
    }

    // Every point of a path, control points included.
    std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;
        // Control points are collected because a Bezier segment stays within the hull of its
        // points: if they all lie in one box, so does the curve between them. A curve's x1, y1 is
        // a control point, and its end comes last, in x2, y2 for a quadratic and x3, y3 for a
        // cubic.
        for (juce::Path::Iterator it (path); it.next();)
        {
            points.push_back ({ it.x1, it.y1 });
            if (it.elementType == juce::Path::Iterator::quadraticTo || it.elementType == juce::Path::Iterator::cubicTo)
                points.push_back ({ it.x2, it.y2 });
            if (it.elementType == juce::Path::Iterator::cubicTo)
                points.push_back ({ it.x3, it.y3 });
        }
        return points;
    }

    // All points lie in the boxes (with a pixel of slack for the glyph edges) and every
    // box holds some.
    void expectOutlineIn (const juce::Path& path, const std::vector<juce::Rectangle<int>>& boxes)
    {
        // A failed ASSERT leaves this helper only; the calling test goes on with its next check.
        const auto points = pointsOf (path);
        ASSERT_FALSE (points.empty());

        // Counting per box catches a caption that is missing or drawn in another caption's row.
        // The slack does not join neighbouring rows: boxes at y 108 and 140, each 28 high, grow to
        // 107..137 and 139..169.
        std::vector<int> hits (boxes.size(), 0);
        for (const auto p : points)
        {
            auto inside = false;
            for (size_t i = 0; i < boxes.size(); ++i)
                if (boxes[i].toFloat().expanded (1.0f).contains (p))
                {
                    inside = true;
                    ++hits[i];
                }
            EXPECT_TRUE (inside) << p.toString();
        }

        for (size_t i = 0; i < boxes.size(); ++i)
            EXPECT_GT (hits[i], 0) << boxes[i].toString();
    }
}

//==============================================================================
// The menu's geometry: worked out by hand from the row table (content 175 wide from x 8).
TEST_F (LaneFixture, MenuRowsAndBoxWidthsByLane)
{
    using R = juce::Rectangle<int>;
    // A default rectangle, 0 by 0 at the origin, which is what getBounds gives for a control that
    // was never placed.
    const R none;

    struct Case
    {
        const char* name;
        int height;
        // Controls left out of a lane's list are not checked for that lane, as with the nudge
        // buttons of pitch.
        std::vector<std::pair<Item, R>> bounds;
        std::vector<R> captions, headings;
    };

    // Rows end 8 above the menu's bottom, and the last one gives way. Gate has 271 - 8 - 240 = 23
    // left for it and velocity 450 - 8 - 420 = 22, while pitch has 27 and keeps the full 24. Value
    // boxes end at x 8 + 175 = 183 whatever their width, and the nudge pair splits 175 into 87 and
    // 88.
    const Case cases[] = {
        { "gate", 271,
          { { Item::nudgeLeft, { 8, 32, 87, 24 } }, { Item::nudgeRight, { 95, 32, 88, 24 } },
            { Item::randomize, { 8, 80, 175, 24 } }, { Item::density, { 131, 108, 52, 28 } },
            { Item::high, none }, { Item::low, none }, { Item::maximum, none }, { Item::minimum, none },
            { Item::reset, { 8, 160, 175, 24 } }, { Item::laneDefault, { 130, 188, 53, 28 } },
            { Item::resetLocks, { 8, 240, 175, 23 } }, { Item::close, none } },
          { { 8, 108, 80, 28 }, { 8, 188, 84, 28 } },
          { { 8, 8, 175, 16 } } },
        { "pitch", 343,
          { { Item::density, { 131, 108, 52, 28 } }, { Item::high, { 127, 140, 56, 28 } },
            { Item::low, { 127, 176, 56, 28 } }, { Item::maximum, none }, { Item::minimum, none },
            { Item::reset, { 8, 228, 175, 24 } }, { Item::laneDefault, { 127, 256, 56, 28 } },
            { Item::resetLocks, { 8, 308, 175, 24 } } },
          { { 8, 108, 80, 28 }, { 8, 140, 80, 28 }, { 8, 176, 80, 28 }, { 8, 256, 84, 28 } },
          { { 8, 8, 175, 16 } } },
        { "velocity", 450,
          { { Item::nudgeLeft, { 8, 32, 87, 24 } }, { Item::density, { 131, 108, 52, 28 } },
            { Item::high, { 131, 140, 52, 28 } }, { Item::low, { 131, 176, 52, 28 } },
            { Item::maximum, { 131, 252, 52, 28 } }, { Item::minimum, { 131, 288, 52, 28 } },
            { Item::reset, { 8, 340, 175, 24 } }, { Item::laneDefault, { 131, 368, 52, 28 } },
            { Item::resetLocks, { 8, 420, 175, 22 } }, { Item::close, none } },
          { { 8, 108, 80, 28 }, { 8, 140, 80, 28 }, { 8, 176, 80, 28 }, { 8, 252, 80, 28 }, { 8, 288, 80, 28 },
            { 8, 368, 84, 28 } },
          { { 8, 8, 175, 16 }, { 8, 228, 175, 16 } } },
    };

    auto gate = makeLane<StepOnOffLanePanel> ("B", 3, 0, 52);
    auto pitch = makeLane<PitchLanePanel> ("C", 0, 60, 52);
    auto velo = makeLane<VeloLanePanel> ("F", 4, 120, 68);
    // Must stay in the order of the cases, since both are read with the same index.
    LaneBasePanel* const lanes[] = { gate.get(), pitch.get(), velo.get() };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        auto& strip = lanes[i]->rightCtrlPanel;
        LaneCtrlPanel menu (strip, processor.globalData, strip.laneColour, strip.laneKind, false);
        menu.setAttachment (processor.prmTreeState, tree, strip.laneLetter);
        menu.setSize (RightCtrlPanel::menuWidth, c.height);

        for (const auto& [item, expected] : c.bounds)
            EXPECT_EQ (itemOf (menu, item).getBounds(), expected) << (int) item;

        expectOutlineIn (menu.captionPath.getPath(), c.captions);
        expectOutlineIn (menu.headingPath.getPath(), c.headings);

        // Laid out again from scratch: one copy of every outline.
        const auto captions = menu.captionPath.getPath();
        // JUCE calls resized() only when the size really changes, so the height goes up by one and
        // back. That lays the menu out twice more; a path that was added to and not cleared would
        // then differ from the copy.
        menu.setSize (RightCtrlPanel::menuWidth, c.height + 1);
        menu.setSize (RightCtrlPanel::menuWidth, c.height);
        EXPECT_EQ (menu.captionPath.getPath(), captions);
    }
}

TEST_F (LaneFixture, ANarrowMenuGivesTheCaptionsTheWholeWidth)
{
    auto velo = makeLane<VeloLanePanel> ("F", 4, 0, 68);
    auto& strip = velo->rightCtrlPanel;
    LaneCtrlPanel menu (strip, processor.globalData, strip.laneColour, strip.laneKind, false);
    menu.setAttachment (processor.prmTreeState, tree, "F");

    // Content 74 wide: no room for any value box.
    menu.setSize (90, 450);
    for (auto box : { LaneCtrlPanel::densityBox, LaneCtrlPanel::maximumBox, LaneCtrlPanel::defaultBox })
    {
        EXPECT_EQ (menu.valueBoxes[(size_t) box].getWidth(), 0) << box;
        // The box shrinks against the content's right edge, 8 + 74 = 82. The edge is checked as
        // well as the width because a box that was never placed would also be 0 wide.
        EXPECT_EQ (menu.valueBoxes[(size_t) box].getRight(), 82) << box;
    }
    // The row keeps the y of 340 it has in the full-width velocity menu: a narrower menu changes
    // widths, not row positions.
    EXPECT_EQ (menu.resetButton.getBounds(), juce::Rectangle<int> (8, 340, 74, 24));

    // Taller rows than there is room for get what is left, then nothing.
    menu.setSize (191, 200);
    // The content ends at 200 - 8 = 192. Rows that would start at 340 and 252 are held at that
    // edge with no height, while their x and width still come from the columns.
    EXPECT_EQ (menu.resetButton.getHeight(), 0);
    EXPECT_EQ (menu.resetButton.getY(), 192);
    EXPECT_EQ (menu.valueBoxes[LaneCtrlPanel::maximumBox].getBounds(), juce::Rectangle<int> (131, 192, 52, 0));
}

//==============================================================================
TEST_F (LaneFixture, ValueBoxesBeforeBindingAndOnEveryLane)
{
    auto gate = makeLane<StepOnOffLanePanel> ("B", 3, 0, 52);
    auto& strip = gate->rightCtrlPanel;
    LaneCtrlPanel menu (strip, processor.globalData, juce::Colour (0xffffafe4), 3, false);

    // The state before setAttachment: plain 0 to 100 boxes in whole steps, coloured with the
    // colour handed to the constructor and not the strip's own.
    for (const auto& box : menu.valueBoxes)
    {
        EXPECT_EQ (box.getRange(), juce::Range<double> (0.0, 100.0));
        EXPECT_DOUBLE_EQ (box.getInterval(), 1.0);
        EXPECT_EQ (box.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (box.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xffffafe4));
    }
    // The same lane colour with its alpha lowered to e6, 230 of 255 or about 0.9.
    EXPECT_EQ (menu.randomizeButton.findColour (juce::TextButton::textColourOffId), juce::Colour (0xe6ffafe4));
    EXPECT_EQ (menu.resetButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff4d5159));
    EXPECT_FALSE (menu.resetLocksButton.isEnabled());
    EXPECT_EQ (menu.valueBoxes[LaneCtrlPanel::defaultBox].getTooltip(),
               "Define the default value upon reset. Right click on a step will set it to the default value.");

    // Gate: density and default only; high and low stay unbound (no property appears).
    menu.setAttachment (processor.prmTreeState, tree, "B");
    // Binding writes a missing property into the tree, so a property that is still absent shows
    // that its box was not bound.
    EXPECT_FALSE (tree.hasProperty ("B_g"));
    EXPECT_FALSE (tree.hasProperty ("B_f"));
    // Still the range from before binding.
    EXPECT_EQ (menu.valueBoxes[LaneCtrlPanel::highBox].getRange(), juce::Range<double> (0.0, 100.0));
    EXPECT_EQ (menu.attachments[LaneCtrlPanel::maximumBox], nullptr);
}

TEST_F (LaneFixture, BoundValueTextsRangesAndDoubleClickValues)
{
    using Box = LaneCtrlPanel::ValueBox;

    struct TextCase
    {
        const char* letter;
        Box box;
        // Given to the box's text function and never set on the box. For the velocity default,
        // 0.79 x 127 = 100.33 is shown as 100.
        double value;
        const char* text;
    };

    // value x 100 rounded down; "ON" only above one half; CC whole steps; velocities as
    // they play (0.5 x 127 = 63.5 rounds to the even 64).
    const TextCase texts[] = {
        { "F", LaneCtrlPanel::densityBox, 1.0, "100" }, { "F", LaneCtrlPanel::densityBox, 0.999, "99" },
        { "F", LaneCtrlPanel::densityBox, 0.0, "0" },   { "B", LaneCtrlPanel::defaultBox, 0.0, "OFF" },
        { "B", LaneCtrlPanel::defaultBox, 0.5, "OFF" }, { "B", LaneCtrlPanel::defaultBox, 0.51, "ON" },
        { "J", LaneCtrlPanel::defaultBox, 0.51, "ON" }, { "F", LaneCtrlPanel::defaultBox, 0.79, "100" },
        { "F", LaneCtrlPanel::highBox, 1.0, "127" },    { "F", LaneCtrlPanel::lowBox, 0.0, "0" },
        { "K", LaneCtrlPanel::highBox, 1.0, "127" },    { "K", LaneCtrlPanel::defaultBox, 64.0, "64" },
        { "F", LaneCtrlPanel::maximumBox, 0.5, "64" },  { "K", LaneCtrlPanel::minimumBox, 1.0, "127" },
    };

    struct DefaultCase
    {
        const char* letter;
        double doubleClick;
        // An interval of 0 means a continuous value; K moves in whole steps from 0 to 127.
        double rangeEnd, interval;
    };

    // The binder stores a float default as its shortest decimal: 0.26, not 0.2599999905.
    const DefaultCase defaults[] = { { "B", 0.0, 1.0, 0.0 }, { "J", 0.0, 1.0, 0.0 }, { "C", 0.26, 1.0, 0.0 },
                                     { "F", 0.79, 1.0, 0.0 }, { "K", 0.0, 127.0, 1.0 } };

    auto velo = makeLane<VeloLanePanel> ("F", 4, 0, 68);
    auto& strip = velo->rightCtrlPanel;
    // Strip, colour and kind stay those of the velocity lane for every letter, so a difference
    // between two menus can come only from the letter they are bound to.
    const auto makeMenu = [&] (const char* letter)
    {
        auto m = std::make_unique<LaneCtrlPanel> (strip, processor.globalData, strip.laneColour, 4, false);
        m->setAttachment (processor.prmTreeState, tree, letter);
        return m;
    };

    for (const auto& c : texts)
    {
        auto m = makeMenu (c.letter);
        auto& box = m->valueBoxes[(size_t) c.box];
        EXPECT_EQ (box.getTextFromValue (c.value), c.text) << c.letter << " box " << (int) c.box << " at " << c.value;
    }

    for (const auto& c : defaults)
    {
        SCOPED_TRACE (c.letter);
        auto m = makeMenu (c.letter);
        const auto& box = m->valueBoxes[LaneCtrlPanel::defaultBox];
        EXPECT_TRUE (box.isDoubleClickReturnEnabled());
        EXPECT_DOUBLE_EQ (box.getDoubleClickReturnValue(), c.doubleClick);
        EXPECT_EQ (box.getRange(), juce::Range<double> (0.0, c.rangeEnd));
        EXPECT_DOUBLE_EQ (box.getInterval(), c.interval);
        // Density returns to full on a double click, whichever of these letters is bound.
        EXPECT_DOUBLE_EQ (m->valueBoxes[LaneCtrlPanel::densityBox].getDoubleClickReturnValue(), 1.0);
    }

    // The pitch boxes name the note a step of that value plays, as the pitch steps do.
    auto pitch = makeLane<PitchLanePanel> ("C", 0, 80, 52);
    auto m = makeMenu ("C");
    // The expected text is taken from a real pitch step and not written out, so the menu and the
    // steps cannot come to name notes differently without this failing.
    auto& step = pitch->stepPanel.stepEditor.steps[0];
    for (double v : { 0.0, 0.26, 0.5, 1.0 })
        for (auto box : { LaneCtrlPanel::defaultBox, LaneCtrlPanel::highBox, LaneCtrlPanel::lowBox })
            EXPECT_EQ (m->valueBoxes[(size_t) box].getTextFromValue (v), step.getTextFromValue (v)) << v;
}

TEST_F (LaneFixture, BindingCreatesMissingPropertiesOutsideTheHistoryAndEditsAreUndoable)
{
    auto pitch = makeLane<PitchLanePanel> ("C", 0, 0, 52);
    // Removed after the lane was bound, so that only the menu's own binding can bring it back.
    tree.removeProperty ("C_e", nullptr);
    // Building the lane may have left entries in the history; with those gone, canUndo() below
    // speaks for the menu's binding alone.
    undo().clearUndoHistory();

    auto& strip = pitch->rightCtrlPanel;
    LaneCtrlPanel menu (strip, processor.globalData, strip.laneColour, 0, false);
    menu.setAttachment (processor.prmTreeState, tree, "C");
    EXPECT_DOUBLE_EQ (number (tree, "C_e"), 0.26);
    EXPECT_FALSE (undo().canUndo());

    auto& density = menu.valueBoxes[LaneCtrlPanel::densityBox];
    // Starts a separate step, so the undo below takes back this edit and nothing before it.
    undo().beginNewTransaction();
    density.setValue (0.4, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (number (tree, "C_d"), 0.4);
    undo().undo();
    // The undo changes the tree, and the box follows through the message loop. 1.0 is the density
    // it showed before the edit.
    EXPECT_TRUE (pumpUntil ([&] { return density.getValue() == 1.0; }));

    // The limits follow their host parameters both ways.
    auto velo = makeLane<VeloLanePanel> ("F", 4, 60, 68);
    LaneCtrlPanel veloMenu (velo->rightCtrlPanel, processor.globalData, velo->rightCtrlPanel.laneColour, 4, false);
    veloMenu.setAttachment (processor.prmTreeState, tree, "F");
    auto& maximum = veloMenu.valueBoxes[LaneCtrlPanel::maximumBox];
    EXPECT_DOUBLE_EQ (maximum.getValue(), 1.0);
    // The synchronous notification makes the box write to its parameter before setValue returns,
    // so the next line needs no wait. The opposite direction, from host to box, does need one.
    maximum.setValue (0.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.prmTreeState.getParameter ("F_i")->getValue(), 0.5f);
    processor.prmTreeState.getParameter ("F_h")->setValueNotifyingHost (0.25f);
    EXPECT_TRUE (pumpUntil ([&] { return veloMenu.valueBoxes[LaneCtrlPanel::minimumBox].getValue() == 0.25; }));
}

//==============================================================================
TEST_F (LaneMenu, ButtonsPassTheirModeAndValueToTheLane)
{
    // Set before the lane and menu are bound, so both start from these values. They all differ, so
    // a button that read the wrong box, such as high with its 0.9, would be noticed; 0.25 and 0.5
    // are exact as floats and can be compared with ==.
    tree.setProperty ("F_d", 0.25, nullptr);
    tree.setProperty ("F_e", 0.5, nullptr);
    tree.setProperty ("F_g", 0.9, nullptr);
    auto velo = makeLane<RecordingVelo> ("F", 4, 0, 68);
    auto* m = open (*velo);
    ASSERT_NE (m, nullptr);

    click (m->nudgeLeftButton);
    click (m->nudgeRightButton);
    // Left is passed as 0 and right as 1.
    EXPECT_EQ (velo->shifts, (std::vector<int> { 0, 1 }));

    click (m->randomizeButton);
    click (m->resetButton);
    ASSERT_EQ (velo->rndRst.size(), 2u);
    // Randomize sends mode 0 with the density, reset sends mode 1 with the lane default.
    EXPECT_EQ (velo->rndRst[0], std::make_pair (0, 0.25f));
    EXPECT_EQ (velo->rndRst[1], std::make_pair (1, 0.5f));
}

TEST_F (LaneMenu, TenQuickChangesOfTheDefaultGiveOneLaneRefresh)
{
    auto velo = makeLane<RecordingVelo> ("F", 4, 0, 68);
    auto* m = open (*velo);
    ASSERT_NE (m, nullptr);

    auto& box = m->valueBoxes[LaneCtrlPanel::defaultBox];
    for (int i = 1; i <= 10; ++i)
    {
        // Every change leaves the delay running. The message loop does not run inside this for
        // loop, so the timer cannot fire between changes and the count below must still be 0.
        box.setValue (0.05 * i, juce::sendNotificationSync);
        EXPECT_TRUE (m->isTimerRunning (LaneCtrlPanel::defaultChangeTimer));
    }
    EXPECT_EQ (velo->defaultRefreshes, 0);

    EXPECT_TRUE (pumpUntil ([&] { return velo->defaultRefreshes > 0; }));
    // The wait above ends at the first refresh; running on gives a second one time to show up.
    pump (100);
    EXPECT_EQ (velo->defaultRefreshes, 1);
    // The last value of the loop, 0.05 x 10: the tree has it although the lane was refreshed once.
    EXPECT_DOUBLE_EQ (number (tree, "F_e"), 0.5);
}

TEST_F (LaneMenu, ResetLocksOnlyInLockModeAndOutsideTheUndoHistory)
{
    auto velo = makeLane<VeloLanePanel> ("F", 4, 0, 68);
    const auto& locks = velo->stepPanel.stepEditor.locks;

    struct Case
    {
        int lockMode;
        bool enabled;
        // What each of the 16 lock properties holds after the click: still 1 when the button is
        // disabled, 0 when it is enabled.
        int locksAfter;
    };

    for (const auto c : { Case { 0, false, 1 }, Case { 1, true, 0 } })
    {
        SCOPED_TRACE (c.lockMode);
        processor.modelTree.setProperty ("A_x", c.lockMode, nullptr);
        for (int i = 0; i < 16; ++i)
            tree.setProperty ("F_d" + juce::String (i), 1, nullptr);
        // The lock buttons follow the tree through the message loop. Waiting for the first and
        // last to show their lock keeps the later check on button 15 from passing on an old state.
        ASSERT_TRUE (pumpUntil ([&] { return locks[15].getToggleState() && locks[0].getToggleState(); }));
        // The locks were set without an undo manager, so once the history is empty anything
        // undoable must come from opening the menu or clicking reset.
        undo().clearUndoHistory();

        auto* m = open (*velo);
        ASSERT_NE (m, nullptr);
        EXPECT_EQ (editor.stepLockMode, c.enabled);
        EXPECT_EQ (m->resetLocksButton.isEnabled(), c.enabled);

        click (m->resetLocksButton);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ ((int) tree.getProperty ("F_d" + juce::String (i)), c.locksAfter) << i;
        EXPECT_FALSE (undo().canUndo());
        EXPECT_TRUE (pumpUntil ([&] { return locks[15].getToggleState() == (c.locksAfter == 1); }));

        click (m->closeButton);
        ASSERT_TRUE (closed());
        // The menu button stays on for a while after the box is gone, and the next pass opens from
        // this same button, so it has to be off first.
        ASSERT_TRUE (pumpUntil ([&] { return ! velo->rightCtrlPanel.menuButton.getToggleState(); }));
    }
}

//==============================================================================
TEST (RightCtrlPanel, MenuScaleTargetAndArrowSize)
{
    struct Case
    {
        bool open;
        float editorScale;
        juce::Rectangle<int> button;
        // The editor's scale, multiplied by 0.86 when the first field is false.
        float scale;
        // One pixel wide at the scaled button's left edge. For scale 0.8, 25.6 about 1116 starts
        // at 1103.2 and 38.4 about 224 runs from 204.8 to 243.2, giving x 1103, y 204 and height
        // 244 - 204 = 40.
        juce::Rectangle<int> target;
        // 12 times the scale but at least 10: 0.86 gives 10.32, while 0.8 would give 9.6 and 0.6
        // would give 7.2, so both end at 10.
        float arrow;
    };

    // The button scaled about (left + w / 2, top + h / 2); its smallest integer container's
    // left edge. 0.86 x 32 = 27.52 about 1116 gives 1102.24 to 1129.76; 0.86 x 48 = 41.28
    // about 224 gives 203.36 to 244.64.
    const Case cases[] = {
        { true, 1.0f, { 1100, 200, 32, 48 }, 1.0f, { 1100, 200, 1, 48 }, 12.0f },
        { false, 1.0f, { 1100, 200, 32, 48 }, 0.86f, { 1102, 203, 1, 42 }, 10.32f },
        { true, 0.8f, { 1100, 200, 32, 48 }, 0.8f, { 1103, 204, 1, 40 }, 10.0f },
        { true, 0.6f, { 1100, 200, 32, 48 }, 0.6f, { 1106, 209, 1, 30 }, 10.0f },
    };

    for (const auto& c : cases)
    {
        // Works from plain numbers, so this test needs no fixture, lane or message loop.
        const auto p = RightCtrlPanel::placeMenu (c.button, c.open, c.editorScale);
        EXPECT_FLOAT_EQ (p.scale, c.scale);
        EXPECT_EQ (p.target, c.target) << c.scale;
        EXPECT_FLOAT_EQ (p.arrowSize, c.arrow);
    }
}

TEST_F (LaneMenu, EachLaneOpensItsMenuAtItsSizeAndTheEditorsScale)
{
    // Owns the five lanes and has to live to the end of the test, since the cases hold bare
    // pointers into it.
    const auto lanes = makeFiveLanes();

    struct Case
    {
        LaneBasePanel* lane;
        int height;
    };

    const Case cases[] = { { lanes.gate.get(), 271 }, { lanes.pitch.get(), 343 }, { lanes.slide.get(), 271 },
                           { lanes.velo.get(), 450 }, { lanes.cc.get(), 450 } };

    // Open: the editor is as high as with its bottom area.
    editor.setSize (1205, 574);
    processor.modelTree.setProperty ("A_z", 0, nullptr);
    for (const auto& c : cases)
    {
        auto* m = open (*c.lane);
        ASSERT_NE (m, nullptr) << c.height;
        EXPECT_EQ (m->getBounds().getWidth(), 191);
        EXPECT_EQ (m->getHeight(), c.height);
        // At a width of 1205 the editor's scale is exactly 1, so an open editor leaves the menu
        // untransformed.
        EXPECT_TRUE (m->getTransform().isIdentity());
        EXPECT_EQ (m->laneKind, c.lane->rightCtrlPanel.laneKind);

        auto* box = findCallOut (editor);
        EXPECT_EQ (box->findColour (juce::BubbleComponent::backgroundColourId), juce::Colours::transparentBlack);
        EXPECT_EQ (box->findColour (juce::BubbleComponent::outlineColourId), juce::Colours::transparentBlack);
        // Holds for the 450 high menus because the editor was made 574 high; the fixture's 413
        // would be too low for them.
        EXPECT_TRUE (editor.getLocalBounds().contains (box->getBounds()));

        closeCallOuts (editor);
        // The velocity lane's menu is opened a second time after this loop, which needs its button
        // to be off again.
        EXPECT_TRUE (pumpUntil ([&] { return ! c.lane->rightCtrlPanel.menuButton.getToggleState(); }));
    }

    // Folded: 0.86 of the editor's scale, about 164 x 387 on the editor.
    processor.modelTree.setProperty ("A_z", 1, nullptr);
    auto* m = open (*lanes.velo);
    ASSERT_NE (m, nullptr);
    EXPECT_EQ (m->getTransform(), juce::AffineTransform::scale (0.86f));
    // getLocalArea takes in the transforms between menu and editor, so this is the size as drawn:
    // 191 x 0.86 = 164.26 and 450 x 0.86 = 387.
    const auto drawn = editor.getLocalArea (m, m->getLocalBounds().toFloat());
    EXPECT_NEAR (drawn.getWidth(), 164.26f, 0.01f);
    EXPECT_NEAR (drawn.getHeight(), 387.0f, 0.01f);
}

TEST_F (LaneMenu, ClosingHandsTheMenuButtonBackAfterTheMenuIsGone)
{
    auto pitch = makeLane<PitchLanePanel> ("C", 0, 0, 52);
    auto& strip = pitch->rightCtrlPanel;

    auto* m = open (*pitch);
    ASSERT_NE (m, nullptr);
    EXPECT_TRUE (strip.menuButton.getToggleState());
    EXPECT_FALSE (strip.isTimerRunning (RightCtrlPanel::menuButtonOffTimer));

    // Read as the menu goes, before the loop can run the strip's 200 ms delay.
    struct AtDeletion : juce::ComponentListener
    {
        explicit AtDeletion (RightCtrlPanel& s) : strip (s) {}

        // Called from juce::Component's destructor, when the menu's own destructor has already
        // run, so whatever that did to the strip can be seen here.
        void componentBeingDeleted (juce::Component&) override
        {
            seen = true;
            buttonOn = strip.menuButton.getToggleState();
            delayRunning = strip.isTimerRunning (RightCtrlPanel::menuButtonOffTimer);
        }

        RightCtrlPanel& strip;
        // Tells a callback that never came apart from one that read false.
        bool seen = false, buttonOn = false, delayRunning = false;
    } atDeletion (strip);
    m->addComponentListener (&atDeletion);

    click (m->closeButton);
    ASSERT_TRUE (closed());
    ASSERT_TRUE (atDeletion.seen);
    // At this moment the button is still on with its delay running; it goes off only when the
    // delay has passed, after the menu is deleted.
    EXPECT_TRUE (atDeletion.buttonOn);
    EXPECT_TRUE (atDeletion.delayRunning);
    EXPECT_TRUE (pumpUntil ([&] { return ! strip.menuButton.getToggleState(); }));

    // A click outside the call-out closes it the same way.
    m = open (*pitch);
    ASSERT_NE (m, nullptr);
    // JUCE makes this call on the modal component when a click lands outside it. The open call-out
    // is that component, so no real pointer event is needed.
    juce::Component::getCurrentlyModalComponent()->inputAttemptWhenModal();
    ASSERT_TRUE (closed());
    EXPECT_TRUE (pumpUntil ([&] { return ! strip.menuButton.getToggleState(); }));
}

// The call-out is not the editor's: it can outlive the lanes.
TEST_F (LaneMenu, AMenuWhoseStripIsGoneDoesNothing)
{
    auto velo = makeLane<RecordingVelo> ("F", 4, 0, 68);
    // Enables the reset locks button. Without lock mode a click on it would do nothing anyway and
    // prove nothing here.
    processor.modelTree.setProperty ("A_x", 1, nullptr);
    auto* m = open (*velo);
    ASSERT_NE (m, nullptr);
    // A lock for the reset to clear: were the click to get through, this would turn 0.
    tree.setProperty ("F_d3", 1, nullptr);

    // Destroys the lane and its strip while the call-out stays open, so m remains valid and the
    // menu's pointer to the strip reads as null.
    velo.reset();
    EXPECT_TRUE (m->rightCtrlPanel == nullptr);
    EXPECT_EQ (m->findLane(), nullptr);

    // The recorder died with the lane, so what can be checked is that the clicks return normally
    // and that the lock stays set.
    for (auto* b : { &m->nudgeLeftButton, &m->nudgeRightButton, &m->randomizeButton, &m->resetButton,
                     &m->resetLocksButton })
        click (*b);
    EXPECT_EQ ((int) tree.getProperty ("F_d3"), 1);

    // Lets the delayed refresh come due with no lane to refresh; waiting for the timer to stop
    // makes sure that has happened before the menu is closed.
    m->valueBoxes[LaneCtrlPanel::defaultBox].setValue (0.3, juce::sendNotificationSync);
    ASSERT_TRUE (pumpUntil ([&] { return ! m->isTimerRunning (LaneCtrlPanel::defaultChangeTimer); }));

    // Closing has to work without a strip whose button could be switched off.
    click (m->closeButton);
    EXPECT_TRUE (closed());
}
