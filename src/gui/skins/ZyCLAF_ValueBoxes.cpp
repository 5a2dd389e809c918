// Value boxes: a slider's value as text, a label outline or an icon, with hover arrows.

#include "gui/skins/ZyCLAF_VeskSeq.h"

void ZyCLAF_CtrlBox::drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&)
{
}

void ZyCLAF_CtrlBoxCc::drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&)
{
}

void ZyCLAF_Numbox2::drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&)
{
}

void ZyCLAF_Barbox::drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&)
{
}

void ZyCLAF_Dirbox::drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&)
{
}
