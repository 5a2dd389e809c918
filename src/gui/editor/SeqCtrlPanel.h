#pragma once

#include "gui/base/AniControls.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// Stand-in for the global sequence controls until the preset issue replaces this file:
// the left block (454 x 153) of the bottom area with its five value boxes, known by their
// component names "length", "swing", "octave", "transpose" and "clock", unbound and not
// shown, so that the bottom area can enable and disable them. It shows nothing.
class SeqCtrlPanel : public juce::Component
{
public:
    explicit SeqCtrlPanel (juce::ValueTree tree);
    ~SeqCtrlPanel() override;

    // Binds the controls to the host parameters; the stand-in binds nothing.
    void setAttachment (juce::AudioProcessorValueTreeState&) {}

    std::array<AniSlider, 5> valueBoxes;
    juce::ValueTree mainTree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqCtrlPanel)
};
