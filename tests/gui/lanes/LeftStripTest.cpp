/*
 * Builds lanes inside a test editor and checks the strip at their left end: where its controls
 * sit, how the controller-number box looks, and how the direction chooser opens, writes and
 * closes. The tests call the mouse handlers directly, then look for the chooser among the editor's
 * children and read the chosen mode from the tree property C_b. Parameter changes and button
 * clicks may take effect only once messages run, so those tests pump the message loop before they
 * check.
 */
#include "gui/lanes/LaneTestSupport.h"

namespace
{
    using namespace lane_test;

    // Two lanes in one editor, so that a chooser opened from one strip can be seen to replace the
    // other's.
    struct Chooser : LaneFixture
    {
        Chooser()
        {
            pitch = makeLane<PitchLanePanel> ("C", 0, 53, 52);
            velo = makeLane<VeloLanePanel> ("F", 4, 189, 68);
        }

        // Searches the editor's direct children only, so a chooser counts as open just while the
        // editor is its parent; null means none is open.
        juce::Component* open() const  { return editor.findChildWithID (LeftCtrlPanel::chooserId); }

        // Sends the mouse-down alone, with no release, so opening and closing must both happen on
        // the press.
        static void press (LeftCtrlPanel& strip)
        {
            strip.dirBox.mouseDown (mouseEvent (strip.dirBox, { 16.0f, 16.0f }, leftButton));
        }

        // Members of the derived fixture, so the lanes are destroyed before whatever LaneFixture
        // itself holds.
        std::unique_ptr<PitchLanePanel> pitch;
        std::unique_ptr<VeloLanePanel> velo;
    };
}

TEST_F (LaneFixture, LeftStripLayoutByLaneHeight)
{
    // The caption is the lane height less 30 (52 gives 22, 68 gives 38), and the 32-high direction
    // box is centred: (52 - 32) / 2 = 10 and (68 - 32) / 2 = 18.
    struct Case { int height; juce::Rectangle<int> caption, dir; };
    const Case cases[] = { { 52, { 16, 15, 90, 22 }, { 122, 10, 32, 32 } },
                           { 68, { 16, 15, 90, 38 }, { 122, 18, 32, 32 } } };

    auto pitch = makeLane<PitchLanePanel> ("C", 0, 0, 52);
    for (const auto& c : cases)
    {
        pitch->setSize (1205, c.height);
        EXPECT_EQ (pitch->leftCtrlPanel.nameLabel.getBounds(), c.caption) << c.height;
        EXPECT_EQ (pitch->leftCtrlPanel.dirBox.getBounds(), c.dir) << c.height;
    }

    // The CC lane has its own layout: the number box takes the caption's place, the caption keeps
    // empty bounds, and the direction box sits at 19, not at the 18 of the other 68-high lane.
    auto cc = makeLane<CcLanePanel> ("K", 9, 100, 68);
    EXPECT_EQ (cc->leftCtrlPanel.ccBox.getBounds(), juce::Rectangle<int> (8, 19, 91, 32));
    EXPECT_EQ (cc->leftCtrlPanel.dirBox.getBounds(), juce::Rectangle<int> (122, 19, 32, 32));
    EXPECT_EQ (cc->leftCtrlPanel.nameLabel.getBounds(), juce::Rectangle<int>());

    // Smaller than its margins: zero sizes, never negative ones.
    cc->leftCtrlPanel.setSize (5, 10);
    EXPECT_EQ (cc->leftCtrlPanel.ccBox.getWidth(), 0);
    EXPECT_EQ (cc->leftCtrlPanel.ccBox.getHeight(), 0);
    pitch->leftCtrlPanel.setSize (5, 10);
    EXPECT_EQ (pitch->leftCtrlPanel.nameLabel.getWidth(), 0);
    EXPECT_EQ (pitch->leftCtrlPanel.nameLabel.getHeight(), 0);
}

// The CC lane's controller-number box: the lane colour (theme entry 8, 0xffffe484) for its
// text, background and hover base, a four-way drag cursor, and the text drawn on nothing
// of its own (transparent thumb and track, no text box).
TEST_F (LaneFixture, CcNumberBoxIsStyledInTheLaneColourWithTheFourWayCursor)
{
    auto cc = makeLane<CcLanePanel> ("K", 9, 0, 68);
    auto& strip = cc->leftCtrlPanel;
    // Ties the box to the parameter K_y; the text check further down relies on it.
    strip.setAttachment2 (processor.prmTreeState, "K");
    auto& box = strip.ccBox;

    const juce::Colour laneColour (0xffffe484);
    EXPECT_TRUE (box.getMouseCursor() == juce::MouseCursor::UpDownLeftRightResizeCursor);
    // The cast below would convert an int or a string too, so the stored type is checked first.
    EXPECT_TRUE (box.getProperties()["fontsize"].isDouble());
    EXPECT_DOUBLE_EQ ((double) box.getProperties()["fontsize"], 0.8);

    const std::pair<int, juce::Colour> colours[] = {
        { juce::Slider::backgroundColourId, laneColour },
        { juce::Slider::textBoxBackgroundColourId, laneColour },
        { juce::Slider::textBoxTextColourId, laneColour },
        { juce::Slider::thumbColourId, juce::Colour (0x00000000) },
        { juce::Slider::trackColourId, juce::Colour (0x00000000) },
        { juce::Slider::textBoxOutlineColourId, juce::Colour (0xff707070) },
        { juce::Slider::textBoxHighlightColourId, juce::Colour (0xff909090) },
    };
    for (const auto& [id, colour] : colours)
    {
        // findColour falls back to the look-and-feel's colour, so equality alone would not prove
        // that the box sets its own.
        EXPECT_TRUE (box.isColourSpecified (id)) << juce::String::toHexString (id);
        EXPECT_EQ (box.findColour (id), colour) << juce::String::toHexString (id);
    }

    EXPECT_EQ (box.baseColour, laneColour);
    EXPECT_FLOAT_EQ (box.bright, 0.06f);

    // At rest: the number in the lane colour on nothing, no arrows, no frame.
    processor.prmTreeState.getParameter ("K_y")->setValueNotifyingHost (8.0f / 128.0f);
    // 8 / 128 is the parameter's plain value 8, which stands for controller 7. The snapshot must
    // wait until the box has taken the value over.
    ASSERT_TRUE (pumpUntil ([&] { return box.getTextFromValue (box.getValue()) == "CC 7"; }));
    const auto atRest = box.createComponentSnapshot (box.getLocalBounds(), false);
    gui_test::ImageOnFailure restImage (atRest, "cc-box-at-rest");
    // The rightmost 18 units are the arrows' column: of a box 91 wide, 73 are left for the text.
    const auto textArea = juce::Rectangle<int> (0, 0, box.getWidth() - 18, box.getHeight());
    const auto arrowArea = juce::Rectangle<int> (box.getWidth() - 18, 0, 18, box.getHeight());
    EXPECT_GT (gui_test::countPixels (atRest, textArea, gui_test::near (laneColour, 2)), 20);
    EXPECT_EQ (gui_test::countPixels (atRest, arrowArea, gui_test::notTransparent()), 0);
    EXPECT_EQ (gui_test::countPixels (atRest, atRest.getBounds(), gui_test::near (juce::Colour (0xff707070), 8)), 0);
    // Two opposite corners stand for the background, which has a colour set but must not be
    // painted at rest.
    EXPECT_FALSE (atRest.getPixelAt (0, 0).getAlpha() > 0);
    EXPECT_FALSE (atRest.getPixelAt (box.getWidth() - 1, box.getHeight() - 1).getAlpha() > 0);

    // Hovered: the background brightens from the lane colour (255 - (255 - c) / 1.06,
    // truncated: 0xffffe58a) and the arrows show in the lane colour.
    gui_test::enter (box);
    // The hover fade runs on the box's timer; before it stops, the colour could still be an
    // intermediate one.
    ASSERT_TRUE (pumpUntil ([&] { return ! box.isTimerRunning(); }));
    // Green 228 gives 255 - 27 / 1.06 = 229.5, so 229 (0xe5); blue 132 gives 255 - 123 / 1.06 =
    // 138.96, so 138 (0x8a). Red is at 255 already.
    EXPECT_EQ (box.findColour (juce::Slider::backgroundColourId), juce::Colour (0xffffe58a));
    const auto hovered = box.createComponentSnapshot (box.getLocalBounds(), false);
    gui_test::ImageOnFailure hoverImage (hovered, "cc-box-hovered");
    EXPECT_GT (gui_test::countPixels (hovered, arrowArea, gui_test::near (laneColour, 40)), 4);
}

TEST_F (Chooser, OpensBelowTheDirectionControlAtTheEditorsScale)
{
    press (pitch->leftCtrlPanel);
    auto* chooser = open();
    ASSERT_NE (chooser, nullptr);
    // The chooser is the strip's own member, added to the editor while open, not a component made
    // for each press.
    ASSERT_EQ (chooser, &pitch->leftCtrlPanel.dirSelWindow);

    // The chooser is the editor's child, so the direction box is converted to editor coordinates
    // first. Both offsets are truncated: 1.65 becomes 1, not 2.
    const auto dir = editor.getLocalArea (&pitch->leftCtrlPanel.dirBox, pitch->leftCtrlPanel.dirBox.getLocalBounds());
    // 1205 x 0.094 = 113.27, 413 x 0.004 = 1.65, 1205 x 0.239006 = 288.002 and a sixth of it 48.
    EXPECT_EQ (chooser->getBounds(), juce::Rectangle<int> (dir.getX() - 113, dir.getBottom() + 1, 288, 48));
    EXPECT_EQ (chooser->getProperties()["prmindex"], juce::var (0));

    const auto& buttons = pitch->leftCtrlPanel.dirSelWindow.dirButtons;
    // Five buttons of 47 end at 235, and the last takes the remaining 53, so the row fills the 288
    // exactly.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (buttons[(size_t) i].getWidth(), 47) << i;
    EXPECT_EQ (buttons[5].getWidth(), 53);
    EXPECT_EQ (buttons[5].getX(), 235);
    EXPECT_TRUE (buttons[0].getToggleState());
    EXPECT_EQ (buttons[4].findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffedaf91));

    // A second press on the same control closes it.
    press (pitch->leftCtrlPanel);
    EXPECT_EQ (open(), nullptr);
    EXPECT_FALSE (pitch->leftCtrlPanel.dirSelWindow.isVisible());
    // Closing without a choice leaves the direction as it was.
    EXPECT_DOUBLE_EQ (number (tree, "C_b"), 0.0);
}

TEST_F (Chooser, ChoosingAModeWritesTheDirectionAsOneUndoableChangeAndCloses)
{
    press (pitch->leftCtrlPanel);
    auto& random = pitch->leftCtrlPanel.dirSelWindow.dirButtons[4];
    ASSERT_EQ (random.getTooltip(), "Play mode: Random.");

    // Starts a fresh transaction, so that the count below holds nothing from the setup and the
    // undo takes back the choice alone.
    undo().beginNewTransaction();
    random.triggerClick();
    // triggerClick only posts the click, so the tree must not be read until the chooser has gone.
    ASSERT_TRUE (pumpUntil ([&] { return open() == nullptr; }));
    EXPECT_DOUBLE_EQ (number (tree, "C_b"), 4.0);
    EXPECT_EQ (undo().getNumActionsInCurrentTransaction(), 1);

    press (pitch->leftCtrlPanel);
    // Reopening has to read the mode from the tree again, or the marks of the first opening would
    // remain.
    EXPECT_TRUE (random.getToggleState());
    EXPECT_FALSE (pitch->leftCtrlPanel.dirSelWindow.dirButtons[0].getToggleState());

    undo().undo();
    EXPECT_DOUBLE_EQ (number (tree, "C_b"), 0.0);
}

TEST_F (Chooser, OneChooserAtATimeAndLayoutPassesCloseIt)
{
    press (pitch->leftCtrlPanel);
    press (velo->leftCtrlPanel);
    EXPECT_EQ (open(), &velo->leftCtrlPanel.dirSelWindow);
    // Replaced means detached from the editor, not merely hidden behind the newer one.
    EXPECT_EQ (pitch->leftCtrlPanel.dirSelWindow.getParentComponent(), nullptr);
    // Each chooser keeps its own lane's colour.
    EXPECT_EQ (pitch->leftCtrlPanel.dirSelWindow.dirButtons[0].findColour (juce::TextButton::buttonOnColourId),
               juce::Colour (0xffedaf91));
    EXPECT_EQ (velo->leftCtrlPanel.dirSelWindow.dirButtons[0].findColour (juce::TextButton::buttonOnColourId),
               juce::Colour (0xfff6c481));

    // The main view's layout pass closes whatever chooser is open.
    pitch->leftCtrlPanel.closeDirSelWindow();
    // The call went to the pitch strip while the velocity strip's chooser was open, so closing is
    // not limited to a strip's own chooser.
    EXPECT_EQ (open(), nullptr);

    press (velo->leftCtrlPanel);
    ASSERT_NE (open(), nullptr);
    // setSize triggers a layout only if the size changes, hence a new width with the height left
    // at 68.
    velo->setSize (1000, 68);
    EXPECT_EQ (open(), nullptr);
}

TEST_F (Chooser, WithoutAnEditorThePressDoesNothing)
{
    // This panel is never added to an editor and gets an invalid tree, so the press finds no
    // parent for the chooser and has to leave it hidden and detached.
    PitchLanePanel alone (processor.globalData, juce::ValueTree());
    alone.setSize (1205, 52);
    press (alone.leftCtrlPanel);
    EXPECT_FALSE (alone.leftCtrlPanel.dirSelWindow.isVisible());
    EXPECT_EQ (alone.leftCtrlPanel.dirSelWindow.getParentComponent(), nullptr);
}
