/*
 * Replaces a file's contents in one step: the data goes to a hidden sibling file, which takes the
 * target's place only once it has been written completely. Links are resolved first, so the file
 * behind a link is replaced and the link survives. Folders and write-protected files are turned
 * down before anything is created. The POSIX branch does the steps with system calls, some of them
 * routed through SystemCalls so that they can be overridden, and the Windows branch builds on
 * JUCE's temporary file.
 */
#include "model/SafeFile.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <climits>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace safe_file
{
    Outcome replaceWithXml (const juce::File& target, const juce::XmlElement& element)
    {
        juce::MemoryOutputStream text;
        // Formatting into memory first means the target is not touched until the whole text and
        // its size are known.
        element.writeTo (text, juce::XmlElement::TextFormat());
        return replaceWith (target, text.getData(), text.getDataSize());
    }

#if ! JUCE_WINDOWS
    namespace
    {
        // Enough for any chain a file system allows (Linux stops at 40).
        constexpr int maxLinksFollowed = 40;

        // Null selects the real calls. The pointer is not synchronised, so it must not change
        // while another thread is writing a file.
        SystemCalls* overrideCalls = nullptr;

        std::string pathOf (const juce::File& file)
        {
            return file.getFullPathName().toStdString();
        }

        // A descriptor that is closed once, with the result checked where it matters.
        struct Descriptor
        {
            int fd = -1;

            ~Descriptor()
            {
                if (fd >= 0)
                    SystemCalls::get().close (fd);
            }

            bool close()
            {
                // The descriptor is forgotten even when close fails: its number may already belong
                // to another file, and the destructor must not close that one.
                const auto closed = SystemCalls::get().close (fd);
                fd = -1;
                return closed == 0;
            }
        };

        bool writeAll (int fd, const char* data, size_t numBytes)
        {
            // One write may take only part of the data: if 4096 of 10000 bytes are stored, the
            // loop goes on with the remaining 5904. With no bytes at all it succeeds at once and
            // leaves an empty file.
            while (numBytes > 0)
            {
                const auto written = SystemCalls::get().write (fd, data, numBytes);

                if (written < 0 && errno == EINTR)
                    continue;

                // 0 stores nothing and says nothing: the disk is full.
                if (written <= 0)
                    return false;

                data += written;
                numBytes -= (size_t) written;
            }

            return true;
        }

        bool syncFile (int fd)
        {
            int result = 0;
            while ((result = SystemCalls::get().sync (fd)) != 0 && errno == EINTR) {}
            return result == 0;
        }

        // After the rename: a folder some file systems cannot sync is no failure of the write.
        bool syncFolder (const juce::File& folder)
        {
            // The rename is an entry in the folder, so the folder itself has to be synced for it
            // to outlast a power cut. A folder that cannot be opened counts as success, since the
            // new file is already in place.
            const auto fd = ::open (pathOf (folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                return true;

            auto result = 0;
            while ((result = ::fsync (fd)) != 0 && errno == EINTR) {}
            // Saved at once, because the close that follows may overwrite errno.
            const auto error = errno;
            ::close (fd);
            return result == 0 || error == EINVAL || error == ENOTSUP || error == ENOSYS || error == EROFS;
        }

        // A fresh file beside the target, hidden, created with the permissions a new file
        // gets here (0666 less the umask); -1 when none could be made.
        int createFresh (const juce::File& target, juce::File& fresh)
        {
            // O_EXCL makes open fail when the name is taken, and only that error earns another
            // random name; any other one ends the search.
            for (int attempt = 0; attempt < 100; ++attempt)
            {
                const auto suffix = juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()).paddedLeft ('0', 16);
                // "settings.ini" becomes something like ".settings.ini.1a2b3c4d.part". It must sit
                // in the target's folder because rename cannot cross file systems.
                fresh = target.getSiblingFile ("." + target.getFileName() + "." + suffix.substring (0, 8) + ".part");

                const auto fd = ::open (pathOf (fresh).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                if (fd >= 0 || errno != EEXIST)
                    return fd;
            }

            return -1;
        }
    }

    ssize_t SystemCalls::write (int fd, const void* data, size_t numBytes)  { return ::write (fd, data, numBytes); }
    int SystemCalls::close (int fd)                                         { return ::close (fd); }
    int SystemCalls::rename (const char* from, const char* to)              { return ::rename (from, to); }

    int SystemCalls::sync (int fd)
    {
       #if JUCE_MAC
        // fsync leaves the data in the drive's cache on macOS.
        if (::fcntl (fd, F_FULLFSYNC) == 0)
            return 0;
       #endif
        // Also reached on macOS when the drive or file system refuses the full sync.
        return ::fsync (fd);
    }

    SystemCalls& SystemCalls::get()
    {
        static SystemCalls real;
        return overrideCalls != nullptr ? *overrideCalls : real;
    }

    SystemCalls::ScopedOverride::ScopedOverride (SystemCalls& calls)
        : previous (overrideCalls)
    {
        // Only the address is kept, so calls must outlive this object. Nested overrides have to
        // end in reverse order for previous to be right.
        overrideCalls = &calls;
    }

    SystemCalls::ScopedOverride::~ScopedOverride()
    {
        overrideCalls = previous;
    }

    juce::File writtenFile (const juce::File& path)
    {
        auto file = path;

        for (int i = 0; i < maxLinksFollowed; ++i)
        {
            struct stat info {};
            // A path that does not exist ends the walk too, so a dangling link gives the file it
            // points to, which can then be created there.
            if (::lstat (pathOf (file).c_str(), &info) != 0 || ! S_ISLNK (info.st_mode))
                return file;

            char buffer[PATH_MAX];
            // readlink adds no terminating zero, so one byte is held back for it.
            const auto length = ::readlink (pathOf (file).c_str(), buffer, sizeof (buffer) - 1);
            if (length <= 0)
                return file;

            buffer[length] = 0;
            const auto linked = juce::String::fromUTF8 (buffer, (int) length);
            // A relative link counts from the folder holding it: /a/x pointing to ../b/y gives
            // /b/y. An absolute one replaces the path.
            file = file.getParentDirectory().getChildFile (linked);
        }

        // A loop of links ends here, with whichever link was reached last.
        return file;
    }

    bool isWriteProtected (const juce::File& path)
    {
        const auto file = writtenFile (path);
        struct stat info {};

        // A file that does not exist yet is not protected. The owner's write bit is tested
        // separately below because root passes the access check whatever the mode.
        if (::stat (pathOf (file).c_str(), &info) != 0)
            return false;

        // The effective user, as the write itself would be judged.
        return (info.st_mode & S_IWUSR) == 0 || ::faccessat (AT_FDCWD, pathOf (file).c_str(), W_OK, AT_EACCESS) != 0;
    }

    Outcome replaceWith (const juce::File& target, const void* data, size_t numBytes)
    {
        if (target == juce::File())
            return Outcome::failed;

        const auto file = writtenFile (target);
        struct stat existing {};
        const auto exists = ::stat (pathOf (file).c_str(), &existing) == 0;

        // A rename would put a regular file in the place of a device or pipe.
        if (exists && ! S_ISREG (existing.st_mode))
            return Outcome::failed;

        // Rename needs write permission for the folder, not the file, so without this test a
        // read-only file would be replaced.
        if (exists && isWriteProtected (file))
            return Outcome::readOnly;

        juce::File fresh;
        Descriptor out { createFresh (file, fresh) };

        if (out.fd < 0)
            return Outcome::failed;

        if (exists)
        {
            // Best effort: a file system without modes (FAT) or a user who may not give the
            // file away refuses, and the write goes on.
            [[maybe_unused]] const auto owned = ::fchown (out.fd, existing.st_uid, existing.st_gid);
            // Runs after fchown, which can clear the set-user and set-group bits. The mask drops
            // the file type: 0100644 becomes 0644.
            [[maybe_unused]] const auto moded = ::fchmod (out.fd, existing.st_mode & 07777);
        }

        // The data must reach the disk before the rename; otherwise a power cut could leave the
        // target's name on an empty or partial file.
        const auto complete = writeAll (out.fd, static_cast<const char*> (data), numBytes)
                           && syncFile (out.fd);

        // close comes first so that it runs even after a failed write, and its own error counts.
        // The rename is reached only if everything before it succeeded.
        if (! out.close() || ! complete
            || SystemCalls::get().rename (pathOf (fresh).c_str(), pathOf (file).c_str()) != 0)
        {
            ::unlink (pathOf (fresh).c_str());
            return Outcome::failed;
        }

        // A failure here differs from the earlier ones: the target already holds the new contents,
        // though they may not survive a power cut.
        return syncFolder (file.getParentDirectory()) ? Outcome::written : Outcome::failed;
    }

#else
    juce::File writtenFile (const juce::File& path)
    {
        return path.isSymbolicLink() ? path.getLinkedTarget() : path;
    }

    bool isWriteProtected (const juce::File& path)
    {
        const auto file = writtenFile (path);
        return file.existsAsFile() && ! file.hasWriteAccess();
    }

    Outcome replaceWith (const juce::File& target, const void* data, size_t numBytes)
    {
        if (target == juce::File())
            return Outcome::failed;

        const auto file = writtenFile (target);

        if (file.isDirectory())
            return Outcome::failed;

        if (isWriteProtected (file))
            return Outcome::readOnly;

        // Its destructor deletes the temporary file, so the early return below leaves nothing
        // behind.
        juce::TemporaryFile fresh (file, juce::TemporaryFile::useHiddenFile);
        auto complete = false;
        {
            // The inner scope closes the stream before the size is read and the file is moved, as
            // Windows may refuse to move an open file.
            juce::FileOutputStream out (fresh.getFile());
            complete = out.openedOk() && out.write (data, numBytes);
            out.flush();
            complete = complete && out.getStatus().wasOk();
        }

        // The stream does not report a short write when it flushes its buffer: the size on
        // disk tells.
        if (! complete || fresh.getFile().getSize() != (juce::int64) numBytes)
            return Outcome::failed;

        return fresh.overwriteTargetFileWithTemporary() ? Outcome::written : Outcome::failed;
    }
#endif
}
