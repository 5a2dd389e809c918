#include "gui/lanes/SlideLanePanel.h"

SlideStepPanel::SlideStepPanel (GlobalData& data, int kind)
    : ButtonStepPanel (data, kind)
{
    stepEditor.setTooltip ("Enable steps to hold note until the next active gate.");
}

SlideLanePanel::SlideLanePanel (GlobalData& data, juce::ValueTree tree)
    : LaneKindPanel (data, tree, false, false, 8, "J")
{
    rowId = 8;
}

SlideLanePanel::~SlideLanePanel() = default;

void SlideLanePanel::setAttachmentForStep (juce::ValueTree& tree, int laneKind)
{
    bindSteps (tree, "J_c", laneKind);
}
