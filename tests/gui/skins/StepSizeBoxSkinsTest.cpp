#include "gui/skins/SkinTestSupport.h"

namespace
{
    using gui_test::DrawOp;
    using skin_test::expectBounds;

    const juce::Colour pink { 0xffffafe4 };

    using StepSizeBoxes = gui_test::GuiTest;

    // A lane-length box as the panels set it up: 0 to 15, shown as the value plus one.
    template <typename Skin>
    struct CountBox : skin_test::SkinnedSlider<Skin>
    {
        CountBox (int w, int h, double value)
            : skin_test::SkinnedSlider<Skin> (w, h, juce::Slider::RotaryHorizontalVerticalDrag, 0.0, 15.0, value)
        {
            this->widget.setRange (0.0, 15.0, 1.0);
            this->widget.textFromValueFunction = [] (double v) { return juce::String ((int) v + 1); };
            this->widget.setColour (juce::Slider::textBoxTextColourId, pink);
        }

        gui_test::Recording record()  { return gui_test::record (this->widget); }
    };

    // Glyph first, then the two arrows as one stroke (after the backdrop, if any).
    struct BoxOps
    {
        explicit BoxOps (const gui_test::Recording& r)
        {
            const auto p = r.ofKind (DrawOp::Kind::path);
            EXPECT_GE (p.size(), 2u);
            if (p.size() >= 2)
            {
                glyph = p[p.size() - 2];
                arrows = p.back();
            }
        }

        DrawOp glyph, arrows;
    };

    juce::Rectangle<float> fittedBounds (float w, float h, juce::Rectangle<float> box)
    {
        const auto scale = juce::jmin (box.getWidth() / w, box.getHeight() / h);
        return juce::Rectangle<float> (w * scale, h * scale).withCentre (box.getCentre());
    }

    // A one-unit stroke reaches at most half a unit (plus a little at sharp corners) beyond
    // the fitted outline and covers it.
    void expectStrokeOf (juce::Rectangle<float> stroke, juce::Rectangle<float> outline)
    {
        EXPECT_TRUE (stroke.expanded (0.01f).contains (outline)) << stroke.toString() << " " << outline.toString();
        EXPECT_TRUE (outline.expanded (0.8f).contains (stroke)) << stroke.toString() << " " << outline.toString();
    }
}

TEST_F (StepSizeBoxes, LaneBoxShowsTheCountInItsBoxWithArrowsOnlyOnHover)
{
    // 40 x 40: strips of 10 at top and bottom, glyph box (5, 13.5, 30, 13), 28 wide for 1
    // and 11; arrows fitted into (0, 5, 40, 5) and (0, 30, 40, 5). Outline sizes: 2 is
    // 8.01 x 12.82, 11 is 10.53 x 12.60, 16 is 14.85 x 12.82, 1 is 4.41 x 12.60.
    const struct { double value; float w, h, boxWidth; } cases[] = {
        { 1.0, 8.01f, 12.82f, 30.0f }, { 10.0, 10.53f, 12.6f, 28.0f }, { 15.0, 14.85f, 12.82f, 30.0f },
        { 0.0, 4.41f, 12.6f, 28.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        CountBox<ZyCLAF_StepSizebox> box (40, 40, c.value);
        const BoxOps ops (box.record());
        EXPECT_EQ (ops.glyph.colour, pink.withAlpha ((juce::uint8) 0xcc));
        expectBounds (ops.glyph.bounds, fittedBounds (c.w, c.h, { 5.0f, 13.5f, c.boxWidth, 13.0f }), 0.03f);
        EXPECT_EQ (ops.arrows.colour.getAlpha(), 0);
        expectStrokeOf (ops.arrows.bounds, { 15.0f, 5.0f, 10.0f, 30.0f });
    }

    // fade 0.5 gives the arrows alpha 127.5, rounded to the even 0x80
    CountBox<ZyCLAF_StepSizebox> hovered (40, 40, 3.0);
    hovered.properties().set ("fade", 0.5);
    EXPECT_EQ (BoxOps (hovered.record()).arrows.colour, pink.withAlpha ((juce::uint8) 0x80));
}

TEST_F (StepSizeBoxes, TextThatIsNoNumberShowsTheGlyphOfOne)
{
    CountBox<ZyCLAF_StepSizebox> box (40, 40, 4.0);
    box->textFromValueFunction = [] (double) { return juce::String ("steps"); };
    const BoxOps ops (box.record());
    expectBounds (ops.glyph.bounds, fittedBounds (4.41f, 12.6f, { 5.0f, 13.5f, 30.0f, 13.0f }), 0.03f);
}

TEST_F (StepSizeBoxes, GeneralLengthBoxesPutTheCountBetweenSideArrows)
{
    // 60 x 30. Box 2: columns (2, 7, 12, 16) and (46, 7, 12, 16), the arrows 6 x 14 scaled
    // to 16 high; glyph box (14.75, 8.75, 30.5, 12.5). Box 3: columns less 8 at top and
    // bottom, (4, 8, 12, 14) and (44, 8, 12, 14), arrows unscaled; the same glyph box.
    CountBox<ZyCLAF_StepSizebox2> two (60, 30, 1.0);
    const BoxOps ops2 (two.record());
    expectBounds (ops2.glyph.bounds, fittedBounds (8.01f, 12.82f, { 14.75f, 8.75f, 30.5f, 12.5f }), 0.03f);
    EXPECT_EQ (ops2.glyph.colour, pink.withAlpha ((juce::uint8) 0x40));
    EXPECT_EQ (ops2.arrows.colour, pink.withAlpha ((juce::uint8) 0x40));
    const auto s = 16.0f / 14.0f;
    expectStrokeOf (ops2.arrows.bounds, { 8.0f - 3.0f * s, 7.0f, 52.0f - 8.0f + 6.0f * s, 16.0f });

    two.properties().set ("fade", 1.0);
    EXPECT_EQ (BoxOps (two.record()).glyph.colour, pink);

    CountBox<ZyCLAF_StepSizebox3> three (60, 30, 1.0);
    const auto rest = three.record();
    const BoxOps ops3 (rest);
    expectBounds (ops3.glyph.bounds, fittedBounds (8.01f, 12.82f, { 14.75f, 8.75f, 30.5f, 12.5f }), 0.03f);
    EXPECT_EQ (ops3.glyph.colour.getARGB(), 0xffccccccu);
    EXPECT_EQ (ops3.arrows.colour.getARGB(), 0xffccccccu);
    expectStrokeOf (ops3.arrows.bounds, { 7.0f, 8.0f, 46.0f, 14.0f });
    EXPECT_EQ (rest.ops.front().colour.getAlpha(), 0);

    three.properties().set ("fade", 1.0);
    const auto hover = three.record();
    EXPECT_EQ (hover.ops.front().colour, pink.withAlpha ((juce::uint8) 0x17));
    expectBounds (hover.ops.front().bounds, { 0, 0, 60, 30 }, 0.0f);
}

TEST_F (StepSizeBoxes, ColumnsOfNoWidthLeaveTheArrowsWhereTheirOutlinesPutThem)
{
    // 4 wide: no room for columns, so the arrows stay at (0, 1)-(6, 15) and (1, 1)-(7, 15).
    CountBox<ZyCLAF_StepSizebox2> narrow (4, 30, 2.0);
    expectStrokeOf (BoxOps (narrow.record()).arrows.bounds, { 0.0f, 1.0f, 7.0f, 14.0f });
}

TEST_F (StepSizeBoxes, DisabledBoxesDrawNothing)
{
    CountBox<ZyCLAF_StepSizebox> one (40, 40, 3.0);
    CountBox<ZyCLAF_StepSizebox2> two (60, 30, 3.0);
    CountBox<ZyCLAF_StepSizebox3> three (60, 30, 3.0);
    three.properties().set ("fade", 1.0);

    for (auto* slider : { &one.widget, &two.widget, &three.widget })
    {
        slider->setEnabled (false);
        EXPECT_TRUE (gui_test::record (*slider).ops.empty());
    }
}

TEST_F (StepSizeBoxes, SnapshotShowsTheCountAndTheHoveredArrows)
{
    CountBox<ZyCLAF_StepSizebox> box (40, 40, 10.0);
    box.properties().set ("fade", 1.0);
    const auto image = box.render();
    const gui_test::ImageOnFailure keep (image, "lane-count-box");

    // the stroke of the up arrow's apex at (20, 5) and the glyph between
    EXPECT_GT (gui_test::countPixels (image, { 14, 4, 12, 7 }, gui_test::notTransparent()), 8);
    EXPECT_GT (gui_test::countPixels (image, { 5, 14, 30, 12 }, gui_test::notTransparent()), 20);
    EXPECT_EQ (gui_test::countPixels (image, { 0, 12, 4, 16 }, gui_test::notTransparent()), 0);
}
