#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "model/FileChooserRequest.h"

#include <functional>
#include <memory>

// The editor's ways out of its own window: file drags to other applications, the host's
// foreground state and identity, the web browser, the temporary folder, the pointer, and
// the file choosers and file browser of the preset and scale menus, the presets' overwrite
// question and the messages that report a problem.
// Widgets reach them through DesktopServices::get(); a test installs its own with
// ScopedOverride, so that no test starts a drag, opens a browser or depends on what the
// window system reports about focus. Message thread only.
//
// A new service is one more pure virtual here, its real behaviour in DesktopServices.cpp
// and a fake in tests/gui/FakeDesktopServices.h.
class DesktopServices
{
public:
    virtual ~DesktopServices() = default;

    // Hands the files to the operating system as a drag to another application (X11 XDND
    // needs a window peer under the pointer); false when no drag started.
    virtual bool performExternalDragDropOfFiles (const juce::StringArray& files, bool canMoveFiles,
                                                 juce::Component* sourceComponent,
                                                 std::function<void()> callback) = 0;

    // Whether the host is the active application. Under Xvfb and in embedded plug-in
    // windows on Linux this is often false while the user works in the editor.
    virtual bool isForegroundProcess() = 0;

    // The host program as JUCE identifies it.
    virtual juce::PluginHostType::HostType getHostType() = 0;

    // Opens the address in the default web browser; false when it could not.
    virtual bool openUrl (const juce::URL&) = 0;

    // Where files that leave the plug-in by a drag are written.
    virtual juce::File getTemporaryFolder() = 0;

    // The main pointer's position in screen coordinates; the origin when there is no
    // display.
    virtual juce::Point<float> getMousePosition() = 0;

    // The file and folder choosers of the preset and scale menus. The caller describes the
    // chooser it wants; the services make it, keep it in the slot (a new one replaces the
    // previous, whose callback then never runs) and launch it asynchronously. onResult gets
    // the chosen file or folder, or File() when the user cancelled. A chooser opened at a
    // file that does not exist yet opens in its folder and offers its name.
    //
    // zenity or kdialog where the desktop has them, else JUCE's own dialog, always in a
    // window of its own: inside the editor, embedded in a host's window, typed keys never
    // reach its name field. Escape closes every chooser as Cancel does. The host's working
    // directory, which JUCE's Linux chooser moves to the chooser's folder to start zenity,
    // is set back once the chooser has started, also where it has been deleted. A zenity
    // or kdialog that JUCE kills (its chooser replaced or destroyed) is reaped.
    using FileChooserRequest = ::FileChooserRequest;

    virtual void launchFileChooser (std::unique_ptr<juce::FileChooser>& slot, const FileChooserRequest& request,
                                    std::function<void (const juce::File&)> onResult) = 0;

    // Shows the folder in the system's file browser. onOutcome runs once, on the message
    // thread: false when it is no folder, nothing could be started to show it or what was
    // started (xdg-open) ended with an error; true once that ended well. It may run before
    // openFolder returns, or long after: xdg-open may stay until a file browser it started
    // in the foreground is closed. The caller reports a false outcome.
    virtual void openFolder (const juce::File& folder, std::function<void (bool shown)> onOutcome) = 0;

    // Asks whether the existing file may be replaced: answer (true) for yes; a question
    // closed without a choice answers false.
    virtual void confirmPresetOverwrite (juce::Component* parent, const juce::File& existing,
                                         std::function<void (bool replace)> answer) = 0;

    // Tells the user something went wrong, in the same kind of window as the question
    // above, with one button to close it. The menus' own messages are in file_messages
    // (src/gui/editor/FileMessages.h).
    virtual void showProblem (juce::Component* parent, const juce::String& title, const juce::String& message) = 0;

    // The usable area of the monitor that shows most of the component, in screen
    // coordinates; empty when there is no display.
    virtual juce::Rectangle<int> getUsableMonitorArea (const juce::Component& component);

    // Whether the window system has a display. A host may create the editor without one (a
    // headless scan or render): JUCE 7 then knows no display, and its monitor and pointer
    // queries dereference the missing one, so every read of the screen asks here first.
    static bool hasDisplay();

    // getHostType() wrapped for JUCE's predicates (isProTools(), isReaper(), ...).
    juce::PluginHostType getPluginHostType();

    // The installed override, else the real services.
    static DesktopServices& get();

    // Makes the given services the ones get() returns for the scope (nesting restores the
    // previous ones).
    class ScopedOverride
    {
    public:
        explicit ScopedOverride (DesktopServices&);
        ~ScopedOverride();

    private:
        DesktopServices* previous = nullptr;
        JUCE_DECLARE_NON_COPYABLE (ScopedOverride)
    };

    // The main pointer: a mouse, a touch or a pen, and the component it is over (during a
    // drag, the one the drag began on). Without a display, a mouse over nothing.
    struct MainPointer
    {
        juce::MouseInputSource::InputSourceType type = juce::MouseInputSource::InputSourceType::mouse;
        juce::Component* component = nullptr;
    };

    virtual MainPointer getMainPointer();
};
