#include "gui/editor/EditorTestSupport.h"

using namespace editor_test;

namespace
{
    // The undo and redo buttons of an opened editor, which follow the history only through
    // its change messages.
    class UndoButtons : public EditorTest
    {
    protected:
        void SetUp() override
        {
            // A preset folder of its own, where a new preset finds no template of another test.
            ASSERT_TRUE (presets.createDirectory());
            processor->presetFolder = presets.getFullPathName();
            setFolded (true);
            openSettled();
            ASSERT_TRUE (settled());
            processor->undoManager.clearUndoHistory();
            ASSERT_TRUE (pumpUntil ([&] { return ! undoButton().isEnabled() && ! redoButton().isEnabled(); }));
        }

        ~UndoButtons() override
        {
            root.deleteRecursively();
        }

        AniButton& undoButton()  { return main().menuPanel.undoButton; }
        AniButton& redoButton()  { return main().menuPanel.redoButton; }

        bool showing (bool undo, bool redo)
        {
            return pumpUntil ([&] { return undoButton().isEnabled() == undo && redoButton().isEnabled() == redo; }, 2000);
        }

        // The processor's grouping of edits (timer 7) and its clearing after a load (timer 9) are over.
        bool settled()
        {
            return pumpUntil ([&] { return ! processor->isTimerRunning (7) && ! processor->isTimerRunning (9); });
        }

        // One undo step of its own.
        void editAGateStep (bool on)
        {
            main().gateLane.stepPanel.stepEditor.steps[2].setToggleState (on, juce::sendNotification);
            ASSERT_TRUE (settled());
        }

        juce::File root = juce::File::createTempFile ("undo-buttons");
        juce::File presets = root.getChildFile ("Presets");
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

// A preset opened from a file or a new preset leaves neither button anything to do.
TEST_F (UndoButtons, ShowNothingToDoAfterAPresetLoads)
{
    const auto preset = presets.getChildFile ("Undo.tamselvo");
    ASSERT_TRUE (processor->getXmlStateForSaveingPreset().writeTo (preset));

    struct Case
    {
        const char* name;
        std::function<void()> load;
    };

    const Case cases[] = {
        { "preset file", [&] { EXPECT_TRUE (editor->loadPresetWithFile (preset)); } },
        { "new preset", [&] { editor->menuHandler (VeskSeqAudioProcessorEditor::newPresetId); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        editAGateStep (true);
        editAGateStep (false);
        processor->undoManager.undo();
        ASSERT_TRUE (showing (true, true));

        c.load();
        EXPECT_TRUE (showing (false, false));
        ASSERT_TRUE (settled());
    }
}

// An editor opened on a history shows it from its first paint, before any change of the
// history comes.
TEST_F (UndoButtons, AnEditorOpensShowingTheHistoryItFinds)
{
    editAGateStep (true);
    editAGateStep (false);
    editor.reset();
    processor->undoManager.undo();

    open();
    EXPECT_TRUE (undoButton().isEnabled());
    EXPECT_TRUE (redoButton().isEnabled());

    processor->undoManager.undo();
    EXPECT_TRUE (showing (false, true));
}
