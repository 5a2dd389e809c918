#include "host/EditorOnDesktop.h"

#include <cstdlib>

// The file dialogs of the preset and scale menus in a host, used with the window system's
// pointer and keys: with zenity where the desktop has it, else the plug-in's own dialog.
using namespace host_test;

namespace
{
    juce::File defaultPresetFolder()
    {
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
            .getChildFile ("Orvane/Tamsel Voro/Tamsel Voro Presets");
    }

    // PATH with the named programs taken out, for the scope: a folder of links to every
    // other program on it. The plug-in asks once per process whether zenity or kdialog is
    // there, so a test hides them before its first dialog.
    class ProgramsHidden
    {
    public:
        explicit ProgramsHidden (const juce::StringArray& hidden)
        {
            folder.createDirectory();

            for (const auto& dir : juce::StringArray::fromTokens (previous, ":", {}))
                for (const auto& program : juce::File (dir).findChildFiles (juce::File::findFiles, false, "*"))
                    if (! hidden.contains (program.getFileName())
                        && ! folder.getChildFile (program.getFileName()).exists())
                        program.createSymbolicLink (folder.getChildFile (program.getFileName()), false);

            setenv ("PATH", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~ProgramsHidden()
        {
            setenv ("PATH", previous.toRawUTF8(), 1);
            folder.deleteRecursively();
        }

    private:
        juce::String previous { juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin") };
        juce::File folder { juce::File::createTempFile ("path") };
    };
}

class FileDialogsOnDesktopInHost : public EditorOnDesktop
{
protected:
    // Opens the preset bar's menu and picks a row.
    void presetMenu (layout::GlobalRow row)
    {
        click (layout::menuButtonX, layout::barY);
        ASSERT_TRUE (pumpUntil ([&] { return newWindow (100, 200).id != 0; }));
        pump (300);
        clickIn (newWindow (100, 200), 40, layout::rowY (row));
    }

    // Loads a preset of the preset list by its row.
    void choosePreset (int row)
    {
        click (layout::presetNameX, layout::barY);
        ASSERT_TRUE (pumpUntil ([&] { return newWindow (100, 30).id != 0; }));
        pump (300);
        clickIn (newWindow (100, 30), 40, layout::rowY (row));
    }

    // The chooser's window, once it shows and has the keyboard focus, which it asks for
    // itself: the user types without a click.
    WindowOnScreen waitForDialog (int minWidth = 300, int minHeight = 200)
    {
        WindowOnScreen dialog;
        pumpUntil ([&] { dialog = newWindow (minWidth, minHeight); return dialog.id != 0; }, 10000);
        EXPECT_TRUE (pumpUntil ([&] { return dialog.id != 0 && screen().focusedTopLevelWindow() == dialog.id; }, 10000))
            << "the dialog has no keyboard focus";
        return dialog;
    }
};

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
}

// zenity's save dialog opens in the folder with the name the file will get, selected; the
// host's working directory stays where it was while the dialog shows and after.
TEST_F (FileDialogsOnDesktopInHost, ZenityOffersThePresetsNameAndLeavesTheWorkingDirectory)
{
    if (juce::File ("/usr/bin/zenity").existsAsFile() == false)
        GTEST_SKIP() << "needs zenity (scripts/test installs it)";

    // "Warm Pad" chosen from the preset list, then gone: Save asks for a name in its folder.
    const auto folder = defaultPresetFolder();
    ASSERT_TRUE (folder.createDirectory());
    const auto warmPad = folder.getChildFile ("Warm Pad.tamselvo");
    ASSERT_TRUE (sourceDir().getChildFile ("presets/Demo.tamselvo").copyFileTo (warmPad));
    openEditor (true);
    ASSERT_FALSE (HasFailure());
    choosePreset (0);
    ASSERT_TRUE (pumpUntil ([&] { return presetName() == "Warm Pad"; })) << presetName();
    ASSERT_TRUE (warmPad.deleteFile());

    const auto workingDirectory = juce::File::getCurrentWorkingDirectory();
    ASSERT_NE (workingDirectory, folder);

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
        const auto dialog = waitForDialog();
        ASSERT_NE (dialog.id, 0u);
        EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), workingDirectory);
        savePicture (screenOf (dialog), juce::String ("zenity-") + round.savedAs);
        type (round.keys);

        const auto saved = folder.getChildFile (round.savedAs);
        EXPECT_TRUE (pumpUntil ([&] { return saved.existsAsFile(); }, 10000));
        EXPECT_TRUE (pumpUntil ([&] { return ! isMapped (dialog.id); }, 10000));
        EXPECT_TRUE (pumpUntil ([&] { return presetName() == saved.getFileNameWithoutExtension(); })) << presetName();
        EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), workingDirectory);
    }
}
