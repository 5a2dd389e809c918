#include "gui/editor/EditorTestSupport.h"

using namespace editor_test;

class EditorLifetime : public EditorTest {};

// Nothing deferred outlives its target: a window closed with its start-up timers, the
// backdrop timer, a pop-up, posted commands and clicks still pending does nothing later.
TEST_F (EditorLifetime, ClosingAndReopeningWithWorkPendingNeverTouchesTheOldWindow)
{
    setFolded (false);

    for (int round = 0; round < 3; ++round)
    {
        open();
        main().mouseDown (gui_test::mouseEvent (main(), { 50.0f, 20.0f }));
        editor->globalLengthPopup = std::make_unique<GlbSizePopPanel> (*editor);
        editor->addAndMakeVisible (*editor->globalLengthPopup);
        editor->postCommandMessage (GlbSizePopPanel::yesCommandId);
        editor->postCommandMessage (1002);
        main().tooltipPanel.foldButton.triggerClick();
        main().shiftRightButton.triggerClick();
        pump (round * 40);
        editor.reset();
    }

    // Longer than every delay: the start-up sync (100 ms), the lanes' re-read (500 ms) and
    // the knob hook-up (2000 ms).
    pump (2300);

    openSettled();
    EXPECT_TRUE (hasBottomArea() == processor->getBottomPanelState());
    editor->postCommandMessage (1002);
    pump (50);
}

TEST_F (EditorLifetime, APostedStateLoadAfterTheWindowClosedIsDropped)
{
    setFolded (true);
    openSettled();

    auto state = processor->getXmlStateForSaveingPreset();
    ASSERT_TRUE (processor->loadStateFromXML (&state));
    editor.reset();
    pump (700);

    EXPECT_EQ (processor->getActiveEditor(), nullptr);
}
