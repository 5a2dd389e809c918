/*
 * Checks the header of the gate section: where its pieces land as the width shrinks, how its
 * controls are set up, and what its knob, shift buttons and toggles do. Two tests build a header
 * on an empty tree and inspect it directly. The others use the GateHeader fixture, where knob
 * changes end up in view.glbSizeCalls and shifts in the shared tree. Clicks and timers need the
 * message loop, so those tests pump it before they look at results.
 */
#include "gui/lanes/LaneTestSupport.h"
#include "gui/lanes/PanelGateSec.h"

namespace
{
    using namespace lane_test;
    using R = juce::Rectangle<int>;

    // The header in the view stand-in, which records glbSize and serves the five lanes.
    struct GateHeader : LaneFixture
    {
        GateHeader()
        {
            view.addAndMakeVisible (header);
            header.setBounds (0, 0, 408, 28);
        }

        // Built before the constructor body runs, so the body can add it to the view, and
        // destroyed before the fixture's view and tree.
        GateSecTopPanel header { tree };
    };
}

TEST (GateSecTopPanel, LayoutAtFullAndNarrowWidths)
{
    struct Case
    {
        int width;
        R hold, ratchet, length, chance, shiftRight, shiftLeft, knob;
    };

    // Toggles keep their x and shrink from the left; the right pieces take what is left
    // after a margin of 8: 24, 24, a gap of 6, then 64.
    const Case cases[] = {
        { 408, { 24, 2, 49, 24 }, { 104, 2, 69, 24 }, { 206, 2, 63, 24 }, { 301, 2, 69, 24 },
          { 368, 4, 24, 20 }, { 344, 4, 24, 20 }, { 274, 3, 64, 22 } },
        { 300, { 24, 2, 49, 24 }, { 104, 2, 69, 24 }, { 206, 2, 63, 24 }, { 301, 2, 69, 24 },
          { 274, 4, 10, 20 }, { 274, 4, 0, 20 }, { 274, 3, 0, 22 } },
        { 100, { 24, 2, 49, 24 }, { 104, 2, 19, 24 }, { 206, 2, 0, 24 }, { 301, 2, 0, 24 },
          { 92, 4, 0, 20 }, { 92, 4, 0, 20 }, { 92, 3, 0, 22 } },
    };

    GateSecTopPanel header { juce::ValueTree() };
    // The toggles use up the row to 24 + 49 + 69 + 63 + 69 = 274. At width 300 the right pieces
    // end at 284, so shift right gets 10 pixels and the next two get 0. At width 100, 92 - 73 = 19
    // pixels are left for the ratchet toggle.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        header.setSize (c.width, 28);
        EXPECT_EQ (header.laneButtons[GateSecTopPanel::holdButton].getBounds(), c.hold);
        EXPECT_EQ (header.laneButtons[GateSecTopPanel::ratchetButton].getBounds(), c.ratchet);
        EXPECT_EQ (header.laneButtons[GateSecTopPanel::lengthButton].getBounds(), c.length);
        EXPECT_EQ (header.laneButtons[GateSecTopPanel::chanceButton].getBounds(), c.chance);
        EXPECT_EQ (header.shiftRightButton.getBounds(), c.shiftRight);
        EXPECT_EQ (header.shiftLeftButton.getBounds(), c.shiftLeft);
        EXPECT_EQ (header.lengthKnob.getBounds(), c.knob);
    }

    header.setSize (408, 28);
    EXPECT_EQ (header.background.getPath().getBounds(), juce::Rectangle<float> (8.0f, 0.0f, 392.0f, 28.0f));
    EXPECT_TRUE (header.background.getPath().contains (8.2f, 27.8f));    // square bottom corners
    EXPECT_FALSE (header.background.getPath().contains (8.2f, 0.2f));    // round top corners
}

TEST (GateSecTopPanel, ControlsAsBuilt)
{
    GateSecTopPanel header { juce::ValueTree() };
    // In the index order of laneButtons, which differs from the order on screen: Length comes
    // first here but sits third from the left.
    const char* texts[] = { "Length", "Hold", "Chance", "Ratchet" };
    for (size_t i = 0; i < 4; ++i)
    {
        const auto& b = header.laneButtons[i];
        EXPECT_EQ (b.getButtonText(), texts[i]);
        EXPECT_TRUE (b.getClickingTogglesState());
        EXPECT_EQ (b.findColour (juce::TextButton::buttonColourId), juce::Colour (0x69cd8eb7));
        EXPECT_EQ (b.getProperties()["fontsize"], juce::var (0.63));
    }

    auto& knob = header.lengthKnob;
    EXPECT_EQ (knob.getName(), "Step Size");
    EXPECT_DOUBLE_EQ (knob.getValue(), 15.0);
    // The knob's value counts from zero, its text from one.
    EXPECT_EQ (knob.getTextFromValue (15.0), "16");
    EXPECT_EQ (knob.getTextFromValue (0.0), "1");
    EXPECT_FALSE (knob.needConfirm);
    EXPECT_EQ (header.shiftLeftButton.getButtonText(), "0");
    EXPECT_EQ (header.shiftRightButton.getTooltip(), "Shift the all active lanes values to the right.");
}

TEST_F (GateHeader, TheKnobIsInertForTwoSecondsThenAppliesItsLastValueOnce)
{
    auto& knob = header.lengthKnob;

    // Before arming a change goes nowhere, also not later.
    knob.setValue (3.0, juce::sendNotificationSync);
    EXPECT_FALSE (header.isTimerRunning (GateSecTopPanel::lengthApplyTimer));
    ASSERT_TRUE (pumpUntil ([&] { return ! header.isTimerRunning (GateSecTopPanel::armTimer); }));
    pump (60);
    EXPECT_TRUE (view.glbSizeCalls.empty());

    // No messages are dispatched inside the loop, so the timer cannot fire between two values and
    // just the last one, 4, is left to apply.
    for (double v : { 7.0, 9.0, 4.0 })
    {
        knob.setValue (v, juce::sendNotificationSync);
        EXPECT_TRUE (header.isTimerRunning (GateSecTopPanel::lengthApplyTimer));
    }
    EXPECT_TRUE (view.glbSizeCalls.empty());

    ASSERT_TRUE (pumpUntil ([&] { return ! view.glbSizeCalls.empty(); }));
    // Leaves time for a second call to show up, which the exact comparison below would catch.
    pump (60);
    EXPECT_EQ (view.glbSizeCalls, std::vector<int> { 4 });
}

TEST_F (GateHeader, ShiftsMoveEveryLaneWithinItsOwnLength)
{
    // The gate lane four steps long (a b c d = on off off on), the pitch lane one step long.
    tree.setProperty ("B_a", 3, nullptr);
    // A stored length is the index of the last step: 3 means four steps, 0 means one.
    tree.setProperty ("C_a", 0, nullptr);
    const int gate[] = { 1, 0, 0, 1 };
    for (int i = 0; i < 4; ++i)
        tree.setProperty ("B_c" + juce::String (i), gate[i], nullptr);
    // Lies just past the gate lane's end, so the shift must not draw it in.
    tree.setProperty ("B_c4", 1, nullptr);
    tree.setProperty ("C_c0", 0.6, nullptr);
    const auto lanes = makeFiveLanes();

    header.shiftLeftButton.triggerClick();
    // The click is delivered later. B_c0 goes from 1 to 0 with the left shift, so it tells when
    // the shift has run.
    EXPECT_TRUE (pumpUntil ([&] { return number (tree, "B_c0") == 0.0; }));
    const int left[] = { 0, 0, 1, 1 };  // b c d a
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (number (tree, "B_c" + juce::String (i)), left[i]) << i;
    EXPECT_EQ (number (tree, "B_c4"), 1.0);
    EXPECT_DOUBLE_EQ (number (tree, "C_c0"), 0.6);

    header.shiftRightButton.triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return number (tree, "B_c0") == 1.0; }));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (number (tree, "B_c" + juce::String (i)), gate[i]) << i;
}

TEST_F (GateHeader, TogglesOnlyChangeTheirOwnLook)
{
    const auto before = tree.toXmlString() + processor.modelTree.toXmlString();
    // With an empty history, canUndo below can report nothing but edits made after this point.
    undo().clearUndoHistory();

    for (auto& b : header.laneButtons)
    {
        b.triggerClick();
        EXPECT_TRUE (pumpUntil ([&] { return b.getToggleState(); }));
    }

    EXPECT_EQ (tree.toXmlString() + processor.modelTree.toXmlString(), before);
    EXPECT_FALSE (undo().canUndo());
}
