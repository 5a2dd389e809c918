#pragma once

#include <juce_graphics/juce_graphics.h>

// A panel title or caption drawn as an outline: the text in the editor's font (bold
// unless another face is named), scaled with its proportions kept to fit a box and
// centred in it.
namespace TitleOutline
{
    juce::Path make (const juce::String& text, juce::Rectangle<float> box, const juce::String& face = "Bold");
}
