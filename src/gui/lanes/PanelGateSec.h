#pragma once

#include "gui/base/GlbSizeKnob.h"

#include <array>

class ZyCLAF_NudgeButton;
class ZyCLAF_SecTopButton;
class ZyCLAF_StepSizebox2;

// The header of the lane section: four lane toggles that bind nothing, two buttons that
// shift the steps of all five lanes, and a general lane-length knob. The knob reaches the
// lanes only from two seconds after construction, and then once its value has rested for
// 30 ms, through the main view's glbSize.
class GateSecTopPanel : public juce::Component,
                        public juce::MultiTimer
{
public:
    explicit GateSecTopPanel (juce::ValueTree tree);
    ~GateSecTopPanel() override;

    void resized() override;
    void timerCallback (int timerId) override;

    enum LaneButton
    {
        lengthButton,
        holdButton,
        chanceButton,
        ratchetButton
    };

    // Timer 1 arms the knob once, on the panel's own timer so that nothing outlives it.
    static constexpr int lengthApplyTimer = 0;
    static constexpr int lengthApplyMs = 30;
    static constexpr int armTimer = 1;
    static constexpr int armDelayMs = 2000;

    static constexpr juce::uint32 backgroundColour = 0xff27282c;

    juce::SharedResourcePointer<ZyCLAF_SecTopButton> secTopSkin;
    juce::SharedResourcePointer<ZyCLAF_NudgeButton> nudgeSkin;
    juce::SharedResourcePointer<ZyCLAF_StepSizebox2> stepSizeSkin;
    std::array<AniButton, 4> laneButtons;
    juce::DrawablePath background;
    AniButton shiftLeftButton;
    AniButton shiftRightButton;
    GlbSizeKnob lengthKnob;

private:
    void shiftAll (int direction);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GateSecTopPanel)
};
