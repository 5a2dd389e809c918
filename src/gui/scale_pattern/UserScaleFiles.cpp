#include "gui/scale_pattern/UserScaleFiles.h"

#include "engine/PluginProcessor.h"
#include "model/TextNumber.h"

#include <filesystem>
#include <set>

namespace
{
    // The switches in their file order, with the interval each one stands for.
    struct FileSwitch
    {
        const char* id;
        int interval;
    };

    constexpr FileSwitch fileSwitches[] = { { "Z_e1", 0 }, { "Z_e2", 2 }, { "Z_e3", 4 }, { "Z_e4", 5 },
                                            { "Z_e5", 7 }, { "Z_e6", 9 }, { "Z_e7", 11 }, { "Z_f1", 1 },
                                            { "Z_f2", 3 }, { "Z_f3", 6 }, { "Z_f4", 8 }, { "Z_f5", 10 } };

    std::string canonicalPath (const juce::File& folder)
    {
        std::error_code error;
        const auto path = std::filesystem::canonical (folder.getFullPathName().toStdString(), error);
        return error ? folder.getFullPathName().toStdString() : path.string();
    }

    void sortByPath (juce::Array<juce::File>& files)
    {
        std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
        {
            return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
        });
    }

    void collect (const juce::File& folder, juce::Array<juce::File>& found, std::set<std::string>& visited)
    {
        if (! folder.isDirectory() || ! visited.insert (canonicalPath (folder)).second)
            return;

        auto folders = folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, false, "*");
        sortByPath (folders);
        for (const auto& sub : folders)
            collect (sub, found, visited);

        // Listed with "*" and matched here: the wildcard would match case-sensitively.
        auto files = folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*");
        files.removeIf ([] (const juce::File& f) { return ! f.hasFileExtension (UserScaleFiles::extension); });
        sortByPath (files);
        found.addArray (files);
    }
}

namespace UserScaleFiles
{
    ScaleCatalogue::NoteSet noteSetOf (const juce::XmlElement& root)
    {
        std::array<bool, 12> on {};
        for (const auto& s : fileSwitches)
            on[(size_t) s.interval] = ScaleCatalogue::switchIsOn (root.getStringAttribute (s.id, "1"));

        ScaleCatalogue::NoteSet notes;
        for (int interval = 0; interval < 12; ++interval)
            if (on[(size_t) interval])
                notes.push_back (interval);
        return notes;
    }

    std::optional<ScaleCatalogue::NoteSet> readNoteSet (const juce::File& file)
    {
        const auto root = VeskSeqAudioProcessor::parseStateFile (file);
        if (root == nullptr)
            return std::nullopt;

        return noteSetOf (*root);
    }

    juce::Array<juce::File> findScaleFiles (const juce::File& folder)
    {
        juce::Array<juce::File> found;
        std::set<std::string> visited;
        collect (folder, found, visited);
        return found;
    }

    std::vector<Entry> scan (const juce::File& folder)
    {
        std::vector<Entry> entries;
        for (const auto& file : findScaleFiles (folder))
            if (auto notes = readNoteSet (file))
                entries.push_back ({ nameOf (file), file.getFullPathName(), std::move (*notes) });
        return entries;
    }

    juce::XmlElement makeScaleXml (const juce::String& name, int root, bool rootShift, const juce::ValueTree& scaleTree)
    {
        juce::ValueTree preset ("Preset");
        preset.setProperty ("sc_presetname", name, nullptr);
        preset.setProperty ("root", root, nullptr);
        preset.setProperty ("rootshift", rootShift ? 1 : 0, nullptr);

        for (const auto& s : fileSwitches)
            preset.setProperty (s.id, text_number::leadingInt (scaleTree.getProperty (s.id, 1).toString()), nullptr);

        if (auto xml = preset.createXml())
            return *xml;

        return juce::XmlElement ("Preset");
    }

    bool write (const juce::XmlElement& xml, const juce::File& target)
    {
        if (target == juce::File() || target.isDirectory())
            return false;

        target.getParentDirectory().createDirectory();
        return xml.writeTo (target);
    }

    juce::File saveTargetFor (const juce::File& chosen)
    {
        auto name = juce::File::createLegalFileName (chosen.getFileName());
        if (name.isEmpty())
            return {};

        if (! name.endsWithIgnoreCase (extension))
            name << extension;

        return chosen.getParentDirectory().getChildFile (name);
    }

    juce::File renameTargetFor (const juce::File& oldFile, const juce::String& newName)
    {
        const auto name = juce::File::createLegalFileName (newName);
        if (name.isEmpty())
            return {};

        return oldFile.getParentDirectory().getChildFile (name + oldFile.getFileExtension());
    }

    juce::String nameOf (const juce::File& file)
    {
        return file.getFileNameWithoutExtension();
    }

    bool isSameFile (const juce::File& a, const juce::File& b)
    {
        if (a == b)
            return true;

        std::error_code error;
        const auto same = std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
        return ! error && same;
    }
}
