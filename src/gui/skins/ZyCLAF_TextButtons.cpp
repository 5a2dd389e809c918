// Buttons that show their text, or the icon the text names.

#include "gui/skins/ZyCLAF_VeskSeq.h"

void ZyCLAF_DirButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void ZyCLAF_DirButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}

void ZyCLAF_PresetButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void ZyCLAF_PresetButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}

void ZyCLAF_StpLockButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void ZyCLAF_StpLockButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
