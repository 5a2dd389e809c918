#include "gui/base/StackBlur.h"

#include <vector>

namespace
{
    // One line of one channel, n samples stride bytes apart. The weighted sum moves along
    // the line with two running sums: the samples that lose weight (the centre and those
    // left of it) and those that gain it (right of the centre, one further out).
    void blurLine (juce::uint8* first, int n, int stride, int radius, std::vector<int>& line)
    {
        line.resize ((size_t) n);
        for (int i = 0; i < n; ++i)
            line[(size_t) i] = first[i * stride];

        const auto at = [&] (int i) { return (juce::int64) line[(size_t) juce::jlimit (0, n - 1, i)]; };

        juce::int64 sum = 0, leaving = 0, entering = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += (radius + 1 - std::abs (i)) * at (i);
        for (int i = -radius; i <= 0; ++i)
            leaving += at (i);
        for (int i = 1; i <= radius + 1; ++i)
            entering += at (i);

        const auto divisor = (juce::int64) (radius + 1) * (radius + 1);
        for (int x = 0; x < n; ++x)
        {
            first[x * stride] = (juce::uint8) (sum / divisor);
            sum += entering - leaving;
            leaving += at (x + 1) - at (x - radius);
            entering += at (x + radius + 2) - at (x + 1);
        }
    }
}

void applyStackBlur (juce::Image& image, unsigned int radius)
{
    if (radius == 0 || ! image.isValid())
        return;

    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    const auto r = (int) juce::jmin (radius, (unsigned int) std::numeric_limits<short>::max());
    std::vector<int> line;

    for (int y = 0; y < data.height; ++y)
        for (int c = 0; c < data.pixelStride; ++c)
            blurLine (data.getLinePointer (y) + c, data.width, data.pixelStride, r, line);

    for (int x = 0; x < data.width; ++x)
        for (int c = 0; c < data.pixelStride; ++c)
            blurLine (data.getPixelPointer (x, 0) + c, data.height, data.lineStride, r, line);
}
