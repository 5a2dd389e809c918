#include "gui/base/DesktopServices.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#if JUCE_LINUX || JUCE_BSD

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    // The real services with an "xdg-open" of the test's own first on the PATH: it writes
    // its pid and the arguments it gets, one a line, opens nothing and exits with the
    // status the test gives it.
    class FolderOpenerTest : public ::testing::Test
    {
    protected:
        FolderOpenerTest()
        {
            bin.createDirectory();
            fakeXdgOpen ("");

            const auto* path = std::getenv ("PATH");
            oldPath = path != nullptr ? path : "";
            setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
        }

        ~FolderOpenerTest() override
        {
            setenv ("PATH", oldPath.toRawUTF8(), 1);
            root.deleteRecursively();
        }

        // The fake's script: the given lines after it has written its pid and arguments.
        void fakeXdgOpen (const juce::String& moreLines)
        {
            const auto script = bin.getChildFile ("xdg-open");
            script.replaceWithText ("#!/bin/sh\necho $$ > \"" + pidRecord.getFullPathName() + "\"\n"
                                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record.getFullPathName() + "\"\n"
                                    + moreLines,
                                    false, false, "\n");
            script.setExecutePermission (true);
        }

        // Opens the folder and waits for the outcome; nothing when none came within the
        // deadline.
        static std::optional<bool> open (const juce::File& folder)
        {
            auto outcome = std::make_shared<std::optional<bool>>();
            auto calls = std::make_shared<int> (0);

            DesktopServices::get().openFolder (folder, [outcome, calls] (bool shown)
            {
                *outcome = shown;
                ++*calls;
            });

            message_loop::pumpUntil ([&] { return outcome->has_value(); });

            // Once only.
            message_loop::pump (50);
            EXPECT_EQ (*calls, outcome->has_value() ? 1 : 0);
            return *outcome;
        }

        // Whether the process is still there: running, or ended and never reaped.
        static bool processExists (int pid)
        {
            return pid > 0 && juce::File ("/proc/" + juce::String (pid)).isDirectory();
        }

        juce::File folderNamed (const juce::String& name) const
        {
            const auto folder = root.getChildFile ("Presets").getChildFile (name);
            EXPECT_TRUE (folder.createDirectory()) << name;
            return folder;
        }

        juce::File root = juce::File::createTempFile ("folder-opener");
        juce::File bin = root.getChildFile ("bin");
        juce::File record = root.getChildFile ("arguments");
        juce::File pidRecord = root.getChildFile ("pid");
        juce::String oldPath;
    };
}

TEST_F (FolderOpenerTest, TheFolderReachesTheFileBrowserAsOneArgumentThatNoShellReads)
{
    // Names that a shell would expand or split.
    for (auto* name : { "Plain Presets", "a\"; touch pwned; \"b", "$(touch pwned)", "`touch pwned`", " spaced " })
    {
        const auto folder = folderNamed (name);
        record.deleteFile();

        EXPECT_EQ (open (folder), std::optional<bool> (true)) << name;

        ASSERT_TRUE (message_loop::pumpUntil ([&] { return record.existsAsFile() && record.getSize() > 0; })) << name;
        EXPECT_EQ (record.loadFileAsString(), folder.getFullPathName() + "\n") << name;
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists()) << name;
        EXPECT_FALSE (folder.getParentDirectory().getChildFile ("pwned").exists()) << name;
    }
}

TEST_F (FolderOpenerTest, AFolderThatDoesNotExistStartsNothing)
{
    EXPECT_EQ (open (root.getChildFile ("missing")), std::optional<bool> (false));
    message_loop::pump (200);
    EXPECT_FALSE (record.exists());
}

// xdg-open ends with its own error when the desktop has nothing to show folders with
// (status 3) or that failed (4): the folder was not shown, as when there is no xdg-open at
// all. Either way the child is reaped, not left as a zombie of the host.
TEST_F (FolderOpenerTest, AnXdgOpenThatEndsWithAnErrorOrIsMissingLeavesTheFolderNotShown)
{
    const auto folder = folderNamed ("Presets");

    for (auto status : { 3, 4 })
    {
        SCOPED_TRACE (status);
        pidRecord.deleteFile();
        fakeXdgOpen ("exit " + juce::String (status) + "\n");

        EXPECT_EQ (open (folder), std::optional<bool> (false));
        ASSERT_TRUE (pidRecord.existsAsFile());
        const auto pid = pidRecord.loadFileAsString().getIntValue();
        EXPECT_FALSE (processExists (pid)) << pid;
    }

    // A PATH without xdg-open.
    setenv ("PATH", root.getChildFile ("empty").getFullPathName().toRawUTF8(), 1);
    pidRecord.deleteFile();
    EXPECT_EQ (open (folder), std::optional<bool> (false));
    EXPECT_FALSE (pidRecord.exists());
}

// A file browser that xdg-open leaves running keeps what it inherited for its whole life:
// it must not get the host's descriptors (audio devices, sockets) nor its blocked or
// ignored signals. The host here holds a descriptor open across exec, blocks SIGUSR1 and
// ignores SIGUSR2.
TEST_F (FolderOpenerTest, TheFileBrowserGetsOnlyTheStandardDescriptorsAndDefaultSignals)
{
    const auto signals = root.getChildFile ("signals");
    const auto descriptors = root.getChildFile ("descriptors");

    // The shell's own status lines, then the descriptors ls finds once the shell has gone
    // (the script's own descriptor closes on exec; ls's listing is its own).
    fakeXdgOpen ("while read -r key value; do case \"$key\" in SigBlk:|SigIgn:) echo \"$key $value\";; esac; done"
                 " < /proc/$$/status > \"" + signals.getFullPathName() + "\"\n"
                 "exec ls -l /proc/self/fd > \"" + descriptors.getFullPathName() + "\"\n");

    const auto inherited = ::open ("/dev/null", O_RDONLY);
    ASSERT_GE (inherited, 0);

    sigset_t usr1, previousMask;
    sigemptyset (&usr1);
    sigaddset (&usr1, SIGUSR1);
    ASSERT_EQ (pthread_sigmask (SIG_BLOCK, &usr1, &previousMask), 0);
    const auto previousUsr2 = std::signal (SIGUSR2, SIG_IGN);

    const auto outcome = open (folderNamed ("Presets"));

    std::signal (SIGUSR2, previousUsr2);
    pthread_sigmask (SIG_SETMASK, &previousMask, nullptr);
    close (inherited);

    EXPECT_EQ (outcome, std::optional<bool> (true));
    // Masks of signals, bit n - 1 for signal n. The C library's posix_spawn leaves its own
    // two signals below SIGRTMIN ignored in every program it starts (as system() and popen()
    // do), which that program's C library takes over as it starts: they are no program's
    // signals to handle.
    const auto lines = juce::StringArray::fromLines (signals.loadFileAsString().trim());
    ASSERT_EQ (lines.size(), 2) << signals.loadFileAsString();
    const auto mask = [&] (int line) { return (juce::uint64) lines[line].fromFirstOccurrenceOf (" ", false, false).getHexValue64(); };

    juce::uint64 libraryOwn = 0;
    for (auto sig = 32; sig < SIGRTMIN; ++sig)
        libraryOwn |= juce::uint64 (1) << (sig - 1);

    EXPECT_TRUE (lines[0].startsWith ("SigBlk:") && mask (0) == 0) << lines[0];
    EXPECT_TRUE (lines[1].startsWith ("SigIgn:") && (mask (1) & ~libraryOwn) == 0) << lines[1];

    // Each line ends "N -> target"; ls's own listing of /proc/self/fd is left out.
    juce::StringArray open;
    for (const auto& line : juce::StringArray::fromLines (descriptors.loadFileAsString()))
    {
        const auto target = line.fromFirstOccurrenceOf (" -> ", false, false);
        if (line.contains (" -> ") && ! (target.startsWith ("/proc/") && target.endsWith ("/fd")))
            open.add (line.upToFirstOccurrenceOf (" -> ", false, false).fromLastOccurrenceOf (" ", false, false));
    }

    EXPECT_EQ (open.joinIntoString (" "), "0 1 2") << descriptors.loadFileAsString();
}

#endif
