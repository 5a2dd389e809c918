#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's theme: eleven colours and the rate of the hover and flash animations.
// Held through juce::SharedResourcePointer; never written after construction.
struct VeskSeq_ColorTheme
{
    juce::Colour colours[11] = {
        juce::Colour (0xff0d0d0d),
        juce::Colour (0xff3d4147),
        juce::Colour (0xff121212),  // dark fill of panel controls
        juce::Colour (0xffffafe4),  // step on/off, step length, slide, trigger chance, ratchet
        juce::Colour (0xffedaf91),  // pitch
        juce::Colour (0xffffe484),  // second pitch
        juce::Colour (0xfff6c481),  // pitch probability
        juce::Colour (0xfff6c481),  // velocity, octave, transpose
        juce::Colour (0xffffe484),  // the three CC lanes
        juce::Colour (0xff737fbc),
        juce::Colour (0xff3d4147).brighter (0.1f).withAlpha (0.45f)  // step-lock "off" fill
    };

    int aniFps = 45;

    // The colour of a lane kind (the engine's lane id); unknown kinds get entry 3.
    juce::Colour getLaneColour (int laneKind) const noexcept
    {
        static constexpr int entryOfKind[] = { 4, 5, 6, 3, 7, 3, 7, 7, 3, 8, 8, 8, 3 };
        return colours[laneKind >= 0 && laneKind < 13 ? entryOfKind[laneKind] : 3];
    }
};
