/*
 * Finds and reads user scale files and builds the content and path for saving one. A scan gathers
 * the paths of the whole tree first, then parses each file and keeps those that yield a note set.
 * Reading and writing go through the same table of switch ids, so both agree on which interval an
 * id stands for.
 */
#include "gui/scale_pattern/UserScaleFiles.h"

#include "engine/PluginProcessor.h"
#include "gui/editor/PresetFiles.h"
#include "model/TextNumber.h"

namespace
{
    // The switches in their file order, with the interval each one stands for.
    struct FileSwitch
    {
        const char* id;
        int interval;
    };

    // The first seven entries are the major scale and the last five the notes between them, so
    // table order is not ascending by interval.
    constexpr FileSwitch fileSwitches[] = { { "Z_e1", 0 }, { "Z_e2", 2 }, { "Z_e3", 4 }, { "Z_e4", 5 },
                                            { "Z_e5", 7 }, { "Z_e6", 9 }, { "Z_e7", 11 }, { "Z_f1", 1 },
                                            { "Z_f2", 3 }, { "Z_f3", 6 }, { "Z_f4", 8 }, { "Z_f5", 10 } };

    void collect (const juce::File& folder, juce::Array<juce::File>& found, juce::Array<juce::File>& visited)
    {
        // The resolved location is recorded before descending, so a link back to a parent folder
        // ends the recursion here.
        if (! folder.isDirectory() || ! visited.addIfNotAlreadyThere (preset_files::realLocation (folder)))
            return;

        for (const auto& sub : preset_files::listSubFolders (folder))
            collect (sub, found, visited);

        found.addArray (preset_files::listPresetFiles (folder, UserScaleFiles::extension));
    }
}

namespace UserScaleFiles
{
    ScaleCatalogue::NoteSet noteSetOf (const juce::XmlElement& root)
    {
        std::array<bool, 12> on {};
        for (const auto& s : fileSwitches)
            on[(size_t) s.interval] = ScaleCatalogue::switchIsOn (root.getStringAttribute (s.id, "1"));

        // Collecting by interval, not in table order, keeps the set ascending: with only "Z_e5",
        // "Z_e1" and "Z_f2" on, the result is 0, 3, 7.
        ScaleCatalogue::NoteSet notes;
        for (int interval = 0; interval < 12; ++interval)
            if (on[(size_t) interval])
                notes.push_back (interval);
        return notes;
    }

    std::optional<ScaleCatalogue::NoteSet> readNoteSet (const juce::File& file)
    {
        const auto root = VeskSeqAudioProcessor::parseStateFile (file);
        // No value means unreadable, which differs from an empty set: a file with every switch off
        // still gets an entry in scan.
        if (root == nullptr)
            return std::nullopt;

        return noteSetOf (*root);
    }

    juce::Array<juce::File> findScaleFiles (const juce::File& folder)
    {
        juce::Array<juce::File> found, visited;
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

        // A bare "Preset" element has no switches, so noteSetOf would read it as all twelve notes.
        return juce::XmlElement ("Preset");
    }

    juce::File saveTargetFor (const juce::File& chosen)
    {
        return preset_files::legalFileIn (chosen.getParentDirectory(), chosen.getFileName(), extension);
    }

    juce::String nameOf (const juce::File& file)
    {
        return file.getFileNameWithoutExtension();
    }
}
