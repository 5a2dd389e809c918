#include "gui/editor/PresetDisk.h"

#include <filesystem>

namespace preset_files
{
    namespace
    {
        std::filesystem::path toPath (const juce::File& file)
        {
           #if JUCE_WINDOWS
            return std::filesystem::path (file.getFullPathName().toWideCharPointer());
           #else
            return std::filesystem::path (file.getFullPathName().toStdString());
           #endif
        }

        class RealDisk final : public Disk
        {
        public:
            bool exists (const juce::File& file) override
            {
                return file.exists();
            }

            bool listsExactly (const juce::File& file) override
            {
                const auto name = file.getFileName();

                for (const auto& entry : file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
                    if (entry.getFileName() == name)
                        return true;

                return false;
            }

            bool sameIdentity (const juce::File& a, const juce::File& b) override
            {
                std::error_code error;
                const auto same = std::filesystem::equivalent (toPath (a), toPath (b), error);
                return ! error && same;
            }

            bool createFolder (const juce::File& folder) override
            {
                return folder.createDirectory().wasOk();
            }

            bool write (const juce::XmlElement& element, const juce::File& target) override
            {
                return element.writeTo (target);
            }

            bool move (const juce::File& from, const juce::File& to) override
            {
                std::error_code error;
                std::filesystem::rename (toPath (from), toPath (to), error);
                return ! error;
            }

            bool remove (const juce::File& file) override
            {
                return file.deleteFile();
            }
        };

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
        overrideDisk = &disk;
    }

    Disk::ScopedOverride::~ScopedOverride()
    {
        overrideDisk = previous;
    }
}
