#include "gui/lanes/LaneTestSupport.h"

namespace
{
    using namespace lane_test;

    struct Chooser : LaneFixture
    {
        Chooser()
        {
            pitch = makeLane<PitchLanePanel> ("C", 0, 53, 52);
            velo = makeLane<VeloLanePanel> ("F", 4, 189, 68);
        }

        juce::Component* open() const  { return editor.findChildWithID (LeftCtrlPanel::chooserId); }

        static void press (LeftCtrlPanel& strip)
        {
            strip.dirBox.mouseDown (mouseEvent (strip.dirBox, { 16.0f, 16.0f }, leftButton));
        }

        std::unique_ptr<PitchLanePanel> pitch;
        std::unique_ptr<VeloLanePanel> velo;
    };
}

TEST_F (LaneFixture, LeftStripLayoutByLaneHeight)
{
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

TEST_F (Chooser, OpensBelowTheDirectionControlAtTheEditorsScale)
{
    press (pitch->leftCtrlPanel);
    auto* chooser = open();
    ASSERT_NE (chooser, nullptr);
    ASSERT_EQ (chooser, &pitch->leftCtrlPanel.dirSelWindow);

    const auto dir = editor.getLocalArea (&pitch->leftCtrlPanel.dirBox, pitch->leftCtrlPanel.dirBox.getLocalBounds());
    // 1205 x 0.094 = 113.27, 413 x 0.004 = 1.65, 1205 x 0.239006 = 288.002 and a sixth of it 48.
    EXPECT_EQ (chooser->getBounds(), juce::Rectangle<int> (dir.getX() - 113, dir.getBottom() + 1, 288, 48));
    EXPECT_EQ (chooser->getProperties()["prmindex"], juce::var (0));

    const auto& buttons = pitch->leftCtrlPanel.dirSelWindow.dirButtons;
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
    EXPECT_DOUBLE_EQ (number (tree, "C_b"), 0.0);
}

TEST_F (Chooser, ChoosingAModeWritesTheDirectionAsOneUndoableChangeAndCloses)
{
    press (pitch->leftCtrlPanel);
    auto& random = pitch->leftCtrlPanel.dirSelWindow.dirButtons[4];
    ASSERT_EQ (random.getTooltip(), "Play mode: Random.");

    undo().beginNewTransaction();
    random.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return open() == nullptr; }));
    EXPECT_DOUBLE_EQ (number (tree, "C_b"), 4.0);
    EXPECT_EQ (undo().getNumActionsInCurrentTransaction(), 1);

    press (pitch->leftCtrlPanel);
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
    EXPECT_EQ (pitch->leftCtrlPanel.dirSelWindow.getParentComponent(), nullptr);
    // Each chooser keeps its own lane's colour.
    EXPECT_EQ (pitch->leftCtrlPanel.dirSelWindow.dirButtons[0].findColour (juce::TextButton::buttonOnColourId),
               juce::Colour (0xffedaf91));
    EXPECT_EQ (velo->leftCtrlPanel.dirSelWindow.dirButtons[0].findColour (juce::TextButton::buttonOnColourId),
               juce::Colour (0xfff6c481));

    // The main view's layout pass closes whatever chooser is open.
    pitch->leftCtrlPanel.closeDirSelWindow();
    EXPECT_EQ (open(), nullptr);

    press (velo->leftCtrlPanel);
    ASSERT_NE (open(), nullptr);
    velo->setSize (1000, 68);
    EXPECT_EQ (open(), nullptr);
}

TEST_F (Chooser, WithoutAnEditorThePressDoesNothing)
{
    PitchLanePanel alone (processor.globalData, juce::ValueTree());
    alone.setSize (1205, 52);
    press (alone.leftCtrlPanel);
    EXPECT_FALSE (alone.leftCtrlPanel.dirSelWindow.isVisible());
    EXPECT_EQ (alone.leftCtrlPanel.dirSelWindow.getParentComponent(), nullptr);
}
