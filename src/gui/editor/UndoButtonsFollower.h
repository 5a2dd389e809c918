#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the preset bar's undo and redo buttons enabled exactly while the processor's undo
// manager can undo and redo: from construction, for the history an editor opens on, and
// after every change the manager broadcasts (an edit, an undo or redo, the clearing after
// a state or preset load), on the next turn of the message loop. Nothing polls the
// history besides. Message thread.
class UndoButtonsFollower : private juce::ChangeListener
{
public:
    UndoButtonsFollower (juce::UndoManager& undoManager, juce::Button& undoButton, juce::Button& redoButton);
    ~UndoButtonsFollower() override;

    void refresh();

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::UndoManager& undoManager;
    juce::Button& undoButton;
    juce::Button& redoButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoButtonsFollower)
};
