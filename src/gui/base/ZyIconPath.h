#pragma once

#include <juce_graphics/juce_graphics.h>

// Icon outlines compiled in as blobs in JUCE's binary path format.
namespace ZyIconPath
{
    // An icon blob with its size, so that tables can name icons of different sizes.
    struct Icon
    {
        const unsigned char* data = nullptr;
        size_t size = 0;

        template <size_t n>
        Icon (const unsigned char (&blob)[n]) noexcept : data (blob), size (n) {}
        Icon() = default;

        // Parsed afresh: loading appends, so every paint starts from an empty path.
        juce::Path load() const
        {
            juce::Path p;
            if (data != nullptr)
                p.loadPathFromData (data, size);
            return p;
        }
    };

    template <size_t size>
    juce::Path load (const unsigned char (&blob)[size])
    {
        return Icon (blob).load();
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
