// Menu toggles and section-header buttons.

#include "gui/skins/ZyCLAF_VeskSeq.h"

void ZyCLAF_MidiKeyButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void ZyCLAF_ScalePresetButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void ZyCLAF_GlobalSettingButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void ZyCLAF_SecTopButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}
