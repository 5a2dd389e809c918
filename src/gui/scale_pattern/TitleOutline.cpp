/*
 * Turns a line of text into one glyph path and fits it to the box, so the 12 point font size
 * affects only the unfitted outline.
 */
#include "gui/scale_pattern/TitleOutline.h"

#include "gui/base/ZyFonts.h"

namespace TitleOutline
{
    juce::Path make (const juce::String& text, juce::Rectangle<float> box, const juce::String& face)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (ZyFonts::withPointHeight (face, 12.0f), text, 0.0f, 0.0f);

        juce::Path outline;
        glyphs.createPath (outline);

        // With either one empty there is no scale to compute.
        if (outline.isEmpty() || box.isEmpty())
            return outline;

        outline.applyTransform (outline.getTransformToScaleToFit (box, true, juce::Justification::centred));
        return outline;
    }
}
