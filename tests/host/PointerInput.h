#pragma once

#include <memory>
#include <string>
#include <vector>

// The pointer, its left button and the keyboard as a user moves and presses them, through
// the X server's XTest extension, so that the window under the pointer (an embedded plug-in
// window too) gets the events from the server itself; and the windows on the screen. Kept apart from JUCE: the X11 headers define
// names (None, Bool, Status) that JUCE's headers use.
namespace host_test
{
    class PointerInput
    {
    public:
        PointerInput();   // opens a connection of its own to $DISPLAY
        ~PointerInput();

        // False without a display or without XTest.
        bool isAvailable() const noexcept;

        // To the point of the window (in its own pixels); false when the window is gone.
        bool moveTo (unsigned long windowId, int x, int y);

        // The left button, where the pointer is; false without a display.
        bool press();
        bool release();

        // Presses and releases a key, given as an X key-symbol name ("Down", "Return", "a"),
        // with Shift for a symbol on the key's second level ("B").
        bool tapKey (const std::string& keysymName);

        // The top-level windows that are mapped now, topmost last, with their screen bounds.
        struct WindowOnScreen
        {
            unsigned long id = 0;
            int x = 0, y = 0, width = 0, height = 0;
        };

        std::vector<WindowOnScreen> mappedWindows();

        // The top-level window (a child of the root, as mappedWindows lists them) that holds
        // the keyboard focus; 0 when none does.
        unsigned long focusedTopLevelWindow();
        unsigned long rootWindow();

    private:
        struct Connection;
        std::unique_ptr<Connection> connection;
    };
}
