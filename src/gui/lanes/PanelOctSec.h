#pragma once

#include "gui/lanes/SectionHeader.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The octave section header: the toggles "Octave", "Transpose" and "Velocity".
class OctSecTopPanel : public SectionHeader
{
public:
    explicit OctSecTopPanel (juce::ValueTree tree);
    ~OctSecTopPanel() override;

    // Gives the toggles their (empty) click handlers; nothing is bound.
    void setAttachment (juce::AudioProcessorValueTreeState& params);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OctSecTopPanel)
};
