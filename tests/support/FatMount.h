#pragma once

#include <juce_core/juce_core.h>

#include <sys/stat.h>

// A FAT file system in an image file, mounted at a folder through FUSE (fusefat), as a
// USB stick is on many desktops: letter case is ignored, each spelling of a name reports an
// inode of its own, and a read-only mount refuses every write, root's too. Needs fusefat,
// mkfs.vfat (dosfstools) and /dev/fuse; where the machine has none of them, isMounted()
// is false and whyNot() says why. Unmounted, and the image removed, with the object.
class FatMount
{
public:
    enum class Access { readWrite, readOnly };

    explicit FatMount (const juce::File& mountPointToUse, Access access = Access::readWrite)
        : mountPoint (mountPointToUse)
    {
        // In the administrator's folder, which a user's PATH may leave out.
        const juce::File sbinMkfs ("/usr/sbin/mkfs.vfat");
        const juce::String mkfs = sbinMkfs.existsAsFile() ? sbinMkfs.getFullPathName() : "mkfs.vfat";

        if (! run ({ mkfs, "-C", image.getFullPathName(), "4096" }))
            return;

        mountPoint.createDirectory();
        mount (access);
    }

    ~FatMount()
    {
        unmount();
        image.deleteFile();
    }

    bool isMounted() const                  { return mounted; }
    const juce::String& whyNot() const      { return problem; }
    const juce::File& folder() const        { return mountPoint; }

    // The names the file system lists at its top, sorted: one spelling a file.
    juce::StringArray entries() const
    {
        juce::StringArray names;
        for (const auto& entry : mountPoint.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            names.add (entry.getFileName());
        names.sort (false);
        return names;
    }

    // The same file system mounted again with the other access; its files stay.
    bool remount (Access access)
    {
        return unmount() && mount (access);
    }

    // The stick pulled out: unmounted, its folder left empty.
    bool pull()
    {
        return unmount();
    }

private:
    bool mount (Access access)
    {
        if (! run ({ "fusefat", "-o", access == Access::readWrite ? "rw+" : "ro", image.getFullPathName(),
                     mountPoint.getFullPathName() }))
            return false;

        // fusefat returns once the file system answers at the folder: another device there.
        mounted = deviceOf (mountPoint) != deviceOf (mountPoint.getParentDirectory());
        if (! mounted)
            problem = "fusefat left " + mountPoint.getFullPathName() + " unmounted";

        return mounted;
    }

    bool unmount()
    {
        if (! mounted)
            return true;

        for (const auto* program : { "fusermount", "fusermount3" })
            if (run ({ program, "-u", mountPoint.getFullPathName() }))
                break;

        mounted = deviceOf (mountPoint) != deviceOf (mountPoint.getParentDirectory());
        return ! mounted;
    }

    bool run (const juce::StringArray& command)
    {
        juce::ChildProcess process;
        if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        {
            problem = "cannot run " + command[0];
            return false;
        }

        const auto output = process.readAllProcessOutput();
        process.waitForProcessToFinish (30000);

        if (process.getExitCode() != 0)
        {
            problem = command.joinIntoString (" ") + " failed: " + output.trim();
            return false;
        }

        return true;
    }

    static dev_t deviceOf (const juce::File& folder)
    {
        struct stat info {};
        return ::stat (folder.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_dev : 0;
    }

    juce::File mountPoint;
    juce::File image { juce::File::createTempFile (".img") };
    bool mounted = false;
    juce::String problem;

    JUCE_DECLARE_NON_COPYABLE (FatMount)
};

// Stops a test on a machine that cannot mount the file system, with the reason.
#define SKIP_UNLESS_MOUNTED(mount) \
    if (! (mount).isMounted()) \
        GTEST_SKIP() << "no FAT mount through FUSE here: " << (mount).whyNot().toStdString()
