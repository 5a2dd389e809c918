#pragma once

#include "gui/base/ZyIconPath.h"
#include "gui/base/ZySkinProperty.h"
#include "model/TextNumber.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the button painters share: the button's state as they read it, icon blobs by
// reference, the two stroke styles and the hover wash.
namespace ZyButtonPaint
{
    inline bool isPressed (const juce::Button& b) noexcept  { return b.getState() == juce::Button::buttonDown; }

    // Toggled on or held down.
    inline bool isOnOrPressed (const juce::Button& b) noexcept  { return b.getToggleState() || isPressed (b); }

    inline juce::Colour colour (const juce::Component& c, int colourId)  { return c.findColour (colourId); }

    // The text read as the integer at its start: "1", "1.5" and " 1" give 1, "abc" gives 0.
    inline int textAsInteger (const juce::Button& b)  { return text_number::leadingInt (b.getButtonText()); }

    using ZyIconPath::Icon;

    // The path's bounds mapped exactly onto the box, x and y scaled apart.
    inline juce::Path stretched (juce::Path p, juce::Rectangle<float> box)
    {
        const auto b = p.getBounds();
        if (! b.isEmpty() && ! box.isEmpty())
            p.applyTransform (juce::AffineTransform::translation (-b.getX(), -b.getY())
                                  .scaled (box.getWidth() / b.getWidth(), box.getHeight() / b.getHeight())
                                  .translated (box.getX(), box.getY()));
        return p;
    }

    // 1 px, mitered joints, butt ends.
    inline juce::PathStrokeType lineStroke()  { return juce::PathStrokeType (1.0f); }

    // 1 px, curved joints, rounded ends.
    inline juce::PathStrokeType thinStroke()
    {
        return juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    }

    // White at 0.08 x "fade": 0x14ffffff at full hover. JUCE asserts on alphas outside 0..1.
    inline juce::Colour hoverWhite (const juce::Component& c)
    {
        const auto fade = ZySkinProperty::number (c, "fade", 0.0);
        return juce::Colours::white.withAlpha (juce::jlimit (0.0f, 1.0f, (float) (0.08 * fade)));
    }

    // As wide as the component and as high as it is wide, centred vertically.
    inline juce::Rectangle<float> centredSquare (float w, float h)
    {
        const auto s = juce::jmax (0.0f, w);
        return { 0.0f, h / 2.0f - s / 2.0f, w, s };
    }

    // The whole w x h area inset by k on every side, never negative.
    inline juce::Rectangle<float> inset (float w, float h, float k)
    {
        return juce::Rectangle<float> (w, h).reduced (k);
    }
}
