#pragma once

#include "gui/scale_pattern/ScaleCatalogue.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// User scale files: one scale per XML file ".tamselscl" in a folder tree the user
// chooses. A file holds the scale's name, root key, Root Shift and the twelve switches;
// reading takes only the switches (under any root tag, a missing switch counting as on)
// and names the scale after its file. Message thread; files are read whole.
// Writing, renaming and comparing files follow the preset files' rules (PresetFiles.h).
namespace UserScaleFiles
{
    constexpr const char* extension = ".tamselscl";

    struct Entry
    {
        juce::String name;  // the file name without extension
        juce::String path;
        ScaleCatalogue::NoteSet notes;
    };

    // The note set of a scale file's root element: the intervals whose switch is 1.
    ScaleCatalogue::NoteSet noteSetOf (const juce::XmlElement& root);

    // The note set of a file; none when it is gone or holds no XML document that the
    // checked reader accepts.
    std::optional<ScaleCatalogue::NoteSet> readNoteSet (const juce::File&);

    // The scale files of a folder tree, depth first: each level's sub-folders (sorted by
    // path, ignoring case), then its own scale files (extension matched ignoring case,
    // sorted the same way); hidden files and folders are left out. A folder reached a
    // second time through a link is not scanned again.
    juce::Array<juce::File> findScaleFiles (const juce::File& folder);

    // The readable scale files of a folder tree in scan order; unreadable ones are left out.
    std::vector<Entry> scan (const juce::File& folder);

    // A scale file's content: "Preset" with "sc_presetname", "root", "rootshift" and the
    // twelve switches in the order "Z_e1" .. "Z_e7", "Z_f1" .. "Z_f5", each as the
    // integer the reader will read. A missing switch is written as 1, as every reader
    // counts it.
    juce::XmlElement makeScaleXml (const juce::String& name, int root, bool rootShift, const juce::ValueTree& scaleTree);

    // Where "save as" writes for a path from the chooser: the file name made legal in the
    // chosen folder, with the extension appended unless it ends in it (ignoring case). An
    // invalid File when no name is left before the extension.
    juce::File saveTargetFor (const juce::File& chosen);

    // The name a file stands for: its file name without extension.
    juce::String nameOf (const juce::File&);
}
