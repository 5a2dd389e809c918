#include "gui/editor/MenuPanel.h"

MenuPanel::MenuPanel()
{
    undoButton.setEnabled (false);
    redoButton.setEnabled (false);
}

MenuPanel::~MenuPanel() = default;

void MenuPanel::setMainTree (juce::ValueTree tree)
{
    mainTree = tree;

    if (mainTree.isValid() && ! mainTree.hasProperty ("A_x"))
        mainTree.setProperty ("A_x", 0, nullptr);
}
