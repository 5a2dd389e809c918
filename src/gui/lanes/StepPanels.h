#pragma once

#include "gui/lanes/Mbutton.h"
#include "gui/lanes/Mslider.h"
#include "gui/lanes/StepPanelBase.h"

// The step areas of the lanes: a step editor that fills the area, the forwards of the
// frame's requests to it, and the playhead flash of the step the engine reports.

// Over an Mslider: the value lanes.
class SliderStepPanel : public StepPanelBase
{
public:
    SliderStepPanel (GlobalData& globalData, int laneKind);
    ~SliderStepPanel() override;

    void resized() override;

    // The range is that of the nearest lane frame's randomise-range sliders, in either
    // order; (0, 1) without a frame.
    void trigRndRst (int mode, float value) override;
    void shiftStepValues (int direction) override;
    void stepPosChanged (int step) override;
    void initValChanged() override;

    Mslider stepEditor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderStepPanel)
};

// Over an Mbutton: the on/off lanes.
class ButtonStepPanel : public StepPanelBase
{
public:
    ButtonStepPanel (GlobalData& globalData, int laneKind);
    ~ButtonStepPanel() override;

    // Lays the editor out only once the area has its 16 cells.
    void resized() override;
    void trigRndRst (int mode, float value) override;
    void shiftStepValues (int direction) override;
    void stepPosChanged (int step) override;

    Mbutton stepEditor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonStepPanel)
};
