#pragma once

#include "gui/editor/PresetDisk.h"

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
    // existing paths the file system reports as one file (a link).
    bool isSameFile (const juce::File&, const juce::File&);

    // Whether a rename of original to target would meet a file other than the original,
    // one to ask about before replacing it. Not so where target is the original under
    // another spelling: the same path, a link to it, or a name the folder does not list
    // that differs from the original's only in letter case, which reaches it on a file
    // system that ignores letter case.
    bool namesAnotherFile (const juce::File& target, const juce::File& original);

    // Writes the element in JUCE's default text format (UTF-8 declaration, CR LF, wrap 60),
    // creating missing folders. The file is written beside the target and moved over it,
    // so a failed write leaves the target as it was; the folders made for it are removed
    // again. Through Disk::get().
    bool writeStateFile (const juce::XmlElement& state, const juce::File& target);

    // A rename: writes the state to the target, then removes the original. Where the
    // target reaches the original itself (see namesAnotherFile), the state is first
    // written complete under a fresh name beside it, the original removed and the fresh
    // file moved to the target's name: on a disk that ignores letter case the file ends
    // under the new spelling, and at no moment is the only copy gone. False, with the
    // original kept, when a write failed.
    bool writeRenamed (const juce::XmlElement& state, const juce::File& target, const juce::File& original);
}
