#include "gui/editor/SeqCtrlPanel.h"

SeqCtrlPanel::SeqCtrlPanel (juce::ValueTree tree)
    : mainTree (tree)
{
    const char* names[] = { "length", "swing", "octave", "transpose", "clock" };

    for (size_t i = 0; i < valueBoxes.size(); ++i)
    {
        valueBoxes[i].setName (names[i]);
        addChildComponent (valueBoxes[i]);
    }
}

SeqCtrlPanel::~SeqCtrlPanel() = default;
