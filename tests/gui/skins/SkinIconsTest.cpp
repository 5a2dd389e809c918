/*
 * Checks the icon outlines that ZyIcons holds as byte arrays. The icons table pairs each array
 * with its expected bounds and the way it is drawn, and three of the tests walk it, loading the
 * entry into a path or rebuilding its bytes from the outline source. The last test loads a single
 * icon directly, twice, to pin down what repeated loading does. An icon added to the table
 * therefore also needs a source file of the same name.
 */
#include <gtest/gtest.h>

#include "resources/SkinIcons.h"

#include <juce_graphics/juce_graphics.h>

#include <cstring>

namespace
{
    // Points at the array without owning or copying it, so the array must outlive the Blob.
    struct Blob
    {
        const unsigned char* data;
        size_t size;
    };

    // Taking the array by reference lets N be deduced from its type, so the size covers the whole
    // array, trailing zero bytes included. A plain pointer does not compile here, which keeps a
    // pointer's own size from being used by mistake.
    template <size_t N>
    Blob blob (const unsigned char (&data)[N])
    {
        return { data, N };
    }

    // Selects the closing rule an icon is held to: filled needs each sub-path closed, stroked
    // needs none closed.
    enum class Drawn { filled, stroked };

    struct IconCase
    {
        // More than a label: sourceText() appends ".path" to it to find the outline source, so it
        // must match that file's name.
        const char* name;
        Blob blob;
        juce::Rectangle<float> bounds; // as loaded, control points included
        Drawn drawn;
    };

    // Converts two opposite corners to the position and size that Rectangle stores: (8, 6, 15.41,
    // 18) becomes x 8, y 6, width 7.41, height 12.
    juce::Rectangle<float> corners (float x0, float y0, float x1, float y1)
    {
        return { x0, y0, x1 - x0, y1 - y0 };
    }

    // Names, bounds and drawing of every icon the skins draw.
    const IconCase icons[] = {
        { "svgLeft", blob (ZyIcons::svgLeft), corners (8, 6, 15.41f, 18), Drawn::filled },
        { "svgCross", blob (ZyIcons::svgCross), corners (5, 5, 19, 19), Drawn::filled },
        { "svgQuestion", blob (ZyIcons::svgQuestion), corners (6.54f, 3, 17.88f, 22), Drawn::filled },
        { "svgKey", blob (ZyIcons::svgKey), corners (5.83f, 5.83f, 34.17f, 34.17f), Drawn::filled },
        { "svgSlide", blob (ZyIcons::svgSlide), corners (4, 4, 19, 21), Drawn::filled },
        { "svgForeBackArrow", blob (ZyIcons::svgForeBackArrow), corners (3, 5, 21, 19), Drawn::filled },
        { "svgForeBackArrow2", blob (ZyIcons::svgForeBackArrow2), corners (3, 4, 21, 20), Drawn::filled },
        { "svgDice", blob (ZyIcons::svgDice), corners (0, 0, 14, 14), Drawn::filled },
        { "svgLock", blob (ZyIcons::svgLock), corners (0, 0, 14, 16), Drawn::filled },
        { "svgMenu", blob (ZyIcons::svgMenu), corners (0.59f, 0, 2.59f, 12), Drawn::filled },
        { "svgPen", blob (ZyIcons::svgPen), corners (1.5f, 2.48f, 18.14f, 18), Drawn::filled },
        { "svgClose", blob (ZyIcons::svgClose), corners (0.91f, 0.91f, 11.06f, 11.09f), Drawn::filled },
        { "svgGen", blob (ZyIcons::svgGen), corners (2, 1.5f, 18, 18.5f), Drawn::filled },
        { "svgPower", blob (ZyIcons::svgPower), corners (2.86f, 3, 21, 21.15f), Drawn::filled },
        { "svgStpLck", blob (ZyIcons::svgStpLck), corners (0.59f, 0, 14.59f, 16), Drawn::filled },
        { "saveSvgData", blob (ZyIcons::saveSvgData), corners (8, 8, 40, 40), Drawn::filled },
        { "heartSvgData", blob (ZyIcons::heartSvgData), corners (6, 7.3f, 42, 38.35f), Drawn::filled },
        { "svgUndo", blob (ZyIcons::svgUndo), corners (0.09f, -0.37f, 18.28f, 14.52f), Drawn::filled },
        { "svgRedo", blob (ZyIcons::svgRedo), corners (0.9f, 2.63f, 19.09f, 17.52f), Drawn::filled },
        { "arrowLeftSvgData", blob (ZyIcons::arrowLeftSvgData), corners (0.59f, 0.5f, 6.59f, 14.5f), Drawn::stroked },
        { "arrowRightSvgData", blob (ZyIcons::arrowRightSvgData), corners (0.59f, 0.5f, 6.59f, 14.5f), Drawn::stroked },
        { "svgSmile", blob (ZyIcons::svgSmile), corners (0.25f, 0.75f, 13.75f, 11.25f), Drawn::filled },
        { "svgSmile2", blob (ZyIcons::svgSmile2), corners (0.41f, 0, 15.57f, 12.07f), Drawn::filled },
        { "svgDir1", blob (ZyIcons::svgDir1), corners (0, 1, 20, 17), Drawn::stroked },
        { "svgDir2", blob (ZyIcons::svgDir2), corners (1, 1, 21, 17), Drawn::stroked },
        { "svgDir3", blob (ZyIcons::svgDir3), corners (1.5f, 1, 18.5f, 19), Drawn::stroked },
        { "svgDir4", blob (ZyIcons::svgDir4), corners (0.77f, 1, 23.23f, 19), Drawn::stroked },
        { "svgDir5", blob (ZyIcons::svgDir5), corners (5, 3, 16.65f, 18), Drawn::filled },
        { "svgDir6", blob (ZyIcons::svgDir6), corners (5, 3, 18.27f, 18), Drawn::filled },
        { "svgUpDown", blob (ZyIcons::svgUpDown), corners (5, 3, 15, 17), Drawn::stroked },
        { "svgArwUp", blob (ZyIcons::svgArwUp), corners (0.5f, 0, 10.5f, 5), Drawn::stroked },
        { "svgArwDwn", blob (ZyIcons::svgArwDwn), corners (0.5f, 1, 10.5f, 6), Drawn::stroked },
        { "svgLftArw", blob (ZyIcons::svgLftArw), corners (0, 1, 6, 15), Drawn::stroked },
        { "svgRhtArw", blob (ZyIcons::svgRhtArw), corners (1, 1, 7, 15), Drawn::stroked },
        { "svgNum1", blob (ZyIcons::svgNum1), corners (4.21f, 3.4f, 8.62f, 16), Drawn::filled },
        { "svgNum2", blob (ZyIcons::svgNum2), corners (3.99f, 3.18f, 12, 16), Drawn::filled },
        { "svgNum3", blob (ZyIcons::svgNum3), corners (4.77f, 3.4f, 13.05f, 16.22f), Drawn::filled },
        { "svgNum4", blob (ZyIcons::svgNum4), corners (4.23f, 3.4f, 13.77f, 16), Drawn::filled },
        { "svgNum5", blob (ZyIcons::svgNum5), corners (4.86f, 3.4f, 13.14f, 16.22f), Drawn::filled },
        { "svgNum6", blob (ZyIcons::svgNum6), corners (4.77f, 3.4f, 13.23f, 16.22f), Drawn::filled },
        { "svgNum7", blob (ZyIcons::svgNum7), corners (4.95f, 3.4f, 12.69f, 16), Drawn::filled },
        { "svgNum8", blob (ZyIcons::svgNum8), corners (4.79f, 3.18f, 13.21f, 16.22f), Drawn::filled },
        { "svgNum9", blob (ZyIcons::svgNum9), corners (4.77f, 3.18f, 13.23f, 16), Drawn::filled },
        { "svgNum10", blob (ZyIcons::svgNum10), corners (4.54f, 3.18f, 20.83f, 16.22f), Drawn::filled },
        { "svgNum11", blob (ZyIcons::svgNum11), corners (4.15f, 3.4f, 14.68f, 16), Drawn::filled },
        { "svgNum12", blob (ZyIcons::svgNum12), corners (4.48f, 3.18f, 19.06f, 16), Drawn::filled },
        { "svgNum13", blob (ZyIcons::svgNum13), corners (4.44f, 3.4f, 19.11f, 16.22f), Drawn::filled },
        { "svgNum14", blob (ZyIcons::svgNum14), corners (3.99f, 3.4f, 19.83f, 16), Drawn::filled },
        { "svgNum15", blob (ZyIcons::svgNum15), corners (4.35f, 3.4f, 19.2f, 16.22f), Drawn::filled },
        { "svgNum16", blob (ZyIcons::svgNum16), corners (4.44f, 3.4f, 19.29f, 16.22f), Drawn::filled },
    };

    // Starts from a new path each time, because loadPathFromData adds to what the path already
    // holds.
    juce::Path load (const Blob& b)
    {
        juce::Path p;
        p.loadPathFromData (b.data, b.size);
        return p;
    }

    // The outline source the blob was encoded from (path-string text, '#' lines are comments).
    juce::String sourceText (const char* name)
    {
        const auto file = juce::File (TAMSEL_SOURCE_DIR).getChildFile ("src/resources/icons/skins")
                              .getChildFile (juce::String (name) + ".path");
        juce::StringArray lines;
        // A file that can't be read leaves lines empty, so the returned text is empty too and the
        // caller's isNotEmpty check reports it.
        file.readLines (lines);
        juce::String text;
        // The space after each line keeps its last number apart from the first one of the next
        // line; without it "12" and "5" would join as "125".
        for (auto& line : lines)
            if (! line.trimStart().startsWithChar ('#'))
                text << line << ' ';
        return text;
    }

    struct SubPaths
    {
        int count = 0, closed = 0;
        // Covers the end of the path as well as each new start, and stays true for an empty path,
        // so count has to be checked too.
        bool closedBeforeEveryStart = true;
    };

    // Walks the elements with one flag for "a sub-path is open". Equal counts alone prove little:
    // start, start, close, close gives count 2 and closed 2, but the second start finds the first
    // still open and clears closedBeforeEveryStart.
    SubPaths subPaths (const juce::Path& p)
    {
        SubPaths s;
        bool open = false;
        for (juce::Path::Iterator it (p); it.next();)
        {
            if (it.elementType == juce::Path::Iterator::startNewSubPath)
            {
                if (open)
                    s.closedBeforeEveryStart = false;
                ++s.count;
                open = true;
            }
            else if (it.elementType == juce::Path::Iterator::closePath)
            {
                ++s.closed;
                open = false;
            }
        }
        // No start follows the last sub-path, so the loop can't notice that it was left open.
        if (open)
            s.closedBeforeEveryStart = false;
        return s;
    }
}

TEST (SkinIcons, EveryIconLoadsWithItsBoundsAndNonZeroWinding)
{
    for (auto& icon : icons)
    {
        SCOPED_TRACE (icon.name);
        const auto path = load (icon.blob);
        // A fatal check: it ends the whole test at the first empty icon, so later entries are not
        // examined.
        ASSERT_FALSE (path.isEmpty());
        EXPECT_TRUE (path.isUsingNonZeroWinding());

        // The four edges are compared, not the size, so a failure names the side that moved. The
        // tolerance of 0.01 absorbs the two-decimal rounding of the table.
        const auto b = path.getBounds();
        EXPECT_NEAR (b.getX(), icon.bounds.getX(), 0.01f);
        EXPECT_NEAR (b.getY(), icon.bounds.getY(), 0.01f);
        EXPECT_NEAR (b.getRight(), icon.bounds.getRight(), 0.01f);
        EXPECT_NEAR (b.getBottom(), icon.bounds.getBottom(), 0.01f);
    }
}

TEST (SkinIcons, FilledIconsAreClosedAndStrokedOnesOpen)
{
    for (auto& icon : icons)
    {
        SCOPED_TRACE (icon.name);
        const auto s = subPaths (load (icon.blob));
        // An empty path would otherwise pass both branches below, with 0 closed of 0.
        ASSERT_GT (s.count, 0);
        if (icon.drawn == Drawn::filled)
        {
            EXPECT_EQ (s.closed, s.count);
            EXPECT_TRUE (s.closedBeforeEveryStart);
        }
        else
        {
            // A close element would make the stroke draw an extra line back to the start.
            EXPECT_EQ (s.closed, 0);
        }
    }
}

TEST (SkinIcons, BlobIsTheEncodedSourceWithTwoTrailingZeroBytes)
{
    for (auto& icon : icons)
    {
        SCOPED_TRACE (icon.name);
        const auto text = sourceText (icon.name);
        ASSERT_TRUE (text.isNotEmpty());

        juce::Path source;
        source.restoreFromString (text);
        juce::MemoryOutputStream expected;
        source.writePathToStream (expected);
        // The path writer ends with its 'e' marker; the arrays carry two zero bytes after it, so
        // these are added before comparing.
        expected.writeByte (0);
        expected.writeByte (0);

        // Must be fatal and come first: memcmp reads blob.size bytes from both buffers and would
        // run past the shorter one.
        ASSERT_EQ (icon.blob.size, expected.getDataSize());
        EXPECT_EQ (0, std::memcmp (icon.blob.data, expected.getData(), icon.blob.size));
        // 'n' is JUCE's marker for non-zero winding.
        EXPECT_EQ (icon.blob.data[0], 'n');
        // The last two indices hold the zero bytes, so size - 3 is the 'e' that ends the path
        // data.
        EXPECT_EQ (icon.blob.data[icon.blob.size - 3], 'e');
    }
}

TEST (SkinIcons, MenuIsThreeDotsAndLoadingAgainAddsToThePath)
{
    juce::Path p;
    p.loadPathFromData (ZyIcons::svgMenu, sizeof (ZyIcons::svgMenu));
    // Has to be taken before the second load, after which the same path holds 6 sub-paths instead
    // of 3.
    const auto once = subPaths (p).count;
    p.loadPathFromData (ZyIcons::svgMenu, sizeof (ZyIcons::svgMenu));
    EXPECT_EQ (once, 3);
    EXPECT_EQ (subPaths (p).count, 2 * once);
}
