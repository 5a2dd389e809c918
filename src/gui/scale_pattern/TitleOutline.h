#pragma once

#include <juce_graphics/juce_graphics.h>

// A panel title drawn as an outline: the capitals in the editor's font, scaled with their
// proportions kept to fit a box and centred in it.
namespace TitleOutline
{
    juce::Path make (const juce::String& text, juce::Rectangle<float> box);
}
