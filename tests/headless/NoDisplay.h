#pragma once

#include <string>

// The headless tests play a host that has no X display. Removing DISPLAY does not make one:
// JUCE's X11 layer then connects to ":0.0", where a desktop or another Xvfb may run. So the
// test program itself, before JUCE starts, points DISPLAY at a display number that no
// server serves and that it holds for the run, however it is started (ctest, by hand).
//
// With TAMSEL_HEADLESS_UNSET_DISPLAY set, it removes DISPLAY instead, as most headless hosts
// run: that shows a host without a display only where no server answers at :0, and the
// tests skip themselves, with the reason, where one does.
namespace headless_test
{
    // Sets DISPLAY up for the run; main calls it before JUCE starts. False, with the reason
    // on stderr, when no display number could be reserved.
    bool leaveEveryDisplay();

    // Whether this run has DISPLAY unset (TAMSEL_HEADLESS_UNSET_DISPLAY).
    bool displayIsUnset();

    // The display JUCE's X11 layer connects to: DISPLAY, or ":0.0" without it.
    std::string displayJuceConnectsTo();

    // Whether an X server takes a connection at the display name.
    bool serverAnswersAt (const std::string& displayName);
}
