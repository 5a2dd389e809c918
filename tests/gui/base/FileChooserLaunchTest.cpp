#include "gui/base/DesktopServices.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if JUCE_LINUX || JUCE_BSD

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    using message_loop::pump;
    using message_loop::pumpUntil;

    // The real services' choosers with the PATH the test gives. JUCE asks once per process
    // whether zenity or kdialog is there, at the first chooser: a test whose process asked
    // before with another PATH cannot choose, and skips.
    class FileChooserLaunchTest : public ::testing::Test
    {
    protected:
        FileChooserLaunchTest()
        {
            bin.createDirectory();
            folder.createDirectory();
        }

        ~FileChooserLaunchTest() override
        {
            slot.reset();
            setenv ("PATH", oldPath.toRawUTF8(), 1);

            if (cwd >= 0)
            {
                [[maybe_unused]] const auto result = fchdir (cwd);
                close (cwd);
            }

            root.deleteRecursively();
        }

        // A zenity and a kdialog of the test's own first on the PATH (JUCE takes kdialog in a
        // KDE session): each writes its pid and working directory, then exits as a
        // cancelled dialog does or stays until it is killed.
        void fakeNativeChoosers (bool stayOpen)
        {
            for (auto* name : { "zenity", "kdialog" })
            {
                const auto script = bin.getChildFile (name);
                script.replaceWithText ("#!/bin/sh\necho $$ >> \"" + pids.getFullPathName() + "\"\n"
                                        "pwd -P > \"" + started.getFullPathName() + "\"\n"
                                        + (stayOpen ? "exec sleep 60\n" : "exit 1\n"),
                                        false, false, "\n");
                script.setExecutePermission (true);
            }

            setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
        }

        void launch (int flags, const juce::File& at)
        {
            DesktopServices::get().launchFileChooser (slot, { "Test chooser", at, {}, flags }, [this] (const juce::File& result)
            {
                results.add (result);
            });
        }

        juce::StringArray pidsStarted() const
        {
            return juce::StringArray::fromLines (pids.loadFileAsString().trim());
        }

        // Whether the process is a child of this one: running, or ended and not reaped.
        static bool isChildOfThisProcess (int pid)
        {
            const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
            // "pid (command) state parent ...": the command may hold spaces and parentheses.
            const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});
            return fields.size() > 1 && fields[1].getIntValue() == (int) getpid();
        }

        // The browser's file name field (the window system's focus is not asked here: the
        // desktop tests type into it).
        static juce::TextEditor* nameFieldIn (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* field = dynamic_cast<juce::TextEditor*> (child); field != nullptr && ! field->isReadOnly()
                    && field->findParentComponentOfClass<juce::FileBrowserComponent>() != nullptr)
                    return field;

                if (auto* field = nameFieldIn (*child))
                    return field;
            }

            return nullptr;
        }

        static bool sameDirectory (const struct stat& a, const struct stat& b)
        {
            return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
        }

        juce::File root = juce::File::createTempFile ("chooser-launch");
        juce::File bin = root.getChildFile ("bin");
        juce::File folder = root.getChildFile ("Presets");
        juce::File pids = root.getChildFile ("pids");
        juce::File started = root.getChildFile ("started-in");
        juce::String oldPath { juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin") };
        int cwd = open (".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        std::unique_ptr<juce::FileChooser> slot;
        juce::Array<juce::File> results;
    };
}

// JUCE's chooser moves the process into the chooser's folder to start zenity; the host's
// working directory comes back even where it was deleted before (getcwd fails there, and a
// restore by path would go nowhere). Compared by device and inode of ".".
TEST_F (FileChooserLaunchTest, AWorkingDirectoryDeletedBeforeTheChooserStartsIsTheOneAfter)
{
    fakeNativeChoosers (false);
    if (! juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "this process decided before that it has no zenity or kdialog";

    const auto gone = root.getChildFile ("gone");
    ASSERT_TRUE (gone.createDirectory());
    ASSERT_EQ (chdir (gone.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (gone.deleteRecursively());

    struct stat before {}, after {};
    ASSERT_EQ (stat (".", &before), 0);

    launch (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, folder);
    ASSERT_EQ (stat (".", &after), 0);
    EXPECT_TRUE (sameDirectory (before, after));

    // The fake started in the chooser's folder, and its cancel reached the caller.
    ASSERT_TRUE (pumpUntil ([&] { return results.size() == 1; }));
    EXPECT_EQ (results[0].getFullPathName(), juce::String());
    EXPECT_EQ (started.loadFileAsString().trim(), folder.getFullPathName());

    ASSERT_EQ (stat (".", &after), 0);
    EXPECT_TRUE (sameDirectory (before, after));
}

// A chooser replaced in its slot, and then one destroyed with its owner while it shows:
// JUCE kills each program, and neither stays behind as a zombie child of the host. Neither
// callback runs.
TEST_F (FileChooserLaunchTest, AKilledChooserProgramIsReaped)
{
    fakeNativeChoosers (true);
    if (! juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "this process decided before that it has no zenity or kdialog";

    const auto flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;
    launch (flags, folder.getChildFile ("first.tamselvo"));
    ASSERT_TRUE (pumpUntil ([&] { return pidsStarted().size() == 1; }));

    launch (flags, folder.getChildFile ("second.tamselvo"));
    ASSERT_TRUE (pumpUntil ([&] { return pidsStarted().size() == 2; }));

    const auto first = pidsStarted()[0].getIntValue(), second = pidsStarted()[1].getIntValue();
    EXPECT_TRUE (pumpUntil ([&] { return ! isChildOfThisProcess (first); }, 5000)) << first;
    EXPECT_TRUE (isChildOfThisProcess (second));

    slot.reset();
    EXPECT_TRUE (pumpUntil ([&] { return ! isChildOfThisProcess (second); }, 5000)) << second;

    pump (200);
    EXPECT_TRUE (results.isEmpty());
}

// Without zenity and kdialog, JUCE's own dialog: Escape in its name field, which has the
// keyboard focus as the dialog opens, closes the dialog as Cancel does, in a save dialog
// and in an open dialog. Nothing is chosen.
TEST_F (FileChooserLaunchTest, EscapeInTheNameFieldOfThePluginsOwnDialogCancels)
{
    // No program at all on the PATH: JUCE finds neither chooser.
    setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "this process decided before that it has zenity or kdialog";

    const int flagsOfDialogs[] = { juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                       | juce::FileBrowserComponent::warnAboutOverwriting,
                                   juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles };

    for (auto flags : flagsOfDialogs)
    {
        SCOPED_TRACE (flags);
        results.clear();
        launch (flags, folder.getChildFile ("bass.tamselvo"));

        auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (dialog, nullptr);
        const juce::Component::SafePointer<juce::Component> shown (dialog);

        auto* field = nameFieldIn (*dialog);
        ASSERT_NE (field, nullptr);
        EXPECT_TRUE (field->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));

        EXPECT_TRUE (pumpUntil ([&] { return results.size() == 1; }));
        EXPECT_EQ (results[0].getFullPathName(), juce::String());
        EXPECT_TRUE (pumpUntil ([&] { return shown == nullptr || ! shown->isShowing(); }));
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}

#endif
