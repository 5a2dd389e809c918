#pragma once

#include "gui/lanes/LaneBasePanel.h"
#include "gui/lanes/StepPanelBase.h"

// What the five lane kinds share: the step area as a member that fills the step columns,
// and the forwards of the frame's operations to it and its step editor.
template <typename StepArea>
class LaneKindPanel : public LaneBasePanel
{
public:
    void resizeChildComps (juce::Rectangle<int> area) override  { stepPanel.setBounds (area); }
    void stepSizeChanged (int lastStep) override                { stepPanel.stepEditor.setStepSize (lastStep); }
    void trigRndRst (int mode, float value) override            { stepPanel.trigRndRst (mode, value); }
    void shiftStepValues (int direction) override               { stepPanel.shiftStepValues (direction); }
    void showHideLockBtns (bool show) override                  { stepPanel.stepEditor.showHideLockBtns (show); }
    void initValChanged() override                              { stepPanel.initValChanged(); }

    StepArea stepPanel;

protected:
    // hasSliderSteps: the steps are values (the randomise range is bound).
    LaneKindPanel (GlobalData& globalData, juce::ValueTree tree, bool hasSliderSteps, bool second,
                   int laneKind, const char* letter)
        : LaneBasePanel (globalData, tree, hasSliderSteps, second),
          stepPanel (globalData, laneKind)
    {
        laneLetter = letter;
        addAndMakeVisible (stepPanel);
    }

    // Binds the step editor through the lane's binder and starts the playhead poll.
    template <typename... BindArgs>
    void bindSteps (juce::ValueTree& tree, BindArgs&&... args)
    {
        stepPanel.stepEditor.attacher = binder;
        stepPanel.stepEditor.setAttachment (tree, std::forward<BindArgs> (args)...);
        stepPanel.startTimer (StepPanelBase::pollMs);
    }
};
