#include "gui/editor/EditorTestSupport.h"

using namespace editor_test;

namespace
{
    // An editor whose own poll of the undo history is stopped: whatever the buttons show
    // comes from the history's change messages.
    class UndoButtons : public EditorTest
    {
    protected:
        void SetUp() override
        {
            setFolded (true);
            openSettled();
            ASSERT_TRUE (pumpUntil ([&] { return ! processor->isTimerRunning (7) && ! processor->isTimerRunning (9); }));
            editor->stopTimer (VeskSeqAudioProcessorEditor::undoStateTimer);
            editor->stopTimer (VeskSeqAudioProcessorEditor::firstUndoPollTimer);
            processor->undoManager.clearUndoHistory();
            ASSERT_TRUE (pumpUntil ([&] { return ! undoButton().isEnabled() && ! redoButton().isEnabled(); }));
        }

        AniButton& undoButton()  { return main().menuPanel.undoButton; }
        AniButton& redoButton()  { return main().menuPanel.redoButton; }

        bool showing (bool undo, bool redo)
        {
            return pumpUntil ([&] { return undoButton().isEnabled() == undo && redoButton().isEnabled() == redo; }, 2000)
                   && ! editor->isTimerRunning (VeskSeqAudioProcessorEditor::undoStateTimer);
        }

        void editAGateStep (bool on)
        {
            main().gateLane.stepPanel.stepEditor.steps[2].setToggleState (on, juce::sendNotification);
            ASSERT_TRUE (pumpUntil ([&] { return ! processor->isTimerRunning (7); }));
        }
    };
}

TEST_F (UndoButtons, FollowEditsUndoRedoAndTheClearingAfterALoad)
{
    editAGateStep (true);
    EXPECT_TRUE (showing (true, false));

    processor->undoManager.undo();
    EXPECT_TRUE (showing (false, true));

    processor->undoManager.redo();
    EXPECT_TRUE (showing (true, false));

    processor->undoManager.undo();
    EXPECT_TRUE (showing (false, true));

    // A load clears the history a moment later: redo has nothing left to do.
    juce::MemoryBlock blob;
    processor->getStateInformation (blob);
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_TRUE (showing (false, false));
}
