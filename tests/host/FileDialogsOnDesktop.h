#pragma once

#include "host/EditorOnDesktop.h"
#include "support/FatMount.h"

#include <cstdlib>
#include <unistd.h>

// The file dialogs of the preset and scale menus in a host, used with the window system's
// pointer and keys: with zenity where the desktop has it, else the plug-in's own dialog.
namespace host_test
{
    namespace files_on_desktop
    {
        inline juce::File defaultPresetFolder()
        {
            return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                .getChildFile ("Orvane/Tamsel Voro/Tamsel Voro Presets");
        }

        // The program as the plug-in finds it, through PATH (JUCE asks "which"); a File that
        // does not exist when no folder on PATH holds it.
        inline juce::File programOnPath (const juce::String& name)
        {
            const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});

            for (const auto& dir : juce::StringArray::fromTokens (path, ":", {}))
                if (juce::File::isAbsolutePath (dir))
                    if (const auto program = juce::File (dir).getChildFile (name);
                        program.existsAsFile() && access (program.getFullPathName().toRawUTF8(), X_OK) == 0)
                        return program;

            return {};
        }

        // PATH with the named programs taken out, for the scope: a folder of links to every
        // other program on it. The plug-in asks once per process whether zenity or kdialog is
        // there, so a test hides them before its first dialog.
        class ProgramsHidden
        {
        public:
            explicit ProgramsHidden (const juce::StringArray& hidden)
            {
                folder.createDirectory();

                for (const auto& dir : juce::StringArray::fromTokens (previous, ":", {}))
                    for (const auto& program : juce::File (dir).findChildFiles (juce::File::findFiles, false, "*"))
                        if (! hidden.contains (program.getFileName())
                            && ! folder.getChildFile (program.getFileName()).exists())
                            program.createSymbolicLink (folder.getChildFile (program.getFileName()), false);

                setenv ("PATH", folder.getFullPathName().toRawUTF8(), 1);
            }

            ~ProgramsHidden()
            {
                setenv ("PATH", previous.toRawUTF8(), 1);
                folder.deleteRecursively();
            }

        private:
            juce::String previous { juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin") };
            juce::File folder { juce::File::createTempFile ("path") };
        };

        // The value the settings file holds for the key, as the plug-in wrote it.
        inline juce::String storedSetting (const juce::String& key)
        {
            const auto file = juce::File (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}))
                                  .getChildFile ("Brisko/Tamsel Voro.ini");
            if (auto xml = juce::parseXML (file))
                for (auto* value : xml->getChildIterator())
                    if (value->getStringAttribute ("name") == key)
                        return value->getStringAttribute ("val");
            return {};
        }
    }

    class FileDialogsOnDesktopInHost : public EditorOnDesktop
    {
    protected:
        // Opens the preset bar's menu and picks a row.
        void presetMenu (layout::GlobalRow row)
        {
            click (layout::menuButtonX, layout::barY);
            pickFromMenu (row);
        }

        // Clicks a row of the menu that is opening and waits for it to go, so that a window
        // that shows next is not taken for it. A JUCE menu takes a click only once it has been
        // open for a quarter of a second.
        void pickFromMenu (int row, int minHeight = 200)
        {
            WindowOnScreen menu;
            ASSERT_TRUE (pumpUntil ([&] { menu = newWindow (100, minHeight); return menu.id != 0; }));
            pump (300);
            clickIn (menu, 40, layout::rowY (row));
            ASSERT_TRUE (pumpUntil ([id = menu.id] { return ! isMapped (id); }, 5000));
        }

        // Opens the scale panel's menu (the editor open) and picks a row: "Save Scale",
        // "Save Scale as...", "Rename", "Root Shift", "Initialize", "Open Scale Folder",
        // "Set Scale Folder".
        void scaleMenu (int row)
        {
            click (826, 404);
            pickFromMenu (row);
        }

        // The editor opened (folded) with the first preset of the list loaded from it, named so.
        void openWithFirstPreset (const juce::String& name)
        {
            openEditor (true);
            ASSERT_FALSE (HasFailure());
            choosePreset (0);
            ASSERT_TRUE (pumpUntil ([&] { return presetName() == name; })) << presetName();
        }

        // The plug-in's message window, once it shows; closed with Return, as its one button
        // is, after the picture.
        void expectMessage (const juce::String& pictureName)
        {
            WindowOnScreen message;
            ASSERT_TRUE (pumpUntil ([&] { message = newWindow (200, 80); return message.id != 0; }, 5000));
            savePicture (screenOf (message), pictureName);

            type ({ "Return" });
            EXPECT_TRUE (pumpUntil ([id = message.id] { return ! isMapped (id); }));
        }

        // Loads a preset of the preset list by its row.
        void choosePreset (int row)
        {
            click (layout::presetNameX, layout::barY);
            pickFromMenu (row, 30);
        }

        // The chooser's window, once it shows and has the keyboard focus, which the plug-in's
        // own dialog asks for itself: the user types without a click.
        WindowOnScreen waitForDialog (int minWidth = 300, int minHeight = 200)
        {
            WindowOnScreen dialog;
            EXPECT_TRUE (pumpUntil ([&] { dialog = focusedNewWindow (minWidth, minHeight); return dialog.id != 0; }, 10000))
                << "no dialog with the keyboard focus";
            return dialog;
        }

        // zenity's window, once it shows, with the keyboard focus. The window manager may keep
        // the focus where the user last clicked when zenity starts late (a busy machine): then
        // the user clicks the dialog's title first.
        WindowOnScreen waitForZenity()
        {
            WindowOnScreen dialog;
            if (! pumpUntil ([&] { dialog = focusedNewWindow (300, 200); return dialog.id != 0; }, 5000))
                if (const auto shown = newWindow (300, 200); shown.id != 0)
                    clickIn (shown, shown.width / 2, 8);

            EXPECT_TRUE (pumpUntil ([&] { dialog = focusedNewWindow (300, 200); return dialog.id != 0; }, 10000))
                << "zenity has no keyboard focus";
            return dialog;
        }

        // The window that appeared since the editor opened and holds the keyboard focus, at
        // least this large; id 0 when there is none. (A window the window manager has not yet
        // framed shows for a moment as a window of its own.)
        WindowOnScreen focusedNewWindow (int minWidth, int minHeight) const
        {
            const auto focused = screen().focusedTopLevelWindow();
            const auto known = std::any_of (windowsAtOpening.begin(), windowsAtOpening.end(),
                                            [&] (const auto& w) { return w.id == focused; });

            for (const auto& w : screen().mappedWindows())
                if (! known && w.id == focused && w.width >= minWidth && w.height >= minHeight)
                    return w;

            return {};
        }
    };
}
