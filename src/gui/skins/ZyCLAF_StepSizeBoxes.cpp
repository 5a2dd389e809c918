// Step-count boxes: the number of steps as a number outline between two arrows.

#include "gui/skins/ZyCLAF_VeskSeq.h"

void ZyCLAF_StepSizebox::drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&)
{
}

void ZyCLAF_StepSizebox2::drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&)
{
}

void ZyCLAF_StepSizebox3::drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&)
{
}
