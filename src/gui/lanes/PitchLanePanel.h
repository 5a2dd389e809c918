#pragma once

#include "gui/lanes/LaneKindPanel.h"
#include "gui/lanes/StepPanels.h"

class PitchStepPanel : public SliderStepPanel
{
public:
    PitchStepPanel (GlobalData& globalData, int laneKind);
};

// The pitch lane (C, lane kind 0): steps 0 to 1, default 0.26, each shown as the note it
// plays under the current scale.
class PitchLanePanel : public LaneKindPanel<PitchStepPanel>
{
public:
    PitchLanePanel (GlobalData& globalData, juce::ValueTree tree);
    ~PitchLanePanel() override;

    void setAttachmentForStep (juce::ValueTree& tree, int laneKind) override;

    int pitchKind = 0;  // 0: the pitch lane C; any other value: the second pitch lane D

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchLanePanel)
};
