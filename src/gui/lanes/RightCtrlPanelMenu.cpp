#include "gui/lanes/RightCtrlPanel.h"
#include "gui/lanes/LaneHost.h"

// The lane menu is not built yet: nothing opens, and the button is handed back as a
// closed menu hands it back, 200 ms later.
void RightCtrlPanel::openLaneMenu (LaneEditorHost&)
{
    if (alive)
        startTimer (menuButtonOffTimer, 200);
}
