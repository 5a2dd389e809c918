#pragma once

#include <juce_core/juce_core.h>

// The file rules behind the preset menus: which files are presets, how a folder is
// listed, what a name chosen in the save dialog or typed in the rename dialog becomes,
// and a write that leaves nothing behind when it fails. No state; message thread.
namespace preset_files
{
    constexpr const char* extension = ".tamselvo";
    constexpr const char* pattern = "*.tamselvo";

    // A path from the settings or the current preset as a file; an empty or relative path
    // (which juce::File does not take) gives File().
    juce::File fileFromPath (const juce::String& path);

    // A file whose name ends in ".tamselvo" in any letter case. File names are
    // case-sensitive here, so the wildcard alone would miss "X.TAMSELVO".
    bool isPresetFile (const juce::File&);

    // The folder's sub-folders and its preset files, not hidden, each sorted by full path
    // ignoring letter case ("Bass 2" before "Bass", "alpha" before "Beta").
    juce::Array<juce::File> listSubFolders (const juce::File& folder);
    juce::Array<juce::File> listPresetFiles (const juce::File& folder);

    // Where a folder really lies, symbolic links resolved, so that a walk can tell a link
    // back to a folder it is in from a folder of its own.
    juce::File realLocation (const juce::File& folder);

    // The file a name chosen in the save dialog is written to: in the chosen folder, the
    // name with its illegal characters removed, every ".tamselvo" taken out of the name
    // (never out of the folders) when the name ends in exactly ".tamselvo", and
    // ".tamselvo" appended unless it ends in it in some letter case. File() when no name
    // is left.
    juce::File fileForSaveAs (const juce::File& chosen);

    // A name typed in the rename dialog as a file name without extension: separators and
    // other illegal characters removed. Empty when nothing is left or the name would begin
    // with a dot ("", ".", "..", "../x"), which hides a file.
    juce::String legalPresetName (const juce::String& typed);

    // Writes the element in JUCE's default text format (UTF-8 declaration, CR LF, wrap 60),
    // creating missing folders. JUCE writes into a temporary file beside the target and
    // moves it over, so a failed write leaves the target as it was; the folders made for it
    // are removed again.
    bool writeStateFile (const juce::XmlElement& state, const juce::File& target);
}
