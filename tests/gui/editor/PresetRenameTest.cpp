#include "gui/editor/PresetTestSupport.h"
#include "gui/editor/StandInDisks.h"
#include "support/FatMount.h"

#include <sys/stat.h>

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
        { "<>|", "" },
    };

    for (const auto& c : cases)
    {
        const auto before = current();
        const auto original = juce::File (before.path);

        desktop.problems.clear();
        editor->renameCurrentPreset (c.typed);

        if (juce::String (c.file).isEmpty())
        {
            EXPECT_EQ (current(), before) << c.typed;
            EXPECT_TRUE (original.existsAsFile()) << c.typed;

            // Said, never nothing.
            ASSERT_EQ (desktop.problems.size(), 1u) << c.typed;
            EXPECT_EQ (desktop.problems[0].title, "Name cannot be used") << c.typed;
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

TEST_F (PresetRenameTest, AFailedWriteKeepsTheOriginalAndSaysSo)
{
    // A folder holds the new name's place; replacing it fails.
    presets.getChildFile ("Bass/Lead.tamselvo").createDirectory();
    const auto before = current();

    desktop.replaceAnswer = true;
    editor->renameCurrentPreset ("Lead");

    EXPECT_EQ (current(), before);
    EXPECT_FLOAT_EQ (storedClock (bass), 3.0f);
    EXPECT_TRUE (presets.getChildFile ("Bass/Lead.tamselvo").isDirectory());
    ASSERT_EQ (desktop.problems.size(), 1u);
    EXPECT_TRUE (desktop.problems[0].message.contains ("\"Lead.tamselvo\"")) << desktop.problems[0].message;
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

// A link that makes two names reach one file: renaming the file to the link's name asks
// nothing, and the file ends under that name, holding the state.
TEST_F (PresetRenameTest, ARenameOntoALinkToTheFileItselfAsksNothing)
{
    const auto upper = presets.getChildFile ("Bass/BASS.tamselvo");
    ASSERT_TRUE (bass.createSymbolicLink (upper, false));
    ASSERT_TRUE (preset_files::isSameFile (upper, bass));

    // Were it asked, the question would be answered yes.
    desktop.replaceAnswer = true;
    editor->renameCurrentPreset ("BASS");

    EXPECT_TRUE (desktop.overwriteQuestions.empty());
    EXPECT_FALSE (upper.isSymbolicLink());
    EXPECT_FLOAT_EQ (storedClock (upper), 10.0f);
    EXPECT_EQ (filesBelowRoot(), juce::StringArray ({ "Presets/Bass/BASS.tamselvo" }));
    EXPECT_EQ (current(), (Current { upper.getFullPathName(), upper.getParentDirectory().getFullPathName(), "BASS" }));
}

TEST_F (PresetRenameTest, TheFileKeepsTheNameItGotAndShowsIt)
{
    struct Case
    {
        const char* typed;
        const char* name;  // of the file, shown and stored
    };

    const Case cases[] = {
        { "Lead?", "Lead" },
        { "Pad #2", "Pad 2" },
        { "a:b;c", "abc" },
    };

    for (const auto& c : cases)
    {
        editor->renameCurrentPreset (c.typed);

        const auto file = presets.getChildFile ("Bass").getChildFile (juce::String (c.name) + ".tamselvo");
        ASSERT_TRUE (file.existsAsFile()) << c.typed;
        EXPECT_EQ (storedName (file), c.name) << c.typed;
        EXPECT_EQ (current().name, c.name) << c.typed;
        EXPECT_EQ (filesBelowRoot().size(), 1) << c.typed;
    }
}

// The dialog (and the question that may follow it) is a window of its own over the editor;
// when it goes, the editor repaints what it covered at once rather than wait for the window
// system to report the area uncovered, which inside a host may come only with the next
// pointer event and leaves a black rectangle until then.
TEST_F (PresetRenameTest, ClosingTheDialogOrTheQuestionRepaintsWhatItCovered)
{
    writePreset ("Bass/Lead.tamselvo", 5.0f);
    editor->setTopLeftPosition (40, 30);
    editor->setVisible (true);
    auto* recorder = new gui_test::RepaintRecorder();
    editor->setCachedComponentImage (recorder);  // the editor owns it

    enum class Close { cancel, okWithoutName, okOntoAnotherPreset };

    for (const auto close : { Close::cancel, Close::okWithoutName, Close::okOntoAnotherPreset })
    {
        SCOPED_TRACE ((int) close);
        editor->renamePreset();
        auto* dialog = editor->renameWindow.get();
        ASSERT_NE (dialog, nullptr);
        const auto covered = editor->getLocalArea (nullptr, dialog->getScreenBounds());
        ASSERT_EQ (covered, juce::Rectangle<int> (550, 60, 292, 136));
        pump (2 * RenameWindow::focusReleaseDelayMs);

        recorder->clear();

        if (close == Close::okOntoAnotherPreset)
            dialog->nameField.setText ("Lead");

        click (close == Close::cancel ? dialog->cancelButton : dialog->okButton);
        ASSERT_TRUE (pumpUntil ([&] { return editor->renameWindow == nullptr; }));
        EXPECT_TRUE (recorder->covers (covered));

        if (close == Close::okOntoAnotherPreset)
        {
            // The answer (no) came after the dialog had gone: the question's area too.
            ASSERT_EQ (desktop.overwriteQuestions.size(), 1u);
            EXPECT_TRUE (recorder->whole);
        }
    }

    editor->setCachedComponentImage (nullptr);
}

// On a disk that ignores letter case (a FAT stick through FUSE, which gives each spelling
// an identity of its own), "BASS" reaches "Bass" itself: no question, and the preset ends
// under the new spelling with the current state.
TEST_F (PresetRenameTest, ACaseOnlyRenameOnADiskThatIgnoresLetterCaseKeepsThePreset)
{
    CaseFoldingDisk disk;
    desktop.replaceAnswer = true;
    editor->renameCurrentPreset ("BASS");

    const auto upper = presets.getChildFile ("Bass/BASS.tamselvo");
    EXPECT_TRUE (desktop.overwriteQuestions.empty());
    EXPECT_EQ (filesBelowRoot(), juce::StringArray ({ "Presets/Bass/BASS.tamselvo" }));
    EXPECT_FLOAT_EQ (storedClock (upper), 10.0f);
    EXPECT_EQ (storedName (upper), "BASS");
    EXPECT_EQ (disk.removalsOfTheOnlyCopy, 0);
    EXPECT_EQ (current(), (Current { upper.getFullPathName(), upper.getParentDirectory().getFullPathName(), "BASS" }));
    EXPECT_TRUE (desktop.problems.empty());
}

// The same on a real FAT stick mounted through FUSE, where both spellings of the name
// report different inodes.
TEST_F (PresetRenameTest, ACaseOnlyRenameOnAFatStickKeepsThePreset)
{
    FatMount stick (presets.getChildFile ("Stick"));
    SKIP_UNLESS_MOUNTED (stick);

    const auto lower = writePreset ("Stick/bass.tamselvo", 3.0f, "bass");
    editor->loadPresetWithFile (lower);
    setClock (10.0f);

    const auto upper = stick.folder().getChildFile ("Bass.tamselvo");
    ASSERT_TRUE (upper.existsAsFile());
    ASSERT_FALSE (preset_files::isSameFile (upper, lower));

    desktop.replaceAnswer = true;
    editor->renameCurrentPreset ("Bass");

    EXPECT_TRUE (desktop.overwriteQuestions.empty());
    EXPECT_EQ (filesBelowRoot(), juce::StringArray ({ "Presets/Bass/Bass.tamselvo", "Presets/Stick/Bass.tamselvo" }));
    EXPECT_FLOAT_EQ (storedClock (upper), 10.0f);
    EXPECT_EQ (storedName (upper), "Bass");
    EXPECT_EQ (current(), (Current { upper.getFullPathName(), stick.folder().getFullPathName(), "Bass" }));
    EXPECT_TRUE (desktop.problems.empty());
}

// The current preset's file has gone (a stick pulled): Rename says so, with no dialog, and
// so does a dialog's OK when the file went while it showed.
TEST_F (PresetRenameTest, ARenameOfAFileThatHasGoneSaysSo)
{
    const auto expected = "\"Bass.tamselvo\" is no longer in \"" + bass.getParentDirectory().getFullPathName()
                        + "\". Nothing was renamed.";
    ASSERT_TRUE (bass.deleteFile());

    editor->menuHandler (VeskSeqAudioProcessorEditor::renamePresetId);
    EXPECT_EQ (editor->renameWindow, nullptr);
    ASSERT_EQ (desktop.problems.size(), 1u);
    EXPECT_EQ (desktop.problems[0].title, "Not renamed");
    EXPECT_EQ (desktop.problems[0].message, expected);

    editor->renameCurrentPreset ("Lead");
    ASSERT_EQ (desktop.problems.size(), 2u);
    EXPECT_EQ (desktop.problems[1].message, expected);
    EXPECT_TRUE (filesBelowRoot().isEmpty());
}

// A preset the user made read-only keeps its name and its bytes, and the user is told.
TEST_F (PresetRenameTest, AReadOnlyPresetKeepsItsNameAndSaysSo)
{
    ASSERT_EQ (::chmod (bass.getFullPathName().toRawUTF8(), 0444), 0);
    const auto before = current();
    const auto text = bass.loadFileAsString();

    for (const auto* typed : { "Lead", "BASS" })
    {
        SCOPED_TRACE (typed);
        desktop.problems.clear();
        editor->renameCurrentPreset (typed);

        ASSERT_EQ (desktop.problems.size(), 1u);
        EXPECT_EQ (desktop.problems[0].title, "Not renamed");
        EXPECT_EQ (desktop.problems[0].message, "\"Bass.tamselvo\" in \"" + bass.getParentDirectory().getFullPathName()
                                                    + "\" is read-only: it keeps its name. Nothing was saved.");
        EXPECT_EQ (current(), before);
        EXPECT_EQ (bass.loadFileAsString(), text);
        EXPECT_EQ (filesBelowRoot(), juce::StringArray ({ "Presets/Bass/Bass.tamselvo" }));
    }
}

// A preset that is a link to a file elsewhere is renamed as a link: the new name is the
// link, and the state goes into the file it points to.
TEST_F (PresetRenameTest, ALinkedPresetIsRenamedAsALink)
{
    const auto real = writePreset ("../Elsewhere/real.tamselvo", 3.0f, "linked");
    const auto link = presets.getChildFile ("Bass/Linked.tamselvo");
    ASSERT_TRUE (real.createSymbolicLink (link, false));
    editor->loadPresetWithFile (link);
    setClock (6.0f);

    editor->renameCurrentPreset ("Lead");

    const auto lead = presets.getChildFile ("Bass/Lead.tamselvo");
    EXPECT_TRUE (lead.isSymbolicLink());
    EXPECT_FALSE (link.exists() || link.isSymbolicLink());
    EXPECT_EQ (lead.getLinkedTarget().getFullPathName(), real.getFullPathName());
    EXPECT_FLOAT_EQ (storedClock (real), 6.0f);
    EXPECT_EQ (storedName (real), "Lead");
    EXPECT_EQ (current().path, lead.getFullPathName());
    EXPECT_TRUE (desktop.problems.empty());
}
