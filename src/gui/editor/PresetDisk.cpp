/*
 * Performs the disk operations with JUCE, POSIX directory calls and std::filesystem, and decides
 * which disk callers get. The preset file functions ask Disk::get(), which returns the installed
 * override or else one shared RealDisk. Identity checks and moves turn file system errors into
 * false. The override is a plain global without locking, so installing and using it belong on one
 * thread.
 */
#include "gui/editor/PresetDisk.h"

#include <filesystem>

#if ! JUCE_WINDOWS
 #include <dirent.h>
#endif

namespace preset_files
{
    namespace
    {
        // Windows needs the wide form, because a narrow string would be read in the system's code
        // page and could garble non-ASCII names.
        std::filesystem::path toPath (const juce::File& file)
        {
           #if JUCE_WINDOWS
            return std::filesystem::path (file.getFullPathName().toWideCharPointer());
           #else
            return std::filesystem::path (file.getFullPathName().toStdString());
           #endif
        }

        // The names a folder lists; nothing when it cannot be read. Read here rather than
        // through File::findChildFiles, which cannot tell such a folder from an empty one.
        std::optional<juce::StringArray> entriesOf (const juce::File& folder)
        {
            juce::StringArray names;

           #if JUCE_WINDOWS
            if (! folder.isDirectory())
                return std::nullopt;

            for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
                names.add (entry.getFileName());
           #else
            auto* listing = ::opendir (folder.getFullPathName().toRawUTF8());
            if (listing == nullptr)
                return std::nullopt;

            while (const auto* entry = ::readdir (listing))
                names.add (juce::String::fromUTF8 (entry->d_name));

            ::closedir (listing);
           #endif

            return names;
        }

        class RealDisk final : public Disk
        {
        public:
            bool exists (const juce::File& file) override
            {
                return file.exists();
            }

            std::optional<juce::String> listedName (const juce::File& file) override
            {
                const auto names = entriesOf (file.getParentDirectory());
                if (! names.has_value())
                    return std::nullopt;

                const auto name = file.getFileName();

                // The exact match must come first: with "Bass" and "bass" both listed, asking for
                // "bass" could otherwise return "Bass".
                if (names->contains (name))
                    return name;

                for (const auto& listed : *names)
                    if (listed.equalsIgnoreCase (name))
                        return listed;

                return juce::String();
            }

            bool sameIdentity (const juce::File& a, const juce::File& b) override
            {
                std::error_code error;
                // A missing path sets the error or compares unequal, so either way the answer is
                // false.
                const auto same = std::filesystem::equivalent (toPath (a), toPath (b), error);
                return ! error && same;
            }

            bool createFolder (const juce::File& folder) override
            {
                return folder.createDirectory().wasOk();
            }

            safe_file::Outcome write (const juce::XmlElement& element, const juce::File& target) override
            {
                return safe_file::replaceWithXml (target, element);
            }

            bool move (const juce::File& from, const juce::File& to) override
            {
                std::error_code error;
                // Replaces an existing target in the rename itself, where File::moveFileTo would
                // delete it first. Between volumes it fails instead of copying.
                std::filesystem::rename (toPath (from), toPath (to), error);
                return ! error;
            }

            bool remove (const juce::File& file) override
            {
                return file.deleteFile();
            }
        };

        // Not owned: an installed disk must outlive its ScopedOverride.
        Disk* overrideDisk = nullptr;
    }

    Disk& Disk::real()
    {
        static RealDisk disk;
        return disk;
    }

    Disk& Disk::get()
    {
        return overrideDisk != nullptr ? *overrideDisk : real();
    }

    Disk::ScopedOverride::ScopedOverride (Disk& disk)
        : previous (overrideDisk)
    {
        // The previous pointer is saved before this line, so overrides nest: with A then B
        // installed, ending B brings back A. They must end in reverse order.
        overrideDisk = &disk;
    }

    Disk::ScopedOverride::~ScopedOverride()
    {
        overrideDisk = previous;
    }
}
