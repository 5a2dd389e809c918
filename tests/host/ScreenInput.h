#pragma once

#include <string>
#include <vector>

// The pointer and the keyboard as the window system sees them (the XTEST extension), and
// the windows on the screen, for tests that drive a hosted editor as a user does. Kept
// apart from JUCE: the X11 headers define names that JUCE's headers use. Every function
// returns false (or nothing) when there is no display.
namespace host_test::screen
{
    // Moves the pointer to a point given in the window's own coordinates.
    bool movePointer (unsigned long windowId, int x, int y);

    // Presses or releases the left mouse button where the pointer is.
    bool pressButton (bool down);

    // Presses and releases a key, given as an X key-symbol name ("Down", "Return", "a").
    bool tapKey (const std::string& keysymName);

    // The top-level windows that are mapped now, topmost last, with their screen bounds.
    struct WindowOnScreen
    {
        unsigned long id = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };

    std::vector<WindowOnScreen> mappedWindows();
    unsigned long rootWindow();
}
