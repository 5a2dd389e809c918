#include "gui/editor/PresetTestSupport.h"

using namespace preset_test;

namespace
{
    class PresetRenameTest : public PresetTest
    {
    protected:
        PresetRenameTest()
        {
            bass = writePreset ("Bass/Bass.tamselvo", 3.0f, "Bass");
            editor->loadPresetWithFile (bass);
            setClock (10.0f);
        }

        ~PresetRenameTest() override
        {
            if (editor->renameWindow != nullptr && editor->renameWindow->isCurrentlyModal())
                editor->renameWindow->exitModalState (0);

            // The dialog's focus release runs out, so that no timer outlives the test.
            gui_test::waitOutDelays (RenameWindow::focusReleaseDelayMs);
        }

        juce::File bass;
    };
}

TEST_F (PresetRenameTest, RenameWritesTheNewFileBesideTheOldOneAndRemovesTheOld)
{
    editor->renameCurrentPreset ("Lead");

    const auto lead = presets.getChildFile ("Bass/Lead.tamselvo");
    EXPECT_EQ (filesBelowRoot(), juce::StringArray ({ "Presets/Bass/Lead.tamselvo" }));
    EXPECT_FLOAT_EQ (storedClock (lead), 10.0f);
    EXPECT_EQ (storedName (lead), "Lead");
    EXPECT_EQ (current(), (Current { lead.getFullPathName(), lead.getParentDirectory().getFullPathName(), "Lead" }));
}

TEST_F (PresetRenameTest, NamesThatAreNoPlainFileNameStayInTheFolderOrChangeNothing)
{
    struct Case
    {
        const char* typed;
        const char* file;  // "" when the name is refused
    };

    const Case cases[] = {
        { "sub/x", "subx" },
        { "a\\b", "ab" },
        { "../x", "" },
        { "..", "" },
        { ".", "" },
        { "", "" },
        { "/", "" },
    };

    for (const auto& c : cases)
    {
        const auto before = current();
        const auto original = juce::File (before.path);
        editor->renameCurrentPreset (c.typed);

        if (juce::String (c.file).isEmpty())
        {
            EXPECT_EQ (current(), before) << c.typed;
            EXPECT_TRUE (original.existsAsFile()) << c.typed;
        }
        else
        {
            EXPECT_FALSE (original.existsAsFile()) << c.typed;
            EXPECT_EQ (current().path, presets.getChildFile ("Bass").getChildFile (c.file + juce::String (".tamselvo")).getFullPathName())
                << c.typed;
        }

        // Nothing ever lands outside the preset's folder.
        EXPECT_EQ (filesBelowRoot().size(), 1) << c.typed;
        EXPECT_TRUE (filesBelowRoot()[0].startsWith ("Presets/Bass/")) << c.typed;
    }
}

TEST_F (PresetRenameTest, RenamingToTheSameNameKeepsTheFile)
{
    editor->renameCurrentPreset ("Bass");

    EXPECT_TRUE (bass.existsAsFile());
    EXPECT_FLOAT_EQ (storedClock (bass), 10.0f);
    EXPECT_EQ (current().path, bass.getFullPathName());
    EXPECT_TRUE (desktop.overwriteQuestions.empty());
}

TEST_F (PresetRenameTest, RenamingOntoAnotherPresetAsksFirst)
{
    const auto lead = writePreset ("Bass/Lead.tamselvo", 5.0f);

    desktop.replaceAnswer = false;
    editor->renameCurrentPreset ("Lead");
    ASSERT_EQ (desktop.overwriteQuestions, std::vector<juce::File> { lead });
    EXPECT_FLOAT_EQ (storedClock (lead), 5.0f);
    EXPECT_FLOAT_EQ (storedClock (bass), 3.0f);
    EXPECT_EQ (current().path, bass.getFullPathName());

    desktop.replaceAnswer = true;
    editor->renameCurrentPreset ("Lead");
    EXPECT_FLOAT_EQ (storedClock (lead), 10.0f);
    EXPECT_FALSE (bass.existsAsFile());
    EXPECT_EQ (current().path, lead.getFullPathName());
}

TEST_F (PresetRenameTest, AFailedWriteKeepsTheOriginal)
{
    // A folder holds the new name's place.
    presets.getChildFile ("Bass/Lead.tamselvo").createDirectory();
    const auto before = current();

    editor->renameCurrentPreset ("Lead");

    EXPECT_EQ (current(), before);
    EXPECT_FLOAT_EQ (storedClock (bass), 3.0f);
    EXPECT_TRUE (presets.getChildFile ("Bass/Lead.tamselvo").isDirectory());
}

TEST_F (PresetRenameTest, TheDialogOpensBesideTheHeaderAndRenamesOnOk)
{
    editor->setTopLeftPosition (40, 30);
    editor->menuHandler (VeskSeqAudioProcessorEditor::renamePresetId);

    auto* dialog = editor->renameWindow.get();
    ASSERT_NE (dialog, nullptr);
    EXPECT_TRUE (dialog->isCurrentlyModal());
    EXPECT_FALSE (dialog->isOpaque());
    const auto origin = editor->getScreenPosition();
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (origin.x + 550, origin.y + 60, 292, 136));

    dialog->nameField.setText ("Lead");
    click (dialog->okButton);
    ASSERT_TRUE (pumpUntil ([&] { return editor->renameWindow == nullptr; }));
    EXPECT_EQ (current().name, "Lead");
    EXPECT_FALSE (bass.existsAsFile());
}

TEST_F (PresetRenameTest, CancelOrASecondDialogChangesNothing)
{
    editor->renamePreset();
    auto* first = editor->renameWindow.get();
    ASSERT_NE (first, nullptr);
    first->nameField.setText ("First");

    // A second rename replaces the open dialog; the first one's end does not close it.
    editor->renamePreset();
    auto* second = editor->renameWindow.get();
    ASSERT_NE (second, nullptr);
    pump (50);
    EXPECT_EQ (editor->renameWindow.get(), second);

    second->nameField.setText ("Second");
    click (second->cancelButton);
    ASSERT_TRUE (pumpUntil ([&] { return editor->renameWindow == nullptr; }));
    EXPECT_EQ (current().path, bass.getFullPathName());
    EXPECT_EQ (filesBelowRoot(), juce::StringArray ({ "Presets/Bass/Bass.tamselvo" }));

    // Without a current preset file there is nothing to rename.
    bass.deleteFile();
    editor->renamePreset();
    EXPECT_EQ (editor->renameWindow, nullptr);
}
