#pragma once

#include "gui/lanes/LaneKindPanel.h"
#include "gui/lanes/StepPanels.h"

class VeloStepPanel : public SliderStepPanel
{
public:
    VeloStepPanel (GlobalData& globalData, int laneKind);
};

// The velocity lane (F, lane kind 4): steps 0 to 1, default 0.79, shown as value x 127.
class VeloLanePanel : public LaneKindPanel<VeloStepPanel>
{
public:
    VeloLanePanel (GlobalData& globalData, juce::ValueTree tree);
    ~VeloLanePanel() override;

    void setAttachmentForStep (juce::ValueTree& tree, int laneKind) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeloLanePanel)
};
