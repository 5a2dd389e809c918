#include "host/PointerInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace host_test
{
    namespace
    {
        // One connection for the whole run: the events go out in order on it.
        Display* display()
        {
            static Display* const connection = []() -> Display*
            {
                auto* d = XOpenDisplay (nullptr);
                int eventBase = 0, errorBase = 0, major = 0, minor = 0;

                if (d != nullptr && ! XTestQueryExtension (d, &eventBase, &errorBase, &major, &minor))
                {
                    XCloseDisplay (d);
                    return nullptr;
                }

                return d;
            }();

            return connection;
        }
    }

    bool movePointer (int screenX, int screenY)
    {
        auto* d = display();
        if (d == nullptr)
            return false;

        XTestFakeMotionEvent (d, -1, screenX, screenY, CurrentTime);
        XFlush (d);
        return true;
    }

    bool pressLeftButton (bool down)
    {
        auto* d = display();
        if (d == nullptr)
            return false;

        XTestFakeButtonEvent (d, 1, down ? True : False, CurrentTime);
        XFlush (d);
        return true;
    }
}
