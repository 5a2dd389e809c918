#pragma once

#include "gui/lanes/LaneKindPanel.h"
#include "gui/lanes/StepPanels.h"

// While it or a parent is disabled, no step of the gate lane stays lit.
class OnOffStepPanel : public ButtonStepPanel
{
public:
    OnOffStepPanel (GlobalData& globalData, int laneKind);

    void enablementChanged() override;
};

// The gate lane (B, lane kind 3): the steps on which notes are played. Other panels
// disable it in the "Midi Trig" advance mode.
class StepOnOffLanePanel : public LaneKindPanel<OnOffStepPanel>
{
public:
    StepOnOffLanePanel (GlobalData& globalData, juce::ValueTree tree);
    ~StepOnOffLanePanel() override;

    void setAttachmentForStep (juce::ValueTree& tree, int laneKind) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepOnOffLanePanel)
};
