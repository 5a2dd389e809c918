#include "gui/lanes/VeloLanePanel.h"

#include "model/MidiValues.h"

VeloStepPanel::VeloStepPanel (GlobalData& data, int kind)
    : SliderStepPanel (data, kind)
{
    stepEditor.tooltipName = "Velocity";
    stepEditor.setTooltip ("Adjust the velocity. Global settings apply when the lane is disabled.");
}

VeloLanePanel::VeloLanePanel (GlobalData& data, juce::ValueTree tree)
    : LaneKindPanel (data, tree, true, false, 4, "F")
{
    rowId = 4;
}

VeloLanePanel::~VeloLanePanel() = default;

void VeloLanePanel::setAttachmentForStep (juce::ValueTree& tree, int laneKind)
{
    bindSteps (tree, "F_c", laneKind, 0.79f, juce::NormalisableRange<double> (0.0, 1.0));

    // The velocity the step plays with the lane's bounds at 0 and 1.
    for (auto& s : stepPanel.stepEditor.steps)
        s.textFromValueFunction = [] (double v) { return juce::String (midi_values::velocity ((float) v)); };
}
