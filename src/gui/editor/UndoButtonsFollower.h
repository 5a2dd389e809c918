#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Keeps the preset bar's undo and redo buttons enabled exactly while the processor's undo
// manager can undo and redo. The manager broadcasts every change of its history (an edit,
// an undo or redo, the clearing after a load), and the buttons follow on the next turn of
// the message loop, instead of at the editor's next poll of the history. Message thread.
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
