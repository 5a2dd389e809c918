#pragma once

#include "gui/base/AniControls.h"

// The colours of a panel button in one row of numbers: the four text-button colour ids,
// then the colours and brighten factors of its hover fade.
struct ButtonColours
{
    juce::uint32 background, on, textOff, textOn, storedOn, storedOff;
    float onBright, offBright;

    void applyTo (AniButton& b) const
    {
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (background));
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (on));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
        b.onColour = juce::Colour (storedOn);
        b.offColour = juce::Colour (storedOff);
        b.onBright = onBright;
        b.offBright = offBright;
    }
};
