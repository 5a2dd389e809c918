#pragma once

#include "gui/lanes/LaneKindPanel.h"
#include "gui/lanes/StepPanels.h"

// Its randomise writes whole CC values 0 to 127.
class CcStepPanel : public SliderStepPanel
{
public:
    CcStepPanel (GlobalData& globalData, int laneKind);
};

// The CC lane (K, lane kind 9): whole steps 0 to 127, default 0. Its left strip carries
// the controller-number box, whose value names the lane in the tooltip.
class CcLanePanel : public LaneKindPanel<CcStepPanel>
{
public:
    CcLanePanel (GlobalData& globalData, juce::ValueTree tree);
    ~CcLanePanel() override;

    // Lane kinds 9 to 11 bind the lanes K, L and M.
    void setAttachmentForStep (juce::ValueTree& tree, int laneKind) override;

    // "K_y" 0 to 128: "CC --" for 0, else "CC " and ccNumber - 1.
    void setCcNumber (int ccNumber) override;

    int ccLaneIndex = 0;  // 0 to 2: the CC lane K, L or M

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CcLanePanel)
};
