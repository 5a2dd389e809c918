/*
 * Checks how the step cell and the lock toggle are painted, by two routes: some checks paint a
 * button into an image and read pixels or compare whole images, others record the drawing
 * operations and check their colours and bounds. Cell builds a 41 x 41 button with fixed colours,
 * CellOps splits its recording into ring and glyph, and fittedBounds works out where the glyph
 * should land. Properties such as isgate, fade and bgc have to be set before the cell is rendered
 * or recorded, because they decide what gets drawn.
 */
#include "gui/skins/SkinTestSupport.h"

namespace
{
    using gui_test::DrawOp;
    using skin_test::expectBounds;
    using skin_test::pixelIs;

    const juce::Colour pink { 0xffffafe4 };
    const juce::Colour dark { 0xff1a1b1e };

    using StepCells = gui_test::GuiTest;

    // A 41 x 41 cell: its centre (20.5, 20.5) puts the ring's top across pixel row 4.
    struct Cell : skin_test::SkinnedButton<ZyCLAF_StepGateButton2>
    {
        // With gate false the isgate property stays unset instead of becoming 0, so a test can
        // cover the missing property or put in a value of its own.
        explicit Cell (const juce::String& text, bool gate = true) : SkinnedButton (41, 41, text)
        {
            widget.setColour (juce::TextButton::buttonColourId, pink);
            widget.setColour (juce::TextButton::textColourOnId, dark);
            if (gate)
                properties().set ("isgate", 1);
        }

        gui_test::Recording record()  { return gui_test::record (widget); }
    };

    std::vector<DrawOp> paths (const gui_test::Recording& r)
    {
        return r.ofKind (DrawOp::Kind::path);
    }

    // Ring, then glyph or icon.
    struct CellOps
    {
        explicit CellOps (const gui_test::Recording& r)
        {
            const auto p = paths (r);
            // ASSERT_EQ returns from the function and so cannot be used in a constructor; the size
            // check below guards the indexing instead. With another number of paths both members
            // stay default-constructed. A bgc fill is not counted as a path, so the number is two
            // with or without it.
            EXPECT_EQ (p.size(), 2u);
            if (p.size() == 2)
            {
                ring = p[0];
                glyph = p[1];
            }
        }

        DrawOp ring, glyph;
    };

    // The outline of a number k fitted into a box: one scale, centred (bounds from the
    // outline table: 1 is 4.41 x 12.60, 2 is 8.01 x 12.82, 16 is 14.85 x 12.82).
    juce::Rectangle<float> fittedBounds (float w, float h, juce::Rectangle<float> box)
    {
        // The smaller ratio wins, so the outline keeps its shape and touches the box in one
        // direction only. For "1" in 29 x 13 the ratios are 6.58 and 1.03, giving about 4.55 x 13.
        const auto scale = juce::jmin (box.getWidth() / w, box.getHeight() / h);
        return juce::Rectangle<float> (w * scale, h * scale).withCentre (box.getCentre());
    }
}

TEST_F (StepCells, GateCellAtRestIsARingWithTheNumberInItsBox)
{
    // Box (cx - 15, cy - 6.5, bw, 13): 29 wide for "1" and "11", 30 for the rest.
    const struct { const char* text; float w, h, boxWidth; } cases[] = {
        { "1", 4.41f, 12.6f, 29.0f }, { "2", 8.01f, 12.82f, 30.0f }, { "16", 14.85f, 12.82f, 30.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        Cell cell (c.text);
        const CellOps ops (cell.record());
        const auto ring = pink.withAlpha ((juce::uint8) 0xa6);

        EXPECT_EQ (ops.ring.colour, ring);
        // The radius of 16 plus half the stroke reaches 16.5 from the centre: 20.5 - 16.5 = 4, and
        // 33 across.
        expectBounds (ops.ring.bounds, { 4.0f, 4.0f, 33.0f, 33.0f }, 0.01f);  // diameter 32, 1.0 thick
        EXPECT_EQ (ops.glyph.colour, ring);
        // The box starts at 20.5 - 15 = 5.5 and 20.5 - 6.5 = 14. Its width matters even though the
        // height sets the scale: 29 puts the glyph's centre at x 20, 30 puts it at 20.5.
        expectBounds (ops.glyph.bounds, fittedBounds (c.w, c.h, { 5.5f, 14.0f, c.boxWidth, 13.0f }), 0.03f);

        const auto image = cell.render();
        const gui_test::ImageOnFailure keep (image, "gate-cell");
        // the ring's top and left cross pixel row and column 4 (the flattened curve covers
        // a little less than all of them)
        EXPECT_TRUE (pixelIs (image, 20, 4, ring, 7));
        EXPECT_TRUE (pixelIs (image, 4, 20, ring, 7));
        // Row 8 lies inside the ring and above the number's box, so a clear pixel here shows that
        // the resting ring is not filled.
        EXPECT_TRUE (skin_test::pixelIsClear (image, 20, 8));
    }
}

TEST_F (StepCells, StepNumbersOutsideOneToSixteenShowTheNearestGlyph)
{
    // Anything up to 1 shows the glyph of 1 (in the wide box: only the text "1" narrows
    // it), anything from 16 the glyph of 16.
    const auto low = Cell ("0").render();
    for (auto* text : { "-3", "abc", "" })
        EXPECT_TRUE (gui_test::sameImage (Cell (text).render(), low)) << text;

    // Equal images only show that the texts agree with each other; the recorded bounds tie them to
    // the outline of 1.
    const CellOps ops (Cell ("0").record());
    expectBounds (ops.glyph.bounds, fittedBounds (4.41f, 12.6f, { 5.5f, 14.0f, 30.0f, 13.0f }), 0.03f);

    const auto high = Cell ("16").render();
    for (auto* text : { "17", "99" })
        EXPECT_TRUE (gui_test::sameImage (Cell (text).render(), high)) << text;
}

TEST_F (StepCells, OnCellIsADiscWithTheNumberInTheOnTextColourAndAPressShowsAsOn)
{
    Cell on ("5");
    on->setToggleState (true, juce::dontSendNotification);
    const CellOps ops (on.record());
    EXPECT_EQ (ops.ring.colour, pink.withAlpha ((juce::uint8) 0xa6));
    // A filled disc has no stroke to widen it, so the bounds are the bare diameter: 20.5 - 16 =
    // 4.5, and 32 across.
    expectBounds (ops.ring.bounds, { 4.5f, 4.5f, 32.0f, 32.0f }, 0.01f);
    // The fade alpha applies to the disc but not to the number, which keeps its opaque colour.
    EXPECT_EQ (ops.glyph.colour, dark);

    // This cell is held down but not toggled, so a match shows that the press alone selects the on
    // look.
    Cell pressed ("5");
    pressed->setState (juce::Button::buttonDown);
    EXPECT_TRUE (gui_test::sameImage (pressed.render(), on.render()));
}

TEST_F (StepCells, FadeSetsTheRingAlphaThroughTheAlphaRule)
{
    // 0.65 + 0.35 x fade of 255, rounded; outside 0..1 it clamps.
    const struct { juce::var fade; juce::uint8 alpha; } cases[] = {
        { {}, 0xa6 }, { 0.0, 0xa6 }, { 0.5, 0xd2 }, { 1.0, 0xff }, { "1", 0xff }, { -2.0, 0x00 }, { 3.0, 0xff },
    };

    // Traced: 0.5 gives 0.825 x 255 = 210.4, so 0xd2; -2.0 gives -0.05, clamped to 0; 3.0 gives
    // 1.7, clamped to 0xff. The clamp acts on the resulting alpha, since a fade clamped first
    // would turn -2.0 into 0xa6.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fade.toString());
        Cell cell ("3");
        // The void row leaves the property out altogether, to check that a missing fade counts as
        // 0.
        if (! c.fade.isVoid())
            cell.properties().set ("fade", c.fade);
        const CellOps ops (cell.record());
        EXPECT_EQ (ops.ring.colour, pink.withAlpha (c.alpha));
        EXPECT_EQ (ops.glyph.colour, pink.withAlpha (c.alpha));
    }
}

TEST_F (StepCells, OnlyIsGateOneDrawsANumberOtherwiseTheStrokedArrow)
{
    const auto number = Cell ("4").render();
    Cell arrowCell ("4", false);
    const auto arrow = arrowCell.render();
    EXPECT_FALSE (gui_test::sameImage (arrow, number));

    // The arrow is the icon moved into (cx - 10, cy - 8, 20, 16), stroked 1.0 thick.
    const CellOps ops (arrowCell.record());
    EXPECT_EQ (ops.glyph.colour, pink.withAlpha ((juce::uint8) 0xa6));
    // The icon's box is (10.5, 12.5, 20, 16). The stroke must cover that box less half a unit on
    // each side and stay within one unit outside it, which leaves room for the shape of the
    // corners.
    EXPECT_TRUE (ops.glyph.bounds.expanded (0.01f).contains ({ 11.0f, 13.0f, 19.0f, 15.0f })) << ops.glyph.bounds.toString();
    EXPECT_TRUE (juce::Rectangle<float> (9.5f, 11.5f, 22.0f, 18.0f).contains (ops.glyph.bounds)) << ops.glyph.bounds.toString();

    for (const auto& isgate : { juce::var (0), juce::var (2), juce::var ("x") })
    {
        Cell cell ("4", false);
        cell.properties().set ("isgate", isgate);
        EXPECT_TRUE (gui_test::sameImage (cell.render(), arrow)) << isgate.toString();
    }

    // A property holding the text "1" counts as one, just like the number.
    Cell textOne ("4", false);
    textOne.properties().set ("isgate", "1");
    EXPECT_TRUE (gui_test::sameImage (textOne.render(), number));
}

TEST_F (StepCells, DisabledCellStillPaintsInItsGreys)
{
    // Being toggled changes only the number's grey; the ring has the same grey in both rows, and
    // neither takes the pink given to the button.
    const struct { bool on; juce::Colour glyph; } cases[] = { { false, juce::Colour (0xff373a40) },
                                                             { true, juce::Colour (0xff1f2024) } };
    for (const auto& c : cases)
    {
        Cell cell ("9");
        cell.properties().set ("bgc", "ff27282c");
        cell->setToggleState (c.on, juce::dontSendNotification);
        cell->setEnabled (false);
        const auto recording = cell.record();

        // An assertion that stops the test is needed here, because front() on an empty list is
        // undefined.
        ASSERT_FALSE (recording.ops.empty());
        EXPECT_EQ (recording.ops.front().colour.getARGB(), 0xff27282cu);
        expectBounds (recording.ops.front().bounds, { 0, 0, 41, 41 }, 0.0f);
        const CellOps ops (recording);
        EXPECT_EQ (ops.ring.colour.getARGB(), 0xff383b41u) << c.on;
        EXPECT_EQ (ops.glyph.colour, c.glyph) << c.on;
    }
}

TEST_F (StepCells, StepFillComesFirstAndFillsTheWholeCell)
{
    Cell cell ("6");
    cell.properties().set ("bgc", "ff27282c");
    const auto image = cell.render();
    // Both pixels lie outside the ring, which spans 4 to 37, so only the cell's fill can colour
    // them.
    EXPECT_TRUE (pixelIs (image, 1, 1, juce::Colour (0xff27282c), 0));
    EXPECT_TRUE (pixelIs (image, 39, 39, juce::Colour (0xff27282c), 0));

    Cell bare ("6");
    EXPECT_TRUE (skin_test::pixelIsClear (bare.render(), 1, 1));
}

TEST_F (StepCells, LockToggleIsAFilledEllipseBrightenedUnderTheMouse)
{
    // Brighter by k: 255 - (255 - c) / (1 + k), truncated: 0xffffafe4 by 0.2 gives
    // 0xffffbce8, 0xff3d4147 by 0.08 gives 0xff4b4f54.
    const struct { bool on, highlighted; juce::uint32 colour; } cases[] = {
        { true, false, 0xffffafe4 }, { true, true, 0xffffbce8 }, { false, false, 0xff3d4147 }, { false, true, 0xff4b4f54 },
    };

    for (const auto& c : cases)
    {
        // Unequal sides show that the ellipse follows both the width and the height of the button.
        skin_test::SkinnedButton<ZyCLAF_StpLckButton> lock (10, 6, "1");
        lock->setColour (juce::TextButton::buttonOnColourId, pink);
        lock->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff3d4147));
        lock->setToggleState (c.on, juce::dontSendNotification);

        auto& b = lock.widget;
        // Calling the skin directly lets the test pass the highlight as an argument, with no mouse
        // involved. The background argument is left empty, so the expected colours can only come
        // from the button's own colour ids.
        const auto ops = gui_test::record ([&] (juce::Graphics& g)
                                           { lock.skin->drawButtonBackground (g, b, {}, c.highlighted, false); });
        ASSERT_EQ (ops.ops.size(), 1u);
        EXPECT_EQ (ops.ops[0].colour.getARGB(), c.colour) << c.on << c.highlighted;
        expectBounds (ops.ops[0].bounds, { 0, 0, 10, 6 }, 0.01f);
    }

    // Highlighted and down are both passed as true, so the disabled state has to win over them.
    skin_test::SkinnedButton<ZyCLAF_StpLckButton> disabled (10, 10, "1");
    disabled->setEnabled (false);
    auto& b = disabled.widget;
    EXPECT_TRUE (gui_test::record ([&] (juce::Graphics& g)
                                   { disabled.skin->drawButtonBackground (g, b, {}, true, true); }).ops.empty());

    // a disabled parent disables the toggle too
    juce::Component parent;
    // The toggle's own enabled flag stays on; JUCE's isEnabled() also asks the parent, and that is
    // what must stop the painting.
    skin_test::SkinnedButton<ZyCLAF_StpLckButton> child (10, 10, "1");
    parent.addAndMakeVisible (child.widget);
    parent.setEnabled (false);
    EXPECT_TRUE (gui_test::record (child.widget).ops.empty());
}
