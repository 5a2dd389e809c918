// Step cells of the on/off lanes and the step-lock toggles.

#include "gui/skins/ZyCLAF_VeskSeq.h"

void ZyCLAF_StepGateButton2::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void ZyCLAF_StpLckButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}
