#include "host/FileDialogsOnDesktop.h"

#include <optional>
#include <unistd.h>

using namespace host_test;
using namespace host_test::files_on_desktop;

namespace
{
    // An "xdg-open" of the test's own first on the PATH for the scope: it writes its pid and
    // its arguments, one a line, opens nothing and ends with the given status.
    class FakeXdgOpen
    {
    public:
        explicit FakeXdgOpen (int exitStatus)
        {
            bin.createDirectory();
            const auto script = bin.getChildFile ("xdg-open");
            script.replaceWithText ("#!/bin/sh\necho $$ > \"" + pidFile.getFullPathName() + "\"\n"
                                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + argumentsFile.getFullPathName() + "\"\n"
                                    "exit " + juce::String (exitStatus) + "\n",
                                    false, false, "\n");
            script.setExecutePermission (true);
            setenv ("PATH", (bin.getFullPathName() + ":" + previous).toRawUTF8(), 1);
        }

        ~FakeXdgOpen()
        {
            setenv ("PATH", previous.toRawUTF8(), 1);
            folder.deleteRecursively();
        }

        juce::String arguments() const  { return argumentsFile.loadFileAsString(); }
        int pid() const                 { return pidFile.loadFileAsString().getIntValue(); }

        void forget()
        {
            argumentsFile.deleteFile();
            pidFile.deleteFile();
        }

    private:
        juce::String previous { juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin") };
        juce::File folder { juce::File::createTempFile ("xdg-open") };
        juce::File bin { folder.getChildFile ("bin") };
        juce::File argumentsFile { folder.getChildFile ("arguments") };
        juce::File pidFile { folder.getChildFile ("pid") };
    };

    // The parent and the command name of a process; nothing when there is no such process.
    struct ProcessEntry
    {
        int parent = 0;
        juce::String command;
    };

    std::optional<ProcessEntry> processEntry (int pid)
    {
        const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
        if (! stat.contains (")"))
            return std::nullopt;

        // "pid (command) state parent ...": the command may hold spaces and parentheses.
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});
        return ProcessEntry { fields[1].getIntValue(),
                              stat.fromFirstOccurrenceOf ("(", false, false).upToLastOccurrenceOf (")", false, false) };
    }

    // Whether the process is a child of this one: running, or ended and never reaped.
    bool isChildOfThisProcess (int pid)
    {
        const auto entry = processEntry (pid);
        return entry.has_value() && entry->parent == (int) getpid();
    }

    // The zenity programs this process has started that are still its children.
    std::vector<int> zenityChildren()
    {
        std::vector<int> found;

        for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false, "*"))
            if (const auto name = entry.getFileName(); name.containsOnly ("0123456789"))
                if (const auto process = processEntry (name.getIntValue());
                    process.has_value() && process->parent == (int) getpid() && process->command == "zenity")
                    found.push_back (name.getIntValue());

        return found;
    }

    bool hasZenity()
    {
        for (const auto& dir : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
            if (juce::File::isAbsolutePath (dir) && juce::File (dir).getChildFile ("zenity").existsAsFile())
                return true;

        return false;
    }

    // The files below the folder, each with its size and time, one a line.
    juce::String filesBelow (const juce::File& folder)
    {
        juce::StringArray lines;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*"))
            lines.add (f.getRelativePathFrom (folder) + " " + juce::String (f.getSize()) + " "
                       + juce::String (f.getLastModificationTime().toMilliseconds()));
        lines.sort (false);
        return lines.joinIntoString ("\n");
    }

    // The warning sign's pixels in a picture of a message window: LookAndFeel_V4's orange
    // red at 40 % over the window's dark grey, far redder than anything else it shows.
    juce::Rectangle<int> warningSignIn (const juce::Image& picture)
    {
        juce::Rectangle<int> found;

        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const auto c = picture.getPixelAt (x, y);
                if ((int) c.getRed() > (int) c.getGreen() + 40 && (int) c.getRed() > (int) c.getBlue() + 40)
                    found = found.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : found.getUnion ({ x, y, 1, 1 });
            }

        return found;
    }
}

// Without zenity and kdialog, Escape closes each of the plug-in's own dialogs at once,
// typed without a click while the name field has the focus it gets as the dialog opens:
// no file is written, and neither the preset, the state nor the settings change. (A
// default folder that a dialog opens in is made as it opens, as on a fresh install.)
TEST_F (FileDialogsOnDesktopInHost, EscapeClosesEveryChooserWithoutZenityOrKdialogAndChangesNothing)
{
    ProgramsHidden hidden ({ "zenity", "kdialog" });
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    ASSERT_TRUE (defaultPresetFolder().createDirectory());
    ASSERT_TRUE (sourceDir().getChildFile ("presets/Demo.tamselvo").copyFileTo (defaultPresetFolder().getChildFile ("alpha.tamselvo")));

    openEditor (false);
    ASSERT_FALSE (HasFailure());

    struct Case
    {
        const char* name;
        std::function<void()> open;
    };

    // "Save Preset" and "Save Scale" ask for a name: neither the preset nor the scale has a
    // file yet.
    const std::vector<Case> cases = {
        { "Open preset", [&] { presetMenu (layout::openRow); } },
        { "Save Preset", [&] { presetMenu (layout::saveRow); } },
        { "Save Preset as...", [&] { presetMenu (layout::saveAsRow); } },
        { "Save Scale", [&] { scaleMenu (0); } },
        { "Save Scale as...", [&] { scaleMenu (1); } },
        { "Set Preset Folder", [&] { presetMenu (layout::setFolderRow); } },
        { "Set Scale Folder", [&] { scaleMenu (6); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto files = filesBelow (documents);
        const auto state = stateXml()->toString();
        const auto presetFolderSetting = storedSetting ("presetLocation");
        const auto scaleFolderSetting = storedSetting ("presetLocation_scale");

        c.open();
        const auto dialog = waitForDialog();
        ASSERT_NE (dialog.id, 0u);

        type ({ "Escape" });
        EXPECT_TRUE (pumpUntil ([id = dialog.id] { return ! isMapped (id); }, 5000)) << "the dialog stays open";
        ASSERT_FALSE (HasFailure());

        EXPECT_EQ (filesBelow (documents), files);
        EXPECT_EQ (stateXml()->toString(), state);
        EXPECT_EQ (storedSetting ("presetLocation"), presetFolderSetting);
        EXPECT_EQ (storedSetting ("presetLocation_scale"), scaleFolderSetting);
    }
}

// zenity replaced by another dialog in its place: JUCE kills it, and the plug-in reaps it,
// so that no "[zenity] <defunct>" stays a child of the host. The same for a zenity left
// showing as the editor closes.
TEST_F (FileDialogsOnDesktopInHost, AZenityThatIsReplacedOrOutlivesItsEditorIsReaped)
{
    if (! hasZenity())
        GTEST_SKIP() << "needs zenity (scripts/test installs it)";

    ASSERT_TRUE (defaultPresetFolder().createDirectory());
    openEditor (true);
    ASSERT_FALSE (HasFailure());

    presetMenu (layout::openRow);
    const auto first = waitForZenity();
    ASSERT_NE (first.id, 0u);
    ASSERT_EQ (zenityChildren().size(), 1u);
    const auto firstPid = zenityChildren()[0];

    // The menu opens beside zenity's window, which is no new window for it.
    windowsAtOpening = screen().mappedWindows();
    presetMenu (layout::saveAsRow);
    ASSERT_TRUE (pumpUntil ([&] { return ! isMapped (first.id); }, 10000)) << "the first zenity still shows";
    const auto second = waitForZenity();
    ASSERT_NE (second.id, 0u);
    savePicture (screenOf (second), "second-zenity");

    EXPECT_TRUE (pumpUntil ([&] { return ! isChildOfThisProcess (firstPid); }, 5000))
        << "zenity " << firstPid << " is still a child of the host: " << processEntry (firstPid).has_value();

    const auto left = zenityChildren();
    ASSERT_EQ (left.size(), 1u);
    EXPECT_NE (left[0], firstPid);

    window.reset();
    EXPECT_TRUE (pumpUntil ([&] { return ! isChildOfThisProcess (left[0]); }, 5000))
        << "zenity " << left[0] << " is still a child of the host";
    EXPECT_TRUE (pumpUntil ([&] { return ! isMapped (second.id); }, 5000));
}

// An xdg-open that starts but ends with an error (4: the file browser failed) gets the
// message a missing one gets. The message window shows the whole of its warning sign.
TEST_F (FileDialogsOnDesktopInHost, OpenPresetFolderWhoseXdgOpenFailsSaysSo)
{
    const FakeXdgOpen xdgOpen (4);
    openEditor (true);
    ASSERT_FALSE (HasFailure());

    presetMenu (layout::openFolderRow);

    WindowOnScreen message;
    ASSERT_TRUE (pumpUntil ([&] { message = newWindow (200, 80); return message.id != 0; }, 10000));
    EXPECT_EQ (xdgOpen.arguments(), defaultPresetFolder().getFullPathName() + "\n");
    EXPECT_FALSE (isChildOfThisProcess (xdgOpen.pid()));

    // The picture once the window has painted its sign.
    juce::Image picture;
    pumpUntil ([&] { picture = screenOf (message); return ! warningSignIn (picture).isEmpty(); });
    savePicture (picture, "xdg-open-failed-message");

    const auto sign = warningSignIn (picture);
    ASSERT_FALSE (sign.isEmpty());
    EXPECT_TRUE (picture.getBounds().reduced (3).contains (sign))
        << "the sign " << sign.toString() << " is cut by the window's edge " << picture.getBounds().toString();

    type ({ "Return" });
    EXPECT_TRUE (pumpUntil ([id = message.id] { return ! isMapped (id); }));
}

// On a fresh install neither folder exists: "Open Preset Folder" and "Open Scale Folder"
// make the default folder and show it, and say nothing more.
TEST_F (FileDialogsOnDesktopInHost, OpenFolderOnAFreshInstallMakesTheDefaultFolderAndShowsIt)
{
    FakeXdgOpen xdgOpen (0);
    const auto scales = defaultPresetFolder().getParentDirectory().getChildFile ("User Scale Folder");
    ASSERT_FALSE (defaultPresetFolder().exists());
    ASSERT_FALSE (scales.exists());

    openEditor (false);
    ASSERT_FALSE (HasFailure());

    struct Case
    {
        const char* name;
        std::function<void()> open;
        juce::File shown;
    };

    const std::vector<Case> cases = {
        { "Open Preset Folder", [&] { presetMenu (layout::openFolderRow); }, defaultPresetFolder() },
        { "Open Scale Folder", [&] { scaleMenu (5); }, scales },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        xdgOpen.forget();
        c.open();

        ASSERT_TRUE (pumpUntil ([&] { return xdgOpen.arguments().endsWith ("\n"); }, 10000));
        EXPECT_EQ (xdgOpen.arguments(), c.shown.getFullPathName() + "\n");
        EXPECT_TRUE (c.shown.isDirectory());

        // Its end is its answer: a message would show as it is reaped.
        EXPECT_TRUE (pumpUntil ([&] { return ! isChildOfThisProcess (xdgOpen.pid()); }, 5000));
        pump (300);
        EXPECT_EQ (newWindow (200, 80).id, 0u) << "a message window";
    }
}
