#include "gui/editor/PresetTestSupport.h"
#include "gui/editor/StandInDisks.h"
#include "support/FatMount.h"
#include "support/ScopedHome.h"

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

// A full or read-only disk: each write of the preset menu that fails tells the user which
// file could not be written and that nothing was saved; the current preset, the name shown
// and the files stay as they were. Stood in for by a disk whose writes fail, and a FAT stick
// mounted read-only.
TEST_F (PresetSaveLoadTest, EveryFailedWriteSaysSoAndChangesNothing)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::File& folder)> act;
        const char* file;  // the one the message names
    };

    const Case cases[] = {
        { "Save Preset", [this] (const juce::File&) { editor->menuHandler (Editor::savePresetId); }, "Bass.tamselvo" },
        { "Save Preset as...", [this] (const juce::File& folder) { saveAs (folder.getChildFile ("Lead")); }, "Lead.tamselvo" },
        { "Rename", [this] (const juce::File&) { editor->renameCurrentPreset ("Pad"); }, "Pad.tamselvo" },
        { "Save as Default", [this] (const juce::File&) { editor->menuHandler (Editor::saveAsDefaultId); }, "Default.tamselvotemp" },
    };

    FatMount stick (presets.getChildFile ("Stick"));

    for (const auto readOnlyStick : { false, true })
    {
        SCOPED_TRACE (readOnlyStick ? "read-only FAT stick" : "failing disk");
        const auto folder = readOnlyStick ? stick.folder() : presets;

        if (readOnlyStick)
        {
            SKIP_UNLESS_MOUNTED (stick);
        }

        const auto bass = writePreset (folder.getChildFile ("Bass.tamselvo").getRelativePathFrom (presets), 3.0f, "Bass");
        editor->loadPresetWithFile (bass);
        processor->presetFolder = folder.getFullPathName();
        setClock (7.0f);
        const auto before = current();
        const auto text = bass.loadFileAsString();
        const auto files = filesBelowRoot();

        if (readOnlyStick)
        {
            ASSERT_TRUE (stick.remount (FatMount::Access::readOnly)) << stick.whyNot();
        }

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            std::unique_ptr<FailingWritesDisk> disk;
            if (! readOnlyStick)
                disk = std::make_unique<FailingWritesDisk>();
            desktop.problems.clear();

            c.act (folder);

            ASSERT_EQ (desktop.problems.size(), 1u);
            const auto& problem = desktop.problems[0];
            EXPECT_EQ (problem.title, "Not saved");
            EXPECT_EQ (problem.message, "\"" + juce::String (c.file) + "\" could not be written in \""
                                            + folder.getFullPathName() + "\". Nothing was saved.");
            EXPECT_EQ (problem.parent, editor.get());
            EXPECT_EQ (current(), before);
            EXPECT_EQ (filesBelowRoot(), files);
            EXPECT_EQ (bass.loadFileAsString(), text);
        }
    }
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
