#include "gui/lanes/VeloLanePanel.h"

#include <cmath>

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

    // In 32-bit floats, as the engine computes velocities: 0.79 shows 100.
    for (auto& s : stepPanel.stepEditor.steps)
        s.textFromValueFunction = [] (double v) { return juce::String ((int) std::floor ((float) v * 127.0f)); };
}
