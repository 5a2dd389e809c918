// Pattern slots: a body with the pattern number's label outline.

#include "gui/skins/ZyCLAF_VeskSeq.h"

void ZyCLAF_PatternButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void ZyCLAF_PatternButton2::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}
