#pragma once

#include <juce_core/juce_core.h>

// The file rules behind the preset menus and the user scale files: which files belong,
// how a folder is listed, what a name chosen in a save dialog or typed in a rename dialog
// becomes, and a write that leaves nothing behind when it fails. The extension is the
// preset's unless one is given. No state; message thread.
namespace preset_files
{
    constexpr const char* extension = ".tamselvo";
    constexpr const char* pattern = "*.tamselvo";

    // A path from the settings or the current preset as a file; an empty or relative path
    // (which juce::File does not take) gives File().
    juce::File fileFromPath (const juce::String& path);

    // A file whose name ends in the extension in any letter case. File names are
    // case-sensitive here, so the wildcard alone would miss "X.TAMSELVO".
    bool isPresetFile (const juce::File&, const juce::String& fileExtension = extension);

    // The folder's sub-folders and its files with the extension, not hidden, each sorted by
    // full path ignoring letter case ("Bass 2" before "Bass", "alpha" before "Beta").
    juce::Array<juce::File> listSubFolders (const juce::File& folder);
    juce::Array<juce::File> listPresetFiles (const juce::File& folder, const juce::String& fileExtension = extension);

    // Where a folder really lies, symbolic links resolved, so that a walk can tell a link
    // back to a folder it is in from a folder of its own.
    juce::File realLocation (const juce::File& folder);

    // The file a name chosen in the save dialog is written to: in the chosen folder, the
    // name with its illegal characters removed, every ".tamselvo" taken out of the name
    // (never out of the folders) when the name ends in exactly ".tamselvo", and
    // ".tamselvo" appended unless it ends in it in some letter case. File() when no name
    // is left.
    juce::File fileForSaveAs (const juce::File& chosen);

    // The file in the folder named by the name made legal, with the extension appended
    // unless it ends in it in some letter case. File() when no name is left before it.
    juce::File legalFileIn (const juce::File& folder, const juce::String& name, const juce::String& fileExtension);

    // A name typed in the rename dialog as a file name without extension: separators and
    // other illegal characters removed. Empty when nothing is left or the name would begin
    // with a dot ("", ".", "..", "../x"), which hides a file.
    juce::String legalPresetName (const juce::String& typed);

    // Where a rename of the file to the typed name writes: the legal name with the file's
    // own extension, beside it. File() when legalPresetName rejects the name.
    juce::File renameTarget (const juce::File& file, const juce::String& typed);

    // Whether two paths are one file: the same path as the platform compares them, or two
    // spellings of one existing file (a link, or letter case on a file system that ignores it).
    bool isSameFile (const juce::File&, const juce::File&);

    // Writes the element in JUCE's default text format (UTF-8 declaration, CR LF, wrap 60),
    // creating missing folders. JUCE writes into a temporary file beside the target and
    // moves it over, so a failed write leaves the target as it was; the folders made for it
    // are removed again.
    bool writeStateFile (const juce::XmlElement& state, const juce::File& target);

    // A rename: writes the state to the target, then removes the original unless both
    // names reach one file (the same path, a link, or another letter case on a file system
    // that ignores it). That is asked before the write, which may put a new file where a
    // link was. False, with the original kept, when the write failed.
    bool writeRenamed (const juce::XmlElement& state, const juce::File& target, const juce::File& original);

    // folder, created with any missing folder above it when it does not exist yet, for a
    // chooser to open in: one opened at a missing folder shows its parent with the folder's
    // name as the file name, and a file saved there lies beside the folder.
    juce::File createdIfMissing (const juce::File& folder);
}
