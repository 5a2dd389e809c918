/*
 * Copies the on-screen part of an X window into opaque ARGB pixels, over a display connection
 * opened and closed within the call. The window's position on the root window gives the clip, and
 * the clipped image is converted pixel by pixel. Failed requests add to a shared count, which
 * decides the result at the end.
 */
#include "WindowGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace tamsel_snap
{
    namespace
    {
        // A request that fails (the window gone) must not end the process, as Xlib's
        // default handler does.
        int failedRequests = 0;

        int countError (Display*, XErrorEvent*)
        {
            ++failedRequests;
            return 0;
        }
    }

    bool grabWindow (unsigned long windowId, Pixels& out)
    {
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return false;

        failedRequests = 0;
        // The handler applies to the whole process, so the previous one is put back before
        // returning.
        auto* previousHandler = XSetErrorHandler (countError);
        const auto window = (Window) windowId;
        bool grabbed = false;
        XWindowAttributes attributes {};

        if (XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable)
        {
            // XGetImage reads only what lies on the screen.
            int rootX = 0, rootY = 0;
            Window child = 0;
            XTranslateCoordinates (display, window, attributes.root, 0, 0, &rootX, &rootY, &child);

            // Bounds are in window coordinates: at rootX -30 left is 30; 800 wide at rootX 1500 on
            // a 1920 screen, right is 420.
            const auto left = std::max (0, -rootX), top = std::max (0, -rootY);
            const auto right = std::min (attributes.width, attributes.screen->width - rootX);
            const auto bottom = std::min (attributes.height, attributes.screen->height - rootY);

            if (right > left && bottom > top)
            {
                if (auto* image = XGetImage (display, window, left, top, (unsigned int) (right - left),
                                             (unsigned int) (bottom - top), AllPlanes, ZPixmap))
                {
                    out.width = right - left;
                    out.height = bottom - top;
                    out.argb.resize ((size_t) out.width * (size_t) out.height);

                    for (int y = 0; y < out.height; ++y)
                        for (int x = 0; x < out.width; ++x)
                            out.argb[(size_t) y * (size_t) out.width + (size_t) x]
                                = 0xff000000u | (std::uint32_t) (XGetPixel (image, x, y) & 0xffffffu);

                    XDestroyImage (image);
                    grabbed = true;
                }
            }
        }

        // Errors arrive asynchronously; this waits for them while countError is still installed.
        XSync (display, False);
        XSetErrorHandler (previousHandler);
        XCloseDisplay (display);
        // After a failed request, out may already hold pixels although the result is false.
        return grabbed && failedRequests == 0;
    }
}
