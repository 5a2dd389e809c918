#pragma once

#include "gui/base/AniControls.h"

// Stand-in for the preset bar until the preset issue replaces this file: it holds the
// place (336, 0, 487, 48) in the header, keeps the model tree and owns the undo and redo
// buttons whose enabled state the editor's timer 7 follows. It shows nothing.
class MenuPanel : public juce::Component
{
public:
    MenuPanel();
    ~MenuPanel() override;

    // Keeps the tree and creates the step-lock mode "A_x" (the integer 0, without undo)
    // when the tree lacks it.
    void setMainTree (juce::ValueTree tree);

    // Shows the current preset name; the stand-in shows none.
    void updatePresetName() {}

    AniButton undoButton;
    AniButton redoButton;
    juce::ValueTree mainTree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuPanel)
};
