/*
 * Mirrors the undo manager's state onto two buttons, once at construction and then on each change
 * message.
 */
#include "gui/editor/UndoButtonsFollower.h"

UndoButtonsFollower::UndoButtonsFollower (juce::UndoManager& manager, juce::Button& undo, juce::Button& redo)
    : undoManager (manager),
      undoButton (undo),
      redoButton (redo)
{
    undoManager.addChangeListener (this);
    // Change messages report later changes, so the history that already exists has to be read once
    // here.
    refresh();
}

UndoButtonsFollower::~UndoButtonsFollower()
{
    // The undo manager is the processor's and outlives every editor.
    undoManager.removeChangeListener (this);
}

void UndoButtonsFollower::refresh()
{
    if (undoButton.isEnabled() != undoManager.canUndo())
        undoButton.setEnabled (undoManager.canUndo());

    if (redoButton.isEnabled() != undoManager.canRedo())
        redoButton.setEnabled (undoManager.canRedo());
}

void UndoButtonsFollower::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refresh();
}
