#pragma once

#include <juce_core/juce_core.h>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/stat.h>

// A small tmpfs mounted at a folder for the scope: a real kernel file system that runs out
// of space, where write() stores what fits and only the next call fails with ENOSPC. Needs
// the right to mount (root, or a user namespace that grants it); where the machine refuses,
// isMounted() is false and whyNot() says why. Unmounted with the object.
class TmpfsMount
{
public:
    TmpfsMount (const juce::File& mountPointToUse, int kibibytes)
        : mountPoint (mountPointToUse)
    {
        mountPoint.createDirectory();
        const auto options = "size=" + juce::String (kibibytes) + "k,mode=0777";

        if (::mount ("tmpfs", mountPoint.getFullPathName().toRawUTF8(), "tmpfs", 0, options.toRawUTF8()) != 0)
            problem = "mount -t tmpfs refused: " + juce::String (std::strerror (errno));
        else
            mounted = true;
    }

    ~TmpfsMount()
    {
        if (mounted)
            ::umount2 (mountPoint.getFullPathName().toRawUTF8(), MNT_DETACH);
    }

    bool isMounted() const                  { return mounted; }
    const juce::String& whyNot() const      { return problem; }
    const juce::File& folder() const        { return mountPoint; }

private:
    juce::File mountPoint;
    bool mounted = false;
    juce::String problem;

    JUCE_DECLARE_NON_COPYABLE (TmpfsMount)
};

namespace small_disk
{
    // The bytes a user may still write on the file system that holds the folder.
    inline juce::int64 freeBytes (const juce::File& folder)
    {
        struct statvfs info {};
        if (::statvfs (folder.getFullPathName().toRawUTF8(), &info) != 0)
            return -1;
        return (juce::int64) info.f_bavail * (juce::int64) info.f_frsize;
    }

    // Fills the file system with a file in the folder until no more than leftBytes are
    // free; false when it could not.
    inline bool fillLeaving (const juce::File& folder, juce::int64 leftBytes)
    {
        const auto filler = folder.getChildFile ("filler");
        const auto toWrite = freeBytes (folder) - leftBytes;
        if (toWrite <= 0)
            return freeBytes (folder) >= 0;

        juce::MemoryBlock bytes ((size_t) toWrite, true);
        return filler.replaceWithData (bytes.getData(), bytes.getSize()) && freeBytes (folder) <= leftBytes;
    }
}

// Stops a test on a machine that cannot mount the file system, with the reason.
#define SKIP_UNLESS_TMPFS(mount) \
    if (! (mount).isMounted()) \
        GTEST_SKIP() << "no small tmpfs here: " << (mount).whyNot().toStdString()
