#include "gui/editor/EditorTestSupport.h"

using namespace editor_test;

namespace
{
    struct TipHolder : juce::Component, juce::SettableTooltipClient {};
}

class TooltipPanelTest : public EditorTest {};

TEST_F (TooltipPanelTest, TipsComeOnlyFromUnblockedTooltipClients)
{
    TooltipComponent line;
    juce::Component plain;
    TipHolder holder;
    holder.setTooltip ("Previous preset.");

    EXPECT_EQ (line.getName(), "tooltip");
    EXPECT_EQ (line.getTipFor (nullptr), "");
    EXPECT_EQ (line.getTipFor (&plain), "");
    EXPECT_EQ (line.getTipFor (&holder), "Previous preset.");

    juce::Component dialog;
    dialog.enterModalState (false);
    EXPECT_EQ (line.getTipFor (&holder), "");
    dialog.exitModalState (0);
    EXPECT_EQ (line.getTipFor (&holder), "Previous preset.");
}

// The line reads the pointer through the desktop services: it shows the tip under a mouse,
// none under a pen, and under a touch it never polls.
TEST_F (TooltipPanelTest, TheLineFollowsTheMainPointerOfTheDesktopServices)
{
    TipHolder holder;
    holder.setTooltip ("Previous preset.");

    using Type = juce::MouseInputSource::InputSourceType;
    struct Case { Type type; juce::Component* over; bool polls; const char* tip; };
    const Case cases[] = {
        { Type::mouse, &holder, true, "Previous preset." },
        { Type::mouse, nullptr, true, "" },
        { Type::pen, &holder, true, "" },
        { Type::touch, &holder, false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.type);
        desktop.mainPointer = DesktopServices::MainPointer { c.type, c.over };

        TooltipComponent line;
        EXPECT_EQ (line.isTimerRunning(), c.polls);

        if (c.polls)
        {
            line.setText ("stale", juce::dontSendNotification);
            EXPECT_TRUE (pumpUntil ([&] { return line.getText() == c.tip; }, 2000)) << line.getText();
        }
    }
}

TEST_F (TooltipPanelTest, LaysOutTheLineAndTheFoldButtonAtFixedPlaces)
{
    setFolded (true);
    openSettled();
    auto& bar = main().tooltipPanel;

    struct Case { int height; juce::Rectangle<int> line; };
    const Case cases[] = { { 32, { 16, 8, 1000, 16 } }, { 40, { 16, 12, 1000, 16 } }, { 25, { 16, 4, 1000, 16 } } };

    for (const auto& c : cases)
    {
        bar.setSize (1205, c.height);
        EXPECT_EQ (bar.tipComp.getBounds(), c.line) << c.height;
        EXPECT_EQ (bar.foldButton.getBounds(), juce::Rectangle<int> (1060, 4, 128, 24)) << c.height;
    }

    EXPECT_TRUE (bar.tipComp.isTimerRunning());
    EXPECT_EQ (bar.tipComp.getTimerInterval(), 123);
    EXPECT_EQ (bar.foldButton.getName(), "Preset");
}

TEST_F (TooltipPanelTest, TheFoldButtonTogglesAzAndTheBottomArea)
{
    processor->modelTree.removeProperty ("A_z", nullptr);
    openSettled();

    // A tree without "A_z": the binding writes 0, so the area opens.
    EXPECT_EQ ((int) processor->modelTree["A_z"], 0);
    ASSERT_TRUE (hasBottomArea());

    auto& fold = main().tooltipPanel.foldButton;

    for (auto folded : { true, false, true })
    {
        fold.triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return hasBottomArea() != folded; }));
        EXPECT_EQ ((bool) processor->modelTree["A_z"], folded);
        EXPECT_EQ (editor->getHeight(), folded ? 413 : 574);
    }
}

// The fold is no edit of the sequence: undo passes it by and takes back the last edit, and
// the button, "A_z" and the area keep agreeing; the fold still goes into the saved state.
TEST_F (TooltipPanelTest, FoldingIsNoUndoStepAndUndoLeavesButtonAndAreaAgreeing)
{
    setFolded (false);
    openSettled();
    auto& fold = main().tooltipPanel.foldButton;
    auto& undo = processor->undoManager;
    const auto settleUndo = [&] { return pumpUntil ([&] { return ! processor->isTimerRunning (7) && ! processor->isTimerRunning (9); }); };

    ASSERT_TRUE (settleUndo());
    undo.clearUndoHistory();

    main().gateLane.stepPanel.stepEditor.steps[2].setToggleState (true, juce::sendNotification);
    ASSERT_EQ (processor->modelTree["B_c2"], juce::var (1));
    ASSERT_TRUE (settleUndo());

    fold.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! hasBottomArea(); }));
    EXPECT_EQ (processor->modelTree["A_z"], juce::var (1));
    ASSERT_TRUE (settleUndo());

    // One undo step only, the gate edit's.
    ASSERT_TRUE (undo.canUndo());
    undo.undo();
    EXPECT_EQ (processor->modelTree["B_c2"], juce::var (0));
    EXPECT_FALSE (undo.canUndo());
    pump (50);
    EXPECT_EQ (processor->modelTree["A_z"], juce::var (1));
    EXPECT_TRUE (fold.getToggleState());
    EXPECT_FALSE (hasBottomArea());
    EXPECT_EQ (editor->getHeight(), 413);

    undo.redo();
    EXPECT_EQ (processor->modelTree["B_c2"], juce::var (1));
    pump (50);
    EXPECT_TRUE (fold.getToggleState());
    EXPECT_FALSE (hasBottomArea());

    // The next click opens the area at once, again without an undo step of its own.
    fold.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return hasBottomArea(); }));
    EXPECT_EQ (processor->modelTree["A_z"], juce::var (0));
    EXPECT_EQ (editor->getHeight(), 574);
    ASSERT_TRUE (settleUndo());
    ASSERT_TRUE (undo.canUndo());
    undo.undo();
    EXPECT_EQ (processor->modelTree["B_c2"], juce::var (0));
    EXPECT_TRUE (hasBottomArea());

    // Saved with the state all the same.
    juce::MemoryBlock blob;
    processor->getStateInformation (blob);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (xml, nullptr);
    ASSERT_NE (xml->getChildByName ("maintree"), nullptr);
    EXPECT_EQ (xml->getChildByName ("maintree")->getStringAttribute ("A_z"), "0");
}

// Run with a window manager (scripts/test picks the suites named OnDesktop for that).
class TooltipOnDesktop : public EditorTest {};

TEST_F (TooltipOnDesktop, TheLineShowsTheTipUnderThePointerAndNothingUnderAModal)
{
    if (! haveWindowManager())
        GTEST_SKIP() << "needs a window manager: run through scripts/test or scripts/with-window-manager";

    setFolded (true);
    openSettled();
    putOnDesktop();
    auto& line = main().tooltipPanel.tipComp;

    movePointerTo (main().shiftLeftButton, { 16, 16 });
    EXPECT_TRUE (pumpUntil ([&] { return line.getText() == MainPanel::shiftLeftTooltip; }));

    // Empty header: the main view itself has no tip.
    movePointerTo (main(), { 260, 24 });
    EXPECT_TRUE (pumpUntil ([&] { return line.getText().isEmpty(); }));

    juce::Component dialog;
    dialog.enterModalState (false);
    movePointerTo (main().glbSizeKnob, { 36, 16 });
    pump (300);

    // The tick that follows, however late it comes.
    line.timerCallback();
    EXPECT_EQ (line.getText(), "");
    dialog.exitModalState (0);

    EXPECT_TRUE (pumpUntil ([&] { return line.getText() == MainPanel::knobTooltip; }));
}
