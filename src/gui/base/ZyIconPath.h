#pragma once

#include <juce_graphics/juce_graphics.h>

// Icon outlines compiled in as blobs in JUCE's binary path format.
namespace ZyIconPath
{
    template <size_t size>
    juce::Path load (const unsigned char (&blob)[size])
    {
        juce::Path path;
        path.loadPathFromData (blob, size);
        return path;
    }

    // The transform that fits the path into the box with one scale for both directions,
    // centred both ways; the identity when the box or the path has no area.
    inline juce::AffineTransform fitInto (const juce::Path& path, juce::Rectangle<float> box)
    {
        if (box.isEmpty() || path.getBounds().isEmpty())
            return {};

        return path.getTransformToScaleToFit (box, true, juce::Justification::centred);
    }

    inline juce::Path fitted (juce::Path path, juce::Rectangle<float> box)
    {
        path.applyTransform (fitInto (path, box));
        return path;
    }
}
