#include "gui/lanes/MsliderSlider.h"
#include "gui/lanes/StepEditing.h"

MsliderSlider::~MsliderSlider()
{
    cancelPendingUpdate();
}

void MsliderSlider::valueChanged()
{
    triggerAsyncUpdate();
}

void MsliderSlider::handleAsyncUpdate()
{
    step_editing::setFlag (*this, "mousedown", step_editing::getFlag (*this, "mouseover") == 1 ? 1 : 0);
}
