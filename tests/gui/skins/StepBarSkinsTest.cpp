/*
 * Paints sliders with the step skins and reads single pixels or counts matching ones in the
 * result. Each test builds a Step for one skin class, sets the widget properties and enabled state
 * that the skin reacts to, renders it to an image and compares that with geometry worked out by
 * hand. Properties and state must be set before rendering, since the image is a snapshot. Sample
 * points are kept away from partly covered edge pixels, so changing a widget size means working
 * out the coordinates again.
 */
#include "gui/skins/SkinTestSupport.h"

namespace
{
    using skin_test::pixelIs;
    using skin_test::pixelIsClear;

    // The default thumb colour of a Step, and so the expected bar colour wherever a test passes no
    // other.
    const juce::Colour lane { 0xff90d08d };
    const juce::Colour disabledBar { 0xff373a40 };
    // The same colour as the "bgc" string "ff27282c" used below; the two must change together.
    const juce::Colour stepFill { 0xff27282c };

    using StepBars = gui_test::GuiTest;

    // A linear style: JUCE frames the bar styles in the text-box outline colour itself.
    template <typename Skin>
    struct Step : skin_test::SkinnedSlider<Skin>
    {
        // The range always starts at 0, and the slider clamps the value into it: -0.4 with an end
        // of 1 is stored as 0. A test that needs a negative value has to widen the range
        // afterwards.
        Step (int w, int h, double end, double value, juce::Colour thumb = lane)
            : skin_test::SkinnedSlider<Skin> (w, h, juce::Slider::LinearVertical, 0.0, end, value)
        {
            this->widget.setColour (juce::Slider::thumbColourId, thumb);
        }

        // Properties are stored as var, so a test can pass a number or a string under the same
        // name.
        void set (const char* name, const juce::var& v)  { this->properties().set (name, v); }
    };
}

// Ends below 1 are treated as 1, which is why 0.5 of 0.5 fills half the height (top 50) and not
// all of it. With an end of 127, 63.5 also gives (1 - 0.5) x 100 = 50. A value of 0 would give row
// 100, just outside the image, and is held at 99.
TEST_F (StepBars, BarRisesFromTheBottomInUnitsOfTheRangeEndAndIsNeverBelowOnePixel)
{
    // The bar's top row is (1 - v / max (end, 1)) x H, at most H - 1.
    const struct { double end, value; int top; } cases[] = {
        { 1.0, 0.0, 99 },    { 1.0, 1.0, 0 },    { 1.0, 0.25, 75 }, { 127.0, 127.0, 0 },
        { 127.0, 0.0, 99 },  { 127.0, 63.5, 50 }, { 0.5, 0.5, 50 }, { 1.0, -0.4, 99 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + " of " + juce::String (c.end));
        Step<ZyCLAF_MSlider> step (40, 100, c.end, c.value);
        const auto image = step.render();
        const gui_test::ImageOnFailure keep (image, "step-bar");

        EXPECT_TRUE (pixelIs (image, 20, c.top, lane));
        EXPECT_TRUE (pixelIs (image, 20, 99, lane));
        // A full bar starts at row 0 and has no row above it to check.
        if (c.top > 0)
        {
            EXPECT_TRUE (pixelIsClear (image, 20, c.top - 1));
        }
        // square bottom corners (a one-pixel bar has room only for half-pixel corners)
        if (c.top < 90)
        {
            EXPECT_TRUE (pixelIs (image, 0, 99, lane));
            EXPECT_TRUE (pixelIs (image, 39, 99, lane));
        }
    }
}

TEST_F (StepBars, FullBarHasRoundedTopCornersOverTheStepFill)
{
    Step<ZyCLAF_MSlider> step (40, 100, 1.0, 1.0);
    // Gives the rounded corners something opaque to blend with; on the bare transparent image the
    // alpha check below would fail.
    step.set ("bgc", "ff27282c");
    const auto image = step.render();
    const gui_test::ImageOnFailure keep (image, "full-step-bar");

    EXPECT_TRUE (pixelIs (image, 20, 0, lane));
    EXPECT_FALSE (pixelIs (image, 0, 0, lane));
    EXPECT_FALSE (pixelIs (image, 39, 0, lane));
    // the corner lets the step fill through: opaque, between fill and lane colour
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 255);

    // At value 0 only the bottom row belongs to the bar, so the middle of the image shows the
    // plain fill.
    Step<ZyCLAF_MSlider> low (40, 100, 1.0, 0.0);
    low.set ("bgc", "ff27282c");
    const auto lowImage = low.render();
    EXPECT_TRUE (pixelIs (lowImage, 20, 50, stepFill));
    EXPECT_TRUE (pixelIs (lowImage, 20, 99, lane));
}

TEST_F (StepBars, DisabledBarIsGreyAndNeverShowsTheValueText)
{
    Step<ZyCLAF_MSlider> step (60, 100, 1.0, 0.5);
    step->textFromValueFunction = [] (double) { return juce::String ("888"); };
    // With these two properties an enabled step shows its text, so here only the disabled state
    // can keep it away.
    step.set ("mouseover", 1);
    step.set ("mousedown", 1);
    step->setEnabled (false);
    const auto image = step.render();
    const gui_test::ImageOnFailure keep (image, "disabled-step-bar");

    EXPECT_TRUE (pixelIs (image, 30, 60, disabledBar));
    // The bar of value 0.5 starts at y 50; stopping at 48 leaves its edge out, so a pixel found
    // here could only come from text.
    EXPECT_EQ (gui_test::countPixels (image, { 0, 0, 60, 48 }, gui_test::notTransparent()), 0);
}

TEST_F (StepBars, ValueTextOnlyWhileTheStepUnderThePointerIsDragged)
{
    // Both properties and an enabled slider are needed. The fifth case shows that the string "1"
    // and the double 1.0 count as set, just like the integer.
    const struct { juce::var over, down; bool enabled, shows; } cases[] = {
        { 1, 1, true, true }, { 0, 1, true, false }, { 1, 0, true, false }, { {}, {}, true, false },
        { "1", 1.0, true, true }, { 1, 1, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.over.toString() + "/" + c.down.toString() + (c.enabled ? "" : " disabled"));
        Step<ZyCLAF_MSlider> step (60, 100, 1.0, 0.5);
        step->textFromValueFunction = [] (double) { return juce::String ("888"); };
        // A void entry leaves the property absent, which is a different case from a property set
        // to 0.
        if (! c.over.isVoid())
            step.set ("mouseover", c.over);
        if (! c.down.isVoid())
            step.set ("mousedown", c.down);
        step->setEnabled (c.enabled);
        const auto image = step.render();
        const gui_test::ImageOnFailure keep (image, "step-value-text");

        // The text box is (5, 2, W - 27, 22): above the bar, so the text is in the bar colour.
        const auto inBox = gui_test::countPixels (image, { 5, 2, 33, 22 }, gui_test::notTransparent());
        // More than 40 painted pixels count as visible text, and comparing with shows tests both
        // directions in one line.
        EXPECT_EQ (inBox > 40, c.shows) << inBox;
        // This strip below the box and the next one to its right must stay empty, so the text does
        // not spill out. Both end at y 48, short of the bar.
        EXPECT_EQ (gui_test::countPixels (image, { 0, 26, 60, 22 }, gui_test::notTransparent()), 0);
        EXPECT_EQ (gui_test::countPixels (image, { 39, 0, 21, 48 }, gui_test::notTransparent()), 0);
        if (c.shows)
        {
            // Only the solid inside of the glyphs matches the colour this closely, not their
            // blended edges, hence a lower limit than for the total.
            EXPECT_GT (gui_test::countPixels (image, { 5, 2, 33, 22 }, gui_test::near (lane, 2)), 20);
        }
    }
}

TEST_F (StepBars, ValueTextCrossingTheBarTopTakesTheStateColourInsideTheBar)
{
    // H 30, value 0.6: the bar starts at y 12, across the middle of the text.
    for (const auto playing : { false, true })
    {
        SCOPED_TRACE (playing ? "playing" : "under the pointer");
        Step<ZyCLAF_MSlider> step (60, 30, 1.0, 0.6);
        step->textFromValueFunction = [] (double) { return juce::String ("888"); };
        step.set ("mouseover", 1);
        step.set ("mousedown", 1);
        step.set ("isplay", playing ? 1 : 0);
        const auto image = step.render();
        const gui_test::ImageOnFailure keep (image, "step-value-text-split");

        const auto inside = playing ? juce::Colour (0xff3b3f45) : juce::Colour (0xff2c2e33);
        // The samples cover rows 13 to 23 inside the bar and 0 to 10 above it. Rows 11 and 12,
        // next to the bar's top edge, are left out.
        EXPECT_GT (gui_test::countPixels (image, { 5, 13, 33, 11 }, gui_test::near (inside, 2)), 10);
        // The bar itself starts at y 12, so lane-coloured pixels up here can only be text.
        EXPECT_GT (gui_test::countPixels (image, { 5, 0, 33, 11 }, gui_test::near (lane, 2)), 10);
        EXPECT_EQ (gui_test::countPixels (image, { 5, 0, 33, 11 }, gui_test::near (inside, 2)), 0);
    }
}

TEST_F (StepBars, BipolarBarGrowsFromTheMiddleLine)
{
    // H 101: the middle line H/2 - 0.5 is the pixel row 50; 0.75 spans y 25.25 to 50.5,
    // 0.25 spans 50.5 to 75.75 and 0 the whole lower half.
    const struct { double value; int from, to; bool roundTop; } cases[] = {
        { 0.5, 50, 50, false }, { 0.75, 26, 49, true }, { 0.25, 51, 74, false }, { 0.0, 51, 100, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        Step<ZyCLAF_MSliderTp> step (40, 101, 1.0, c.value);
        const auto image = step.render();
        const gui_test::ImageOnFailure keep (image, "bipolar-bar");

        EXPECT_TRUE (pixelIs (image, 20, c.from, lane, 3));
        EXPECT_TRUE (pixelIs (image, 20, c.to, lane, 3));
        if (c.from > 0)
        {
            // Two rows away, not one, because the neighbouring row may be partly covered: for
            // 0.75, row 25 is blended and row 24 is clear.
            EXPECT_TRUE (pixelIsClear (image, 20, c.from - 2));
        }
        if (c.to < 100)
        {
            EXPECT_TRUE (pixelIsClear (image, 20, c.to + 2));
        }
        // At 0.5 the bar is a single line, with no separate ends to compare.
        if (c.from != c.to)
        {
            // rounded corners at the value line, square ones at the middle
            const auto valueEnd = c.roundTop ? c.from : c.to;
            const auto middle = c.roundTop ? c.to : c.from;
            // At value 0 the bar ends on the image's last row, and its corners there are left
            // unchecked.
            if (valueEnd != 100)
            {
                EXPECT_FALSE (pixelIs (image, 0, valueEnd, lane, 3));
            }
            EXPECT_TRUE (pixelIs (image, 0, middle, lane, 3));
        }
    }
}

TEST_F (StepBars, BipolarValueTextSplitsAtTheSliderPosition)
{
    Step<ZyCLAF_MSliderTp> step (60, 30, 1.0, 0.9);
    step->textFromValueFunction = [] (double) { return juce::String ("888"); };
    step.set ("mouseover", 1);
    step.set ("mousedown", 1);

    auto& slider = step.widget;
    const auto image = gui_test::paint (60, 30, [&] (juce::Graphics& g)
    {
        // Calls the painter directly so that position and value disagree: the position is 12,
        // while 0.9 of a height of 30 would put the edge at y 3. The text colour must change at
        // 12, which shows that the split follows the position passed in.
        step.skin->drawLinearSlider (g, 0, 0, 60, 30, 12.0f, 0.0f, 0.0f, juce::Slider::LinearBarVertical, slider);
    });
    const gui_test::ImageOnFailure keep (image, "bipolar-value-text");

    const juce::Colour inside (0xff2c2e33);
    EXPECT_GT (gui_test::countPixels (image, { 5, 13, 33, 11 }, gui_test::near (inside, 2)), 10);
    EXPECT_EQ (gui_test::countPixels (image, { 5, 0, 33, 11 }, gui_test::near (inside, 2)), 0);
    EXPECT_GT (gui_test::countPixels (image, { 5, 0, 33, 11 }, gui_test::near (lane, 2)), 10);
}

TEST_F (StepBars, ProbabilityTrianglesShareTheStepAboutTheMiddleLine)
{
    // W 40, H 100, thumb alpha 0xb2: the upper triangle spans v x W from y 49.5 up to
    // 50 - 50 v, the lower one (1 - v) x W from 50.5 down to 50 + 50 (1 - v).
    const auto thumb = lane.withAlpha ((juce::uint8) 0xb2);
    const auto lower = juce::Colour (0xb2ffe484);
    const auto half = juce::Colour (0xb2f6c481);
    // Equal shares give both triangles the same colour, unequal ones a colour each. Playing raises
    // the alpha from 0xb2 to 0xcc, and a disabled step uses the opaque grey for both.
    const struct { double value; bool playing, enabled; juce::Colour up, down; } cases[] = {
        { 0.5, false, true, half, half },
        { 0.7, false, true, thumb, lower },
        { 0.7, true, true, lane.withAlpha ((juce::uint8) 0xcc), juce::Colour (0xccffe484) },
        { 0.5, true, true, juce::Colour (0xccf6c481), juce::Colour (0xccf6c481) },
        { 0.7, false, false, disabledBar, disabledBar },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + (c.playing ? " playing" : "") + (c.enabled ? "" : " disabled"));
        Step<ZyCLAF_MSliderPrb> step (40, 100, 1.0, c.value, thumb);
        step.set ("isplay", c.playing ? 1 : 0);
        step->setEnabled (c.enabled);
        const auto image = step.render();
        const gui_test::ImageOnFailure keep (image, "probability");

        // Both points lie on the centre line near the bases, inside even the smallest triangle:
        // for 0.7 the lower one is 12 wide and reaches down to y 65.
        EXPECT_TRUE (pixelIs (image, 20, 46, c.up));
        EXPECT_TRUE (pixelIs (image, 20, 54, c.down));
        // The widest upper triangle here, 0.7 x 40 = 28, spans x 6 to 34, so x 2 stays outside it.
        EXPECT_TRUE (pixelIsClear (image, 2, 46));
    }

    // At 0 only the lower triangle, base W wide, apex at the bottom; at 1 only the upper.
    Step<ZyCLAF_MSliderPrb> none (40, 100, 1.0, 0.0, thumb);
    const auto image0 = none.render();
    EXPECT_TRUE (pixelIsClear (image0, 20, 46));
    EXPECT_TRUE (pixelIs (image0, 20, 95, lower));
    EXPECT_TRUE (pixelIs (image0, 1, 51, lower));

    Step<ZyCLAF_MSliderPrb> all (40, 100, 1.0, 1.0, thumb);
    const auto image1 = all.render();
    EXPECT_TRUE (pixelIsClear (image1, 20, 54));
    EXPECT_TRUE (pixelIs (image1, 20, 4, thumb));
}

TEST_F (StepBars, RatchetCellsAreOneMoreThanTheWholeValueWithOnePixelGaps)
{
    // W 43: value 3 gives four cells of (43 - 3) / 4 = 10 with gaps at x 10, 21 and 32;
    // 2.9 counts as 2: three cells of 13 (W 41) with gaps at 13 and 27.
    const struct { int w; double value; std::vector<int> gaps; } cases[] = {
        { 43, 3.0, { 10, 21, 32 } }, { 41, 2.9, { 13, 27 } }, { 40, 0.0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        Step<ZyCLAF_MSliderRcht> step (c.w, 60, 10.0, c.value);
        const auto image = step.render();
        const gui_test::ImageOnFailure keep (image, "ratchet");

        // Acts as a gap just left of the image, so the midpoint formula also fits the first cell:
        // (-1 + 10) / 2 = 4. The last cell uses the width as its right gap, (32 + 43) / 2 = 37.
        int previous = -1;
        for (auto gap : c.gaps)
        {
            EXPECT_TRUE (pixelIsClear (image, gap, 30)) << gap;
            EXPECT_TRUE (pixelIs (image, (previous + gap) / 2, 30, lane)) << gap;
            previous = gap;
        }
        EXPECT_TRUE (pixelIs (image, (previous + c.w) / 2, 30, lane));
        // Counts one whole row, so a gap wider than a pixel or a blended cell edge would show: 43
        // - 3 gaps = 40 lane pixels.
        EXPECT_EQ (gui_test::countPixels (image, { 0, 30, c.w, 1 }, gui_test::near (lane, 2)),
                   c.w - (int) c.gaps.size());
    }

    // The constructor clamps -1 to 0, so the value is set again once the range reaches below zero.
    // One more than -1 is no cells at all, and the step fill must cover all 40 x 60 pixels.
    Step<ZyCLAF_MSliderRcht> negative (40, 60, 10.0, -1.0);
    negative->setRange (-5.0, 10.0);
    negative->setValue (-1.0);
    negative.set ("bgc", "ff27282c");
    const auto image = negative.render();
    EXPECT_EQ (gui_test::countPixels (image, image.getBounds(), gui_test::near (stepFill, 0)), 40 * 60);
}

TEST_F (StepBars, OctaveGridLightsTheRowOfTheWholeValue)
{
    // Rows at y 2 + 13 i: value 4 lights the top row, 0 the bottom one, 2.7 the middle.
    const auto grid = juce::Colour (0x1a90d08d);
    const auto hoverGrid = juce::Colour (0x3390d08d);
    const auto thumb = lane.withAlpha ((juce::uint8) 0x80);
    const auto hoverThumb = lane.withAlpha ((juce::uint8) 0xb2);
    // litRow counts from the top, so it is 4 minus the whole value: 2.7 counts as 2 and lights row
    // 2. The third case expects a stronger grid, 0x33 instead of 0x1a, from nothing but a thumb
    // colour of higher alpha.
    const struct { double value; juce::Colour thumb; bool playing, enabled; int litRow; juce::Colour row, rest; } cases[] = {
        { 2.7, thumb, false, true, 2, thumb, grid },
        { 4.0, thumb, false, true, 0, thumb, grid },
        { 0.0, hoverThumb, false, true, 4, hoverThumb, hoverGrid },
        { 1.0, thumb, true, true, 3, lane.withAlpha ((juce::uint8) 0xcc), grid },
        { 1.0, thumb, false, false, 3, disabledBar, juce::Colour (0x08ffffff) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        Step<ZyCLAF_MSliderOct> step (56, 68, 4.0, c.value, c.thumb);
        step.set ("isplay", c.playing ? 1 : 0);
        step->setEnabled (c.enabled);
        const auto image = step.render();
        const gui_test::ImageOnFailure keep (image, "octave");

        for (int row = 0; row < 5; ++row)
        {
            // Six pixels into the row, so row 0 is read at y 8. Another six down, y 14, is the gap
            // before the next row starts at 15.
            const auto y = 2 + 13 * row + 6;
            // the lit row lies on a grid row
            const auto lit = row == c.litRow;
            // The lit colour is laid over the grid colour before comparing. Unlit rows get a wide
            // tolerance because JUCE stores premultiplied 8-bit pixels: at alpha 0x1a (26) one
            // stored step is about 255 / 26, or 10, in the colour read back.
            EXPECT_TRUE (pixelIs (image, 28, y, lit ? c.rest.overlaidWith (c.row) : c.rest, lit ? 3 : 12)) << row;
            EXPECT_TRUE (pixelIsClear (image, 28, y + 6)) << row;
        }
    }
}
