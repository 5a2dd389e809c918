#include "host/FileDialogsOnDesktop.h"

using namespace host_test;
using namespace host_test::files_on_desktop;

// Without zenity and kdialog, the plug-in's own dialog takes the typed name and Return at
// once: the preset is written into the preset folder and is in the preset list.
TEST_F (FileDialogsOnDesktopInHost, SavePresetTakesATypedNameWithoutZenityOrKdialog)
{
    ProgramsHidden hidden ({ "zenity", "kdialog" });
    openEditor (true);
    ASSERT_FALSE (HasFailure());

    presetMenu (layout::saveRow);
    const auto dialog = waitForDialog();
    ASSERT_NE (dialog.id, 0u);
    savePicture (screenOf (dialog), "save-dialog-open");

    type ({ "b", "a", "s", "s", "Return" });

    const auto saved = defaultPresetFolder().getChildFile ("bass.tamselvo");
    EXPECT_TRUE (pumpUntil ([&] { return saved.existsAsFile(); }, 5000))
        << defaultPresetFolder().findChildFiles (juce::File::findFiles, false).size() << " files";
    EXPECT_TRUE (pumpUntil ([&] { return presetName() == "bass"; })) << presetName();
    EXPECT_TRUE (pumpUntil ([&] { return ! isMapped (dialog.id); }));

    // In the preset list: after a new preset, its first row loads it again.
    presetMenu (layout::newPresetRow);
    ASSERT_TRUE (pumpUntil ([&] { return presetName() == "Preset Sequence"; })) << presetName();
    choosePreset (0);
    EXPECT_TRUE (pumpUntil ([&] { return presetName() == "bass"; })) << presetName();
}

// zenity's save dialog opens in the folder with the name the file will get, selected; the
// host's working directory stays where it was while the dialog shows and after.
TEST_F (FileDialogsOnDesktopInHost, ZenityOffersThePresetsNameAndLeavesTheWorkingDirectory)
{
    if (! programOnPath ("zenity").existsAsFile())
        GTEST_SKIP() << "needs zenity on PATH (scripts/test installs it)";

    // "Warm Pad" chosen from the preset list, then gone: Save asks for a name in its folder.
    const auto folder = defaultPresetFolder();
    ASSERT_TRUE (folder.createDirectory());
    const auto warmPad = folder.getChildFile ("Warm Pad.tamselvo");
    ASSERT_TRUE (sourceDir().getChildFile ("presets/Demo.tamselvo").copyFileTo (warmPad));
    openWithFirstPreset ("Warm Pad");
    ASSERT_FALSE (HasFailure());
    ASSERT_TRUE (warmPad.deleteFile());

    const auto workingDirectory = juce::File::getCurrentWorkingDirectory().getFullPathName();
    ASSERT_NE (workingDirectory, folder.getFullPathName());

    struct Round
    {
        layout::GlobalRow row;
        std::initializer_list<const char*> keys;
        const char* savedAs;
    };

    // Return alone takes the name offered; typed letters replace it.
    const Round rounds[] = { { layout::saveRow, { "Return" }, "Warm Pad.tamselvo" },
                             { layout::saveAsRow, { "l", "e", "a", "d", "Return" }, "lead.tamselvo" } };

    for (const auto& round : rounds)
    {
        SCOPED_TRACE (round.savedAs);
        presetMenu (round.row);
        const auto dialog = waitForZenity();
        ASSERT_NE (dialog.id, 0u);
        EXPECT_EQ (juce::File::getCurrentWorkingDirectory().getFullPathName(), workingDirectory);
        savePicture (screenOf (dialog), juce::String ("zenity-") + round.savedAs);
        type (round.keys);

        const auto saved = folder.getChildFile (round.savedAs);
        EXPECT_TRUE (pumpUntil ([&] { return saved.existsAsFile(); }, 10000));
        EXPECT_TRUE (pumpUntil ([&] { return ! isMapped (dialog.id); }, 10000));
        EXPECT_TRUE (pumpUntil ([&] { return presetName() == saved.getFileNameWithoutExtension(); })) << presetName();
        EXPECT_EQ (juce::File::getCurrentWorkingDirectory().getFullPathName(), workingDirectory);
    }
}

// The preset folder on a FAT stick mounted through FUSE, where "bass" and "Bass" are one
// file under two inodes: renaming "bass" to "Bass" in the rename dialog asks nothing and
// keeps the preset, under the new spelling.
TEST_F (FileDialogsOnDesktopInHost, ACaseOnlyRenameOnAFatStickKeepsThePreset)
{
    FatMount stick (defaultPresetFolder());
    SKIP_UNLESS_MOUNTED (stick);
    ASSERT_TRUE (sourceDir().getChildFile ("presets/Demo.tamselvo").copyFileTo (stick.folder().getChildFile ("bass.tamselvo")));

    openWithFirstPreset ("bass");
    ASSERT_FALSE (HasFailure());

    presetMenu (layout::renameRow);
    WindowOnScreen dialog;
    ASSERT_TRUE (pumpUntil ([&] { dialog = newWindow (290, 130); return dialog.id != 0; }));
    clickIn (dialog, layout::fieldX, layout::fieldY);
    type ({ "B", "a", "s", "s" });
    clickIn (dialog, layout::okX, layout::buttonsY);
    ASSERT_TRUE (pumpUntil ([id = dialog.id] { return ! isMapped (id); }));

    // Renamed with no answer given: no question came up about the file itself.
    EXPECT_TRUE (pumpUntil ([&] { return presetName() == "Bass"; })) << presetName();
    EXPECT_EQ (stick.entries(), juce::StringArray ({ "Bass.tamselvo" }));
    EXPECT_EQ (newWindow (100, 60).id, 0u);
    savePicture (screenOverWindow(), "fat-stick-after-rename");
}

// A read-only preset folder (a read-only mount: permission bits do not stop root): Save
// Preset tells the user, in the plug-in's message window, that nothing was saved.
TEST_F (FileDialogsOnDesktopInHost, ASaveIntoAReadOnlyFolderSaysNothingWasSaved)
{
    FatMount stick (defaultPresetFolder());
    SKIP_UNLESS_MOUNTED (stick);
    const auto bass = stick.folder().getChildFile ("bass.tamselvo");
    ASSERT_TRUE (sourceDir().getChildFile ("presets/Demo.tamselvo").copyFileTo (bass));
    const auto text = bass.loadFileAsString();
    ASSERT_TRUE (stick.remount (FatMount::Access::readOnly)) << stick.whyNot();

    openWithFirstPreset ("bass");
    ASSERT_FALSE (HasFailure());

    presetMenu (layout::saveRow);
    expectMessage ("read-only-save-message");
    EXPECT_EQ (bass.loadFileAsString(), text);
    EXPECT_EQ (presetName(), "bass");
}

// Without xdg-open, "Open Preset Folder" says so, with the folder's path.
TEST_F (FileDialogsOnDesktopInHost, OpenPresetFolderWithoutXdgOpenSaysSo)
{
    ProgramsHidden hidden ({ "xdg-open" });
    ASSERT_TRUE (defaultPresetFolder().createDirectory());
    openEditor (true);
    ASSERT_FALSE (HasFailure());

    presetMenu (layout::openFolderRow);
    expectMessage ("no-xdg-open-message");
}

// Every other chooser of the plug-in's own dialog takes a typed name and Return at once too:
// Open, Save as, the folder choices and the scale's save.
TEST_F (FileDialogsOnDesktopInHost, EveryChooserTakesATypedNameAndReturnWithoutZenityOrKdialog)
{
    ProgramsHidden hidden ({ "zenity", "kdialog" });
    const auto makers = defaultPresetFolder().getParentDirectory();
    const auto scales = makers.getChildFile ("User Scale Folder");
    ASSERT_TRUE (defaultPresetFolder().createDirectory());
    ASSERT_TRUE (sourceDir().getChildFile ("presets/Demo.tamselvo").copyFileTo (defaultPresetFolder().getChildFile ("alpha.tamselvo")));
    ASSERT_TRUE (makers.getChildFile ("Mine").createDirectory());

    openEditor (false);
    ASSERT_FALSE (HasFailure());

    struct Case
    {
        const char* name;
        std::function<void()> open;
        std::vector<const char*> keys;
        std::function<bool()> done;
    };

    const std::vector<Case> cases = {
        { "Save Scale as...", [&] { scaleMenu (1); }, { "m", "i", "n", "e", "Return" },
          [&] { return scales.getChildFile ("mine.tamselscl").existsAsFile(); } },
        { "Set Scale Folder", [&] { scaleMenu (6); }, { "M", "i", "n", "e", "Return" },
          [&] { return storedSetting ("presetLocation_scale") == makers.getChildFile ("Mine").getFullPathName(); } },
        { "Open preset", [&] { presetMenu (layout::openRow); },
          { "a", "l", "p", "h", "a", "period", "t", "a", "m", "s", "e", "l", "v", "o", "Return" },
          [&] { return presetName() == "alpha"; } },
        { "Save Preset as...", [&] { presetMenu (layout::saveAsRow); }, { "l", "e", "a", "d", "Return" },
          [&] { return defaultPresetFolder().getChildFile ("lead.tamselvo").existsAsFile() && presetName() == "lead"; } },
        { "Set Preset Folder", [&] { presetMenu (layout::setFolderRow); }, { "M", "i", "n", "e", "Return" },
          [&] { return storedSetting ("presetLocation") == makers.getChildFile ("Mine").getFullPathName(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.open();
        const auto dialog = waitForDialog();
        ASSERT_NE (dialog.id, 0u);

        for (const auto* key : c.keys)
            type ({ key });

        EXPECT_TRUE (pumpUntil (c.done, 5000));
        EXPECT_TRUE (pumpUntil ([id = dialog.id] { return ! isMapped (id); }));
    }
}
