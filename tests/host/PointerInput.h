#pragma once

#include <memory>

// The pointer and its left button as a user moves and presses them, through the X server's
// XTest extension, so that the window under the pointer (an embedded plug-in window too)
// gets the events from the server itself. Kept apart from JUCE: the X11 headers define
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

        void press();
        void release();

    private:
        struct Connection;
        std::unique_ptr<Connection> connection;
    };
}
