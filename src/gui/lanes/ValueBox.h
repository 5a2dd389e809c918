#pragma once

#include "gui/base/AniControls.h"

// The value boxes of the lanes and their menus: rotary sliders dragged up and down with
// no text box of JUCE's, drawn by a skin from their value text in textColour, whose
// hover fade brightens hoverColour.
namespace value_box
{
    inline void style (AniSlider& box, juce::LookAndFeel& skin, juce::Colour textColour, juce::Colour hoverColour)
    {
        box.setLookAndFeel (&skin);
        box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        box.setColour (juce::Slider::textBoxTextColourId, textColour);
        box.baseColour = hoverColour;
        box.bright = 0.06f;
    }

    // A length box shows the number of steps, not the last step index it holds.
    inline juce::String stepCount (double lastStep)
    {
        return juce::String ((int) lastStep + 1);
    }
}
