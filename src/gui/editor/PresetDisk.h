#pragma once

#include <juce_core/juce_core.h>

// The disk operations behind the writes of preset and user scale files: the real file
// system, or one a test stands in (one that ignores letter case and gives each spelling
// an identity of its own, as a FAT stick mounted through FUSE does; one whose writes fail,
// as on a full or read-only disk). Message thread.
namespace preset_files
{
    class Disk
    {
    public:
        virtual ~Disk() = default;

        // Whether a file or folder answers to the path (on a disk that ignores letter case,
        // under any spelling).
        virtual bool exists (const juce::File&) = 0;

        // Whether the folder holding the path has an entry of exactly its name.
        virtual bool listsExactly (const juce::File&) = 0;

        // Whether the file system reports two existing paths as one file (device and
        // inode). No proof that two names are two files: FUSE file systems may give each
        // spelling or each lookup an identity of its own.
        virtual bool sameIdentity (const juce::File&, const juce::File&) = 0;

        virtual bool createFolder (const juce::File&) = 0;

        // Writes the element in JUCE's default text format: into a temporary file beside
        // the target, moved over it once complete, so that a failed write leaves the
        // target as it was.
        virtual bool write (const juce::XmlElement&, const juce::File& target) = 0;

        // Renames a file, replacing what the new name holds.
        virtual bool move (const juce::File& from, const juce::File& to) = 0;

        // Removes a file or an empty folder; true when nothing answers to the path after.
        virtual bool remove (const juce::File&) = 0;

        // The installed stand-in, else the real disk.
        static Disk& get();

        // The real file system, for a stand-in that changes only part of it.
        static Disk& real();

        // Makes the given disk the one get() returns for the scope.
        class ScopedOverride
        {
        public:
            explicit ScopedOverride (Disk&);
            ~ScopedOverride();

        private:
            Disk* previous = nullptr;
            JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
        };
    };
}
