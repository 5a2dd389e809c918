/*
 * Draws the icons and text outlines onto one image, saves it and two magnified halves, and counts
 * the cells that stayed empty. icon and label turn stored path data into an Item, Grid hands out
 * the cells, and draw fits an Item into its box and looks for ink there. The variable top carries
 * the vertical position from one block to the next, so the blocks depend on their order.
 */
#include <gtest/gtest.h>

#include "gui/GuiTestSupport.h"
#include "gui/skins/clkTxts.h"
#include "gui/skins/numbTxts.h"
#include "gui/skins/swgTxts.h"
#include "resources/SkinIcons.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A contact sheet of the skins' artwork at the sizes the painters draw it, written where the
// test images go (gui_test::imageFolder, "...-skin-artwork.png") for a person to look at.
// The test itself only checks that every cell received ink.
namespace
{
    // stroked marks line drawings, which are drawn as an outline instead of being filled.
    struct Item
    {
        juce::Path path;
        bool stroked;
    };

    // N is deduced from the array itself, so this needs the real array; a pointer would have lost
    // the length.
    template <size_t N>
    Item icon (const unsigned char (&data)[N], bool stroked = false)
    {
        Item item { {}, stroked };
        item.path.loadPathFromData (data, N);
        return item;
    }

    Item label (const juce::String& outline)
    {
        Item item { {}, false };
        item.path.restoreFromString (outline);
        item.path.closeSubPath();
        return item;
    }

    std::vector<Item> icons()
    {
        using namespace ZyIcons;
        return { icon (svgLeft), icon (svgCross), icon (svgQuestion), icon (svgKey), icon (svgSlide),
                 icon (svgForeBackArrow), icon (svgForeBackArrow2), icon (svgDice), icon (svgLock), icon (svgMenu),
                 icon (svgPen), icon (svgClose), icon (svgGen), icon (svgPower), icon (svgStpLck), icon (saveSvgData),
                 icon (heartSvgData), icon (svgUndo), icon (svgRedo), icon (svgSmile), icon (svgSmile2),
                 icon (svgDir5), icon (svgDir6), icon (arrowLeftSvgData, true), icon (arrowRightSvgData, true),
                 icon (svgDir1, true), icon (svgDir2, true), icon (svgDir3, true), icon (svgDir4, true),
                 icon (svgUpDown, true), icon (svgArwUp, true), icon (svgArwDwn, true), icon (svgLftArw, true),
                 icon (svgRhtArw, true), icon (svgNum1), icon (svgNum2), icon (svgNum3), icon (svgNum4),
                 icon (svgNum5), icon (svgNum6), icon (svgNum7), icon (svgNum8), icon (svgNum9), icon (svgNum10),
                 icon (svgNum11), icon (svgNum12), icon (svgNum13), icon (svgNum14), icon (svgNum15), icon (svgNum16) };
    }

    // Draws the item fitted into box and tells whether anything landed in it.
    bool draw (juce::Image& image, const Item& item, juce::Rectangle<float> box)
    {
        {
            // The inner block ends the Graphics before the pixels are read, so the drawing is
            // complete by then.
            juce::Graphics g (image);
            // Works on a copy, since the same item is drawn again at other sizes. Scaling comes
            // before stroking, so the line stays 1 pixel wide at every size.
            auto p = item.path;
            p.applyTransform (p.getTransformToScaleToFit (box, true, juce::Justification::centred));
            g.setColour (juce::Colour (0xffcccccc));
            if (item.stroked)
                g.strokePath (p, juce::PathStrokeType (1.0f));
            else
                g.fillPath (p);
        }
        // Limited to the image, so a box lying wholly outside it counts as empty.
        const auto area = box.getSmallestIntegerContainer().getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getRed() > 0x60)
                    return true;
        return false;
    }
}

// Places cells of one size row by row across the sheet.
struct Grid
{
    float width, cellW, cellH, x = 0, y;

    juce::Rectangle<float> next()
    {
        // Wraps before placing, so a full last row adds no blank one. With 25-pixel cells, 40 fit
        // into 1024, and the 41st would end at 1025.
        if (x + cellW > width)
        {
            x = 0;
            y += cellH;
        }
        juce::Rectangle<float> cell { x, y, cellW, cellH };
        x += cellW;
        return cell;
    }

    float end() const { return y + cellH; }
};

TEST (SkinArtwork, ContactSheetShowsEveryIconAndLabel)
{
    const auto items = icons();
    std::vector<juce::String> labels;
    for (auto& t : numbTxts) labels.push_back (t);
    for (auto& t : swgTxts) labels.push_back (t);
    for (auto& t : clkTxts) labels.push_back (t);

    const float width = 1024;
    // The height is a generous guess made before the rows are known; the assertion after the
    // labels catches a sheet that outgrows it.
    juce::Image image (juce::Image::ARGB, (int) width, 1900, true);
    juce::Graphics (image).fillAll (juce::Colour (0xff27282c));
    int empty = 0;
    float top = 4;

    // icons at the box sizes the painters use, and large
    for (const float size : { 13.0f, 16.0f, 20.0f, 48.0f })
    {
        Grid grid { width, size + 12, size + 12, 0, top };
        for (auto& item : items)
            if (! draw (image, item, grid.next().withSizeKeepingCentre (size, size)))
                ++empty;
        top = grid.end() + 8;
    }

    // the pattern slots' numbers 13 high, then every label 26 high as the value boxes draw it
    Grid slots { width, 34, 21, 0, top };
    for (int n = 0; n <= 12; ++n)
        if (! draw (image, label (numbTxts[(size_t) n]), slots.next().withSizeKeepingCentre (30, 13)))
            ++empty;
    top = slots.end() + 8;

    Grid boxes { width, 64, 32, 0, top };
    for (auto& outline : labels)
        if (! draw (image, label (outline), boxes.next().withSizeKeepingCentre (60, 26)))
            ++empty;
    ASSERT_LE (boxes.end(), (float) image.getHeight());

    const auto sheet = image.getClippedImage ({ 0, 0, image.getWidth(), (int) boxes.end() + 4 });
    ASSERT_TRUE (gui_test::savePng (sheet, "skin-artwork").existsAsFile());

    // the small sizes again, magnified pixel for pixel, in two halves
    for (int half = 0; half < 2; ++half)
    {
        // top still marks where the label boxes begin, so the zoom covers the icons and slot
        // numbers but not the labels.
        const auto small = image.getClippedImage ({ half * 512, 0, 512, (int) top });
        juce::Image zoom (juce::Image::ARGB, small.getWidth() * 3, small.getHeight() * 3, true);
        {
            juce::Graphics g (zoom);
            // Low quality avoids smoothing, so a source pixel stays a sharp 3 by 3 block.
            g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
            g.drawImage (small, zoom.getBounds().toFloat());
        }
        ASSERT_TRUE (gui_test::savePng (zoom, half == 0 ? "skin-artwork-zoom-left" : "skin-artwork-zoom-right").existsAsFile());
    }
    // Checked last, so the pictures are already saved when a cell turns out empty.
    EXPECT_EQ (empty, 0);
}
