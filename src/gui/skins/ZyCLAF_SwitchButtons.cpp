// Switches, lane-menu commands and dialog buttons.

#include "gui/skins/ZyCLAF_VeskSeq.h"

void ZyCLAF_ScaleNoteButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void ZyCLAF_StepGateButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void ZyCLAF_RndRstButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void ZyCLAF_RstLocksButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void ZyCLAF_ClkGateButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void ZyCLAF_OkButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}
