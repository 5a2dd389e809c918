// The flat knob.

#include "gui/skins/ZyCLAF_VeskSeq.h"

void ZyCLAF_FlatKnob::drawRotarySlider (juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&)
{
}
