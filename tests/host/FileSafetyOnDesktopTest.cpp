#include "host/FileDialogsOnDesktop.h"
#include "support/ScopedUser.h"
#include "support/SmallDisk.h"

#include <functional>
#include <string>
#include <sys/stat.h>

// Saves and renames in a host that never destroy a preset, on the disks and with the files
// users have: a nearly full stick, a preset the user protected or linked, a stick pulled, a
// name of forbidden characters. Each ends in its result or in the plug-in's message window.
using namespace host_test;
using namespace host_test::files_on_desktop;

namespace
{
    mode_t modeOf (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    // A file's bytes, as text that a failing comparison prints readably: the size and a
    // hash.
    juce::String bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        const std::string raw (static_cast<const char*> (bytes.getData()), bytes.getSize());
        return juce::String ((juce::int64) bytes.getSize()) + " bytes, hash "
             + juce::String::toHexString ((juce::int64) std::hash<std::string>() (raw));
    }

    juce::File demoPreset()
    {
        return sourceDir().getChildFile ("presets/Demo.tamselvo");
    }

    // The desktop's X authority as the user's own file, for the scope: new connections to
    // the X server (a window grab, the plug-in's) are made as the user, who may not read
    // root's.
    class UserXAuthority
    {
    public:
        explicit UserXAuthority (const juce::File& folder)
        {
            const juce::File rootsFile (previous);
            if (previous.isEmpty() || ! rootsFile.existsAsFile())
                return;

            copy = folder.getChildFile (".Xauthority");
            if (rootsFile.copyFileTo (copy) && ScopedUser::giveToUser (copy))
                setenv ("XAUTHORITY", copy.getFullPathName().toRawUTF8(), 1);
        }

        ~UserXAuthority()
        {
            if (previous.isNotEmpty())
                setenv ("XAUTHORITY", previous.toRawUTF8(), 1);
        }

    private:
        juce::String previous { juce::SystemStats::getEnvironmentVariable ("XAUTHORITY", {}) };
        juce::File copy;
    };
}

class FileSafetyOnDesktopInHost : public FileDialogsOnDesktopInHost
{
protected:
    // A gate step toggled with a click, as a user changes a pattern before saving it.
    void changeAStep()
    {
        const auto before = modelProperty ("B_c2");
        click (layout::gateCentreX (2), layout::gateY);
        ASSERT_TRUE (pumpUntil ([&] { return modelProperty ("B_c2") != before; })) << before;
    }

    // "Save Preset" from the preset bar's menu.
    void saveWithTheMenu()
    {
        presetMenu (layout::saveRow);
    }
};

// A FAT stick with 4 KiB left holds the preset: Save Preset writes 12 KiB of state, of which
// write() stores what fits before the disk is full. The preset keeps every byte, and the
// user is told nothing was saved.
TEST_F (FileSafetyOnDesktopInHost, ASaveOverAPresetOnANearlyFullStickKeepsItAndSaysSo)
{
    FatMount stick (defaultPresetFolder());
    SKIP_UNLESS_MOUNTED (stick);
    const auto keep = stick.folder().getChildFile ("keep.tamselvo");
    ASSERT_TRUE (demoPreset().copyFileTo (keep));
    ASSERT_TRUE (small_disk::fillLeaving (stick.folder(), 4096));
    const auto bytes = bytesOf (keep);

    openWithFirstPreset ("keep");
    ASSERT_FALSE (HasFailure());
    changeAStep();

    saveWithTheMenu();
    expectMessage ("full-stick-save-message");
    EXPECT_EQ (bytesOf (keep), bytes);
    EXPECT_EQ (stick.entries(), juce::StringArray ({ "filler", "keep.tamselvo" }));
    EXPECT_EQ (presetName(), "keep");
}

// The host run by an ordinary user (root writes past file modes). A preset the user made
// read-only (chmod 444) is not replaced: the user is told, and its bytes and its mode stay.
// A preset that is a link to a file elsewhere is saved into that file, and stays a link.
TEST_F (FileSafetyOnDesktopInHost, APresetTheUserProtectedOrLinkedIsRespected)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto folder = defaultPresetFolder();
    const auto elsewhere = home.getChildFile ("Elsewhere");
    const auto linkedFile = elsewhere.getChildFile ("real.tamselvo");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (elsewhere.createDirectory());

    const auto locked = folder.getChildFile ("locked.tamselvo");
    const auto link = folder.getChildFile ("linked.tamselvo");
    ASSERT_TRUE (demoPreset().copyFileTo (locked));
    ASSERT_TRUE (demoPreset().copyFileTo (linkedFile));
    ASSERT_TRUE (linkedFile.createSymbolicLink (link, false));

    // The user's own home and files, as they would be.
    for (auto dir = folder; dir != home.getParentDirectory(); dir = dir.getParentDirectory())
    {
        ASSERT_EQ (::chmod (dir.getFullPathName().toRawUTF8(), 0755), 0);
        ASSERT_TRUE (ScopedUser::giveToUser (dir));
    }
    for (const auto& mine : { elsewhere, locked, linkedFile })
        ASSERT_TRUE (ScopedUser::giveToUser (mine));
    ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0444), 0);
    const auto lockedBytes = bytesOf (locked);
    const auto linkedBytes = bytesOf (linkedFile);

    const UserXAuthority authority (home);
    ScopedUser user;
    SKIP_UNLESS_ORDINARY_USER (user);

    openEditor (true);
    ASSERT_FALSE (HasFailure());

    // The list: "linked", "locked".
    choosePreset (1);
    ASSERT_TRUE (pumpUntil ([&] { return presetName() == "locked"; })) << presetName();
    changeAStep();
    saveWithTheMenu();
    expectMessage ("read-only-preset-message");
    EXPECT_EQ (bytesOf (locked), lockedBytes);
    EXPECT_EQ (modeOf (locked), 0444u);

    choosePreset (0);
    ASSERT_TRUE (pumpUntil ([&] { return presetName() == "linked"; })) << presetName();
    changeAStep();
    saveWithTheMenu();
    EXPECT_TRUE (pumpUntil ([&] { return bytesOf (linkedFile) != linkedBytes; }));
    EXPECT_TRUE (link.isSymbolicLink());
    EXPECT_EQ (link.getLinkedTarget().getFullPathName(), linkedFile.getFullPathName());
    EXPECT_EQ (newWindow (200, 80).id, 0u);
    const auto saved = juce::parseXML (linkedFile);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getStringAttribute ("pname"), "linked");
}

// Names of nothing but characters a file name may not hold, typed in the plug-in's own save
// dialog and in the rename dialog: the user is told the name cannot be used, and nothing is
// written.
TEST_F (FileSafetyOnDesktopInHost, ANameOfForbiddenCharactersOnlySaysItCannotBeUsed)
{
    ProgramsHidden hidden ({ "zenity", "kdialog" });
    ASSERT_TRUE (defaultPresetFolder().createDirectory());
    const auto bass = defaultPresetFolder().getChildFile ("bass.tamselvo");
    ASSERT_TRUE (demoPreset().copyFileTo (bass));
    openWithFirstPreset ("bass");
    ASSERT_FALSE (HasFailure());

    presetMenu (layout::saveAsRow);
    const auto dialog = waitForDialog();
    ASSERT_NE (dialog.id, 0u);
    type ({ "less", "greater", "bar", "Return" });
    EXPECT_TRUE (pumpUntil ([id = dialog.id] { return ! isMapped (id); }));
    expectMessage ("forbidden-name-save-message");

    presetMenu (layout::renameRow);
    WindowOnScreen rename;
    ASSERT_TRUE (pumpUntil ([&] { rename = newWindow (290, 130); return rename.id != 0; }));
    clickIn (rename, layout::fieldX, layout::fieldY);
    type ({ "less", "greater", "bar" });
    clickIn (rename, layout::okX, layout::buttonsY);
    ASSERT_TRUE (pumpUntil ([id = rename.id] { return ! isMapped (id); }));
    expectMessage ("forbidden-name-rename-message");

    EXPECT_EQ (defaultPresetFolder().findChildFiles (juce::File::findFiles, false, "*").size(), 1);
    EXPECT_EQ (presetName(), "bass");
}

// The stick that holds the current preset is pulled: Rename says the file is no longer there.
TEST_F (FileSafetyOnDesktopInHost, RenameAfterTheStickIsPulledSaysSo)
{
    FatMount stick (defaultPresetFolder());
    SKIP_UNLESS_MOUNTED (stick);
    ASSERT_TRUE (demoPreset().copyFileTo (stick.folder().getChildFile ("bass.tamselvo")));
    openWithFirstPreset ("bass");
    ASSERT_FALSE (HasFailure());

    ASSERT_TRUE (stick.pull());
    presetMenu (layout::renameRow);
    expectMessage ("pulled-stick-rename-message");
    EXPECT_EQ (presetName(), "bass");
}

// The default preset folder cannot be made (a file holds its maker's folder's place): Save
// Preset says so and opens no dialog elsewhere.
TEST_F (FileSafetyOnDesktopInHost, ADefaultFolderThatCannotBeMadeSaysSo)
{
    const auto makers = defaultPresetFolder().getParentDirectory().getParentDirectory();
    ASSERT_TRUE (makers.getParentDirectory().createDirectory());
    ASSERT_TRUE (makers.replaceWithText ("not a folder"));
    openEditor (true);
    ASSERT_FALSE (HasFailure());

    saveWithTheMenu();
    expectMessage ("no-preset-folder-message");
    EXPECT_EQ (makers.loadFileAsString(), "not a folder");
    ASSERT_TRUE (makers.deleteFile());
}
