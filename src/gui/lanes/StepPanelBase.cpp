#include "gui/lanes/StepPanelBase.h"
#include "model/GlobalData.h"

StepPanelBase::StepPanelBase (GlobalData& data, int kind)
    : laneKind (kind),
      globalData (data)
{
    // By then the lane is bound and the subclass complete: the slider lanes re-read
    // their lane default once.
    defaultReread.startTimer (defaultRereadMs);
}

StepPanelBase::~StepPanelBase()
{
    stopTimer();
    defaultReread.stopTimer();
}

void StepPanelBase::DefaultReread::timerCallback()
{
    stopTimer();
    panel.initValChanged();
}

void StepPanelBase::stepPosChanged (int) {}
void StepPanelBase::initValChanged() {}

void StepPanelBase::prepareStepRect()
{
    stepRects.clear();
    for (int i = 0; i < numCells; ++i)
        stepRects.add ({ cellWidth * i, 0, cellWidth, getHeight() });
}

void StepPanelBase::timerCallback()
{
    auto* changed = globalData.stepChangedOfLane (laneKind);
    if (changed == nullptr || ! changed->get())
        return;

    // Not laid out yet: the flag stays raised for the first tick after the layout.
    if (stepRects.getNumRectangles() != numCells)
        return;

    if (changed->take())
        stepPosChanged (globalData.curStepOfLane (laneKind)->get());
}
