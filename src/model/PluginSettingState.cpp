#include "model/PluginSettingState.h"
#include "model/SafeFile.h"
#include "model/SafeXml.h"
#include "model/TextNumber.h"

#include <cmath>

namespace
{
    const char* const keyPresetLocation = "presetLocation";
    const char* const keyScaleLocation = "presetLocation_scale";
    const char* const keyWindowWidth = "window_width";
    const char* const keyWindowHeight = "window_height";
    const char* const keyScaleFactor = "window_scalefactor";
    const char* const keyMidimapTp = "midimap_tp";
    const char* const keyMidimapPtrn = "midimap_ptrn";

    juce::File getDefaultFolderBase()
    {
       #if JUCE_MAC
        return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory).getChildFile ("Audio/Presets/Tamsel Voro");
       #else
        // Windows: the shell's personal Documents folder; Linux: the XDG documents folder.
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Orvane/Tamsel Voro");
       #endif
    }

    // Paths come from a file the user may have edited: only an absolute path is turned
    // into a File (JUCE asserts on relative ones).
    bool isExistingDirectory (const juce::String& path)
    {
        return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).isDirectory();
    }

    // The leading integer of a stored value (JUCE's integer reading, but saturating), or
    // fallback when the key is absent.
    int readInt (const juce::PropertiesFile& file, const char* key, int fallback)
    {
        if (! file.containsKey (key))
            return fallback;
        return text_number::leadingInt (file.getValue (key));
    }

    float clampScaleFactor (double v) noexcept
    {
        if (std::isnan (v))
            v = 1.0;
        // Limited in double first, so that a huge value never narrows to float.
        return static_cast<float> (juce::jlimit ((double) PluginSettingState::minScaleFactor,
                                                 (double) PluginSettingState::maxScaleFactor,
                                                 v));
    }

    // A folder path that names nothing now, as one on a drive that is not mounted does;
    // relative paths and paths of files are no folder of the user's.
    bool isMissingFolder (const juce::String& path)
    {
        return path.isNotEmpty() && juce::File::isAbsolutePath (path) && ! juce::File (path).exists();
    }

    // The options the file is opened with here: JUCE's own save moves a file cut short on a
    // full disk over the settings, which would lose the chosen folders, so the file is
    // saved only through saveSettingsFile.
    juce::PropertiesFile::Options storageOptions()
    {
        auto options = PluginSettingState::getSettingsOptions();
        options.doNotSave = true;
        return options;
    }

    // Writes the values as JUCE's XML properties file holds them (each a VALUE element with
    // its name and its text as "val"), complete or not at all.
    void saveSettingsFile (juce::PropertiesFile& file)
    {
        if (! file.needsToBeSaved())
            return;

        juce::XmlElement document ("PROPERTIES");
        const auto& values = file.getAllProperties();

        for (int i = 0; i < values.size(); ++i)
        {
            auto* value = document.createNewChildElement ("VALUE");
            value->setAttribute ("name", values.getAllKeys()[i]);
            value->setAttribute ("val", values.getAllValues()[i]);
        }

        const auto target = file.getFile();

        // Write errors of the settings are not reported: the next save tries again.
        if (target.getParentDirectory().createDirectory().wasOk()
            && safe_file::replaceWithXml (target, document) == safe_file::Outcome::written)
            file.setNeedsToBeSaved (false);
    }

    bool isPlausibleSize (int width, int height) noexcept
    {
        return width >= PluginSettingState::minWindowDimension
            && height >= PluginSettingState::minWindowDimension
            && width <= PluginSettingState::maxWindowDimension
            && height <= PluginSettingState::maxWindowDimension;
    }
}

PluginSettingState::PluginSettingState()
    : scalePresetFolder (getDefaultScaleFolder().getFullPathName())
{
    appProperties.setStorageParameters (storageOptions());
}

PluginSettingState::~PluginSettingState()
{
    // The chooser's pending callback refers to this object.
    folderChooser.reset();
}

void PluginSettingState::setPresetFolderPath (juce::String path)
{
    presetFolder = path;
    missingPresetFolder = {};
    updateAndSaveSettingFile();
}

void PluginSettingState::setScaleFolderPath (const juce::String& path)
{
    scalePresetFolder = path;
    missingScaleFolder = {};
    updateAndSaveSettingFile();
}

juce::File PluginSettingState::presetFolderForFiles()
{
    auto path = presetFolder.toString();
    const auto folder = folderForFiles (path, missingPresetFolder, getDefaultPresetFolder());

    if (path != presetFolder.toString())
        presetFolder = path;

    return folder;
}

juce::File PluginSettingState::scaleFolderForFiles()
{
    return folderForFiles (scalePresetFolder, missingScaleFolder, getDefaultScaleFolder());
}

juce::File PluginSettingState::folderForFiles (juce::String& inUse, MissingFolder& missing, const juce::File& defaultFolder)
{
    if (isExistingDirectory (inUse))
        return juce::File (inUse);

    const auto defaultPath = defaultFolder.getFullPathName();

    if (inUse != defaultPath)
    {
        if (isMissingFolder (inUse))
            missing = { inUse, defaultPath };

        inUse = defaultPath;
    }

    if (! defaultFolder.isDirectory())
        defaultFolder.createDirectory();

    return defaultFolder;
}

juce::String PluginSettingState::MissingFolder::toStore (const juce::String& inUse)
{
    if (stored.isNotEmpty() && inUse == standIn)
        return stored;

    *this = {};
    return inUse;
}

void PluginSettingState::setCurPresetPath (juce::String path)
{
    curPresetPath = path;
}

void PluginSettingState::setPresetName (juce::String name)
{
    presetName = name;
}

juce::String PluginSettingState::getPresetName() const
{
    return presetName.toString();
}

juce::PropertiesFile::Options PluginSettingState::getSettingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Tamsel Voro";
    options.filenameSuffix = "ini";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;

   #if JUCE_LINUX || JUCE_BSD
    // JUCE puts per-user files under the home folder itself; settings belong in the XDG
    // config folder. An absolute folder name replaces JUCE's home-relative one.
    auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    if (! configHome.startsWithChar ('/'))
        configHome = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config").getFullPathName();

    options.folderName = juce::File (configHome).getChildFile ("Brisko").getFullPathName();
   #else
    options.folderName = "Brisko";
   #endif

    return options;
}

juce::File PluginSettingState::getDefaultPresetFolder()
{
    return getDefaultFolderBase().getChildFile ("Tamsel Voro Presets");
}

juce::File PluginSettingState::getDefaultScaleFolder()
{
    return getDefaultFolderBase().getChildFile ("User Scale Folder");
}

bool PluginSettingState::isReadableSettingsFile (const juce::File& file)
{
    if (! file.exists())
        return true;

    juce::String text;
    return safe_xml::readTextFile (file, maxSettingsFileBytes, text)
        && (text.trim().isEmpty() || safe_xml::isSafeAndComplete (text));
}

juce::PropertiesFile* PluginSettingState::openSettingsFile (bool replaceUnreadable)
{
    if (! settingsFileOpened)
    {
        // JUCE's parser reads past the end of some malformed files; such a file is left as
        // it is until this instance saves its settings over it.
        const auto path = getSettingsOptions().getDefaultFile();
        if (! isReadableSettingsFile (path)
            && ! (replaceUnreadable && path.existsAsFile() && path.deleteFile()))
            return nullptr;

        settingsFileOpened = true;
    }

    return appProperties.getUserSettings();
}

void PluginSettingState::readSettingsFile()
{
    appProperties.setStorageParameters (storageOptions());
    settingsFileOpened = false;

    const auto defaultPresetPath = getDefaultPresetFolder().getFullPathName();
    const auto defaultScalePath = scalePresetFolder;

    if (auto* file = openSettingsFile (false))
    {
        presetFolder = file->getValue (keyPresetLocation, defaultPresetPath);

        midimapTp = juce::jlimit (0, 127, readInt (*file, keyMidimapTp, midimapTp));
        midimapPtrn = juce::jlimit (0, 127, readInt (*file, keyMidimapPtrn, midimapPtrn));

        SizePair stored { readInt (*file, keyWindowWidth, defaultWindowSize.width),
                          readInt (*file, keyWindowHeight, defaultWindowSize.height) };
        if (! isPlausibleSize (stored.width, stored.height))
            stored = defaultWindowSize;

        // Only a changed width takes the stored pair.
        if (stored.width != windowSize.width)
            windowSize = stored;

        scaleFactor = clampScaleFactor (file->containsKey (keyScaleFactor)
                                            ? text_number::readDouble (file->getValue (keyScaleFactor))
                                            : 1.0);

        scalePresetFolder = file->getValue (keyScaleLocation, scalePresetFolder);
    }

    missingPresetFolder = {};
    missingScaleFolder = {};

    if (! isExistingDirectory (presetFolder.toString()))
    {
        if (isMissingFolder (presetFolder.toString()))
            missingPresetFolder = { presetFolder.toString(), defaultPresetPath };

        presetFolder = defaultPresetPath;
    }

    if (! isExistingDirectory (scalePresetFolder))
    {
        if (isMissingFolder (scalePresetFolder))
            missingScaleFolder = { scalePresetFolder, defaultScalePath };

        scalePresetFolder = defaultScalePath;
    }
}

void PluginSettingState::updateAndSaveSettingFile()
{
    auto* file = openSettingsFile (true);
    if (file == nullptr)
        return;

    file->setValue (keyPresetLocation, missingPresetFolder.toStore (presetFolder.toString()));
    file->setValue (keyScaleLocation, missingScaleFolder.toStore (scalePresetFolder));

    const auto& size = windowSize.width > 0 ? windowSize : defaultWindowSize;
    file->setValue (keyWindowWidth, size.width);
    file->setValue (keyWindowHeight, size.height);

    file->setValue (keyScaleFactor, (double) clampScaleFactor (scaleFactor));
    file->setValue (keyMidimapTp, midimapTp);
    file->setValue (keyMidimapPtrn, midimapPtrn);

    saveSettingsFile (*file);
}

void PluginSettingState::selectPresetFolderLocation()
{
    const FileChooserRequest request { presetFolderChooserTitle, getPresetFolderChooserStart(), {},
                                       juce::FileBrowserComponent::canSelectDirectories };

    // The chooser lives in folderChooser, which this object's destructor ends first.
    auto onResult = [this] (const juce::File& result) { presetFolderChosen (result); };

    if (chooserLauncher != nullptr)
    {
        chooserLauncher (folderChooser, request, std::move (onResult));
        return;
    }

    folderChooser = std::make_unique<juce::FileChooser> (request.title, request.initialLocation, request.patterns,
                                                         true, false, nullptr);
    folderChooser->launchAsync (request.flags, [onResult] (const juce::FileChooser& chooser) { onResult (chooser.getResult()); });
}

juce::File PluginSettingState::getPresetFolderChooserStart() const
{
    const auto current = presetFolder.toString();
    return juce::File::isAbsolutePath (current) ? juce::File (current).getParentDirectory()
                                                : getDefaultPresetFolder().getParentDirectory();
}

void PluginSettingState::presetFolderChosen (const juce::File& result)
{
    if (result.isDirectory())
        setPresetFolderPath (result.getFullPathName());
}
