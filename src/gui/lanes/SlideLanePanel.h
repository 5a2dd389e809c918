#pragma once

#include "gui/lanes/LaneKindPanel.h"
#include "gui/lanes/StepPanels.h"

class SlideStepPanel : public ButtonStepPanel
{
public:
    SlideStepPanel (GlobalData& globalData, int laneKind);
};

// The slide lane (J, lane kind 8, captioned "Hold"): steps that hold their note until
// the next active gate.
class SlideLanePanel : public LaneKindPanel<SlideStepPanel>
{
public:
    SlideLanePanel (GlobalData& globalData, juce::ValueTree tree);
    ~SlideLanePanel() override;

    void setAttachmentForStep (juce::ValueTree& tree, int laneKind) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlideLanePanel)
};
