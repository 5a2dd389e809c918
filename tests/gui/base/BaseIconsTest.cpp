/*
 * Checks the icon outlines that are built in as byte arrays in JUCE's binary path format. Blobs
 * are loaded back into paths and compared with their expected bounds and shape, and the same
 * outlines are rebuilt from text sources and compared byte for byte. Further tests probe single
 * points, to tell filled areas from holes, and draw icons into an image. One table supplies names,
 * blobs and expectations, and a name in it must match its source file, as the file is looked up by
 * it.
 */
#include "gui/GuiTestSupport.h"
#include "gui/base/ZyIconPath.h"
#include "resources/BaseIcons.h"

#include <gtest/gtest.h>

namespace
{
    // Points at the built-in array without owning it. The tolerance is set per icon, from 1e-4 for
    // the chevrons to 0.5 for svgC.
    struct Icon
    {
        const char* name;
        const unsigned char* blob;
        size_t size;
        juce::Rectangle<float> bounds;
        float tolerance;
        bool closed;
    };

    // Taking the array by reference keeps its length in the type, so the size cannot drift from
    // the blob; a pointer parameter would lose it.
    template <size_t n>
    Icon icon (const char* name, const unsigned char (&blob)[n], juce::Rectangle<float> bounds, float tolerance, bool closed)
    {
        return { name, blob, n, bounds, tolerance, closed };
    }

    juce::Path load (const Icon& i)
    {
        juce::Path p;
        p.loadPathFromData (i.blob, i.size);
        return p;
    }

    int countElements (const juce::Path& p, juce::Path::Iterator::PathElementType type)
    {
        int n = 0;
        for (juce::Path::Iterator it (p); it.next();)
            if (it.elementType == type)
                ++n;
        return n;
    }

    // Reads an outline's text source, leaving out lines that start with '#'. The space after each
    // line keeps the last number of one from running into the first of the next. A file that
    // cannot be read gives an empty string, which the caller catches as an empty path.
    juce::String sourceText (const char* name)
    {
        const auto file = juce::File (TAMSEL_SOURCE_DIR).getChildFile ("src/resources/icons/base").getChildFile (juce::String (name) + ".path");
        juce::StringArray lines;
        lines.addLines (file.loadFileAsString());
        juce::String text;
        for (const auto& line : lines)
            if (! line.trimStart().startsWithChar ('#'))
                text << line << " ";
        return text;
    }

    // Bounds as the design gives them (JUCE's path bounds take in the control points).
    const Icon icons[] = {
        icon ("svgTick", ZyIcons::svgTick, { 2.93f, 4.93f, 14.14f, 10.0f }, 0.05f, true),
        icon ("svgRight", ZyIcons::svgRight, { 1.0f, 1.0f, 6.0f, 14.0f }, 1e-4f, false),
        icon ("svgMenuArrow", ZyIcons::svgMenuArrow, { 1.0f, 1.0f, 14.0f, 6.0f }, 1e-4f, false),
        icon ("svgDd", ZyIcons::svgDd, { 2.0f, 3.0f, 16.0f, 16.0f }, 1e-4f, true),
        icon ("infoSvgData", ZyIcons::infoSvgData, { 0.0f, 0.0f, 924.0f, 922.7f }, 0.01f, true),
        icon ("svgC", ZyIcons::svgC, { 0.0f, 0.0f, 276.5f, 13.2f }, 0.5f, true),
        icon ("svgPlus", ZyIcons::svgPlus, { 5.0f, 5.0f, 14.0f, 14.0f }, 1e-4f, true),
    };
}

TEST (BaseIcons, EachOutlineLoadsWithItsBoundsAndShape)
{
    for (const auto& i : icons)
    {
        const auto p = load (i);
        const auto b = p.getBounds();
        // Edges are compared rather than sizes: for svgRight, x 1 plus width 6 gives a right edge
        // of 7, and y 1 plus height 14 a bottom of 15.
        EXPECT_NEAR (b.getX(), i.bounds.getX(), i.tolerance) << i.name;
        EXPECT_NEAR (b.getY(), i.bounds.getY(), i.tolerance) << i.name;
        EXPECT_NEAR (b.getRight(), i.bounds.getRight(), i.tolerance) << i.name;
        EXPECT_NEAR (b.getBottom(), i.bounds.getBottom(), i.tolerance) << i.name;
        EXPECT_TRUE (p.isUsingNonZeroWinding()) << i.name;
        // One closed sub-path is enough to count as closed; the two chevrons must have none.
        EXPECT_EQ (countElements (p, juce::Path::Iterator::closePath) > 0, i.closed) << i.name;
    }
}

TEST (BaseIcons, BlobsAreTheEncodedSources)
{
    for (const auto& i : icons)
    {
        juce::Path source;
        source.restoreFromString (sourceText (i.name));
        // Without this, an unreadable source would show up only as a size mismatch.
        ASSERT_FALSE (source.isEmpty()) << i.name;

        juce::MemoryOutputStream expected;
        source.writePathToStream (expected);
        // The blobs end in two zero bytes beyond what JUCE writes, so the expected data gets them
        // too.
        expected.writeShort (0);

        // Has to stop on a mismatch, because memcmp over i.size bytes could otherwise read past
        // the end of the expected data.
        ASSERT_EQ (expected.getDataSize(), i.size) << i.name;
        EXPECT_EQ (std::memcmp (expected.getData(), i.blob, i.size), 0) << i.name;
    }
}

TEST (BaseIcons, TheGivenChevronsAreExact)
{
    // svgRight: from (1, 15) to (7, 8.00003) and on to (1, 1); svgMenuArrow the same turned down.
    const auto right = ZyIconPath::load (ZyIcons::svgRight);
    // One byte for the winding rule, 9 for the move (marker and two floats), 25 for each of the
    // two cubics, an end marker and the two zero bytes: 1 + 9 + 50 + 1 + 2 = 63.
    EXPECT_EQ (sizeof (ZyIcons::svgRight), 63u);
    EXPECT_EQ (countElements (right, juce::Path::Iterator::cubicTo), 2);
    EXPECT_TRUE (right.getPointAlongPath (0.0f).getDistanceFrom ({ 1.0f, 15.0f }) < 1e-4f);
    EXPECT_TRUE (right.getPointAlongPath (right.getLength()).getDistanceFrom ({ 1.0f, 1.0f }) < 1e-3f);

    const auto down = ZyIconPath::load (ZyIcons::svgMenuArrow);
    EXPECT_EQ (sizeof (ZyIcons::svgMenuArrow), 63u);
    EXPECT_TRUE (down.getPointAlongPath (0.0f).getDistanceFrom ({ 15.0f, 1.0f }) < 1e-4f);
    // Both arms are equally long, so the point halfway along the path is the tip.
    EXPECT_TRUE (down.getPointAlongPath (down.getLength() * 0.5f).getDistanceFrom ({ 8.0f, 7.0f }) < 0.05f);
}

TEST (BaseIcons, FilledShapesHaveTheirHolesAndArms)
{
    const auto info = ZyIconPath::load (ZyIcons::infoSvgData);
    EXPECT_TRUE (info.contains (200.0f, 460.0f));    // the disc
    EXPECT_FALSE (info.contains (522.0f, 262.0f));   // the dot of the i
    EXPECT_FALSE (info.contains (457.0f, 500.0f));   // its stem
    // Disc, dot and stem. With non-zero winding the inner two are holes only because they run the
    // opposite way round to the disc.
    EXPECT_EQ (countElements (info, juce::Path::Iterator::closePath), 3);

    const auto drag = ZyIconPath::load (ZyIcons::svgDd);
    EXPECT_EQ (countElements (drag, juce::Path::Iterator::closePath), 1);
    // The outline spans 2 to 18 across and 3 to 19 down; these are its centre and a point one unit
    // inside each end.
    for (auto [x, y] : { std::pair { 10.0f, 11.0f }, { 10.0f, 4.0f }, { 10.0f, 18.0f }, { 3.0f, 11.0f }, { 17.0f, 11.0f } })
        EXPECT_TRUE (drag.contains (x, y)) << x << "," << y;
    EXPECT_FALSE (drag.contains (4.0f, 5.0f));  // between two arms

    const auto tick = ZyIconPath::load (ZyIcons::svgTick);
    EXPECT_TRUE (tick.contains (8.0f, 14.2f));   // the corner
    EXPECT_FALSE (tick.contains (10.0f, 8.0f));  // inside the V

    const auto fitted = ZyIconPath::fitted (tick, { 168.0f, 4.0f, 12.0f, 27.0f });
    // The tick is about 14.14 by 10, so the width decides the scale: 12 / 14.14 = 0.85, which
    // makes it about 8.5 high, centred in the box at 4 + 27 / 2 = 17.5.
    EXPECT_NEAR (fitted.getBounds().getWidth(), 12.0f, 1e-3f);
    EXPECT_NEAR (fitted.getBounds().getCentreY(), 17.5f, 1e-3f);
    // An empty path has no size to scale from, and the result is then the identity transform.
    EXPECT_TRUE (ZyIconPath::fitInto ({}, { 0, 0, 10, 10 }).isIdentity());
}

TEST (BaseIcons, SnapshotOfTheIcons)
{
    const auto image = gui_test::paint (6 * 70, 70, [] (juce::Graphics& g)
    {
        int x = 0;
        for (const auto& i : icons)
        {
            const auto p = load (i);
            // A 60-unit box with a margin of 5 on each side makes up the 70-unit cell.
            const auto box = juce::Rectangle<float> (static_cast<float> (x) + 5.0f, 5.0f, 60.0f, 60.0f);
            g.setColour (juce::Colours::white);
            // Filling an open chevron would join its ends with a straight edge and paint a solid
            // shape, so it is stroked.
            if (i.closed)
                g.fillPath (p, ZyIconPath::fitInto (p, box));
            else
                g.strokePath (p, juce::PathStrokeType (0.5f), ZyIconPath::fitInto (p, box));
            x += 70;
        }
    }, juce::Colours::black);
    const gui_test::ImageOnFailure keep (image, "base-icons");

    // Shows only that something visible landed in the cell; the shapes are covered by the tests
    // above.
    for (int cell = 0; cell < 6; ++cell)
        EXPECT_GT (gui_test::countPixels (image, { cell * 70, 0, 70, 70 }, gui_test::differsFrom (juce::Colours::black)), 20) << cell;
}
