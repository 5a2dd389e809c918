#pragma once

#include "model/FileChooserRequest.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The per-user settings file and the preset bookkeeping that the editor and the state
// code share. All instances on a machine share one file; the last one to save wins.
// Message thread only.
class PluginSettingState
{
public:
    struct SizePair
    {
        int width = 0;
        int height = 0;
    };

    PluginSettingState();
    virtual ~PluginSettingState();

    virtual void setPresetFolderPath (juce::String path);
    virtual void setCurPresetPath (juce::String path);
    virtual void setPresetName (juce::String name);
    virtual juce::String getPresetName() const;

    // Opens the settings file and reads every key into the fields, falling back to the
    // defaults for missing, unreadable or out-of-range values. Creates no folder. A file
    // JUCE's parser cannot be given safely is not read: the fields keep their values.
    // A stored folder that does not exist now (an unmounted drive) stays in the file: the
    // default stands in for it until the user chooses another folder.
    void readSettingsFile();

    // Writes every key and saves the file if anything changed. A file that could not be
    // read is replaced by this instance's settings.
    void updateAndSaveSettingFile();

    // Opens the folder dialog asynchronously through chooserLauncher; a chosen folder
    // becomes the preset folder.
    void selectPresetFolderLocation();

    // How the folder dialog is started: the editor installs its desktop services' launch,
    // which gives the dialog a window of its own and keeps the host's working directory.
    // Unset, a plain chooser.
    FileChooserLauncher chooserLauncher;

    // The folder dialog's parts, for a caller that shows the dialog itself: where it
    // starts (the folder that holds the preset folder), and its result, which becomes the
    // preset folder and is saved when it is a folder (a cancelled dialog gives File()).
    juce::File getPresetFolderChooserStart() const;
    void presetFolderChosen (const juce::File& result);

    // The user's choice of the user scale folder: kept and saved at once.
    void setScaleFolderPath (const juce::String& path);

    // The preset or user scale folder for a file dialog or a write: the one in use while
    // it exists. A chosen folder that has gone since start-up (a drive unplugged) gives way
    // to the default, as at start-up, and the settings file keeps it. Only the default
    // folder is created when missing, with the folders above it: a chosen one is never made
    // again on whatever disk is mounted at its place now. Where the default folder could
    // not be made, the result is no directory: the caller says so and writes nowhere else.
    juce::File presetFolderForFiles();
    juce::File scaleFolderForFiles();

    static constexpr const char* presetFolderChooserTitle = "Select Preset Folder of Tamsel";

    // The options the settings file is opened with. On Linux the folder follows
    // XDG_CONFIG_HOME, read at the time of the call.
    static juce::PropertiesFile::Options getSettingsOptions();

    static juce::File getDefaultPresetFolder();
    static juce::File getDefaultScaleFolder();

    static constexpr float minScaleFactor = 0.4f;
    static constexpr float maxScaleFactor = 8.0f;

    // Stored window sizes outside these bounds are taken as a damaged file.
    static constexpr int minWindowDimension = 100;
    static constexpr int maxWindowDimension = 16384;

    // Larger files are no settings of ours; they are not read.
    static constexpr juce::int64 maxSettingsFileBytes = 1024 * 1024;

    // Whether the file at this path may be opened: none there, an empty one, or text that
    // the parser can be given safely.
    static bool isReadableSettingsFile (const juce::File& file);

    juce::ApplicationProperties appProperties;
    juce::String curPresetPath;
    // The folder of the current preset, where the save chooser starts; like the path, not
    // kept in the settings file.
    juce::String curPresetFolder;
    juce::Value presetName { juce::var (juce::String()) };
    juce::String scalePresetFolder;
    SizePair windowSize { 1140, 650 };
    SizePair defaultWindowSize { 1140, 650 };
    float scaleFactor = 1.0f;
    juce::Value presetFolder { juce::var (juce::String()) };
    std::unique_ptr<juce::FileChooser> folderChooser;
    int midimapTp = 12;
    int midimapPtrn = 36;

private:
    // The settings file object, or nullptr while the file is one that must not be read.
    // replaceUnreadable removes such a file first, so that the settings can be saved.
    juce::PropertiesFile* openSettingsFile (bool replaceUnreadable);

    // JUCE parses the file when its object is first asked for after the storage is set up.
    bool settingsFileOpened = false;

    // A stored folder that was missing at start-up, and the default standing in for it;
    // the file keeps the stored one while the stand-in is in use. Empty when there is none.
    struct MissingFolder
    {
        juce::String stored, standIn;

        // What the file keeps for the folder in use; a folder other than the stand-in is
        // the user's choice, and the stored one is forgotten.
        juce::String toStore (const juce::String& inUse);
    };

    MissingFolder missingPresetFolder, missingScaleFolder;

    static juce::File folderForFiles (juce::String& inUse, MissingFolder& missing, const juce::File& defaultFolder);

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
