/*
 * Checks what happens when a lane is bound to the state tree: missing properties get defaults,
 * stored ones are kept, and controls, steps and handle take over the values. Data then runs both
 * ways. A change in the step size box is written to the tree at once, while a change coming from
 * the tree, such as an undo, reaches the lane through the message loop and has to be waited for.
 * The remaining tests cover lane colours, the dice button and the menu button of a lane without an
 * editor.
 */
#include "gui/lanes/LaneTestSupport.h"

namespace
{
    using namespace lane_test;

    // Replaces the randomising itself with a record of its arguments, so a test can see what the
    // dice button asks for without any random values in the tree.
    struct RecordingVelo : VeloLanePanel
    {
        using VeloLanePanel::VeloLanePanel;

        void trigRndRst (int mode, float value) override  { calls.push_back ({ mode, value }); }
        std::vector<std::pair<int, float>> calls;
    };
}

TEST_F (LaneFixture, BindingFillsAnEmptyTreeWithTheLaneDefaultsWithoutUndo)
{
    auto pitch = makeLane<PitchLanePanel> ("C", 0, 0, 52);

    struct Expect { const char* id; double value; };
    for (const auto& e : { Expect { "C_a", 15 }, Expect { "C_b", 0 }, Expect { "C_d", 1 }, Expect { "C_f", 0 },
                           Expect { "C_g", 1 }, Expect { "C_c0", 0.26 }, Expect { "C_c15", 0.26 }, Expect { "C_d15", 0 } })
    {
        // Presence is checked apart from the value, because a missing property is a void var,
        // which converts to 0 and could pass for a default of 0.
        EXPECT_TRUE (tree.hasProperty (e.id)) << e.id;
        EXPECT_DOUBLE_EQ (number (tree, e.id), e.value) << e.id;
    }
    EXPECT_FALSE (undo().canUndo());

    auto& box = pitch->rightCtrlPanel.stepSizeBox;
    EXPECT_EQ (box.getTextFromValue (box.getValue()), "16");
    EXPECT_EQ (box.getTextFromValue (0.0), "1");
    EXPECT_EQ (pitch->stepPanel.stepEditor.lastStep, 15);
    EXPECT_EQ (view.lengthChecks, 1);

    // The gate lane has on/off steps and no value range, so binding must not create the range
    // properties that the pitch lane gets.
    auto gate = makeLane<StepOnOffLanePanel> ("B", 3, 60, 52);
    EXPECT_TRUE (tree.hasProperty ("B_a") && tree.hasProperty ("B_b") && tree.hasProperty ("B_d"));
    EXPECT_FALSE (tree.hasProperty ("B_f"));
    EXPECT_FALSE (tree.hasProperty ("B_g"));
    EXPECT_EQ (tree.getProperty ("B_c3"), juce::var (0));
}

TEST_F (LaneFixture, AStoredLengthReachesTheStepsAndTheHandleAtBinding)
{
    // Set before binding, so the default of 15 must not overwrite it.
    tree.setProperty ("F_a", 7, nullptr);
    auto velo = makeLane<VeloLanePanel> ("F", 4, 0, 68);
    const auto& steps = velo->stepPanel.stepEditor;

    EXPECT_EQ (steps.lastStep, 7);
    // The last step belongs to the lane: with 7 stored, steps 0 to 7 are enabled and 8 is the
    // first one off.
    EXPECT_TRUE (steps.steps[7].isEnabled());
    EXPECT_FALSE (steps.steps[8].isEnabled());
    EXPECT_EQ (view.lengthChecks, 1);
}

TEST_F (LaneFixture, LengthFromTheBoxRestartsTheLengthCheckAndFromUndoOnlyMovesTheLane)
{
    auto velo = makeLane<VeloLanePanel> ("F", 4, 0, 68);
    auto& box = velo->rightCtrlPanel.stepSizeBox;
    // Binding has already counted a check, so the test compares against this number and not
    // against zero.
    const auto checks = view.lengthChecks;

    // Starts a fresh transaction so that the undo below takes back the length change alone.
    undo().beginNewTransaction();
    box.setValue (7.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (number (tree, "F_a"), 7.0);
    EXPECT_EQ (velo->stepPanel.stepEditor.lastStep, 7);
    EXPECT_EQ (view.lengthChecks, checks + 1);

    undo().undo();
    EXPECT_TRUE (pumpUntil ([&] { return velo->stepPanel.stepEditor.lastStep == 15; }));
    // Step 15 ends at 168 + 57 x 16 = 1080, and the handle is 12 wide, which gives 1068.
    EXPECT_EQ (velo->stepSizeFlag.getX(), 213 + 57 * 15);
    // Gives a late length check the chance to arrive before the count is compared.
    pump (20);
    EXPECT_EQ (view.lengthChecks, checks + 1);
}

TEST_F (LaneFixture, DoubleClickValuesOfTheBoundControls)
{
    auto pitch = makeLane<PitchLanePanel> ("C", 0, 0, 52);
    const auto& right = pitch->rightCtrlPanel;

    EXPECT_FALSE (pitch->leftCtrlPanel.dirBox.isDoubleClickReturnEnabled());
    EXPECT_TRUE (right.stepSizeBox.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (right.stepSizeBox.getDoubleClickReturnValue(), 15.0);
    EXPECT_DOUBLE_EQ (right.probSlider.getDoubleClickReturnValue(), 1.0);
    EXPECT_DOUBLE_EQ (right.rangeEndSlider.getDoubleClickReturnValue(), 1.0);
}

TEST_F (LaneFixture, TheLaneColourReachesStripsButtonsAndHandle)
{
    auto cc = makeLane<CcLanePanel> ("K", 9, 0, 68);
    const juce::Colour lane (0xffffe484);
    // Darkened by 0.6: each channel x 0.625, truncated: ff, e4, 84 give 9f, 8e, 52.
    const juce::Colour dark (0xff9f8e52);

    EXPECT_EQ (cc->leftCtrlPanel.ccIndex, 0);
    EXPECT_EQ (cc->leftCtrlPanel.prmIndex, 9);
    EXPECT_EQ (cc->leftCtrlPanel.nameLabel.findColour (juce::Label::textColourId), lane);
    EXPECT_EQ (cc->leftCtrlPanel.dirBox.findColour (juce::Slider::textBoxTextColourId), lane);
    for (auto* b : { &cc->rightCtrlPanel.diceButton, &cc->rightCtrlPanel.menuButton })
    {
        // Switched on, a button shows the lane colour as text on the darkened fill; switched off,
        // the lane colour is the fill.
        EXPECT_EQ (b->findColour (juce::TextButton::buttonOnColourId), dark);
        EXPECT_EQ (b->findColour (juce::TextButton::buttonColourId), lane);
        EXPECT_EQ (b->findColour (juce::TextButton::textColourOnId), lane);
        EXPECT_EQ (b->onBright, 0.19f);
        EXPECT_EQ (b->offBright, 0.8f);
    }
    EXPECT_EQ (cc->rightCtrlPanel.stepSizeBox.findColour (juce::Slider::textBoxTextColourId), lane);
    EXPECT_EQ (cc->stepSizeFlag.flagColour, lane);
    // The handle has not faded in yet, so its triangle carries the lane colour with alpha 0.
    EXPECT_EQ (cc->stepSizeFlag.triangle.getFill().colour, lane.withAlpha ((juce::uint8) 0));
}

TEST_F (LaneFixture, DiceRandomisesWithTheLaneProbability)
{
    auto velo = std::make_unique<RecordingVelo> (processor.globalData, juce::ValueTree());
    view.addAndMakeVisible (*velo);
    // Stored before binding, so the probability control starts from it and not from the default of
    // 1.
    tree.setProperty ("F_d", 0.25, nullptr);
    velo->setAttachment (processor.prmTreeState, tree, "F_a", "F_b", 4);
    velo->setBounds (0, 0, 1205, 68);

    // Calling the handler directly runs it at once, so the record can be read without pumping
    // messages.
    velo->rightCtrlPanel.diceButton.onClick();
    ASSERT_EQ (velo->calls.size(), 1u);
    EXPECT_EQ (velo->calls[0].first, 0);
    EXPECT_FLOAT_EQ (velo->calls[0].second, 0.25f);
}

TEST_F (LaneFixture, WithoutAnEditorTheMenuButtonStaysOnAndMenuHeightsFollowTheLaneKind)
{
    // Without an editor above, the button stays on until it is clicked again.
    PitchLanePanel alone (processor.globalData, juce::ValueTree());
    alone.rightCtrlPanel.menuButton.setToggleState (true, juce::sendNotification);
    EXPECT_FALSE (alone.rightCtrlPanel.isTimerRunning (RightCtrlPanel::menuButtonOffTimer));
    // Longer than the 200 ms after which the button follows a closed menu.
    pump (250);
    EXPECT_TRUE (alone.rightCtrlPanel.menuButton.getToggleState());
    EXPECT_EQ (alone.rightCtrlPanel.getMenuHeight (0) + RightCtrlPanel::menuFixedHeight, 343);
    EXPECT_EQ (alone.rightCtrlPanel.getMenuHeight (3) + RightCtrlPanel::menuFixedHeight, 271);
    EXPECT_EQ (alone.rightCtrlPanel.getMenuHeight (9) + RightCtrlPanel::menuFixedHeight, 450);
    // Row ids outside the range are limited to it: -4 gives the height of row 0, and 40 that of
    // row 13.
    EXPECT_EQ (alone.rightCtrlPanel.getMenuHeight (-4), alone.rightCtrlPanel.getMenuHeight (0));
    EXPECT_EQ (alone.rightCtrlPanel.getMenuHeight (40), alone.rightCtrlPanel.getMenuHeight (13));
}
