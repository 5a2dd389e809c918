/*
 * Binds sliders that hold whole controller values to the property prefix their lane kind selects.
 * The steps are bound first and only then given their text function, so the text set here is the
 * one that stays.
 */
#include "gui/lanes/CcLanePanel.h"

#include "model/MidiValues.h"

namespace
{
    constexpr const char* ccLetters[] = { "K", "L", "M" };
    constexpr int firstCcLaneKind = 9;
}

CcStepPanel::CcStepPanel (GlobalData& data, int kind)
    : SliderStepPanel (data, kind)
{
    stepEditor.tooltipName = "CC --";
    stepEditor.setTooltip ("Adjust the corresponding Midi CC value.");
    stepEditor.randomToMidiRange = true;
}

CcLanePanel::CcLanePanel (GlobalData& data, juce::ValueTree tree)
    : LaneKindPanel (data, tree, true, false, firstCcLaneKind, ccLetters[0])
{
    rowId = firstCcLaneKind;
    leftCtrlPanel.setCcFlag();
}

CcLanePanel::~CcLanePanel() = default;

void CcLanePanel::setAttachmentForStep (juce::ValueTree& tree, int laneKind)
{
    // Only the three CC lanes have a letter.
    const auto index = laneKind - firstCcLaneKind;
    // Kind 8 gives -1 and kind 12 gives 3; both leave before the array is read.
    if (! juce::isPositiveAndBelow (index, 3))
        return;

    // Kind 10 gives index 1 and so "L_c".
    bindSteps (tree, juce::String (ccLetters[index]) + "_c", laneKind, 0.0f,
               juce::NormalisableRange<double> (0.0, 127.0, 1.0));

    // The controller value the step sends with the lane's bounds at 0 and 1.
    for (auto& s : stepPanel.stepEditor.steps)
        s.textFromValueFunction = [] (double v) { return juce::String (midi_values::controller (0.0f, 1.0f, (float) v)); };
}

void CcLanePanel::setCcNumber (int ccNumber)
{
    // 1 shows as "CC 0" and 128 as "CC 127".
    stepPanel.stepEditor.tooltipName = ccNumber == 0 ? juce::String ("CC --") : "CC " + juce::String (ccNumber - 1);
}
