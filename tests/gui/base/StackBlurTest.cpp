/*
 * Runs applyStackBlur, which changes the image it is given, on small software images and compares
 * raw bytes afterwards. The uniform and single-pixel tests go through both ARGB and RGB, since the
 * two differ in bytes per pixel, while the last test covers the inputs that must come out
 * unchanged.
 */
#include "gui/base/StackBlur.h"

#include <gtest/gtest.h>

namespace
{
    struct FormatCase
    {
        const char* name;
        juce::Image::PixelFormat format;
    };

    const FormatCase formats[] = { { "ARGB", juce::Image::ARGB }, { "RGB", juce::Image::RGB } };

    // The raw bytes of one pixel (premultiplied for ARGB).
    std::vector<int> bytesAt (const juce::Image& image, int x, int y)
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        const auto* p = data.getPixelPointer (x, y);
        // Widening the bytes to int makes a failed comparison print numbers instead of characters.
        // The length follows the format, 4 bytes for ARGB and 3 for RGB.
        return std::vector<int> (p, p + data.pixelStride);
    }

    void fill (juce::Image& image, juce::Colour colour)
    {
        juce::Graphics g (image);
        g.fillAll (colour);
    }
}

TEST (StackBlur, UniformImageStaysAsItIs)
{
    for (const auto& f : formats)
    {
        SCOPED_TRACE (f.name);
        juce::Image image (f.format, 23, 17, true, juce::SoftwareImageType());
        fill (image, juce::Colour (0xff3a7bd5));
        // A juce::Image is a shared handle, so a plain assignment would be blurred along with the
        // original and the comparison could not fail.
        const auto before = image.createCopy();

        applyStackBlur (image, 4);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_EQ (bytesAt (image, x, y), bytesAt (before, x, y)) << x << ", " << y;
    }
}

// One white pixel: along rows each byte becomes 255 (5 - |d|) / 25, truncated (51, 40,
// 30, 20, 10); down the columns the same weights again. On either axis that leaves
// 10, 8, 6, 4, 2 at distances 0 to 4 and nothing at 5, the same in all four directions.
TEST (StackBlur, SinglePixelSpreadsSymmetricallyByTheRadius)
{
    const int expectedOnAxis[] = { 10, 8, 6, 4, 2, 0 };

    for (const auto& f : formats)
    {
        SCOPED_TRACE (f.name);
        juce::Image image (f.format, 21, 21, true, juce::SoftwareImageType());
        // ARGB starts fully transparent, so the alpha byte spreads from 0 exactly as the colour
        // bytes do. RGB has no alpha and starts black.
        fill (image, juce::Colours::black.withAlpha (f.format == juce::Image::ARGB ? 0.0f : 1.0f));
        image.setPixelAt (10, 10, juce::Colours::white);

        applyStackBlur (image, 4);

        for (int d = 0; d <= 5; ++d)
        {
            // White is 255 in every byte and the surroundings are 0, so all bytes of a pixel must
            // carry the same value.
            const auto expected = std::vector<int> (bytesAt (image, 0, 0).size(), expectedOnAxis[d]);
            EXPECT_EQ (bytesAt (image, 10 + d, 10), expected) << "right " << d;
            EXPECT_EQ (bytesAt (image, 10 - d, 10), expected) << "left " << d;
            EXPECT_EQ (bytesAt (image, 10, 10 + d), expected) << "down " << d;
            EXPECT_EQ (bytesAt (image, 10, 10 - d), expected) << "up " << d;
        }

        // The square reaches from 5 to 15 in a 21-pixel image, so the treatment of the image edges
        // plays no part here.
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -5; dx <= 5; ++dx)
            {
                EXPECT_EQ (bytesAt (image, 10 + dx, 10 + dy), bytesAt (image, 10 - dx, 10 - dy)) << dx << ", " << dy;
                if (std::abs (dx) > 4 || std::abs (dy) > 4)
                {
                    EXPECT_EQ (bytesAt (image, 10 + dx, 10 + dy)[0], 0) << dx << ", " << dy;
                }
            }
    }
}

TEST (StackBlur, RadiusZeroAndEmptyImagesAreLeftAlone)
{
    juce::Image image (juce::Image::ARGB, 5, 5, true, juce::SoftwareImageType());
    image.setPixelAt (2, 2, juce::Colours::white);
    applyStackBlur (image, 0);
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (1, 2), juce::Colours::transparentBlack);

    // A default-constructed image has no pixel data at all; the call must return without touching
    // any.
    juce::Image none;
    applyStackBlur (none, 4);
    EXPECT_FALSE (none.isValid());
}
