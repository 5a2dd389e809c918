/*
 * Sends pointer, button and key events to the X server over a connection of its own, and reports
 * which windows are mapped or hold the focus. The sending methods first check that XTest is there,
 * then queue their requests and wait with XSync, so the server has handled them on return. The
 * button acts wherever the pointer is, so a click is moveTo, press, release, in that order. Two
 * methods ask about windows that may vanish; they swap in an error handler that counts failures
 * and put the previous one back before they return.
 */
#include "PointerInput.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace host_test
{
    namespace
    {
        // A request about a window that has gone must not end the process, as Xlib's
        // default handler does.
        int failedRequests = 0;

        // Xlib's handler is process-wide and gets no user pointer, hence the count outside the
        // class. A caller sets it to zero before installing the handler and reads it after a sync.
        int countError (Display*, XErrorEvent*)
        {
            ++failedRequests;
            return 0;
        }
    }

    struct PointerInput::Connection
    {
        Display* display = nullptr;
        bool haveXTest = false;
    };

    PointerInput::PointerInput()
        : connection (std::make_unique<Connection>())
    {
        // A failed open doesn't throw: the object stays usable, and its methods answer false, 0 or
        // an empty list.
        connection->display = XOpenDisplay (nullptr);

        if (connection->display == nullptr)
            return;

        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        connection->haveXTest = XTestQueryExtension (connection->display, &eventBase, &errorBase, &major, &minor) != 0;
    }

    PointerInput::~PointerInput()
    {
        if (connection->display != nullptr)
            XCloseDisplay (connection->display);
    }

    bool PointerInput::isAvailable() const noexcept
    {
        return connection->display != nullptr && connection->haveXTest;
    }

    bool PointerInput::moveTo (unsigned long windowId, int x, int y)
    {
        if (! isAvailable())
            return false;

        auto* display = connection->display;
        failedRequests = 0;
        auto* previousHandler = XSetErrorHandler (countError);

        int rootX = 0, rootY = 0;
        Window child = 0;
        const auto root = DefaultRootWindow (display);
        // Turns the window's point into a screen point: (10, 20) in a window whose origin is at
        // (200, 100) becomes (210, 120). Returns 0 when the window is gone, and then no motion is
        // sent.
        const auto translated = XTranslateCoordinates (display, (Window) windowId, root, x, y, &rootX, &rootY, &child);

        // Screen -1 means the one the pointer is on now.
        if (translated != 0)
            XTestFakeMotionEvent (display, -1, rootX, rootY, CurrentTime);

        // Errors arrive asynchronously, so the sync must come before the handler is put back. A
        // late error would otherwise reach the previous handler and be missing from the count.
        XSync (display, False);
        XSetErrorHandler (previousHandler);
        return translated != 0 && failedRequests == 0;
    }

    bool PointerInput::press()
    {
        if (! isAvailable())
            return false;

        XTestFakeButtonEvent (connection->display, 1, True, CurrentTime);
        XSync (connection->display, False);
        return true;
    }

    bool PointerInput::release()
    {
        if (! isAvailable())
            return false;

        XTestFakeButtonEvent (connection->display, 1, False, CurrentTime);
        XSync (connection->display, False);
        return true;
    }

    bool PointerInput::tapKey (const std::string& keysymName)
    {
        if (! isAvailable())
            return false;

        auto* display = connection->display;
        const auto keysym = XStringToKeysym (keysymName.c_str());
        const auto code = keysym != NoSymbol ? XKeysymToKeycode (display, keysym) : 0;
        // Keycode 0 stands for an unknown name as well as for a symbol that no key carries; either
        // way nothing has been sent yet.
        if (code == 0)
            return false;

        // A symbol on the key's second level ("B" on the "b" key) is typed with Shift held.
        const auto shift = XkbKeycodeToKeysym (display, code, 0, 0) != keysym ? XKeysymToKeycode (display, XK_Shift_L) : 0;

        // Shift goes down before the key and up after it; left held, it would change the keys
        // typed later.
        if (shift != 0)
            XTestFakeKeyEvent (display, (unsigned int) shift, True, CurrentTime);

        XTestFakeKeyEvent (display, (unsigned int) code, True, CurrentTime);
        XTestFakeKeyEvent (display, (unsigned int) code, False, CurrentTime);

        if (shift != 0)
            XTestFakeKeyEvent (display, (unsigned int) shift, False, CurrentTime);

        XSync (display, False);
        return true;
    }

    std::vector<PointerInput::WindowOnScreen> PointerInput::mappedWindows()
    {
        std::vector<WindowOnScreen> result;
        if (connection->display == nullptr)
            return result;

        auto* display = connection->display;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;

        // The server lists children from the bottom of the stack to the top, which gives the
        // result its order.
        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
            return result;

        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};
            // Skips windows that are hidden or can't be read. The parent is the root, so x and y
            // are already screen positions.
            if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;

            result.push_back ({ (unsigned long) children[i], attributes.x, attributes.y, attributes.width,
                                attributes.height });
        }

        if (children != nullptr)
            XFree (children);

        return result;
    }

    unsigned long PointerInput::focusedTopLevelWindow()
    {
        auto* display = connection->display;
        if (display == nullptr)
            return 0;

        Window focus = 0;
        int revertTo = 0;
        XGetInputFocus (display, &focus, &revertTo);

        const auto root = DefaultRootWindow (display);
        // None and PointerRoot are special values, not windows, so they must not reach XQueryTree.
        if (focus == None || focus == PointerRoot || focus == root)
            return 0;

        failedRequests = 0;
        auto* previousHandler = XSetErrorHandler (countError);

        // Up to the child of the root that holds it.
        for (auto window = focus; window != 0;)
        {
            Window rootOfTree = 0, parent = 0;
            Window* children = nullptr;
            unsigned int count = 0;

            // Fails when a window on the path has gone; the loop then ends in the common exit
            // below, which answers 0. The call waits for its reply, so its error has arrived by
            // then and no sync is needed.
            if (XQueryTree (display, window, &rootOfTree, &parent, &children, &count) == 0)
                break;

            if (children != nullptr)
                XFree (children);

            // With the focus in C, C inside B, B inside A and A on the root, the walk goes C, B, A
            // and returns A. This exit has to restore the handler too.
            if (parent == root)
            {
                XSetErrorHandler (previousHandler);
                return (unsigned long) window;
            }

            window = parent;
        }

        XSetErrorHandler (previousHandler);
        return 0;
    }

    unsigned long PointerInput::rootWindow()
    {
        return connection->display != nullptr ? (unsigned long) DefaultRootWindow (connection->display) : 0;
    }
}
