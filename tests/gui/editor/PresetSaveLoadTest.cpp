#include "gui/editor/PresetTestSupport.h"
#include "gui/editor/StandInDisks.h"
#include "support/FatMount.h"
#include "support/ScopedHome.h"

#include <sys/stat.h>

using namespace preset_test;

namespace
{
    using Editor = VeskSeqAudioProcessorEditor;

    class PresetSaveLoadTest : public PresetTest
    {
    protected:
        // "Save Preset as..." answered with a file chosen in the dialog.
        void saveAs (const juce::File& chosen)
        {
            editor->menuHandler (Editor::savePresetAsId);
            answerChooser (chosen);
        }

        Current currentOf (const juce::File& file) const
        {
            return { file.getFullPathName(), file.getParentDirectory().getFullPathName(), file.getFileNameWithoutExtension() };
        }
    };
}

TEST_F (PresetSaveLoadTest, SaveAsWritesTheChosenNameAndLoadsBackTheSameState)
{
    setClock (9.0f);
    saveAs (presets.getChildFile ("My Preset"));

    const auto file = presets.getChildFile ("My Preset.tamselvo");
    ASSERT_TRUE (file.existsAsFile());

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text.substring (0, 80);
    EXPECT_FALSE (text.replace ("\r\n", {}).containsChar ('\n'));
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "TAMSELVO");
    EXPECT_EQ (xml->getStringAttribute ("pname"), "My Preset");
    EXPECT_FLOAT_EQ (storedClock (file), 9.0f);
    EXPECT_EQ (current(), currentOf (file));

    setClock (2.0f);
    processor->setPresetName ("Other");
    editor->loadPresetWithFile (file);
    EXPECT_FLOAT_EQ (clock(), 9.0f);
    EXPECT_EQ (current(), currentOf (file));
}

// The dialog opens at the file the preset would become, which offers its name.
TEST_F (PresetSaveLoadTest, SaveAsAsksOnceAtTheChosenFolderAndKeepsIt)
{
    processor->setPresetName ("Warm: Pad");
    editor->menuHandler (Editor::savePresetAsId);
    ASSERT_EQ (desktop.choosers.size(), 1u);
    const auto& request = desktop.choosers[0].request;
    EXPECT_EQ (request.title, "Save preset as...");
    EXPECT_EQ (request.initialLocation, presets.getChildFile ("Warm Pad.tamselvo"));
    EXPECT_EQ (request.patterns, "");
    EXPECT_EQ (request.flags, juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting);

    // Cancelled: nothing is written and nothing changes.
    answerChooser ({});
    EXPECT_TRUE (filesBelowRoot().isEmpty());
    EXPECT_TRUE (processor->curPresetPath.isEmpty());

    // Save without a current preset asks the same; the next one starts where the last went.
    answerChooser (presets.getChildFile ("Bass/Bass"));
    editor->menuHandler (Editor::savePresetId);
    ASSERT_EQ (desktop.choosers.size(), 1u);

    presets.getChildFile ("Bass/Bass.tamselvo").deleteFile();
    editor->menuHandler (Editor::savePresetId);
    ASSERT_EQ (desktop.choosers.size(), 2u);
    EXPECT_EQ (desktop.choosers[1].request.initialLocation, presets.getChildFile ("Bass/Bass.tamselvo"));
}

TEST_F (PresetSaveLoadTest, SaveAsWritesIntoTheChosenFolderWhateverItsName)
{
    // Folder names that hold characters the legal-name rule removes, or the extension.
    for (auto* folder : { "Bass #1", "Old.tamselvo", "Keys; Pads" })
    {
        presets.getChildFile (folder).createDirectory();
        saveAs (presets.getChildFile (folder).getChildFile ("Lead?"));

        const auto expected = presets.getChildFile (folder).getChildFile ("Lead.tamselvo");
        EXPECT_TRUE (expected.existsAsFile()) << folder;
        EXPECT_EQ (current(), currentOf (expected)) << folder;
    }

    EXPECT_EQ (filesBelowRoot(), juce::StringArray ({ "Presets/Bass #1/Lead.tamselvo", "Presets/Keys; Pads/Lead.tamselvo",
                                                      "Presets/Old.tamselvo/Lead.tamselvo" }));
}

TEST_F (PresetSaveLoadTest, SaveAsAsksBeforeReplacingAFileTheDialogDidNotName)
{
    const auto bass = writePreset ("Bass.tamselvo", 3.0f);
    setClock (11.0f);

    // "Bass" typed: the dialog confirmed "Bass", not "Bass.tamselvo".
    desktop.replaceAnswer = false;
    saveAs (presets.getChildFile ("Bass"));
    ASSERT_EQ (desktop.overwriteQuestions, std::vector<juce::File> { bass });
    EXPECT_FLOAT_EQ (storedClock (bass), 3.0f);
    EXPECT_TRUE (processor->curPresetPath.isEmpty());

    desktop.replaceAnswer = true;
    saveAs (presets.getChildFile ("Bass"));
    EXPECT_EQ (desktop.overwriteQuestions.size(), 2u);
    EXPECT_FLOAT_EQ (storedClock (bass), 11.0f);
    EXPECT_EQ (current(), currentOf (bass));

    // The name the dialog itself asked about is not asked about again.
    setClock (5.0f);
    saveAs (bass);
    EXPECT_EQ (desktop.overwriteQuestions.size(), 2u);
    EXPECT_FLOAT_EQ (storedClock (bass), 5.0f);
}

TEST_F (PresetSaveLoadTest, AFailedSaveAsLeavesNoFileAndKeepsTheCurrentPreset)
{
    makeCurrent (writePreset ("Bass.tamselvo", 3.0f));
    const auto before = current();

    // A file in place of the folder, and a target path too long for the temporary file
    // that the write goes through.
    writeText ("plain", "x");
    const auto deep = folderWithPathLength (presets, 4095 - 1 - (int) juce::String ("Lead.tamselvo").length());
    ASSERT_TRUE (deep.createDirectory());

    for (const auto& chosen : { presets.getChildFile ("plain/Lead"), deep.getChildFile ("Lead") })
    {
        saveAs (chosen);
        EXPECT_EQ (current(), before) << chosen.getFullPathName().length();
    }

    EXPECT_EQ (filesBelowRoot(), juce::StringArray ({ "Presets/Bass.tamselvo", "Presets/plain" }));
}

TEST_F (PresetSaveLoadTest, SaveOverwritesTheCurrentFileWithItsOwnName)
{
    struct Case
    {
        const char* file;
        const char* written;
    };

    // The extension in other letter case is kept (names are case-sensitive here).
    const Case cases[] = { { "Bass.tamselvo", "Bass.tamselvo" }, { "X.TAMSELVO", "X.TAMSELVO" },
                           { "Keys.xml", "Keys.tamselvo" } };

    for (const auto& c : cases)
    {
        const auto file = writePreset (c.file, 3.0f, "Stored");
        const auto written = juce::String (c.file) == c.written ? file : writePreset (c.written, 3.0f, "Stored");
        makeCurrent (file);
        processor->setPresetName ("Renamed elsewhere");
        setClock (12.0f);

        editor->menuHandler (Editor::savePresetId);

        EXPECT_FLOAT_EQ (storedClock (written), 12.0f) << c.file;
        EXPECT_EQ (storedName (written), juce::File (written).getFileNameWithoutExtension()) << c.file;
        EXPECT_EQ (current().path, file.getFullPathName()) << c.file;
        EXPECT_EQ (current().name, written.getFileNameWithoutExtension()) << c.file;
    }

    EXPECT_TRUE (desktop.choosers.empty());
    EXPECT_TRUE (desktop.overwriteQuestions.empty());
}

TEST_F (PresetSaveLoadTest, SaveOfAFileThatIsGoneAsksForANameInstead)
{
    const auto file = writePreset ("Bass/Bass.tamselvo", 3.0f);
    makeCurrent (file);
    file.getParentDirectory().deleteRecursively();

    editor->menuHandler (Editor::savePresetId);
    EXPECT_EQ (desktop.choosers.size(), 1u);
    EXPECT_TRUE (filesBelowRoot().isEmpty());
}

TEST_F (PresetSaveLoadTest, SaveAsDefaultWritesTheTemplateAndLeavesTheCurrentPreset)
{
    makeCurrent (writePreset ("Bass.tamselvo", 3.0f));
    const auto before = current();
    const auto templateFile = presets.getChildFile ("Default.tamselvotemp");

    for (auto value : { 4.0f, 6.0f })
    {
        setClock (value);
        editor->menuHandler (Editor::saveAsDefaultId);
        EXPECT_FLOAT_EQ (storedClock (templateFile), value);
        EXPECT_EQ (storedName (templateFile), "New Preset");
        EXPECT_EQ (current(), before);
    }

    // A chosen preset folder that has gone is not made again: the default folder, made
    // with the folders above it, stands in for it.
    const ScopedHome home;
    const auto gone = root.getChildFile ("unplugged/Presets");
    const auto defaultFolder = PluginSettingState::getDefaultPresetFolder();
    processor->presetFolder = gone.getFullPathName();
    editor->menuHandler (Editor::saveAsDefaultId);
    EXPECT_FALSE (gone.getParentDirectory().exists());
    EXPECT_EQ (storedName (defaultFolder.getChildFile ("Default.tamselvotemp")), "New Preset");
    EXPECT_EQ (processor->presetFolder.toString(), defaultFolder.getFullPathName());
}

TEST_F (PresetSaveLoadTest, ALoadedPresetShowsItsFileName)
{
    const auto file = writePreset ("Bass/Bass 01.tamselvo", 5.0f, "Old");
    editor->loadPresetWithFile (file);
    EXPECT_FLOAT_EQ (clock(), 5.0f);
    EXPECT_EQ (current(), currentOf (file));
}

TEST_F (PresetSaveLoadTest, AFileThatIsNoStateChangesNothingAndNeverBecomesCurrent)
{
    const auto bass = writePreset ("Bass.tamselvo", 3.0f);
    editor->loadPresetWithFile (bass);
    setClock (8.0f);
    const auto before = current();

    const auto validText = bass.loadFileAsString();
    const char* const texts[] = {
        "",
        "not xml at all",
        "<?xml version=\"1.0\"?>\n<OTHERPLUGIN pname=\"x\"><mainparams/></OTHERPLUGIN>",
        "<TAMSELVO pname=\"cut",
        "<!DOCTYPE x [<!ENTITY a \"aaaa\">]><TAMSELVO pname=\"&a;\"/>",
    };

    int n = 0;
    for (const auto* text : texts)
    {
        const auto file = writeText ("bad" + juce::String (n++) + ".tamselvo", juce::String::fromUTF8 (text));
        editor->loadPresetWithFile (file);
        EXPECT_EQ (current(), before) << text;
        EXPECT_FLOAT_EQ (clock(), 8.0f) << text;

        // The next Save still goes to the real preset, never to the file.
        const auto bytes = file.loadFileAsString();
        editor->menuHandler (Editor::savePresetId);
        EXPECT_EQ (file.loadFileAsString(), bytes) << text;
    }

    // Bytes that are no text, and a valid state cut short.
    const unsigned char garbage[] = { 0xff, 0xfe, 0x00, '<', 0x01, 0x80 };
    presets.getChildFile ("garbage.tamselvo").replaceWithData (garbage, sizeof (garbage));
    editor->loadPresetWithFile (presets.getChildFile ("garbage.tamselvo"));
    EXPECT_EQ (current(), before);

    const auto cut = writeText ("cut.tamselvo", validText.substring (0, validText.length() / 2));
    editor->loadPresetWithFile (cut);
    EXPECT_EQ (current(), before);

    // Missing and a folder.
    editor->loadPresetWithFile (presets.getChildFile ("missing.tamselvo"));
    editor->loadPresetWithFile (presets);
    EXPECT_EQ (current(), before);
    EXPECT_FLOAT_EQ (storedClock (bass), 8.0f);
}

TEST_F (PresetSaveLoadTest, AMenuItemWhoseFileWentSinceTheListingLoadsNothing)
{
    const auto bass = writePreset ("Bass.tamselvo", 3.0f);
    const auto keys = writePreset ("Keys.tamselvo", 4.0f);
    editor->buildPresetMenu();
    keys.deleteFile();

    for (auto id : { 0, 2, 3, -1 })
    {
        editor->menuHandler (id);
        EXPECT_TRUE (processor->curPresetPath.isEmpty()) << id;
    }

    editor->menuHandler (1);
    EXPECT_EQ (processor->curPresetPath, bass.getFullPathName());
    EXPECT_FLOAT_EQ (clock(), 3.0f);
}

// A fresh install: neither the preset folder nor the folders above it exist yet. The
// chooser of a save must open inside the folder, so that the first preset lies in it and
// the list and the arrows find it.
TEST_F (PresetSaveLoadTest, TheFirstSaveOfAFreshInstallLandsInThePresetFolderAndItsList)
{
    const ScopedHome home;
    const auto fresh = PluginSettingState::getDefaultPresetFolder();
    const auto makers = fresh.getParentDirectory().getParentDirectory();
    processor->presetFolder = fresh.getFullPathName();
    processor->setPresetName ("Preset Sequence");

    for (auto id : { Editor::savePresetId, Editor::savePresetAsId, Editor::openPresetId })
    {
        makers.deleteRecursively();
        const auto requests = desktop.choosers.size();

        editor->menuHandler (id);
        ASSERT_EQ (desktop.choosers.size(), requests + 1) << id;

        // A save dialog opens at the file the preset would become.
        const auto location = desktop.choosers.back().request.initialLocation;
        EXPECT_EQ (id == Editor::openPresetId ? location : location.getParentDirectory(), fresh) << id;
        EXPECT_TRUE (fresh.isDirectory()) << id;
    }

    // Saved under the name typed in the dialog, which opened inside the folder.
    editor->menuHandler (Editor::savePresetId);
    setClock (6.0f);
    answerChooser (fresh.getChildFile ("First"));

    const auto first = fresh.getChildFile ("First.tamselvo");
    ASSERT_TRUE (first.existsAsFile());
    EXPECT_EQ (current(), currentOf (first));
    EXPECT_EQ (editor->buildPresetMenu().getNumItems(), 1);
    EXPECT_EQ (editor->presetPathList, std::vector<juce::String> { first.getFullPathName() });

    // The arrows reach it again from a state that is not it.
    setClock (1.0f);
    processor->setCurPresetPath ({});
    processor->setPresetName ("Preset Sequence");
    editor->presetArrow (1);
    EXPECT_FLOAT_EQ (clock(), 6.0f);
    EXPECT_EQ (current(), currentOf (first));
}

TEST_F (PresetSaveLoadTest, ASaveChooserOpensInThePresetFolderWhenTheCurrentFolderIsGone)
{
    const auto gone = writePreset ("Gone/Bass.tamselvo", 3.0f);
    editor->loadPresetWithFile (gone);
    gone.getParentDirectory().deleteRecursively();

    editor->menuHandler (Editor::savePresetAsId);
    ASSERT_EQ (desktop.choosers.size(), 1u);
    EXPECT_EQ (desktop.choosers.back().request.initialLocation, presets.getChildFile ("Bass.tamselvo"));
    EXPECT_FALSE (gone.getParentDirectory().exists());
}

TEST_F (PresetSaveLoadTest, OpeningTheEditorCreatesNoPresetFolder)
{
    editor.reset();
    const auto fresh = root.getChildFile ("not yet/Presets");
    processor->presetFolder = fresh.getFullPathName();

    openSettled();
    editor->buildPresetMenu();
    editor->buildGlobalMenu();
    editor->presetArrow (1);
    EXPECT_FALSE (fresh.getParentDirectory().exists());
}

namespace
{
    // A failed action of the preset menu and what it says: the title and the message, with
    // {folder} for the folder's path.
    struct FailedWriteCase
    {
        const char* name;
        std::function<void (const juce::File& folder)> act;
        const char* title;
        const char* message;
        int failing = preset_test::FailingDisk::writes;  // what the stand-in disk fails
    };
}

class PresetFailedWriteTest : public PresetSaveLoadTest
{
protected:
    // Each case with "Bass.tamselvo" of the folder current and changed since: one message
    // with the editor as its parent, and the current preset, the name shown, the files and
    // their bytes as they were. A stand-in disk fails as the case says unless standIn is
    // false (the folder itself refuses).
    void expectEachSaysSoAndChangesNothing (const juce::File& folder, const std::vector<FailedWriteCase>& cases,
                                            bool standIn, const std::function<void()>& beforeCases = {})
    {
        const auto bass = writePreset (folder.getChildFile ("Bass.tamselvo").getRelativePathFrom (presets), 3.0f, "Bass");
        editor->loadPresetWithFile (bass);
        processor->presetFolder = folder.getFullPathName();
        setClock (7.0f);
        const auto before = current();
        const auto text = bass.loadFileAsString();
        const auto files = filesBelowRoot();

        if (beforeCases != nullptr)
            beforeCases();

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            std::unique_ptr<FailingDisk> disk;
            if (standIn)
                disk = std::make_unique<FailingDisk> (c.failing);
            desktop.problems.clear();

            c.act (folder);

            ASSERT_EQ (desktop.problems.size(), 1u);
            const auto& problem = desktop.problems[0];
            EXPECT_EQ (problem.title, juce::String (c.title));
            EXPECT_EQ (problem.message, juce::String (c.message).replace ("{folder}", folder.getFullPathName()));
            EXPECT_EQ (problem.parent, editor.get());
            EXPECT_EQ (current(), before);
            EXPECT_EQ (filesBelowRoot(), files);
            EXPECT_EQ (bass.loadFileAsString(), text);
            EXPECT_TRUE (folder.findChildFiles (juce::File::findFiles, false, ".*").isEmpty());
        }
    }

    void saveAsDefault()                  { editor->menuHandler (Editor::saveAsDefaultId); }
    void rename (const juce::String& to)  { editor->renameCurrentPreset (to); }
};

// A full or pulled disk, stood in for: each write of the preset menu that fails tells the
// user which file could not be written and that nothing was saved. A case-only rename whose
// moves or removals fail puts the original back under its own name, with no hidden copy.
TEST_F (PresetFailedWriteTest, EveryFailedWriteSaysSoAndChangesNothing)
{
    using Disk = FailingDisk;

    expectEachSaysSoAndChangesNothing (presets, {
        { "Save Preset", [this] (auto&) { editor->menuHandler (Editor::savePresetId); }, "Not saved",
          "\"Bass.tamselvo\" could not be written in \"{folder}\". Nothing was saved." },
        { "Save Preset as...", [this] (auto& folder) { saveAs (folder.getChildFile ("Lead")); }, "Not saved",
          "\"Lead.tamselvo\" could not be written in \"{folder}\". Nothing was saved." },
        { "Rename", [this] (auto&) { rename ("Pad"); }, "Not saved",
          "\"Pad.tamselvo\" could not be written in \"{folder}\". Nothing was saved." },
        { "Rename to other letters", [this] (auto&) { rename ("BASS"); }, "Not saved",
          "\"BASS.tamselvo\" could not be written in \"{folder}\". Nothing was saved." },
        { "Rename to other letters, moves failing", [this] (auto&) { rename ("BASS"); }, "Not saved",
          "\"BASS.tamselvo\" could not be written in \"{folder}\". Nothing was saved.", Disk::moves },
        { "Rename to other letters, removals failing", [this] (auto&) { rename ("BASS"); }, "Not saved",
          "\"BASS.tamselvo\" could not be written in \"{folder}\". Nothing was saved.", Disk::removals },
        { "Save as Default", [this] (auto&) { saveAsDefault(); }, "Not saved",
          "\"Default.tamselvotemp\" could not be written in \"{folder}\". Nothing was saved." },
    }, true);
}

// The same on a FAT stick mounted read-only: the existing preset is read-only, and new files
// cannot be written.
TEST_F (PresetFailedWriteTest, EveryWriteOnAReadOnlyStickSaysSoAndChangesNothing)
{
    FatMount stick (presets.getChildFile ("Stick"));
    SKIP_UNLESS_MOUNTED (stick);

    expectEachSaysSoAndChangesNothing (stick.folder(), {
        { "Save Preset", [this] (auto&) { editor->menuHandler (Editor::savePresetId); }, "Not saved",
          "\"Bass.tamselvo\" in \"{folder}\" is read-only. Nothing was saved." },
        { "Save Preset as...", [this] (auto& folder) { saveAs (folder.getChildFile ("Lead")); }, "Not saved",
          "\"Lead.tamselvo\" could not be written in \"{folder}\". Nothing was saved." },
        { "Rename", [this] (auto&) { rename ("Pad"); }, "Not renamed",
          "\"Bass.tamselvo\" in \"{folder}\" is read-only: it keeps its name. Nothing was saved." },
        { "Save as Default", [this] (auto&) { saveAsDefault(); }, "Not saved",
          "\"Default.tamselvotemp\" could not be written in \"{folder}\". Nothing was saved." },
    }, false, [&]
    {
        ASSERT_TRUE (stick.remount (FatMount::Access::readOnly)) << stick.whyNot();
    });
}

// A rename whose new file is written but whose old file cannot be removed (a disk that
// refuses removals): both stay, the renamed one is current, and the user is told.
TEST_F (PresetFailedWriteTest, ARenameWhoseOldFileCannotGoKeepsBothAndSaysSo)
{
    const auto bass = writePreset ("Bass.tamselvo", 3.0f, "Bass");
    editor->loadPresetWithFile (bass);
    setClock (7.0f);

    FailingDisk disk (FailingDisk::removals);
    rename ("Pad");

    const auto pad = presets.getChildFile ("Pad.tamselvo");
    EXPECT_EQ (filesBelowRoot(), juce::StringArray ({ "Presets/Bass.tamselvo", "Presets/Pad.tamselvo" }));
    EXPECT_FLOAT_EQ (storedClock (pad), 7.0f);
    EXPECT_FLOAT_EQ (storedClock (bass), 3.0f);
    EXPECT_EQ (current(), currentOf (pad));
    ASSERT_EQ (desktop.problems.size(), 1u);
    EXPECT_EQ (desktop.problems[0].title, "Old file kept");
    EXPECT_EQ (desktop.problems[0].message, "\"Pad.tamselvo\" was saved, but \"Bass.tamselvo\" in \""
                                                + presets.getFullPathName() + "\" could not be removed.");
}

// With nothing to show the folder with (no xdg-open), "Open Preset Folder" says so.
TEST_F (PresetSaveLoadTest, OpenPresetFolderWithNothingToShowItSaysSo)
{
    desktop.folderOpens = false;
    editor->menuHandler (Editor::openPresetFolderId);

    ASSERT_EQ (desktop.openedFolders.size(), 1u);
    ASSERT_EQ (desktop.problems.size(), 1u);
    EXPECT_EQ (desktop.problems[0].title, "Cannot show the folder");
    EXPECT_TRUE (desktop.problems[0].message.contains ("\"" + presets.getFullPathName() + "\"")) << desktop.problems[0].message;

    desktop.folderOpens = true;
    editor->menuHandler (Editor::openPresetFolderId);
    EXPECT_EQ (desktop.problems.size(), 1u);
}

// "Open Preset Folder" without a current preset file shows the folder a save would use: on
// a fresh install the default one, made as the first dialog makes it, and where the chosen
// folder has gone the default, standing in for it (the chosen one is not made again).
// Where the default cannot be made (a plain file where the maker's folder would be), a
// message says so and nothing is started.
TEST_F (PresetSaveLoadTest, OpenPresetFolderMakesTheDefaultFolderAndShowsIt)
{
    const ScopedHome home;
    const auto fresh = PluginSettingState::getDefaultPresetFolder();
    const auto makers = fresh.getParentDirectory().getParentDirectory();
    const auto gone = root.getChildFile ("stick/Presets");
    ASSERT_EQ (makers.getFileName(), "Orvane");

    struct Case
    {
        const char* name;
        juce::File inUse;
        bool makersFolderIsAFile;
    };

    const Case cases[] = {
        { "fresh install", fresh, false },
        { "chosen folder gone", gone, false },
        { "default cannot be made", fresh, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        makers.deleteRecursively();
        if (c.makersFolderIsAFile)
        {
            ASSERT_TRUE (makers.replaceWithText ("not a folder"));
        }

        processor->presetFolder = c.inUse.getFullPathName();
        desktop.openedFolders.clear();
        desktop.problems.clear();

        editor->menuHandler (Editor::openPresetFolderId);

        if (c.makersFolderIsAFile)
        {
            EXPECT_TRUE (desktop.openedFolders.empty());
            ASSERT_EQ (desktop.problems.size(), 1u);
            EXPECT_EQ (desktop.problems[0].title, "Cannot make the folder");
            EXPECT_TRUE (desktop.problems[0].message.contains ("\"" + fresh.getFullPathName() + "\"")) << desktop.problems[0].message;
            EXPECT_TRUE (makers.existsAsFile());
        }
        else
        {
            EXPECT_EQ (desktop.openedFolders, std::vector<juce::File> { fresh });
            EXPECT_TRUE (fresh.isDirectory());
            EXPECT_TRUE (desktop.problems.empty());
        }

        EXPECT_FALSE (gone.getParentDirectory().exists());
    }
}

// xdg-open's verdict comes when it ends, perhaps long after the click: a failure then is
// reported while the editor is open, and dropped once it has closed.
TEST_F (PresetSaveLoadTest, AFolderThatFailsToShowLaterIsReportedWhileTheEditorIsOpen)
{
    desktop.answerFoldersLater = true;
    editor->menuHandler (Editor::openPresetFolderId);
    editor->menuHandler (Editor::openPresetFolderId);
    ASSERT_EQ (desktop.folderOutcomes.size(), 2u);
    EXPECT_TRUE (desktop.problems.empty());

    desktop.folderOutcomes[0] (false);
    ASSERT_EQ (desktop.problems.size(), 1u);
    EXPECT_EQ (desktop.problems[0].title, "Cannot show the folder");
    EXPECT_EQ (desktop.problems[0].parent, editor.get());

    editor.reset();
    desktop.folderOutcomes[1] (false);
    EXPECT_EQ (desktop.problems.size(), 1u);
}

// The chosen preset folder was on a drive that went during the session: a chooser opens in
// the default folder, made when missing, and never makes the chosen one again on whatever
// disk is there now; the settings file keeps the chosen folder, as at start-up.
TEST_F (PresetSaveLoadTest, AChosenFolderThatHasGoneGivesWayToTheDefaultAndIsNotMadeAgain)
{
    const ScopedHome home;
    const auto gone = root.getChildFile ("stick/Presets");
    const auto fresh = PluginSettingState::getDefaultPresetFolder();

    for (auto id : { Editor::savePresetId, Editor::savePresetAsId, Editor::openPresetId })
    {
        SCOPED_TRACE (id);
        processor->setPresetFolderPath (gone.getFullPathName());
        fresh.deleteRecursively();
        const auto requests = desktop.choosers.size();

        editor->menuHandler (id);
        ASSERT_EQ (desktop.choosers.size(), requests + 1);

        const auto location = desktop.choosers.back().request.initialLocation;
        EXPECT_EQ ((id == Editor::openPresetId ? location : location.getParentDirectory()).getFullPathName(), fresh.getFullPathName());
        EXPECT_TRUE (fresh.isDirectory());
        EXPECT_FALSE (gone.getParentDirectory().exists());
        EXPECT_EQ (processor->presetFolder.toString(), fresh.getFullPathName());

        processor->updateAndSaveSettingFile();
        const auto settings = juce::parseXML (PluginSettingState::getSettingsOptions().getDefaultFile());
        ASSERT_NE (settings, nullptr);
        auto* stored = settings->getChildByAttribute ("name", "presetLocation");
        ASSERT_NE (stored, nullptr);
        EXPECT_EQ (stored->getStringAttribute ("val"), gone.getFullPathName());
    }
}

namespace
{
    mode_t modeOf (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
}

// A preset or template whose owner has no write bit (as vim's 'readonly'; root is held to
// it too) is not replaced by any save: the user is told it is read-only, and its bytes and
// mode stay.
TEST_F (PresetSaveLoadTest, AReadOnlyPresetOrTemplateIsNotReplacedAndSaysSo)
{
    const auto locked = writePreset ("locked.tamselvo", 3.0f, "locked");
    const auto templateFile = writePreset ("Default.tamselvotemp", 4.0f, "New Preset");
    editor->loadPresetWithFile (locked);
    setClock (9.0f);

    struct Case
    {
        const char* name;
        std::function<void()> act;
        juce::File file;
    };

    desktop.replaceAnswer = true;
    const Case cases[] = {
        { "Save Preset", [this] { editor->menuHandler (Editor::savePresetId); }, locked },
        { "Save Preset as... the file", [&] { saveAs (locked); }, locked },
        { "Save Preset as... its name", [&] { saveAs (presets.getChildFile ("locked")); }, locked },
        { "Save as Default", [this] { editor->menuHandler (Editor::saveAsDefaultId); }, templateFile },
    };

    for (const auto& file : { locked, templateFile })
        ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0444), 0);

    const auto before = current();
    const auto lockedText = locked.loadFileAsString();
    const auto templateText = templateFile.loadFileAsString();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        desktop.problems.clear();
        c.act();

        ASSERT_EQ (desktop.problems.size(), 1u);
        EXPECT_EQ (desktop.problems[0].title, "Not saved");
        EXPECT_EQ (desktop.problems[0].message, "\"" + c.file.getFileName() + "\" in \"" + presets.getFullPathName()
                                                    + "\" is read-only. Nothing was saved.");
        EXPECT_EQ (current(), before);
        EXPECT_EQ (locked.loadFileAsString(), lockedText);
        EXPECT_EQ (templateFile.loadFileAsString(), templateText);
        EXPECT_EQ (modeOf (locked), 0444u);
        EXPECT_EQ (modeOf (templateFile), 0444u);
    }
}

// A preset that is a symbolic link to a file elsewhere: a save writes that file, and the
// link stays a link.
TEST_F (PresetSaveLoadTest, ASaveThroughALinkWritesTheLinkedFileAndKeepsTheLink)
{
    const auto real = writePreset ("../Elsewhere/real.tamselvo", 3.0f, "linked");
    const auto linked = presets.getChildFile ("linked.tamselvo");
    ASSERT_TRUE (real.createSymbolicLink (linked, false));
    ASSERT_EQ (::chmod (real.getFullPathName().toRawUTF8(), 0640), 0);

    editor->loadPresetWithFile (linked);
    setClock (9.0f);
    editor->menuHandler (Editor::savePresetId);

    EXPECT_TRUE (linked.isSymbolicLink());
    EXPECT_FLOAT_EQ (storedClock (real), 9.0f);
    EXPECT_EQ (modeOf (real), 0640u);
    EXPECT_EQ (current(), currentOf (linked));

    // Chosen in the save dialog, the link's name is the linked file too.
    setClock (5.0f);
    saveAs (linked);
    EXPECT_TRUE (linked.isSymbolicLink());
    EXPECT_FLOAT_EQ (storedClock (real), 5.0f);
    EXPECT_TRUE (desktop.problems.empty());
}

// A name of which nothing is left once the characters a file name may not hold go: the user
// is told the name cannot be used, and nothing is written.
TEST_F (PresetSaveLoadTest, ANameOfForbiddenCharactersOnlySaysItCannotBeUsed)
{
    for (const auto* typed : { "<>|", "???", "\"*\"" })
    {
        SCOPED_TRACE (typed);
        desktop.problems.clear();
        saveAs (presets.getChildFile (typed));

        ASSERT_EQ (desktop.problems.size(), 1u);
        EXPECT_EQ (desktop.problems[0].title, "Name cannot be used");
        EXPECT_EQ (desktop.problems[0].message, "\"" + juce::String (typed) + "\" cannot be used as a file name. Nothing was saved.");
        EXPECT_TRUE (filesBelowRoot().isEmpty());
        EXPECT_TRUE (processor->curPresetPath.isEmpty());
    }
}

// The default preset folder cannot be made (a file holds the maker's folder's place): the
// saves say so and write nowhere, and no save dialog opens elsewhere; Open starts at home.
TEST_F (PresetSaveLoadTest, ADefaultFolderThatCannotBeMadeSaysSoAndWritesNowhere)
{
    const ScopedHome home;
    const auto fresh = PluginSettingState::getDefaultPresetFolder();
    const auto makers = fresh.getParentDirectory().getParentDirectory();
    ASSERT_TRUE (makers.getParentDirectory().createDirectory());
    ASSERT_TRUE (makers.replaceWithText ("not a folder"));
    processor->presetFolder = fresh.getFullPathName();

    for (auto id : { Editor::savePresetId, Editor::savePresetAsId, Editor::saveAsDefaultId })
    {
        SCOPED_TRACE (id);
        desktop.problems.clear();
        editor->menuHandler (id);

        EXPECT_TRUE (desktop.choosers.empty());
        ASSERT_EQ (desktop.problems.size(), 1u);
        EXPECT_EQ (desktop.problems[0].title, "Cannot make the folder");
        EXPECT_EQ (desktop.problems[0].message, "The folder \"" + fresh.getFullPathName() + "\" does not exist and could not be made.");
    }

    editor->menuHandler (Editor::openPresetId);
    ASSERT_EQ (desktop.choosers.size(), 1u);
    EXPECT_EQ (desktop.choosers[0].request.initialLocation.getFullPathName(), home.get().getFullPathName());
    EXPECT_EQ (home.get().findChildFiles (juce::File::findFiles, true, "*").size(), 1);
}

// On a disk that ignores letter case and keeps an entry's spelling when a file replaces it,
// "Save Preset as..." with the name typed in other letters is the listed preset: current
// under its listed spelling, ticked in the list, and where the arrows go on from.
TEST_F (PresetSaveLoadTest, SaveAsInOtherLettersTakesTheSpellingTheFolderLists)
{
    const auto alpha = writePreset ("alpha.tamselvo", 1.0f, "alpha");
    const auto bass = writePreset ("bass.tamselvo", 3.0f, "bass");
    writePreset ("keys.tamselvo", 4.0f, "keys");

    CaseFoldingDisk disk;
    disk.keepsListedSpelling = true;
    desktop.replaceAnswer = true;
    setClock (8.0f);
    saveAs (presets.getChildFile ("BASS.tamselvo"));

    EXPECT_FLOAT_EQ (storedClock (bass), 8.0f);
    EXPECT_EQ (current(), currentOf (bass));

    editor->buildPresetMenu();
    EXPECT_TRUE (editor->curPresetFound);

    editor->presetArrow (1);
    EXPECT_FLOAT_EQ (clock(), 4.0f);
    editor->presetArrow (0);
    editor->presetArrow (0);
    EXPECT_EQ (current(), currentOf (alpha));
}

// The same on a real FAT stick mounted through FUSE: the current preset is spelled as the
// stick lists it.
TEST_F (PresetSaveLoadTest, SaveAsInOtherLettersOnAFatStickTakesTheSpellingTheStickLists)
{
    FatMount stick (presets.getChildFile ("Stick"));
    SKIP_UNLESS_MOUNTED (stick);
    writePreset ("Stick/bass.tamselvo", 3.0f, "bass");
    processor->presetFolder = stick.folder().getFullPathName();

    desktop.replaceAnswer = true;
    setClock (8.0f);
    saveAs (stick.folder().getChildFile ("BASS"));

    ASSERT_EQ (stick.entries().size(), 1);
    const auto listed = stick.folder().getChildFile (stick.entries()[0]);
    EXPECT_FLOAT_EQ (storedClock (listed), 8.0f);
    EXPECT_EQ (current(), currentOf (listed));
    editor->buildPresetMenu();
    EXPECT_TRUE (editor->curPresetFound);
}
