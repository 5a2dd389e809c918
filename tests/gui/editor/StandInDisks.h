#pragma once

#include "gui/editor/PresetDisk.h"

#include <juce_data_structures/juce_data_structures.h>

// Disks that stand in for the real one in the preset and scale file tests, installed for
// their lifetime over a real folder.
namespace preset_test
{
    // A disk that ignores letter case as a FAT stick mounted through FUSE does: any
    // spelling of a name reaches the entry the folder lists, each spelling reports an
    // identity of its own, and a file moved onto an entry takes the new spelling. It notes
    // every removal that leaves the folder without a file that holds XML, which loses the
    // only copy of a preset or scale. Some such disks keep the spelling of an entry that a
    // file is moved onto, and some folders cannot be listed: the flags say which.
    class CaseFoldingDisk : public preset_files::Disk
    {
    public:
        bool keepsListedSpelling = false;
        bool listable = true;

        // The listed entry that a path reaches, File() when none does.
        static juce::File entryFor (const juce::File& path)
        {
            for (const auto& entry : path.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
                if (entry.getFileName().equalsIgnoreCase (path.getFileName()))
                    return entry;

            return {};
        }

        bool exists (const juce::File& file) override       { return entryFor (file) != juce::File(); }

        std::optional<juce::String> listedName (const juce::File& file) override
        {
            if (! listable || ! file.getParentDirectory().isDirectory())
                return std::nullopt;

            return entryFor (file).getFileName();
        }

        bool sameIdentity (const juce::File& a, const juce::File& b) override
        {
            return a.getFullPathName() == b.getFullPathName();
        }

        bool createFolder (const juce::File& folder) override
        {
            return exists (folder) ? entryFor (folder).isDirectory() : folder.createDirectory().wasOk();
        }

        // Beside the target first, then moved onto it, as the real writes go.
        safe_file::Outcome write (const juce::XmlElement& element, const juce::File& target) override
        {
            const auto temporary = target.getSiblingFile (".writing-" + target.getFileName());
            return element.writeTo (temporary) && move (temporary, target) ? safe_file::Outcome::written
                                                                           : safe_file::Outcome::failed;
        }

        bool move (const juce::File& from, const juce::File& to) override
        {
            const auto source = entryFor (from);
            const auto existing = entryFor (to);

            if (source == juce::File())
                return false;

            if (existing != juce::File() && existing != source && ! existing.deleteFile())
                return false;

            return source.moveFileTo (keepsListedSpelling && existing != juce::File() ? existing : to);
        }

        bool remove (const juce::File& file) override
        {
            const auto entry = entryFor (file);

            if (entry == juce::File())
                return true;

            const auto wasFile = entry.existsAsFile();

            if (! entry.deleteFile())
                return false;

            if (wasFile && ! folderHoldsXml (entry.getParentDirectory()))
                ++removalsOfTheOnlyCopy;

            return true;
        }

        int removalsOfTheOnlyCopy = 0;

    private:
        static bool folderHoldsXml (const juce::File& folder)
        {
            for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
                if (juce::parseXML (file) != nullptr)
                    return true;

            return false;
        }

        ScopedOverride installed { *this };
    };

    // The real disk, some of whose operations fail as on a full, read-only or pulled disk:
    // writes (nothing is written), moves or removals (nothing moves or goes). Each failed
    // call is noted.
    class FailingDisk : public preset_files::Disk
    {
    public:
        enum Operation { writes = 1, moves = 2, removals = 4, listings = 8 };

        explicit FailingDisk (int failingOperations) : failing (failingOperations) {}

        bool exists (const juce::File& file) override                          { return real().exists (file); }
        bool sameIdentity (const juce::File& a, const juce::File& b) override  { return real().sameIdentity (a, b); }
        bool createFolder (const juce::File& folder) override                  { return real().createFolder (folder); }

        std::optional<juce::String> listedName (const juce::File& file) override
        {
            if ((failing & listings) != 0)
                return std::nullopt;

            return real().listedName (file);
        }

        safe_file::Outcome write (const juce::XmlElement& element, const juce::File& target) override
        {
            if ((failing & writes) == 0)
                return real().write (element, target);

            failedWrites.add (target);
            return safe_file::Outcome::failed;
        }

        bool move (const juce::File& from, const juce::File& to) override
        {
            if ((failing & moves) == 0)
                return real().move (from, to);

            failedMoves.add (from);
            return false;
        }

        bool remove (const juce::File& file) override
        {
            if ((failing & removals) == 0 || ! real().exists (file))
                return real().remove (file);

            failedRemovals.add (file);
            return false;
        }

        juce::Array<juce::File> failedWrites, failedMoves, failedRemovals;

    private:
        int failing;
        ScopedOverride installed { *this };
    };

    struct FailingWritesDisk : FailingDisk
    {
        FailingWritesDisk() : FailingDisk (writes) {}
    };
}
