#pragma once

#include "gui/editor/PresetFiles.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the preset and scale menus tell the user when a file action does not end as asked,
// through DesktopServices::showProblem. Message thread.
namespace file_messages
{
    // A file that could not be written (a full, read-only or pulled disk): nothing was saved.
    void reportFailedWrite (juce::Component* parent, const juce::File& file);

    // A folder that could not be shown: nothing started to show it, or what started ended
    // with an error.
    void reportFolderNotShown (juce::Component* parent, const juce::File& folder);

    // A folder to use that is missing and could not be made.
    void reportFolderNotMade (juce::Component* parent, const juce::File& folder);

    // A write that did not happen: the file could not be written, or is read-only.
    void reportWrite (juce::Component* parent, const juce::File& file, safe_file::Outcome);

    // A rename of original to target that did not end in the renamed file.
    void reportRename (juce::Component* parent, const juce::File& original, const juce::File& target,
                       const preset_files::RenameResult&);

    // A name typed or chosen of which no file name is left (characters a file name may not
    // hold, only).
    void reportUnusableName (juce::Component* parent, const juce::String& typed);

    // The file to rename has gone since it was listed or loaded (a stick pulled).
    void reportRenameOfGoneFile (juce::Component* parent, const juce::File& file);
}
