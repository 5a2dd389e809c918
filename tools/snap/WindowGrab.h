#pragma once

#include <cstdint>
#include <vector>

// Reads what an X11 window shows, its embedded child windows included (a plug-in's
// editor lives in one), as the screen shows it. Kept apart from JUCE: the X11 headers
// define names (None, Bool, Status) that JUCE's headers use.
namespace tamsel_snap
{
    struct Pixels
    {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> argb;  // row by row, opaque
    };

    // False when there is no display or no such window.
    bool grabWindow (unsigned long windowId, Pixels& out);
}
