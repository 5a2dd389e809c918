#pragma once

#include "gui/base/ZyIconPath.h"
#include "model/TextNumber.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cmath>

// What several skins' painters share.
namespace ZySkinPaint
{
    inline juce::Rectangle<float> localBounds (const juce::Component& c)
    {
        return c.getLocalBounds().toFloat();
    }

    // Alpha from a fraction: 0 at or below 0, 255 at or above 1, else the fraction of 255
    // rounded to the nearest byte (halves to even).
    inline juce::Colour withAlpha (juce::Colour c, double fraction)
    {
        return c.withAlpha (juce::jlimit (0.0f, 1.0f, static_cast<float> (fraction)));
    }

    // The slider's own text of its value (the text function the widget installed).
    inline juce::String valueText (juce::Slider& slider)
    {
        return slider.getTextFromValue (slider.getValue());
    }

    // A value truncated toward zero and limited to [lo, hi].
    inline int truncIn (double v, int lo, int hi)
    {
        return text_number::saturatingTrunc (v, lo, hi, lo);
    }

    // Each of x, y, width and height rounded to the nearest integer, halves to even.
    inline juce::Rectangle<int> pixelRounded (juce::Rectangle<float> r)
    {
        const auto round = [] (float v) { return static_cast<int> (std::nearbyint (v)); };
        return { round (r.getX()), round (r.getY()), round (r.getWidth()), round (r.getHeight()) };
    }

    // The step-number outline of a number: anything up to 1 draws 1, anything from 16
    // draws 16.
    inline const juce::Path& numberGlyph (const std::array<juce::Path, 16>& glyphs, int n)
    {
        return glyphs[static_cast<size_t> (juce::jlimit (1, 16, n) - 1)];
    }

    // A label outline (juce::Path::toString text) fitted into the box.
    inline juce::Path labelOutline (const juce::String& outline, juce::Rectangle<float> box)
    {
        juce::Path p;
        p.restoreFromString (outline);
        p.closeSubPath();
        return ZyIconPath::fitted (std::move (p), box);
    }

    inline void fillPath (juce::Graphics& g, const juce::Path& p, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillPath (p);
    }

    inline void strokePath (juce::Graphics& g, const juce::Path& p, juce::Colour colour,
                            juce::PathStrokeType::JointStyle joint, juce::PathStrokeType::EndCapStyle end)
    {
        g.setColour (colour);
        g.strokePath (p, juce::PathStrokeType (1.0f, joint, end));
    }

    // A one-unit stroke with curved joints and butt ends, as the value and count boxes
    // draw their arrows.
    inline void strokeArrows (juce::Graphics& g, const juce::Path& p, juce::Colour colour)
    {
        strokePath (g, p, colour, juce::PathStrokeType::curved, juce::PathStrokeType::butt);
    }
}
