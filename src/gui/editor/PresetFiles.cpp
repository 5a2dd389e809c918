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

        // A folder that held both spellings as two files would list this one.
        return ! (differOnlyInLetterCase (target, original) && ! disk.listsExactly (target));
    }

    bool writeStateFile (const juce::XmlElement& state, const juce::File& target)
    {
        auto& disk = Disk::get();

        if (target == juce::File() || target.isDirectory())
            return false;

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
                return false;
            }
        }

        if (disk.write (state, target))
            return true;

        removeMissing();
        return false;
    }

    bool writeRenamed (const juce::XmlElement& state, const juce::File& target, const juce::File& original)
    {
        auto& disk = Disk::get();

        if (target == original)
            return writeStateFile (state, target);

        if (! disk.exists (target) || namesAnotherFile (target, original))
        {
            // A name of its own, or another file the user agreed to replace: the original
            // goes once the new file is complete.
            if (! writeStateFile (state, target))
                return false;

            disk.remove (original);
            return true;
        }

        // The target is the original under another spelling. Written over it, the file
        // would keep the old spelling, and removing the old name afterwards would remove
        // the new file; so the state goes into a fresh file first.
        const auto fresh = target.getSiblingFile ("." + target.getFileName() + ".renaming").getNonexistentSibling (false);

        if (! writeStateFile (state, fresh))
            return false;

        if (! disk.remove (original))
        {
            disk.remove (fresh);
            return false;
        }

        if (disk.move (fresh, target))
            return true;

        // The complete copy goes back under the old name, which is free again.
        disk.move (fresh, original);
        return false;
    }
}
