/*
 * Moves the pointer, presses the left button, taps keys and lists windows through free functions
 * that share one X connection, opened at first use. Each input function queues its XTest events
 * and then waits until the server has handled them, so calls made one after another take effect in
 * that order. Without a display they answer false, an empty list or 0.
 */
#include "ScreenInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace host_test::screen
{
    namespace
    {
        // One connection for the whole run: events sent through it keep their order.
        Display* display()
        {
            // Opened once, by the first call. A failed open is remembered as null and not tried
            // again, so a display has to exist before that call.
            static Display* const shared = XOpenDisplay (nullptr);
            return shared;
        }

        bool flushed (Display* d)
        {
            // Waits for the server; False keeps events already queued on the connection. The
            // result says that the request went out, not that a window reacted to it.
            XSync (d, False);
            return true;
        }
    }

    bool movePointer (unsigned long windowId, int x, int y)
    {
        auto* d = display();
        if (d == nullptr)
            return false;

        int rootX = 0, rootY = 0;
        Window child = 0;
        if (! XTranslateCoordinates (d, (Window) windowId, DefaultRootWindow (d), x, y, &rootX, &rootY, &child))
            return false;

        XTestFakeMotionEvent (d, DefaultScreen (d), rootX, rootY, CurrentTime);
        return flushed (d);
    }

    bool pressButton (bool down)
    {
        auto* d = display();
        if (d == nullptr)
            return false;

        XTestFakeButtonEvent (d, 1, down ? True : False, CurrentTime);
        return flushed (d);
    }

    bool tapKey (const std::string& keysymName)
    {
        auto* d = display();
        if (d == nullptr)
            return false;

        const auto keysym = XStringToKeysym (keysymName.c_str());
        const auto code = keysym != NoSymbol ? XKeysymToKeycode (d, keysym) : 0;
        // Unknown names and symbols without a key both end here, before an event is sent.
        if (code == 0)
            return false;

        XTestFakeKeyEvent (d, code, True, CurrentTime);
        XTestFakeKeyEvent (d, code, False, CurrentTime);
        return flushed (d);
    }

    std::vector<WindowOnScreen> mappedWindows()
    {
        std::vector<WindowOnScreen> result;
        auto* d = display();
        if (d == nullptr)
            return result;

        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;

        // Children come in stacking order, bottom first, so the topmost window ends up last.
        if (XQueryTree (d, DefaultRootWindow (d), &root, &parent, &children, &count) == 0)
            return result;

        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes (d, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;

            result.push_back ({ (unsigned long) children[i], attributes.x, attributes.y, attributes.width,
                                attributes.height });
        }

        // Xlib allocated the list, so XFree must release it; it's null when the root has no
        // children.
        if (children != nullptr)
            XFree (children);

        return result;
    }

    unsigned long rootWindow()
    {
        auto* d = display();
        return d != nullptr ? (unsigned long) DefaultRootWindow (d) : 0;
    }
}
