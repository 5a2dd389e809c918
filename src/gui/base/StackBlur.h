#pragma once

#include <juce_graphics/juce_graphics.h>

// Blurs the image in place with a stack blur: each channel of each pixel becomes the
// average of its neighbours up to radius pixels away, weighted by radius + 1 minus the
// distance, first along rows, then along columns; pixels beyond the edges repeat the edge
// pixel. Works on ARGB (premultiplied channels blurred alike), RGB and single-channel
// images; a radius of 0 or an empty image leaves it as it is.
void applyStackBlur (juce::Image& image, unsigned int radius);
