#include "FuzzSupport.h"

#include "model/PluginSettingState.h"

// The per-user settings file, as every instance reads it when it is made: any bytes a
// damaged or hand-edited file may hold. Each input is read by a settings object of its
// own; some inputs, chosen by their bytes, then have the settings saved over them, as the
// editor does when a setting changes.
namespace
{
    // Saving writes, syncs and renames a file: one input in this many saves.
    constexpr int saveEvery = 4;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    tamsel_fuzz::initialise();
    PluginSettingState::getSettingsOptions().getDefaultFile().getParentDirectory().createDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Written in place: a temporary file and a rename for every input would cost more
    // than reading it.
    {
        juce::FileOutputStream out (PluginSettingState::getSettingsOptions().getDefaultFile());
        if (! out.openedOk() || ! out.setPosition (0) || out.truncate().failed() || ! out.write (data, size))
            return 0;
    }

    {
        PluginSettingState settings;
        settings.readSettingsFile();

        if (size > 0 && data[size / 2] % saveEvery == 0)
            settings.updateAndSaveSettingFile();
    }

    tamsel_fuzz::collectGarbage();
    return 0;
}
