#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// A file or folder dialog as its caller describes it, and the way one is started: the
// settings' folder dialog is started by the editor's desktop services, as the editor's own
// dialogs are.
struct FileChooserRequest
{
    juce::String title;
    juce::File initialLocation;
    juce::String patterns;
    int flags = 0;  // juce::FileBrowserComponent::FileChooserFlags
};

// Makes the chooser, keeps it in the slot (replacing the one before) and launches it
// asynchronously; onResult gets the chosen file or folder, or File() when cancelled.
using FileChooserLauncher = std::function<void (std::unique_ptr<juce::FileChooser>& slot, const FileChooserRequest&,
                                                std::function<void (const juce::File&)> onResult)>;
