#include "host/HostFixture.h"
#include "host/PointerInput.h"

#include "EditorWindow.h"

#include <cstdlib>

// The MIDI export as a user makes it in a host: the editor of the built bundle in a window
// on the Xvfb desktop, clicked with the real pointer. Each instance writes "file.mid" into
// a folder of its own under the temporary folder, which must go when the instance does.
namespace
{
    using host_test::haveWindowManager;
    using tamsel_snap::EditorWindow;

    // The centres of the export strip's generate button and drag item in the editor at
    // scale 1 with the bottom area open.
    constexpr juce::Point<int> generateButtonCentre { 1078, 517 };
    constexpr juce::Point<int> dragItemCentre { 1163, 517 };

    // TMPDIR, which JUCE's temporary folder follows, points at a fresh folder for the scope.
    class ScopedTemporaryFolder
    {
    public:
        ScopedTemporaryFolder()
        {
            folder.createDirectory();

            if (const char* old = std::getenv ("TMPDIR"))
                previous = old;

            setenv ("TMPDIR", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~ScopedTemporaryFolder()
        {
            if (previous.isNotEmpty())
                setenv ("TMPDIR", previous.toRawUTF8(), 1);
            else
                unsetenv ("TMPDIR");

            folder.deleteRecursively();
        }

        juce::Array<juce::File> contents() const
        {
            auto found = folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*");
            found.sort();
            return found;
        }

        const juce::File folder = juce::File::createTempFile ("export-tmpdir");

    private:
        juce::String previous;
    };

    // A press and a release of the left button at a point of the editor, each delivered
    // before the next.
    void clickAt (const EditorWindow& window, juce::Point<int> local)
    {
        host_test::PointerInput pointer;
        ASSERT_TRUE (pointer.moveTo (window.nativeWindow(), local.x, local.y));
        EditorWindow::pumpUntil ([] { return false; }, 30);
        pointer.press();
        EditorWindow::pumpUntil ([] { return false; }, 30);
        pointer.release();
        EditorWindow::pumpUntil ([] { return false; }, 30);
    }
}

class MidiExportOnDesktopInHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! haveWindowManager())
            GTEST_SKIP() << "needs a window manager: run through scripts/test or scripts/with-window-manager";
    }
};

TEST_F (MidiExportOnDesktopInHost, TheExportFolderStaysWhileTheEditorClosesAndGoesWithTheInstance)
{
    ScopedTemporaryFolder temporary;
    auto seq = std::make_unique<host_test::HostedSeq>();
    ASSERT_HOSTED (*seq);
    ASSERT_TRUE (seq->restoreWithModelProperty ("A_z", 0));
    ASSERT_FALSE (HasFailure());

    juce::Array<juce::File> exported;
    {
        EditorWindow window (seq->plugin());
        ASSERT_NE (window.get(), nullptr);
        ASSERT_TRUE (EditorWindow::pumpUntil ([&] { return window.get()->getHeight() == 574; }, 5000));

        // The generate button renders; the drag item takes presses once the render is
        // shown as done. Each press on it writes the file and starts a drag.
        clickAt (window, generateButtonCentre);
        EditorWindow::pumpUntil ([&]
        {
            clickAt (window, dragItemCentre);
            exported = temporary.contents();
            return ! exported.isEmpty();
        }, 5000);
    }

    ASSERT_EQ (exported.size(), 2) << temporary.folder.getFullPathName();
    const auto folder = exported[0];
    const auto file = exported[1];
    EXPECT_TRUE (folder.getFileName().startsWith ("tamsel-voro-")) << folder.getFileName();
    EXPECT_EQ (file, folder.getChildFile ("file.mid"));

    juce::MidiFile midi;
    {
        juce::FileInputStream in (file);
        ASSERT_TRUE (midi.readFrom (in));
    }
    EXPECT_EQ (midi.getTimeFormat(), 960);

    // Closing the editor leaves the file to the drop that may still read it.
    EXPECT_TRUE (file.existsAsFile());

    seq.reset();
    EXPECT_FALSE (folder.exists());
    EXPECT_TRUE (temporary.contents().isEmpty());
}
