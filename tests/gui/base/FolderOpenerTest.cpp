#include "gui/base/DesktopServices.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if JUCE_LINUX || JUCE_BSD

namespace
{
    // The real services with an "xdg-open" of the test's own first on the PATH: it writes
    // the arguments it gets, one a line, and opens nothing.
    class FolderOpenerTest : public ::testing::Test
    {
    protected:
        FolderOpenerTest()
        {
            bin.createDirectory();
            const auto script = bin.getChildFile ("xdg-open");
            script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record.getFullPathName()
                                    + "\"\n", false, false, "\n");
            script.setExecutePermission (true);

            const auto* path = std::getenv ("PATH");
            oldPath = path != nullptr ? path : "";
            setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
        }

        ~FolderOpenerTest() override
        {
            setenv ("PATH", oldPath.toRawUTF8(), 1);
            root.deleteRecursively();
        }

        juce::File root = juce::File::createTempFile ("folder-opener");
        juce::File bin = root.getChildFile ("bin");
        juce::File record = root.getChildFile ("arguments");
        juce::String oldPath;
    };
}

TEST_F (FolderOpenerTest, TheFolderReachesTheFileBrowserAsOneArgumentThatNoShellReads)
{
    // Names that a shell would expand or split.
    for (auto* name : { "Plain Presets", "a\"; touch pwned; \"b", "$(touch pwned)", "`touch pwned`", " spaced " })
    {
        const auto folder = root.getChildFile ("Presets").getChildFile (name);
        ASSERT_TRUE (folder.createDirectory()) << name;
        record.deleteFile();

        EXPECT_TRUE (DesktopServices::get().openFolder (folder)) << name;

        ASSERT_TRUE (message_loop::pumpUntil ([&] { return record.existsAsFile() && record.getSize() > 0; })) << name;
        EXPECT_EQ (record.loadFileAsString(), folder.getFullPathName() + "\n") << name;
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists()) << name;
        EXPECT_FALSE (folder.getParentDirectory().getChildFile ("pwned").exists()) << name;
    }
}

TEST_F (FolderOpenerTest, AFolderThatDoesNotExistStartsNothing)
{
    EXPECT_FALSE (DesktopServices::get().openFolder (root.getChildFile ("missing")));
    message_loop::pump (200);
    EXPECT_FALSE (record.exists());
}

#endif
