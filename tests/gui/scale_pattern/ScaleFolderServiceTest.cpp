/*
 * Puts a recording script ahead of the real opener on the PATH, asks the service to open a folder
 * whose name is full of shell syntax, then compares what the script received with the folder's
 * path.
 */
#include "gui/base/DesktopServices.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

// The real "open scale folder" service, with a stand-in xdg-open first on the PATH that
// records its arguments, one per line.
TEST (ScaleFolderService, TheFolderReachesTheFileBrowserAsOneArgumentAndNeverAsShellText)
{
    const auto root = juce::File::createTempFile ("scale-folder-service");
    const auto bin = root.getChildFile ("bin");
    const auto record = root.getChildFile ("arguments");
    const auto marker = root.getChildFile ("pwned");
    ASSERT_TRUE (bin.createDirectory());

    const auto opener = bin.getChildFile ("xdg-open");
    // Arguments collect in a .part file that is renamed at the end, so the record never appears
    // half written to the polling below.
    opener.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + record.getFullPathName()
                            + ".part'; done\nmv '" + record.getFullPathName() + ".part' '" + record.getFullPathName() + "'\n", false, false, "\n");
    ASSERT_TRUE (opener.setExecutePermission (true));

    // The marker's slashes make this a nested path; a shell expanding either substitution would
    // create the marker.
    const auto folder = root.getChildFile ("a\" $(touch " + marker.getFullPathName() + ") `touch "
                                           + marker.getFullPathName() + "` \"b");
    ASSERT_TRUE (folder.createDirectory());

    const auto oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

    // EXPECT rather than ASSERT, so a failure still reaches the PATH restore.
    EXPECT_TRUE (DesktopServices::get().openScaleFolder (folder));
    EXPECT_TRUE (message_loop::pumpUntil ([&] { return record.existsAsFile(); }));

    setenv ("PATH", oldPath.toRawUTF8(), 1);

    // A path split at its spaces would give several lines here.
    EXPECT_EQ (record.loadFileAsString(), folder.getFullPathName() + "\n");
    EXPECT_FALSE (marker.exists());

    // A folder that does not exist starts nothing.
    EXPECT_FALSE (DesktopServices::get().openScaleFolder (root.getChildFile ("missing")));

    root.deleteRecursively();
}
