#pragma once

#include "gui/base/AniControls.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"
#include "model/TimerDeadline.h"

// The preset bar in the header: from left to right the previous and next arrows, the
// button that shows the current preset's name and opens the preset list, the button of
// the global menu, undo and redo, and the step-lock switch ("A_x"). Switching the lock
// off also clears every step lock of the 14 lanes.
//
// It holds no editor: whenever it needs one it walks up its parent chain, and without one
// its buttons do nothing. The editor's timer 7 keeps undo and redo enabled as the undo
// history allows; the bar itself never enables them.
class MenuPanel : public juce::Component,
                  public juce::Value::Listener,
                  public juce::MultiTimer
{
public:
    MenuPanel();
    ~MenuPanel() override;

    // Binds the step-lock switch to the tree's "A_x", which is created as the integer 0
    // (without undo) when missing. Called once; an invalid tree binds nothing.
    void setMainTree (juce::ValueTree tree);

    // Shows the preset name, "Preset Sequence" while it is empty or void.
    void updatePresetName();

    // Sets all 224 step locks (lanes B to O, steps 0 to 15) to 0 without undo, unless the
    // step-lock switch is on.
    void stepLockOff();

    void resized() override;
    void valueChanged (juce::Value&) override;
    void timerCallback (int timerId) override;

    // 0: the locks are cleared 100 ms after the last click on the switch; 1: the preset
    // name is bound to the processor's 500 ms after construction, once the bar is in the
    // editor. Both stop with the bar.
    static constexpr int stepLockOffTimer = 0;
    static constexpr int nameBindingTimer = 1;
    static constexpr int stepLockOffDelayMs = 100;
    static constexpr int nameBindingDelayMs = 500;

    static constexpr const char* defaultPresetName = "Preset Sequence";

    juce::SharedResourcePointer<ZyCLAF_PresetButton> presetButtonLaf;
    juce::SharedResourcePointer<ZyCLAF_StpLockButton> stepLockLaf;
    AniButton prevButton;
    AniButton nextButton;
    AniButton presetNameButton;
    AniButton menuButton;
    AniButton undoButton;
    AniButton redoButton;
    AniButton stepLockButton;
    juce::Value presetName;
    juce::ValueTree mainTree;

private:
    void bindPresetName();
    void undoOrRedo (bool redo);

    // A switch turned off and on again within the delay must find the lock on: fired
    // early, the timer would clear every lock the user just kept.
    TimerDeadline stepLockOffDeadline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuPanel)
};
