/*
 * Binds a pitch lane's steps to the model tree and labels their values through the shared scale
 * data.
 */
#include "gui/lanes/PitchLanePanel.h"
#include "model/GlobalData.h"

PitchStepPanel::PitchStepPanel (GlobalData& data, int kind)
    : SliderStepPanel (data, kind)
{
    stepEditor.tooltipName = "Pitch ";
    stepEditor.setTooltip ("Adjust the pitch. Notes can only be heard when a gate step is active.");
}

PitchLanePanel::PitchLanePanel (GlobalData& data, juce::ValueTree tree)
    : LaneKindPanel (data, tree, true, true, 0, "C")
{
}

PitchLanePanel::~PitchLanePanel() = default;

void PitchLanePanel::setAttachmentForStep (juce::ValueTree& tree, int)
{
    // pitchKind, not the lane kind passed in, picks the keys, so it must be set before this call.
    bindSteps (tree, pitchKind == 0 ? "C_c" : "D_c", pitchKind, 0.26f, juce::NormalisableRange<double> (0.0, 1.0));

    auto& scale = stepPanel.globalData.scaleData;
    // The scale is held by reference, so each label uses its state at that moment.
    for (auto& s : stepPanel.stepEditor.steps)
        s.textFromValueFunction = [&scale] (double v) { return scale.getScaledPitch ((double) (float) v); };
}
