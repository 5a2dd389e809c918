#pragma once

// The user's pointer on the X display, driven through the XTEST extension: the window
// system delivers the moves and button presses to whatever window lies under the pointer,
// a plug-in's embedded editor included, exactly as a real mouse's. Kept apart from JUCE:
// the X11 headers define names that JUCE's headers use.
namespace host_test
{
    // False when there is no display or it lacks XTEST.
    bool movePointer (int screenX, int screenY);
    bool pressLeftButton (bool down);
}
