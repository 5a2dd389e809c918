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
    // system that ignores letter case. A folder that cannot be listed may hold another
    // file: the answer is yes.
    bool namesAnotherFile (const juce::File& target, const juce::File& original);

    // The file under the spelling its folder lists it by: on a disk that ignores letter
    // case, a name typed in other letters reaches a file spelled otherwise. The file itself
    // where the folder lists it so, or lists nothing like it, or cannot be listed.
    juce::File listedSpelling (const juce::File&);

    // Writes the element in JUCE's default text format (UTF-8 declaration, CR LF, wrap 60),
    // creating missing folders, complete or not at all (safe_file): a failed write leaves
    // the target as it was, and the folders made for it are removed again. A file the user
    // may not write is not replaced (readOnly). Through Disk::get().
    safe_file::Outcome writeStateFile (const juce::XmlElement& state, const juce::File& target);

    // How a rename ended, and the file to name in a message.
    struct RenameResult
    {
        enum Kind
        {
            renamed,
            readOnly,       // the original or the file to replace may not be written: nothing changed
            failed,         // nothing changed
            originalKept,   // the state is in the target, but the original could not be removed
            stranded        // the original could not be put back: it is kept under a hidden name
        };

        Kind kind = failed;
        juce::File file;    // readOnly: the protected file; originalKept and stranded: where the old copy is
    };

    // A rename: the state written to the target, the original removed. A file the user may
    // not write is neither replaced nor renamed. Where the target reaches the original itself
    // (another spelling on a disk that ignores letter case, a link), the original is first
    // moved to a hidden name beside it, the state written under the new name, and the
    // hidden copy removed; any failure moves it back, so that the file ends under the new
    // spelling or as it was, and no hidden file is left. A symbolic link is renamed as a
    // link, and the state written through it.
    RenameResult writeRenamed (const juce::XmlElement& state, const juce::File& target, const juce::File& original);
}
