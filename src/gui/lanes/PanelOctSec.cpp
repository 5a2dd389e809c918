#include "gui/lanes/PanelOctSec.h"

namespace
{
    const SectionHeader::Style octStyle { 0xff9be198, 0x5c9be198, 0.43f, 0.9f, { 24, 122, 231 }, { 66, 79, 69 } };
}

OctSecTopPanel::OctSecTopPanel (juce::ValueTree)
    : SectionHeader (octStyle, { "Octave", "Transpose", "Velocity" })
{
}

OctSecTopPanel::~OctSecTopPanel() = default;

void OctSecTopPanel::setAttachment (juce::AudioProcessorValueTreeState&)
{
    // The lanes these toggles would show are not part of the main view.
    for (auto& b : laneButtons)
        b.onClick = [] {};
}
