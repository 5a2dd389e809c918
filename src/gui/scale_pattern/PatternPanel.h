#pragma once

#include "gui/base/AniControls.h"

class GlobalData;

// Stand-in for the pattern panel until the scale issue replaces this file: the right
// block of the bottom area with the three controls the bottom area and the editor bind
// (the MIDI-key toggle to "Y_b", the Bar Size box to "Y_c", the Scale Lock toggle to
// "Z_g" of the scale tree), unshown. It shows nothing.
class PatternPanel : public juce::Component,
                     public juce::MultiTimer
{
public:
    PatternPanel (juce::ValueTree tree, GlobalData& data);
    ~PatternPanel() override;

    // Shows the slot row that matches the MIDI-key toggle; the stand-in has none.
    void midiKeyBtnClicked() {}

    void timerCallback (int) override {}

    AniButton midiKeyButton;
    AniButton scaleLockButton;
    AniSlider barSizeBox;
    juce::ValueTree modelTree;
    juce::ValueTree scaleTree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PatternPanel)
};
