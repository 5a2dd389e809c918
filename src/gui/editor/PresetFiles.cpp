#include "gui/editor/PresetFiles.h"

#include <algorithm>

#if ! JUCE_WINDOWS
 #include <climits>
 #include <cstdlib>
#endif

namespace preset_files
{
    namespace
    {
        // Ignoring letter case first; the exact text decides between "x" and "X", which
        // are two files here.
        void sortByPath (juce::Array<juce::File>& files)
        {
            std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
            {
                const auto& pa = a.getFullPathName();
                const auto& pb = b.getFullPathName();
                const auto order = pa.compareIgnoreCase (pb);
                return order != 0 ? order < 0 : pa.compare (pb) < 0;
            });
        }

        juce::Array<juce::File> children (const juce::File& folder, int whatToFind)
        {
            if (! folder.isDirectory())
                return {};

            return folder.findChildFiles (whatToFind | juce::File::ignoreHiddenFiles, false, "*");
        }
    }

    juce::File fileFromPath (const juce::String& path)
    {
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }

    bool isPresetFile (const juce::File& file, const juce::String& fileExtension)
    {
        return file.getFileName().endsWithIgnoreCase (fileExtension);
    }

    juce::Array<juce::File> listSubFolders (const juce::File& folder)
    {
        auto found = children (folder, juce::File::findDirectories);
        sortByPath (found);
        return found;
    }

    juce::Array<juce::File> listPresetFiles (const juce::File& folder, const juce::String& fileExtension)
    {
        juce::Array<juce::File> found;

        for (const auto& file : children (folder, juce::File::findFiles))
            if (isPresetFile (file, fileExtension))
                found.add (file);

        sortByPath (found);
        return found;
    }

    juce::File realLocation (const juce::File& folder)
    {
       #if JUCE_WINDOWS
        return folder.getLinkedTarget();
       #else
        char resolved[PATH_MAX];

        if (::realpath (folder.getFullPathName().toRawUTF8(), resolved) != nullptr)
            return juce::File (juce::String::fromUTF8 (resolved));

        return folder;
       #endif
    }

    juce::File fileForSaveAs (const juce::File& chosen)
    {
        auto name = juce::File::createLegalFileName (chosen.getFileName());

        if (name.endsWith (extension))
            name = name.replace (extension, {});

        return legalFileIn (chosen.getParentDirectory(), name, extension);
    }

    juce::File legalFileIn (const juce::File& folder, const juce::String& name, const juce::String& fileExtension)
    {
        auto legal = juce::File::createLegalFileName (name);

        if (! legal.endsWithIgnoreCase (fileExtension))
            legal << fileExtension;

        if (legal.dropLastCharacters (fileExtension.length()).isEmpty())
            return {};

        return folder.getChildFile (legal);
    }

    juce::String legalPresetName (const juce::String& typed)
    {
        const auto name = juce::File::createLegalFileName (typed);
        return name.startsWithChar ('.') ? juce::String() : name;
    }

    juce::File renameTarget (const juce::File& file, const juce::String& typed)
    {
        const auto name = legalPresetName (typed);
        return name.isEmpty() ? juce::File() : file.getSiblingFile (name + file.getFileExtension());
    }

    bool isSameFile (const juce::File& a, const juce::File& b)
    {
        if (a == b)
            return true;

        auto& disk = Disk::get();
        return disk.exists (a) && disk.exists (b) && disk.sameIdentity (a, b);
    }

    namespace
    {
        bool differOnlyInLetterCase (const juce::File& a, const juce::File& b)
        {
            return a.getParentDirectory() == b.getParentDirectory()
                && a.getFileName().equalsIgnoreCase (b.getFileName());
        }
    }

    bool namesAnotherFile (const juce::File& target, const juce::File& original)
    {
        auto& disk = Disk::get();

        if (! disk.exists (target) || isSameFile (target, original))
            return false;

        if (! differOnlyInLetterCase (target, original))
            return true;

        // A folder that held both spellings as two files would list this one; one that
        // cannot be listed may.
        const auto listed = disk.listedName (target);
        return ! (listed.has_value() && *listed == original.getFileName());
    }

    juce::File listedSpelling (const juce::File& file)
    {
        const auto listed = Disk::get().listedName (file);

        if (listed.has_value() && listed->isNotEmpty() && *listed != file.getFileName())
            return file.getSiblingFile (*listed);

        return file;
    }

    safe_file::Outcome writeStateFile (const juce::XmlElement& state, const juce::File& target)
    {
        auto& disk = Disk::get();

        if (target == juce::File() || target.isDirectory())
            return safe_file::Outcome::failed;

        // The missing folders above the target, outermost first.
        juce::Array<juce::File> missing;

        for (auto folder = target.getParentDirectory(); ! disk.exists (folder); folder = folder.getParentDirectory())
        {
            missing.insert (0, folder);

            if (folder.getParentDirectory() == folder)
                break;
        }

        auto removeMissing = [&missing, &disk]
        {
            // Innermost first; a folder that is not empty stays.
            for (int i = missing.size(); --i >= 0;)
                disk.remove (missing.getReference (i));
        };

        for (const auto& folder : missing)
        {
            if (! disk.createFolder (folder))
            {
                removeMissing();
                return safe_file::Outcome::failed;
            }
        }

        const auto outcome = disk.write (state, target);

        if (outcome != safe_file::Outcome::written)
            removeMissing();

        return outcome;
    }

    namespace
    {
        RenameResult::Kind kindOf (safe_file::Outcome outcome)
        {
            switch (outcome)
            {
                case safe_file::Outcome::written:   return RenameResult::renamed;
                case safe_file::Outcome::readOnly:  return RenameResult::readOnly;
                case safe_file::Outcome::failed:    break;
            }

            return RenameResult::failed;
        }

        // A rename onto the original under another spelling, or onto another name of it:
        // written over it, the file would keep the old spelling, and removing the old name
        // afterwards would remove the new file. The original waits under a hidden name
        // until the new file is complete.
        RenameResult renameOntoItself (const juce::XmlElement& state, const juce::File& target, const juce::File& original)
        {
            auto& disk = Disk::get();
            const auto backup = original.getSiblingFile ("." + original.getFileName() + ".renaming").getNonexistentSibling (false);

            if (! disk.move (original, backup))
                return { RenameResult::failed, target };

            // A link of the new name to the original is one more name of it, not a file to
            // write through: it makes way for the renamed file, and comes back on failure.
            const auto link = target.isSymbolicLink() ? target.getNativeLinkedTarget() : juce::String();

            auto restoreLink = [&]
            {
                if (link.isNotEmpty())
                    juce::File::createSymbolicLink (target, link, false);
            };

            if (link.isNotEmpty() && ! disk.remove (target))
                return disk.move (backup, original) ? RenameResult { RenameResult::failed, target }
                                                    : RenameResult { RenameResult::stranded, backup };

            const auto outcome = writeStateFile (state, target);

            if (outcome != safe_file::Outcome::written)
            {
                if (! disk.move (backup, original))
                    return { RenameResult::stranded, backup };

                restoreLink();
                return { kindOf (outcome), target };
            }

            if (disk.remove (backup))
                return { RenameResult::renamed, target };

            // Both copies stand: the original takes the new file's place and its own name
            // again, by moves alone, since removals fail here.
            if (! disk.move (backup, target))
                return { RenameResult::originalKept, backup };

            if (! disk.move (target, original))
                return { RenameResult::stranded, target };

            restoreLink();
            return { RenameResult::failed, target };
        }

        // The link takes the new name and stays a link; the state goes through it into the
        // file it points to.
        RenameResult renameLink (const juce::XmlElement& state, const juce::File& target, const juce::File& original)
        {
            auto& disk = Disk::get();

            if (! disk.move (original, target))
                return { RenameResult::failed, target };

            const auto outcome = writeStateFile (state, target);

            if (outcome == safe_file::Outcome::written)
                return { RenameResult::renamed, target };

            if (disk.move (target, original))
                return { kindOf (outcome), target };

            return { RenameResult::stranded, target };
        }
    }

    RenameResult writeRenamed (const juce::XmlElement& state, const juce::File& target, const juce::File& original)
    {
        auto& disk = Disk::get();

        if (target == original)
            return { kindOf (writeStateFile (state, target)), target };

        // A protected file keeps its name and its bytes, as a protected target does.
        if (safe_file::isWriteProtected (original))
            return { RenameResult::readOnly, original };

        const auto reachesOriginal = differOnlyInLetterCase (target, original)
                                  || (disk.exists (target) && isSameFile (target, original));

        if (! reachesOriginal && disk.exists (target) && safe_file::isWriteProtected (target))
            return { RenameResult::readOnly, target };

        if (original.isSymbolicLink())
            return renameLink (state, target, original);

        if (reachesOriginal)
            return renameOntoItself (state, target, original);

        // A name of its own, or another file the user agreed to replace: the original goes
        // once the new file is complete.
        const auto outcome = writeStateFile (state, target);

        if (outcome != safe_file::Outcome::written)
            return { kindOf (outcome), target };

        if (! disk.remove (original))
            return { RenameResult::originalKept, original };

        return { RenameResult::renamed, target };
    }
}
