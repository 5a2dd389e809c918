#include "gui/editor/StandInDisks.h"
#include "gui/scale_pattern/BottomAreaTestSupport.h"
#include "gui/scale_pattern/UserScaleFiles.h"
#include "support/FatMount.h"
#include "support/ScopedHome.h"

#include <sys/stat.h>

using namespace bottom_area_test;

namespace
{
    const NoteSet major { 0, 2, 4, 5, 7, 9, 11 };

    class ScaleFileMenu : public BottomAreaTest
    {
    protected:
        struct Item
        {
            int id;
            juce::String text;
            bool enabled, ticked;
        };

        std::vector<Item> fileMenuItems()
        {
            std::vector<Item> items;
            const auto menu = scale().makeFileMenu();
            juce::PopupMenu::MenuItemIterator it (menu);
            while (it.next())
                items.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isEnabled, it.getItem().isTicked });
            return items;
        }

        bool renameEnabled()
        {
            for (const auto& item : fileMenuItems())
                if (item.id == 1005)
                    return item.enabled;
            return false;
        }

        // Opens the save chooser from the menu and answers it with a file of the folder.
        void saveAs (const juce::String& typedName)
        {
            const auto requests = desktop.choosers.size();
            scale().menuHandler (1001);
            ASSERT_EQ (desktop.choosers.size(), requests + 1);
            desktop.choosers.back().onResult (scaleFolder.getChildFile (typedName));
        }

        // Shows a user scale of the list by loading it and waiting for its name.
        void showUserScale (const juce::String& name)
        {
            const auto& names = scale().userScaleNames;
            const auto index = (int) (std::find (names.begin(), names.end(), name) - names.begin());
            ASSERT_LT (index, (int) names.size()) << name;
            scale().scaleMenuResult (ScaleType1Panel::userItemBase + index);
            ASSERT_TRUE (pumpUntil ([&] { return scale().presetBtn.getButtonText() == name; }));
        }

        void renameTo (const juce::String& newName)
        {
            scale().renamePreset();
            ASSERT_NE (scale().renameWindow, nullptr);
            EXPECT_EQ (scale().renameWindow->getWidth(), 292);

            // The dialog's own focus release, so that no timer outlives the test. Waited
            // out before the answer: once the dialog closes, an overwrite question is a
            // popup menu that JUCE dismisses (as a cancel) within milliseconds of message
            // loop when no window of the test has the keyboard focus, so the test answers
            // it before the loop runs again.
            EXPECT_TRUE (gui_test::waitOutDelays (RenameWindow::focusReleaseDelayMs));

            scale().renameWindow->nameField.setText (newName);
            scale().renameWindow->okButton.triggerClick();
            ASSERT_TRUE (pumpUntil ([&] { return scale().renameWindow == nullptr; }));
        }

        juce::String textOf (const juce::String& relativePath)  { return scaleFolder.getChildFile (relativePath).loadFileAsString(); }
    };
}

TEST_F (ScaleFileMenu, HoldsItsSevenItemsWithRenameOnlyForAUserScaleShown)
{
    writeScaleFile ("Custom.tamselscl", { 0, 1, 6 });
    openArea();

    const auto items = fileMenuItems();
    const int ids[] = { 1000, 1001, 1005, 3000, 1004, 1002, 1003 };
    const char* texts[] = { "Save Scale", "Save Scale as...", "Rename", "Root Shift", "Initialize",
                            "Open Scale Folder", "Set Scale Folder" };
    ASSERT_EQ (items.size(), 7u);
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (items[i].id, ids[i]);
        EXPECT_EQ (items[i].text, texts[i]);
        EXPECT_EQ (items[i].enabled, items[i].id != 1005) << texts[i];
        EXPECT_FALSE (items[i].ticked) << texts[i];
    }

    showUserScale ("Custom");
    EXPECT_TRUE (renameEnabled());

    // "Custom Scale", the name of notes no scale has, is not a file.
    setScale ({ 0, 1, 2 });
    scale().scaleRecognition();
    EXPECT_FALSE (renameEnabled());
}

TEST_F (ScaleFileMenu, SaveAsWritesTheScaleInTheChosenFolderAndListsIt)
{
    openArea();
    setScale (major);
    processor->modelTree.setProperty ("Z_d", 3, nullptr);
    ASSERT_TRUE (pumpUntil ([&] { return scale().rootKeyCombo.getSelectedId() == 3; }));
    ASSERT_TRUE (pumpUntil ([&] { return scale().presetBtn.getButtonText() == "Major"; }));

    // "Save Scale" without a current file asks for one as "Save Scale as..." does.
    for (auto item : { 1000, 1001 })
    {
        scale().menuHandler (item);
        ASSERT_FALSE (desktop.choosers.empty());
        const auto& request = desktop.choosers.back().request;
        EXPECT_EQ (request.title, "save preset as...");

        // At the file the scale would become, which offers its name.
        EXPECT_EQ (request.initialLocation, scaleFolder.getChildFile ("Major.tamselscl")) << request.initialLocation.getFullPathName();
        EXPECT_EQ (request.patterns, "*.tamselscl");
        EXPECT_NE (request.flags & juce::FileBrowserComponent::saveMode, 0);
        EXPECT_NE (request.flags & juce::FileBrowserComponent::warnAboutOverwriting, 0);
    }

    desktop.choosers.back().onResult (scaleFolder.getChildFile ("My Scale"));
    const auto file = scaleFolder.getChildFile ("My Scale.tamselscl");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (scale().presetBtn.getButtonText(), "My Scale");

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("sc_presetname"), "My Scale");
    EXPECT_EQ (xml->getIntAttribute ("root"), 2);
    EXPECT_EQ (UserScaleFiles::noteSetOf (*xml), major);

    EXPECT_EQ (scale().getTimerInterval (ScaleType1Panel::rescanTimer), 100);
    ASSERT_TRUE (pumpUntil ([&] { return scale().userScaleNames == std::vector<juce::String> { "My Scale" }; }));

    // A cancelled chooser changes nothing.
    scale().menuHandler (1001);
    desktop.choosers.back().onResult (juce::File());
    EXPECT_EQ (scaleFolder.findChildFiles (juce::File::findFiles, false).size(), 1);
}

TEST_F (ScaleFileMenu, TypedNamesBecomeLegalFileNamesInTheChosenFolder)
{
    openArea();

    struct Case { const char* typed; const char* file; const char* shown; };
    const Case cases[] = { { "Blues#1", "Blues1.tamselscl", "Blues1" },
                           { "notes.txt", "notes.txt.tamselscl", "notes.txt" },
                           { "Loud.TAMSELSCL", "Loud.TAMSELSCL", "Loud" } };

    for (const auto& c : cases)
    {
        saveAs (c.typed);
        EXPECT_TRUE (scaleFolder.getChildFile (c.file).existsAsFile()) << c.typed;
        EXPECT_EQ (scale().presetBtn.getButtonText(), c.shown);
    }

    // A folder with characters a file name may not have stays the folder.
    const auto odd = scaleFolder.getChildFile ("odd#folder");
    odd.createDirectory();
    scale().menuHandler (1001);
    desktop.choosers.back().onResult (odd.getChildFile ("In Odd"));
    EXPECT_TRUE (odd.getChildFile ("In Odd.tamselscl").existsAsFile());
}

TEST_F (ScaleFileMenu, SaveAsAsksBeforeItReplacesAFileOtherThanTheOneChosen)
{
    openArea();
    const auto existing = scaleFolder.getChildFile ("Blues1.tamselscl");
    existing.replaceWithText ("<Preset Z_e1=\"1\"/>");

    // The chooser asked about "Blues#1"; the legal name hits another file.
    saveAs ("Blues#1");
    EXPECT_EQ (existing.loadFileAsString(), "<Preset Z_e1=\"1\"/>");
    ASSERT_NE (scale().pendingOverwrite, nullptr);

    scale().overwriteConfirmed (ScaleType1Panel::replaceItem + 1);
    EXPECT_EQ (existing.loadFileAsString(), "<Preset Z_e1=\"1\"/>");

    saveAs ("Blues#1");
    scale().overwriteConfirmed (ScaleType1Panel::replaceItem);
    EXPECT_TRUE (existing.loadFileAsString().contains ("sc_presetname=\"Blues1\""));

    // The file that was chosen itself was confirmed in the chooser.
    saveAs ("Blues1.tamselscl");
    EXPECT_EQ (scale().pendingOverwrite, nullptr);
}

TEST_F (ScaleFileMenu, SaveScaleOffersToOverwriteTheCurrentFile)
{
    writeScaleFile ("Mine.tamselscl", { 0, 4, 7 });
    openArea();
    showUserScale ("Mine");
    EXPECT_EQ (scale().curScaleFilePath, scaleFolder.getChildFile ("Mine.tamselscl").getFullPathName());

    setScale ({ 0, 3, 7 });
    const auto requests = desktop.choosers.size();
    scale().menuHandler (1000);
    EXPECT_EQ (desktop.choosers.size(), requests);  // the overwrite menu, not the chooser

    scale().overwriteMenuResult (1000, juce::File (scale().curScaleFilePath));
    const auto xml = juce::parseXML (scaleFolder.getChildFile ("Mine.tamselscl"));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (UserScaleFiles::noteSetOf (*xml), (NoteSet { 0, 3, 7 }));

    scale().overwriteMenuResult (1001, juce::File (scale().curScaleFilePath));
    EXPECT_EQ (desktop.choosers.size(), requests + 1);
}

TEST_F (ScaleFileMenu, RenameMovesTheScaleWithinItsFolderAndDeletesTheOldFileAfterTheWrite)
{
    writeScaleFile ("Jazz/Jazz.tamselscl", { 0, 2, 3, 5, 7, 9, 10 });
    writeScaleFile ("Jazz/Other.tamselscl", { 0, 1, 6 });
    openArea();
    showUserScale ("Other");

    renameTo ("Blues");
    const auto renamed = scaleFolder.getChildFile ("Jazz/Blues.tamselscl");
    ASSERT_TRUE (renamed.existsAsFile());
    EXPECT_FALSE (scaleFolder.getChildFile ("Jazz/Other.tamselscl").exists());
    EXPECT_TRUE (scaleFolder.getChildFile ("Jazz/Jazz.tamselscl").existsAsFile());
    EXPECT_EQ (scale().presetBtn.getButtonText(), "Blues");
    EXPECT_EQ (scale().userScaleNames, (std::vector<juce::String> { "Blues", "Jazz" }));

    const auto xml = juce::parseXML (renamed);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getAttributeName (xml->getNumAttributes() - 1), "pname");
    EXPECT_EQ (xml->getStringAttribute ("pname"), "Blues");
    EXPECT_EQ (xml->getStringAttribute ("sc_presetname"), "Blues");

    // A rename onto its own name rewrites the file and keeps it.
    renameTo ("Blues");
    EXPECT_TRUE (renamed.existsAsFile());

    // A cancelled dialog changes nothing.
    scale().renamePreset();
    ASSERT_NE (scale().renameWindow, nullptr);
    scale().renameWindow->cancelButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return scale().renameWindow == nullptr; }));
    gui_test::waitOutDelays (RenameWindow::focusReleaseDelayMs);
    EXPECT_TRUE (renamed.existsAsFile());

    // A name that would hide the file, and with it the scale, changes nothing.
    renameTo ("../.Blues");
    EXPECT_TRUE (renamed.existsAsFile());
    EXPECT_EQ (scaleFolder.getChildFile ("Jazz").findChildFiles (juce::File::findFiles, false, "*").size(), 2);
}

TEST_F (ScaleFileMenu, RenameOntoAnotherFileAsksAndAFailedWriteKeepsTheOldFile)
{
    writeScaleFile ("Other.tamselscl", { 0, 1, 6 });
    const auto taken = writeScaleFile ("Taken.tamselscl", { 0, 4 });
    openArea();
    showUserScale ("Other");

    renameTo ("Taken");
    EXPECT_TRUE (scaleFolder.getChildFile ("Other.tamselscl").existsAsFile());
    ASSERT_NE (scale().pendingOverwrite, nullptr);
    scale().overwriteConfirmed (0);
    EXPECT_TRUE (scaleFolder.getChildFile ("Other.tamselscl").existsAsFile());
    EXPECT_EQ (UserScaleFiles::readNoteSet (taken).value_or (NoteSet {}), (NoteSet { 0, 4 }));

    // The new name is taken by a folder: the write fails, the old file stays.
    showUserScale ("Other");
    scaleFolder.getChildFile ("Folder.tamselscl").createDirectory();
    renameTo ("Folder");
    scale().overwriteConfirmed (ScaleType1Panel::replaceItem);
    EXPECT_TRUE (scaleFolder.getChildFile ("Other.tamselscl").existsAsFile());

    // Confirmed onto a file: that file takes the scale and the old one goes.
    showUserScale ("Other");
    renameTo ("Taken");
    scale().overwriteConfirmed (ScaleType1Panel::replaceItem);
    EXPECT_FALSE (scaleFolder.getChildFile ("Other.tamselscl").exists());
    EXPECT_EQ (UserScaleFiles::readNoteSet (taken).value_or (NoteSet {}), (NoteSet { 0, 1, 6 }));
}

TEST_F (ScaleFileMenu, SetScaleFolderStoresItInTheSettingsAndRescans)
{
    const auto other = scaleFolder.getChildFile ("other");
    writeScaleFile ("other/Elsewhere.tamselscl", { 0, 7 });
    writeScaleFile ("Here.tamselscl", { 0, 5 });
    openArea();
    ASSERT_EQ (scale().userScaleNames, (std::vector<juce::String> { "Elsewhere", "Here" }));

    scale().menuHandler (1003);
    ASSERT_FALSE (desktop.choosers.empty());
    const auto& chooser = desktop.choosers.back();
    const auto& request = chooser.request;
    EXPECT_EQ (request.title, "Select Preset Folder");
    EXPECT_EQ (request.initialLocation, scaleFolder.getParentDirectory());
    EXPECT_NE (request.flags & juce::FileBrowserComponent::canSelectDirectories, 0);

    // A result that is no folder is ignored.
    chooser.onResult (scaleFolder.getChildFile ("Here.tamselscl"));
    EXPECT_EQ (processor->scalePresetFolder, scaleFolder.getFullPathName());

    desktop.choosers.back().onResult (other);
    EXPECT_EQ (processor->scalePresetFolder, other.getFullPathName());
    ASSERT_TRUE (pumpUntil ([&] { return scale().userScaleNames == std::vector<juce::String> { "Elsewhere" }; }));

    const auto settings = juce::parseXML (PluginSettingState::getSettingsOptions().getDefaultFile());
    ASSERT_NE (settings, nullptr);
    bool stored = false;
    for (auto* value : settings->getChildIterator())
        stored = stored || (value->getStringAttribute ("name") == "presetLocation_scale"
                            && value->getStringAttribute ("val") == other.getFullPathName());
    EXPECT_TRUE (stored);
}

TEST_F (ScaleFileMenu, OpenScaleFolderShowsAnExistingFolderThroughTheDesktop)
{
    openArea();
    scale().menuHandler (1002);
    ASSERT_EQ (desktop.openedFolders.size(), 1u);
    EXPECT_EQ (desktop.openedFolders[0], scaleFolder);

    // A folder that is gone gives way to the default one, made for it.
    const ScopedHome home;
    processor->scalePresetFolder = scaleFolder.getChildFile ("missing").getFullPathName();
    scale().menuHandler (1002);
    ASSERT_EQ (desktop.openedFolders.size(), 2u);
    EXPECT_EQ (desktop.openedFolders[1], PluginSettingState::getDefaultScaleFolder());

    // Without a folder, the default one stands in for saving.
    scale().userScaleFolder = {};
    processor->scalePresetFolder = {};
    scale().menuHandler (1001);
    ASSERT_EQ (desktop.choosers.size(), 1u);
    EXPECT_EQ (desktop.choosers[0].request.initialLocation.getParentDirectory(), PluginSettingState::getDefaultScaleFolder());
}

TEST_F (ScaleFileMenu, ResultsThatArriveAfterThePanelIsGoneDoNothing)
{
    openArea();
    scale().menuHandler (1001);
    scale().menuHandler (1003);
    ASSERT_EQ (desktop.choosers.size(), 2u);

    setFolded (true);
    main().bottomFoldBtnClicked();
    ASSERT_FALSE (hasBottomArea());

    desktop.choosers[0].onResult (scaleFolder.getChildFile ("Late"));
    desktop.choosers[1].onResult (scaleFolder);
    EXPECT_FALSE (scaleFolder.getChildFile ("Late.tamselscl").exists());
    EXPECT_EQ (processor->scalePresetFolder, scaleFolder.getFullPathName());
}

TEST_F (ScaleFileMenu, MalformedFilesInTheFolderAreIgnoredAndTheScaleStays)
{
    writeScaleFile ("A good.tamselscl", { 0, 3, 7 });
    scaleFolder.getChildFile ("B broken.tamselscl").replaceWithText ("<Preset Z_e1=\"1\"");
    scaleFolder.getChildFile ("C garbage.tamselscl").replaceWithText ("\x01\x02 not xml");
    scaleFolder.getChildFile ("D doctype.tamselscl").replaceWithText ("<!DOCTYPE x [<!ENTITY e SYSTEM \"/etc/passwd\">]><x a=\"&e;\"/>");
    writeScaleFile ("E good.tamselscl", { 0, 4, 7 });
    setScale (major);
    openArea();

    EXPECT_EQ (scale().userScaleNames, (std::vector<juce::String> { "A good", "E good" }));
    EXPECT_EQ (scale().userScaleSets, (std::vector<NoteSet> { { 0, 3, 7 }, { 0, 4, 7 } }));
    ASSERT_EQ (scale().userScalePaths.size(), 2u);
    EXPECT_TRUE (scale().userScalePaths[1].endsWith ("E good.tamselscl"));
    EXPECT_EQ (switchesOn(), major);

    scale().scaleMenuResult (ScaleType1Panel::userItemBase + 1);
    EXPECT_EQ (switchesOn(), (NoteSet { 0, 4, 7 }));
}

TEST_F (ScaleFileMenu, ARenameShowsAndStoresTheNameTheFileGot)
{
    writeScaleFile ("Other.tamselscl", { 0, 1, 6 });
    openArea();
    showUserScale ("Other");

    renameTo ("Blues#1");
    const auto renamed = scaleFolder.getChildFile ("Blues1.tamselscl");
    ASSERT_TRUE (renamed.existsAsFile());
    EXPECT_FALSE (scaleFolder.getChildFile ("Other.tamselscl").exists());
    EXPECT_EQ (scale().presetBtn.getButtonText(), "Blues1");
    EXPECT_TRUE (renameEnabled());

    const auto xml = juce::parseXML (renamed);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("sc_presetname"), "Blues1");
    EXPECT_EQ (xml->getStringAttribute ("pname"), "Blues1");
}

TEST_F (ScaleFileMenu, ASaveOrRenameWhoseWriteFailsLeavesTheShownName)
{
    writeScaleFile ("Other.tamselscl", { 0, 1, 6 });
    openArea();
    showUserScale ("Other");

    // Folders hold the places of the new names.
    scaleFolder.getChildFile ("Taken.tamselscl").createDirectory();
    saveAs ("Taken");
    scale().overwriteConfirmed (ScaleType1Panel::replaceItem);
    EXPECT_EQ (scale().presetBtn.getButtonText(), "Other");

    renameTo ("Taken");
    scale().overwriteConfirmed (ScaleType1Panel::replaceItem);
    EXPECT_EQ (scale().presetBtn.getButtonText(), "Other");
    EXPECT_TRUE (scaleFolder.getChildFile ("Other.tamselscl").existsAsFile());
}

// A link that makes "jazz" reach "JAZZ": renaming the file to the link's name asks nothing,
// and the scale ends under that name.
TEST_F (ScaleFileMenu, ARenameOntoALinkToTheFileItselfAsksNothing)
{
    const auto jazz = writeScaleFile ("JAZZ.tamselscl", { 0, 1, 6 });
    const auto lower = scaleFolder.getChildFile ("jazz.tamselscl");
    ASSERT_TRUE (jazz.createSymbolicLink (lower, false));
    openArea();
    showUserScale ("JAZZ");

    renameTo ("jazz");
    EXPECT_EQ (scale().pendingOverwrite, nullptr);
    EXPECT_FALSE (lower.isSymbolicLink());
    EXPECT_FALSE (jazz.exists());
    EXPECT_EQ (scale().presetBtn.getButtonText(), "jazz");
    EXPECT_EQ (UserScaleFiles::readNoteSet (lower).value_or (NoteSet {}), (NoteSet { 0, 1, 6 }));
}

// A fresh install has no user scale folder yet: the first save makes it. A chosen folder
// that has gone is not made again: the default stands in for it.
TEST_F (ScaleFileMenu, SaveScaleCreatesAMissingScaleFolderOnFirstUse)
{
    const ScopedHome home;
    const auto fresh = PluginSettingState::getDefaultScaleFolder();
    const auto makers = fresh.getParentDirectory().getParentDirectory();
    const auto gone = scaleFolder.getChildFile ("unplugged/Scales");
    setScale (major);
    openArea();

    for (auto item : { 1000, 1001 })
    {
        makers.deleteRecursively();
        processor->scalePresetFolder = gone.getFullPathName();
        const auto requests = desktop.choosers.size();

        scale().menuHandler (item);
        ASSERT_EQ (desktop.choosers.size(), requests + 1) << item;
        EXPECT_EQ (desktop.choosers.back().request.initialLocation, fresh.getChildFile ("Major.tamselscl")) << item;
        EXPECT_TRUE (fresh.isDirectory()) << item;
        EXPECT_FALSE (gone.getParentDirectory().exists()) << item;
        EXPECT_EQ (processor->scalePresetFolder, fresh.getFullPathName()) << item;
    }

    desktop.choosers.back().onResult (fresh.getChildFile ("First"));
    EXPECT_TRUE (fresh.getChildFile ("First.tamselscl").existsAsFile());
    EXPECT_EQ (scale().presetBtn.getButtonText(), "First");
    ASSERT_TRUE (pumpUntil ([&] { return scale().userScaleNames == std::vector<juce::String> { "First" }; }, 1000));
}

// On a disk that ignores letter case (a FAT stick through FUSE, each spelling with an
// identity of its own), "JAZZ" reaches "jazz" itself: no question, and the scale ends
// under the new spelling.
TEST_F (ScaleFileMenu, ACaseOnlyRenameOnADiskThatIgnoresLetterCaseKeepsTheScale)
{
    writeScaleFile ("jazz.tamselscl", { 0, 1, 6 });
    openArea();
    showUserScale ("jazz");

    preset_test::CaseFoldingDisk disk;
    renameTo ("JAZZ");

    const auto upper = scaleFolder.getChildFile ("JAZZ.tamselscl");
    EXPECT_EQ (scale().pendingOverwrite, nullptr);
    EXPECT_EQ (scaleFolder.findChildFiles (juce::File::findFiles, false).size(), 1);
    EXPECT_TRUE (preset_test::CaseFoldingDisk::entryFor (upper) == upper);
    EXPECT_EQ (UserScaleFiles::readNoteSet (upper).value_or (NoteSet {}), (NoteSet { 0, 1, 6 }));
    EXPECT_EQ (scale().presetBtn.getButtonText(), "JAZZ");
    EXPECT_EQ (disk.removalsOfTheOnlyCopy, 0);
    EXPECT_TRUE (desktop.problems.empty());
}

namespace
{
    // A failed action of the scale menu and what it says, with {folder} for the folder's path.
    struct FailedScaleWrite
    {
        const char* name;
        std::function<void()> act;
        const char* title;
        const char* message;
        int failing = preset_test::FailingDisk::writes;  // what the stand-in disk fails
    };

    class ScaleFailedWrite : public ScaleFileMenu
    {
    protected:
        // Each case with "Mine" of the folder (below the scale folder) shown: one message
        // with the editor as its parent, and the name shown, the files and their bytes as
        // they were. A stand-in disk fails as the case says unless standIn is false (the
        // folder itself refuses).
        void expectEachSaysSoAndKeepsTheShownName (const juce::File& folder, const std::vector<FailedScaleWrite>& cases,
                                                   bool standIn, const std::function<void()>& beforeCases = {})
        {
            const auto mine = writeScaleFile (folder.getChildFile ("Mine.tamselscl").getRelativePathFrom (scaleFolder), { 0, 4, 7 });
            scale().updateUserScaleMap();
            showUserScale ("Mine");
            const auto text = mine.loadFileAsString();

            if (beforeCases != nullptr)
                beforeCases();

            for (const auto& c : cases)
            {
                SCOPED_TRACE (c.name);
                std::unique_ptr<preset_test::FailingDisk> disk;
                if (standIn)
                    disk = std::make_unique<preset_test::FailingDisk> (c.failing);
                desktop.problems.clear();

                c.act();

                ASSERT_EQ (desktop.problems.size(), 1u);
                EXPECT_EQ (desktop.problems[0].title, juce::String (c.title));
                EXPECT_EQ (desktop.problems[0].message, juce::String (c.message).replace ("{folder}", folder.getFullPathName()));
                EXPECT_EQ (desktop.problems[0].parent, editor.get());
                EXPECT_EQ (scale().presetBtn.getButtonText(), "Mine");
                EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 1);
                EXPECT_EQ (mine.loadFileAsString(), text);
            }
        }

        // "Save Scale" over the shown scale, answered "Overwrite".
        void overwrite()
        {
            scale().menuHandler (1000);
            scale().overwriteMenuResult (1000, juce::File (scale().curScaleFilePath));
        }
    };
}

// A full or pulled disk, stood in for: each failed write of the scale menu names the file
// and says that nothing was saved. A case-only rename whose moves or removals fail puts the
// scale back under its own name, with no hidden copy.
TEST_F (ScaleFailedWrite, EveryFailedWriteSaysSoAndKeepsTheShownName)
{
    using Disk = preset_test::FailingDisk;
    openArea();

    expectEachSaysSoAndKeepsTheShownName (scaleFolder, {
        { "Save Scale", [this] { overwrite(); }, "Not saved",
          "\"Mine.tamselscl\" could not be written in \"{folder}\". Nothing was saved." },
        { "Save Scale as...", [this] { saveAs ("New"); }, "Not saved",
          "\"New.tamselscl\" could not be written in \"{folder}\". Nothing was saved." },
        { "Rename", [this] { renameTo ("Renamed"); }, "Not saved",
          "\"Renamed.tamselscl\" could not be written in \"{folder}\". Nothing was saved." },
        { "Rename to other letters, moves failing", [this] { renameTo ("MINE"); }, "Not saved",
          "\"MINE.tamselscl\" could not be written in \"{folder}\". Nothing was saved.", Disk::moves },
        { "Rename to other letters, removals failing", [this] { renameTo ("MINE"); }, "Not saved",
          "\"MINE.tamselscl\" could not be written in \"{folder}\". Nothing was saved.", Disk::removals },
    }, true);
}

// The same on a FAT stick mounted read-only: the shown scale's file is read-only, and new
// files cannot be written.
TEST_F (ScaleFailedWrite, EveryWriteOnAReadOnlyStickSaysSoAndKeepsTheShownName)
{
    openArea();
    FatMount stick (scaleFolder.getChildFile ("Stick"));
    SKIP_UNLESS_MOUNTED (stick);

    expectEachSaysSoAndKeepsTheShownName (stick.folder(), {
        { "Save Scale", [this] { overwrite(); }, "Not saved",
          "\"Mine.tamselscl\" in \"{folder}\" is read-only. Nothing was saved." },
        { "Save Scale as...", [this] { saveAs ("Stick/New"); }, "Not saved",
          "\"New.tamselscl\" could not be written in \"{folder}\". Nothing was saved." },
        { "Rename", [this] { renameTo ("Renamed"); }, "Not renamed",
          "\"Mine.tamselscl\" in \"{folder}\" is read-only: it keeps its name. Nothing was saved." },
    }, false, [&]
    {
        ASSERT_TRUE (stick.remount (FatMount::Access::readOnly)) << stick.whyNot();
    });
}

// On a real FAT stick mounted through FUSE, where the two spellings report different
// inodes, a rename that changes only the letter case keeps the scale.
TEST_F (ScaleFileMenu, ACaseOnlyRenameOnAFatStickKeepsTheScale)
{
    FatMount stick (scaleFolder.getChildFile ("Stick"));
    SKIP_UNLESS_MOUNTED (stick);

    writeScaleFile ("Stick/jazz.tamselscl", { 0, 1, 6 });
    openArea();
    showUserScale ("jazz");
    renameTo ("Jazz");

    const auto renamed = stick.folder().getChildFile ("Jazz.tamselscl");
    EXPECT_EQ (scale().pendingOverwrite, nullptr);
    ASSERT_EQ (stick.folder().findChildFiles (juce::File::findFiles, false).size(), 1);
    EXPECT_EQ (stick.folder().findChildFiles (juce::File::findFiles, false)[0].getFileName(), "Jazz.tamselscl");
    EXPECT_EQ (UserScaleFiles::readNoteSet (renamed).value_or (NoteSet {}), (NoteSet { 0, 1, 6 }));
    EXPECT_EQ (scale().presetBtn.getButtonText(), "Jazz");
    EXPECT_TRUE (desktop.problems.empty());
}

TEST_F (ScaleFileMenu, OpenScaleFolderWithNothingToShowItSaysSo)
{
    openArea();
    desktop.folderOpens = false;
    scale().menuHandler (1002);

    ASSERT_EQ (desktop.problems.size(), 1u);
    EXPECT_EQ (desktop.problems[0].title, "Cannot show the folder");
    EXPECT_TRUE (desktop.problems[0].message.contains ("\"" + scaleFolder.getFullPathName() + "\"")) << desktop.problems[0].message;
}

// "Open Scale Folder" shows the folder a save would use: on a fresh install the default
// one, made as the first dialog makes it, and where the chosen folder has gone the default,
// standing in for it (the chosen one is not made again). Where the default cannot be made
// (a plain file where the maker's folder would be), a message says so and nothing starts.
TEST_F (ScaleFileMenu, OpenScaleFolderMakesTheDefaultFolderAndShowsIt)
{
    openArea();
    const ScopedHome home;
    const auto fresh = PluginSettingState::getDefaultScaleFolder();
    const auto makers = fresh.getParentDirectory().getParentDirectory();
    const auto gone = scaleFolder.getChildFile ("stick/Scales");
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

        processor->scalePresetFolder = c.inUse.getFullPathName();
        desktop.openedFolders.clear();
        desktop.problems.clear();

        scale().menuHandler (1002);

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

// The rename dialog is a window of its own over the editor: as it closes, the editor
// repaints what it covered at once, rather than wait for the window system's report of the
// uncovered area, which inside a host may come only with the next pointer event.
TEST_F (ScaleFileMenu, ClosingTheRenameDialogRepaintsWhatItCovered)
{
    writeScaleFile ("Mine.tamselscl", { 0, 4, 7 });
    writeScaleFile ("Other.tamselscl", { 0, 3, 7 });
    openArea();
    showUserScale ("Mine");
    editor->setTopLeftPosition (40, 30);
    auto* recorder = new gui_test::RepaintRecorder();
    editor->setCachedComponentImage (recorder);  // the editor owns it

    enum class Close { cancel, ok, okOntoAnotherScale };

    for (const auto close : { Close::cancel, Close::ok, Close::okOntoAnotherScale })
    {
        SCOPED_TRACE ((int) close);
        scale().renamePreset();
        auto* dialog = scale().renameWindow.get();
        ASSERT_NE (dialog, nullptr);
        const auto covered = editor->getLocalArea (nullptr, dialog->getScreenBounds());
        ASSERT_FALSE (covered.isEmpty());
        EXPECT_TRUE (gui_test::waitOutDelays (RenameWindow::focusReleaseDelayMs));

        recorder->clear();
        dialog->nameField.setText (close == Close::okOntoAnotherScale ? "Other" : "Renamed");
        (close == Close::cancel ? dialog->cancelButton : static_cast<juce::Button&> (dialog->okButton)).triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return scale().renameWindow == nullptr; }));
        EXPECT_TRUE (recorder->covers (covered)) << covered.toString();

        if (close == Close::okOntoAnotherScale)
            scale().overwriteConfirmed (0);

        // The next round renames the scale shown again.
        if (close == Close::ok)
        {
            ASSERT_TRUE (pumpUntil ([&] { return scale().presetBtn.getButtonText() == "Renamed"; }));
        }
    }

    editor->setCachedComponentImage (nullptr);
}

// A scale file the user made read-only is neither replaced nor renamed; the user is told, and
// its bytes and the name shown stay.
TEST_F (ScaleFailedWrite, AReadOnlyScaleIsNotReplacedNorRenamedAndSaysSo)
{
    openArea();
    const auto mine = scaleFolder.getChildFile ("Mine.tamselscl");

    expectEachSaysSoAndKeepsTheShownName (scaleFolder, {
        { "Save Scale", [this] { overwrite(); }, "Not saved",
          "\"Mine.tamselscl\" in \"{folder}\" is read-only. Nothing was saved." },
        { "Rename", [this] { renameTo ("Other"); }, "Not renamed",
          "\"Mine.tamselscl\" in \"{folder}\" is read-only: it keeps its name. Nothing was saved." },
    }, false, [&]
    {
        ASSERT_EQ (::chmod (mine.getFullPathName().toRawUTF8(), 0444), 0);
    });
}

// Names of which no file name is left, typed in the save dialog or the rename dialog: the
// user is told the name cannot be used, and nothing is written.
TEST_F (ScaleFileMenu, ANameOfForbiddenCharactersOnlySaysItCannotBeUsed)
{
    writeScaleFile ("Mine.tamselscl", { 0, 4, 7 });
    openArea();
    showUserScale ("Mine");

    for (const auto& act : { std::function<void()> ([this] { saveAs ("<>|"); }),
                             std::function<void()> ([this] { renameTo ("<>|"); }) })
    {
        desktop.problems.clear();
        act();

        ASSERT_EQ (desktop.problems.size(), 1u);
        EXPECT_EQ (desktop.problems[0].title, "Name cannot be used");
        EXPECT_EQ (desktop.problems[0].message, "\"<>|\" cannot be used as a file name. Nothing was saved.");
        EXPECT_EQ (scaleFolder.findChildFiles (juce::File::findFiles, true, "*").size(), 1);
        EXPECT_EQ (scale().presetBtn.getButtonText(), "Mine");
    }
}

// The shown scale's file has gone since the list was read (a stick pulled): Rename says so
// and opens no dialog.
TEST_F (ScaleFileMenu, ARenameOfAScaleWhoseFileHasGoneSaysSo)
{
    const auto mine = writeScaleFile ("Mine.tamselscl", { 0, 4, 7 });
    openArea();
    showUserScale ("Mine");
    ASSERT_TRUE (mine.deleteFile());

    scale().menuHandler (1005);
    EXPECT_EQ (scale().renameWindow, nullptr);
    ASSERT_EQ (desktop.problems.size(), 1u);
    EXPECT_EQ (desktop.problems[0].title, "Not renamed");
    EXPECT_EQ (desktop.problems[0].message, "\"Mine.tamselscl\" is no longer in \"" + scaleFolder.getFullPathName()
                                                + "\". Nothing was renamed.");
}

// The default scale folder cannot be made (a file holds the maker's folder's place): the
// saves say so, and no dialog opens elsewhere.
TEST_F (ScaleFileMenu, ADefaultScaleFolderThatCannotBeMadeSaysSo)
{
    const ScopedHome home;
    const auto fresh = PluginSettingState::getDefaultScaleFolder();
    const auto makers = fresh.getParentDirectory().getParentDirectory();
    ASSERT_TRUE (makers.getParentDirectory().createDirectory());
    ASSERT_TRUE (makers.replaceWithText ("not a folder"));
    processor->scalePresetFolder = fresh.getFullPathName();
    openArea();

    for (auto item : { 1000, 1001 })
    {
        SCOPED_TRACE (item);
        desktop.problems.clear();
        scale().menuHandler (item);

        EXPECT_TRUE (desktop.choosers.empty());
        ASSERT_EQ (desktop.problems.size(), 1u);
        EXPECT_EQ (desktop.problems[0].title, "Cannot make the folder");
        EXPECT_EQ (desktop.problems[0].message, "The folder \"" + fresh.getFullPathName() + "\" does not exist and could not be made.");
    }
}
