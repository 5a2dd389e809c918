#pragma once

#include "model/SafeFile.h"

#include <juce_core/juce_core.h>

#include <optional>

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

        // The name under which the folder holding the path lists it: its own where the
        // folder has an entry of exactly that name, else one that differs from it only in
        // letter case, else an empty name. Nothing when the folder cannot be listed.
        virtual std::optional<juce::String> listedName (const juce::File&) = 0;

        // Whether the file system reports two existing paths as one file (device and
        // inode). No proof that two names are two files: FUSE file systems may give each
        // spelling or each lookup an identity of its own.
        virtual bool sameIdentity (const juce::File&, const juce::File&) = 0;

        virtual bool createFolder (const juce::File&) = 0;

        // Writes the element in JUCE's default text format, complete or not at all (see
        // safe_file): a failed write leaves the target as it was.
        virtual safe_file::Outcome write (const juce::XmlElement&, const juce::File& target) = 0;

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
