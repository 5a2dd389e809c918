#include "gui/lanes/StepPanels.h"
#include "gui/lanes/LaneBasePanel.h"

namespace
{
    // Ends the flash of the step shown as playing and starts that of the new one.
    template <typename Editor>
    void showPlayingStep (Editor& editor, int step)
    {
        if (juce::isPositiveAndBelow (editor.playingStep, Editor::numCells))
            editor.steps[(size_t) editor.playingStep].setTrigState (false);

        editor.playingStep = step;

        if (juce::isPositiveAndBelow (step, Editor::numCells))
            editor.steps[(size_t) step].setTrigState (true);
    }
}

SliderStepPanel::SliderStepPanel (GlobalData& data, int kind)
    : StepPanelBase (data, kind),
      stepEditor (data)
{
    addAndMakeVisible (stepEditor);
}

SliderStepPanel::~SliderStepPanel() = default;

void SliderStepPanel::resized()
{
    stepEditor.setBounds (getLocalBounds());
    prepareStepRect();
}

void SliderStepPanel::trigRndRst (int mode, float value)
{
    juce::Range<double> range (0.0, 1.0);
    if (auto* lane = findParentComponentOfClass<LaneBasePanel>())
    {
        const auto a = lane->rightCtrlPanel.rangeStartSlider.getValue();
        const auto b = lane->rightCtrlPanel.rangeEndSlider.getValue();
        range = { juce::jmin (a, b), juce::jmax (a, b) };
    }

    stepEditor.trigRndRst (mode, value, range);
}

void SliderStepPanel::shiftStepValues (int direction)  { stepEditor.shiftStepValues (direction); }
void SliderStepPanel::stepPosChanged (int step)        { showPlayingStep (stepEditor, step); }
void SliderStepPanel::initValChanged()                 { stepEditor.initValChanged(); }

//==============================================================================
ButtonStepPanel::ButtonStepPanel (GlobalData& data, int kind)
    : StepPanelBase (data, kind)
{
    addAndMakeVisible (stepEditor);
}

ButtonStepPanel::~ButtonStepPanel() = default;

void ButtonStepPanel::resized()
{
    prepareStepRect();
    if (stepRects.getNumRectangles() == numCells)
        stepEditor.setBounds (getLocalBounds());
}

void ButtonStepPanel::trigRndRst (int mode, float value)  { stepEditor.trigRndRst (mode, value); }
void ButtonStepPanel::shiftStepValues (int direction)     { stepEditor.shiftStepValues (direction); }
void ButtonStepPanel::stepPosChanged (int step)           { showPlayingStep (stepEditor, step); }
