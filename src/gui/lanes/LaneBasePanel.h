#pragma once

#include "gui/base/VeskSeq_ColorTheme.h"
#include "gui/lanes/LeftCtrlPanel.h"
#include "gui/lanes/RightCtrlPanel.h"
#include "gui/lanes/StepSizeFlag.h"

#include <juce_audio_processors/juce_audio_processors.h>

class GlobalData;
class ZyParamAttacher;

// The frame of one lane: an 8-pixel margin, the left strip (caption, play direction), the
// 16 step columns that the lane kind fills with its step area, a 1-pixel gap, the right
// strip (length box, dice, menu) and another margin, with the strips' outline behind
// them. It owns the length handle, shows it while the mouse is over the steps and
// commits a drag of it as one change of the lane length.
class LaneBasePanel : public juce::Component,
                      public juce::MultiTimer
{
public:
    static constexpr int margin = 8;
    static constexpr int maxLeftWidth = 160;
    static constexpr int numCells = 16;
    static constexpr int cellWidth = 57;
    static constexpr int hoverTimer = 0;
    static constexpr int hoverMs = 100;
    static constexpr int commitTimer = 1;
    static constexpr int commitMs = 10;

    LaneBasePanel (GlobalData& globalData, juce::ValueTree tree, bool hasSliderSteps, bool);
    ~LaneBasePanel() override;

    // Binds the steps and locks to the model tree; the last step of the lane binding.
    virtual void setAttachmentForStep (juce::ValueTree& tree, int laneKind);
    // Places the step area.
    virtual void resizeChildComps (juce::Rectangle<int> area);
    // The lane length changed to last step n (0 to 15).
    virtual void stepSizeChanged (int lastStep) = 0;
    // Randomise (mode 0, value = probability) or reset (mode 1, value = default).
    virtual void trigRndRst (int mode, float value) = 0;
    virtual void shiftStepValues (int direction) = 0;
    virtual void setCcNumber (int ccNumber);
    virtual void showHideLockBtns (bool show);
    // The lane default changed.
    virtual void initValChanged();

    // Shows the handle at the end of step n and restarts the hover watch.
    void setStepSize (int lastStep);

    void updateDrawpath();

    // The lane binding: gives the lane its kind, colour and model tree, binds direction,
    // length, probability and randomise range through the processor's binder, and lets
    // the lane kind bind its steps. The length property is always laneLetter + "_a".
    void setAttachment (juce::AudioProcessorValueTreeState& params, juce::ValueTree& tree,
                        juce::String lengthId, juce::String directionId, int laneKind);

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void resized() override;

    // 1000 + n (up to 1999): show the handle at the end of step n.
    void handleCommandMessage (int commandId) override;

    void timerCallback (int timerId) override;

    // The rectangle of step n in frame coordinates; empty outside the list.
    juce::Rectangle<int> stepRect (int n) const;

    juce::SharedResourcePointer<VeskSeq_ColorTheme> theme;
    int rowId = 0;
    int cornerMode = 0;
    juce::String laneLetter;
    juce::Colour outlineColour { 0xff27282c };
    juce::Rectangle<float> leftArea;
    juce::Rectangle<float> rightArea;
    LeftCtrlPanel leftCtrlPanel;
    RightCtrlPanel rightCtrlPanel;
    juce::DrawablePath outlinePath;
    juce::RectangleList<int> stepRects;
    StepSizeFlag stepSizeFlag { *this };
    juce::ComponentDragger dragger;
    juce::ValueTree modelTree;

    // The binder of the processor whose parameter state the binding was given.
    ZyParamAttacher* binder = nullptr;

protected:
    // Where the handle's hover watch finds the mouse, in frame coordinates.
    virtual juce::Point<int> mousePosition() const;
    virtual bool isAnyMouseButtonDown() const;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaneBasePanel)
};
