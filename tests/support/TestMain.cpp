#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

#if JUCE_LINUX
 #include <dlfcn.h>
#endif

#if TAMSEL_TEST_WITHOUT_DISPLAY
 #include "headless/NoDisplay.h"
#endif

// Tests never touch the real user's settings, presets or documents: HOME and the XDG
// folders point into a fresh temporary folder for the whole run.
static void sandboxHome()
{
    if (std::getenv ("TAMSEL_KEEP_HOME") != nullptr)
        return;

    char pattern[] = "/tmp/tamsel-test-home-XXXXXX";
    if (auto* dir = mkdtemp (pattern))
    {
        setenv ("HOME", dir, 1);
        const std::string config = std::string (dir) + "/.config";
        setenv ("XDG_CONFIG_HOME", config.c_str(), 1);
    }
}

// JUCE 7 looks up the window manager's X atoms only if they exist and, on a bare Xvfb
// without a window manager, passes the missing ones as 0 when it adds a window to the
// desktop, which ends the process with a BadAtom error. Creating them first lets desktop
// windows (dialogs) open in the tests without a window manager that would move or resize
// them. The connection stays open for the whole run: the server forgets its atoms when
// its last client leaves.
class WindowManagerAtoms
{
public:
    WindowManagerAtoms()
    {
       #if JUCE_LINUX
        // Never unloaded: LeakSanitizer looks after main has returned, and what Xlib keeps
        // in its own globals (its locale and input method data) would then be unreachable.
        x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (x11 == nullptr)
            return;

        using OpenDisplay = void* (*) (const char*);
        using InternAtom = unsigned long (*) (void*, const char*, int);
        using Flush = int (*) (void*);
        auto openDisplay = reinterpret_cast<OpenDisplay> (dlsym (x11, "XOpenDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (dlsym (x11, "XInternAtom"));
        auto flush = reinterpret_cast<Flush> (dlsym (x11, "XFlush"));
        closeDisplay = reinterpret_cast<CloseDisplay> (dlsym (x11, "XCloseDisplay"));
        if (openDisplay == nullptr || internAtom == nullptr || flush == nullptr || closeDisplay == nullptr)
            return;

        display = openDisplay (nullptr);
        if (display == nullptr)
            return;

        // Neither JUCE in a plug-in nor JUCE in a program that is no JUCEApplication (these
        // tests, a host's JUCE) installs an X error handler, and Xlib's default ends the
        // process on any error: a request about a window that went a moment before, which
        // the window system allows at any time, would end the run. As hosts do, the
        // error is reported and the run goes on.
        using ErrorHandler = int (*) (void*, void*);
        using SetErrorHandler = ErrorHandler (*) (ErrorHandler);
        if (auto setErrorHandler = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler")))
            setErrorHandler (reportXError);

        for (const auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                                  "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
                                  "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                  "_NET_WM_STATE_FULLSCREEN", "_NET_WM_ALLOWED_ACTIONS", "_NET_FRAME_EXTENTS",
                                  "_NET_WORKAREA", "_MOTIF_WM_HINTS", "_WIN_HINTS", "KWM_WIN_DECORATION",
                                  "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE" })
            internAtom (display, name, 0);

        flush (display);
       #endif
    }

    ~WindowManagerAtoms()
    {
       #if JUCE_LINUX
        if (display != nullptr)
            closeDisplay (display);
        if (x11 != nullptr)
            dlclose (x11);
       #endif
    }

private:
    // XErrorEvent's leading fields, as Xlib lays them out.
    struct ErrorEvent
    {
        int type;
        void* display;
        unsigned long resourceId, serial;
        unsigned char errorCode, requestCode, minorCode;
    };

    static int reportXError (void*, void* event)
    {
        const auto* error = static_cast<const ErrorEvent*> (event);
        std::fprintf (stderr, "X error %d in request %d on resource 0x%lx (reported, not fatal)\n", (int) error->errorCode,
                      (int) error->requestCode, error->resourceId);
        return 0;
    }

    using CloseDisplay = int (*) (void*);
    void* x11 = nullptr;
    void* display = nullptr;
    CloseDisplay closeDisplay = nullptr;
};

int main (int argc, char** argv)
{
    sandboxHome();

   #if TAMSEL_TEST_WITHOUT_DISPLAY
    if (! headless_test::leaveEveryDisplay())
        return 1;
   #endif

    const WindowManagerAtoms atoms;
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
