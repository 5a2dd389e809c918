#include "gui/lanes/MsliderSlider.h"
#include "gui/lanes/StepEditing.h"

MsliderSlider::~MsliderSlider()
{
    cancelPendingUpdate();
}

// Also a disabled bar is the hover target; the skin shows no hover on it.
void MsliderSlider::mouseEnter (const juce::MouseEvent& e)
{
    step_editing::setFlag (*this, "mouseover", 1);
    AniStepSlider::mouseEnter (e);
    repaint();
}

void MsliderSlider::mouseExit (const juce::MouseEvent& e)
{
    step_editing::setFlag (*this, "mouseover", 0);
    step_editing::setFlag (*this, "mousedown", 0);
    AniStepSlider::mouseExit (e);
    repaint();
}

void MsliderSlider::valueChanged()
{
    triggerAsyncUpdate();
}

void MsliderSlider::handleAsyncUpdate()
{
    step_editing::setFlag (*this, "mousedown", step_editing::getFlag (*this, "mouseover") == 1 ? 1 : 0);
}
