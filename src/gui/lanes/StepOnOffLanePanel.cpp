#include "gui/lanes/StepOnOffLanePanel.h"

OnOffStepPanel::OnOffStepPanel (GlobalData& data, int kind)
    : ButtonStepPanel (data, kind)
{
    stepEditor.setTooltip ("Enable steps to generate notes according to the pitch correspondence.");
}

void OnOffStepPanel::enablementChanged()
{
    if (isEnabled())
        return;

    stepPosChanged (-1);
}

StepOnOffLanePanel::StepOnOffLanePanel (GlobalData& data, juce::ValueTree tree)
    : LaneKindPanel (data, tree, false, false, 3, "B")
{
}

StepOnOffLanePanel::~StepOnOffLanePanel() = default;

void StepOnOffLanePanel::setAttachmentForStep (juce::ValueTree& tree, int laneKind)
{
    bindSteps (tree, "B_c", laneKind);
}
