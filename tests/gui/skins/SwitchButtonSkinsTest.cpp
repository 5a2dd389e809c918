/*
 * Checks the fills, text and shapes that the switch-like button skins paint. Each test builds a
 * Skinned button of a given size, chains its colours and states, then records the drawing
 * operations or paints an image. Recordings give exact bounds, text areas and inks, while images
 * show what ends up at chosen pixels. Most tests run a table of states through one loop, so a new
 * state is usually one more row. The step gate's segments are also drawn through its static
 * functions, which take the hovered half as an argument.
 */
#include "gui/skins/SkinnedButton.h"

namespace
{
    using namespace skin_test;
    using Centred = juce::Justification;

    struct SwitchButtonSkins : gui_test::GuiTest {};

    // The four colours differ from one another, so a skin that mixes up fill and text, or off and
    // on, fails.
    constexpr juce::uint32 offFill = 0xff2c2e33, onFill = 0xff4d5159, textOff = 0xffd0d0d0, textOn = 0xffffffff;
    // No button here is given this grey, so where it is expected the skin must supply it itself.
    constexpr juce::uint32 grey = 0xff909090;

    using StepGate = ZyCLAF_StepGateButton;
}

TEST_F (SwitchButtonSkins, ClockGateTextColoursAreFixedAndHoverChangesNothing)
{
    // The inks expected here are neither of the text colours handed to the button below, which
    // shows that the skin ignores those.
    const struct { const char* name; bool on, pressed; juce::uint32 fill, ink; } cases[] = {
        { "off", false, false, offFill, 0xa6ffffff },
        { "on", true, false, 0xff737fbc, 0xff1a1b1e },
        { "pressed", false, true, 0xff737fbc, 0xff1a1b1e },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_ClkGateButton> b (90, 24, "Scale Lock");
        // The colours go in the order off fill, on fill, off text, on text. The green and red are
        // there only to be noticed if they ever reach the screen.
        b.colours (offFill, 0xff737fbc, 0xff00ff00, 0xffff0000).toggled (c.on).press (c.pressed);
        const auto r = b.record();
        // The count is asserted first because the lines below index element 0.
        ASSERT_EQ (paths (r).size(), 1u);
        EXPECT_EQ (argb (paths (r)[0]), c.fill) << c.name;
        // This fill covers the button edge to edge, unlike the command button's, which keeps half
        // a pixel clear.
        expectBounds (paths (r)[0].bounds, { 0.0f, 0.0f, 90.0f, 24.0f }, 1e-4f);
        expectTextIn (r, "Scale Lock", "Regular", 13.0f, { 0.0f, 0.0f, 90.0f, 24.0f }, Centred::centred);
        EXPECT_EQ (argb (r.glyphs().at (0)), c.ink) << c.name;
    }

    Skinned<ZyCLAF_ClkGateButton> plain (90, 24, "Scale Lock"), hovered (90, 24, "Scale Lock");
    hovered.hover();
    EXPECT_TRUE (gui_test::sameImage (plain.image(), hovered.image()));
}

TEST_F (SwitchButtonSkins, CommandFillIsInsetByHalfAPixelAndOffTextGreysWhenDisabled)
{
    // Disabling changes one thing only, the ink of a button that is off. The fills stay as they
    // are, and a disabled button that is on keeps its on text.
    const struct { const char* name; bool on, enabled; juce::uint32 fill, ink; } cases[] = {
        { "off", false, true, offFill, textOff },
        { "on", true, true, onFill, textOn },
        { "off and disabled", false, false, offFill, grey },
        { "on and disabled", true, false, onFill, textOn },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_RndRstButton> b (100, 24, "Reset");
        b.colours (offFill, onFill, textOff, textOn).toggled (c.on).disabled (! c.enabled);

        const auto r = b.record();
        const auto fill = paths (r);
        ASSERT_EQ (fill.size(), 1u);
        expectBounds (fill[0].bounds, { 0.5f, 0.5f, 99.0f, 23.0f }, 1e-4f);
        EXPECT_EQ (argb (fill[0]), c.fill) << c.name;
        // The text is laid out in the whole button and not in the inset fill.
        expectTextIn (r, "Reset", "Regular", 13.0f, { 0.0f, 0.0f, 100.0f, 24.0f }, Centred::centred);
        EXPECT_EQ (argb (r.glyphs().at (0)), c.ink) << c.name;
    }
}

TEST_F (SwitchButtonSkins, ResetLocksDrawsADotThenItsText)
{
    // 200 x 28: the row (38, 0, 124, 28), the dot's box (38, 0, 8, 28), a circle of radius 4
    // about (42, 14); after a gap of 8 the text in (54, 0, 108, 28).
    Skinned<ZyCLAF_RstLocksButton> b (200, 28, "Reset Locks");
    // The row is the width less 38 on each side: 200 - 76 = 124. The dot's 8 and the gap's 8 come
    // off its left, so the text starts at 38 + 16 = 54 and has 124 - 16 = 108 left.
    b.colours (offFill, onFill, textOff, textOn);
    const auto image = b.image();
    ImageOnFailure keep (image, "dot");

    // The first three pixels lie wholly inside the circle and the next three wholly outside it, so
    // no edge smoothing touches them and exact colours can be compared. The circle spans 38 to 46
    // across and 10 to 18 down.
    EXPECT_EQ (pixel (image, 42, 14).getARGB(), textOff);
    EXPECT_EQ (pixel (image, 41, 11).getARGB(), textOff);
    EXPECT_EQ (pixel (image, 39, 14).getARGB(), textOff);
    EXPECT_EQ (pixel (image, 47, 14).getARGB(), offFill);
    EXPECT_EQ (pixel (image, 42, 19).getARGB(), offFill);
    EXPECT_EQ (pixel (image, 36, 14).getARGB(), offFill);

    const auto r = b.record();
    // The fill is painted before the dot; in the other order the fill would cover it.
    ASSERT_EQ (paths (r).size(), 2u);
    expectBounds (paths (r)[0].bounds, { 0.5f, 0.5f, 199.0f, 27.0f }, 1e-4f);
    expectBounds (paths (r)[1].bounds, { 38.0f, 10.0f, 8.0f, 8.0f }, 0.01f);
    expectTextIn (r, "Reset Locks", "Regular", 13.0f, { 54.0f, 0.0f, 108.0f, 28.0f }, Centred::centred);
}

TEST_F (SwitchButtonSkins, ResetLocksDotGreysWhenDisabledButItsTextDoesNot)
{
    const struct { const char* name; bool on, enabled; juce::uint32 fill, dot, ink; } cases[] = {
        { "off", false, true, offFill, textOff, textOff },
        { "pressed", true, true, onFill, textOn, textOn },
        { "off and disabled", false, false, offFill, grey, textOff },
        { "on and disabled", true, false, onFill, textOn, textOn },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_RstLocksButton> b (200, 28, "Reset Locks");
        // The two rows that are on get there differently: the enabled one is pressed and not
        // toggled, the disabled one is toggled and not pressed. Between them they cover both ways
        // to the on look.
        b.colours (offFill, onFill, textOff, textOn).toggled (c.on && ! c.enabled).press (c.on && c.enabled).disabled (! c.enabled);

        const auto image = b.image();
        ImageOnFailure keep (image, c.name);
        // The dot's colour is read from the image and the text's from the recording, since the two
        // differ when the button is off and disabled. Pixel (100, 2) lies above the text and shows
        // the bare fill.
        EXPECT_EQ (pixel (image, 42, 14).getARGB(), c.dot) << c.name;
        EXPECT_EQ (pixel (image, 100, 2).getARGB(), c.fill) << c.name;
        EXPECT_EQ (argb (b.record().glyphs().at (0)), c.ink) << c.name;
    }

    // 80 wide: a row of 4, the circle centred at x 40, the text area (42, 0, 0, 28).
    Skinned<ZyCLAF_RstLocksButton> narrow (80, 28, "Reset Locks");
    narrow.colours (offFill, onFill, textOff, textOn);
    const auto r = narrow.record();
    // The circle keeps its radius of 4 although the row is only 4 wide, so it sticks out by 2 on
    // each side: 40 - 4 = 36.
    expectBounds (paths (r).at (1).bounds, { 36.0f, 10.0f, 8.0f, 8.0f }, 0.01f);
    // The dot's box uses up the row, from 38 to 42, which leaves no width for the gap or the text.
    // The text is still drawn, in an area of zero width.
    expectTextIn (r, "Reset Locks", "Regular", 13.0f, { 42.0f, 0.0f, 0.0f, 28.0f }, Centred::centred);
}

TEST_F (SwitchButtonSkins, DialogButtonLightsOnlyWhilePressedAndSetsCancelAtTheLeft)
{
    // Only the exact text "Cancel" moves to the left, starting 1 pixel in; the lower-case row
    // shows that the match is case-sensitive. The toggled row expects the off colours, because
    // this button reacts to being pressed and not to its toggle state.
    const struct { const char* text; bool toggled, pressed; juce::uint32 fill, ink; juce::Rectangle<float> area; Centred justification; } cases[] = {
        { "Cancel", false, false, offFill, textOff, { 1.0f, 0.0f, 79.0f, 24.0f }, Centred::centredLeft },
        { "OK", false, false, offFill, textOff, { 0.0f, 0.0f, 80.0f, 24.0f }, Centred::centred },
        { "cancel", false, false, offFill, textOff, { 0.0f, 0.0f, 80.0f, 24.0f }, Centred::centred },
        { "OK", true, false, offFill, textOff, { 0.0f, 0.0f, 80.0f, 24.0f }, Centred::centred },
        { "OK", false, true, onFill, textOn, { 0.0f, 0.0f, 80.0f, 24.0f }, Centred::centred },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_OkButton> b (80, 24, c.text);
        b.colours (offFill, onFill, textOff, textOn).toggled (c.toggled).press (c.pressed);

        const auto r = b.record();
        ASSERT_EQ (paths (r).size(), 1u);
        EXPECT_EQ (argb (paths (r)[0]), c.fill) << c.text;
        expectTextIn (r, c.text, "Regular", 13.0f, c.area, c.justification);
        EXPECT_EQ (argb (r.glyphs().at (0)), c.ink) << c.text;
    }
}

TEST_F (SwitchButtonSkins, ScaleNoteIsADiscThatLightensUnderTheMouse)
{
    // 0xff737fbc brighter by 0.2 (255 - (255 - c) / 1.2): 0xff8a94c7;
    // 0xff37393c brighter by 0.08 (255 - (255 - c) / 1.08): 0xff45474a.
    const struct { const char* name; bool on, hovered; juce::uint32 fill; } cases[] = {
        { "on, highlighted", true, true, 0xff8a94c7 },
        { "off, highlighted", false, true, 0xff45474a },
        { "on", true, false, 0xff737fbc },
        { "off", false, false, 0xff37393c },
    };

    // One channel traced for the lit disc: 0x73 is 115, and 255 - 140 / 1.2 = 138.3, cut to 138,
    // which is 0x8a.
    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_ScaleNoteButton> b (24, 24, "C#");
        b.colours (0xff37393c, 0xff737fbc, 0xffa0a0a0, 0xff1a1c1f).toggled (c.on).hover (c.hovered);
        const auto image = b.image();
        ImageOnFailure keep (image, c.name);

        // The circle in (1, 1, 22, 22): its middle filled, the corners outside it empty.
        EXPECT_EQ (pixel (image, 12, 12).getARGB(), c.fill) << c.name;
        // istext is not set in this test, so no letters cover the middle and the pixels show the
        // plain fill.
        EXPECT_EQ (pixel (image, 3, 12).getARGB(), c.fill) << c.name;
        // Pixel (2, 2) comes no nearer to the centre (12, 12) than about 12.7, beyond the radius
        // of 11, so its alpha must be exactly 0 even with smoothed edges.
        EXPECT_EQ (pixel (image, 2, 2).getAlpha(), 0) << c.name;
        EXPECT_EQ (pixel (image, 21, 21).getAlpha(), 0) << c.name;
        EXPECT_EQ (pixel (image, 0, 12).getAlpha(), 0) << c.name;
    }
}

TEST_F (SwitchButtonSkins, ScaleNoteNamesItselfOnlyWhenIsTextIsOne)
{
    // The value is compared with 1 and not just tested for being non-zero, so 2 shows no name,
    // while 1.0 and the text "1" do.
    const struct { juce::var istext; bool text; } cases[] = {
        { {}, false }, { 1, true }, { 1.0, true }, { "1", true }, { 2, false }, { 0, false },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_ScaleNoteButton> b (24, 24, "C#");
        b.colours (0xff37393c, 0xff737fbc, 0xffa0a0a0, 0xff1a1c1f).toggled();
        b.set ("istext", c.istext);

        const auto r = b.record();
        if (! c.text)
        {
            // Without text there is no glyph to look at, so the loop moves on before at (0), which
            // would throw on an empty list.
            EXPECT_TRUE (r.glyphs().empty()) << c.istext.toString();
            continue;
        }
        // The 13 high line through the disc's centre: (1, 5.5, 22, 13).
        expectTextIn (r, "C#", "Regular", 13.0f, { 1.0f, 5.5f, 22.0f, 13.0f }, Centred::centred);
        // The button is toggled on, so the name takes the last of the four colours.
        EXPECT_EQ (argb (r.glyphs().at (0)), 0xff1a1c1fu);
    }
}

TEST_F (SwitchButtonSkins, StepGateHalvesMeetAtTheRoundedMiddleRow)
{
    // 41 high: m = 20; rows above 20 (after rounding) hover the upper half, below it the lower.
    const struct { float y; int h; StepGate::Half half; } cases[] = {
        { 19.4f, 41, StepGate::Half::upper }, { 20.0f, 41, StepGate::Half::none }, { 20.4f, 41, StepGate::Half::none },
        { 20.6f, 41, StepGate::Half::lower }, { 21.0f, 41, StepGate::Half::lower }, { -3.0f, 41, StepGate::Half::upper },
        { 0.0f, 1, StepGate::Half::none }, { 1.0f, 1, StepGate::Half::lower },
    };

    // Height 41 traced: 19.4 rounds to 19, above the middle; 20.4 rounds to 20, the gap; 20.6
    // rounds to 21, below it. With height 1 the middle is row 0, so y 0 is the gap and y 1 already
    // counts as lower. Positions outside the button still get a half, as -3 does.
    for (const auto& c : cases)
        EXPECT_EQ (StepGate::hoveredHalf (c.y, c.h), c.half) << c.y << " in " << c.h;
}

TEST_F (SwitchButtonSkins, StepGateSelectsOneSegmentAndLightensTheOtherUnderTheMouse)
{
    constexpr juce::uint32 selected = 0xff737fbc, idle = 0xff27282c, lit = 0xff3a3b3f;

    // 60 x 41: segments (0, 0, 60, 20) and (0, 21, 60, 20) with a gap in row 20.
    const struct { const char* name; bool gate; StepGate::Half hovered; juce::uint32 upper, lower; } cases[] = {
        { "clock", false, StepGate::Half::none, selected, idle },
        { "clock, lower hovered", false, StepGate::Half::lower, selected, lit },
        { "clock, upper hovered", false, StepGate::Half::upper, selected, idle },
        { "gate", true, StepGate::Half::none, idle, selected },
        { "gate, upper hovered", true, StepGate::Half::upper, lit, selected },
    };

    for (const auto& c : cases)
    {
        Skinned<StepGate> b (60, 41);
        // Red is passed as the off fill but expected nowhere, since an idle segment has a fixed
        // colour of its own.
        b.colours (0xffff0000, selected, 0xff9a9a9a, 0xff121212).toggled (c.gate);
        // The segments are drawn directly with the hovered half as an argument, so the test does
        // not depend on where the mouse is.
        const auto image = gui_test::paint (60, 41, [&] (juce::Graphics& g) { StepGate::drawSegments (g, b.widget, c.hovered); });
        ImageOnFailure keep (image, c.name);

        EXPECT_EQ (pixel (image, 30, 2).getARGB(), c.upper) << c.name;
        EXPECT_EQ (pixel (image, 3, 17).getARGB(), c.upper) << c.name;
        // Row 20 belongs to neither segment and must stay transparent, or the halves would run
        // together.
        EXPECT_EQ (pixel (image, 30, 20).getAlpha(), 0) << c.name;
        EXPECT_EQ (pixel (image, 3, 23).getARGB(), c.lower) << c.name;
        EXPECT_EQ (pixel (image, 56, 38).getARGB(), c.lower) << c.name;

        const auto r = gui_test::record ([&] (juce::Graphics& g) { StepGate::drawSegments (g, b.widget, c.hovered); });
        // Both labels land in one recording, so the glyphs are split by whether their origin lies
        // above or below the gap. Each half is wrapped in a Recording of its own so that
        // expectTextIn sees one label at a time.
        const auto clock = gui_test::Recording { r.where ([] (const DrawOp& op) { return op.kind == DrawOp::Kind::glyph && op.origin.y < 20.5f; }) };
        const auto gate = gui_test::Recording { r.where ([] (const DrawOp& op) { return op.kind == DrawOp::Kind::glyph && op.origin.y > 20.5f; }) };
        expectTextIn (clock, "Clock", "Regular", 13.0f, { 0.0f, 0.0f, 60.0f, 20.0f }, Centred::centred);
        expectTextIn (gate, "Gate", "Regular", 13.0f, { 0.0f, 21.0f, 60.0f, 20.0f }, Centred::centred);
        // The label on the selected segment takes the on text colour, the other one the off text
        // colour.
        EXPECT_EQ (argb (clock.glyphs().at (0)), c.gate ? 0xff9a9a9au : 0xff121212u) << c.name;
        EXPECT_EQ (argb (gate.glyphs().at (0)), c.gate ? 0xff121212u : 0xff9a9a9au) << c.name;
    }

    // Painted as a button with the mouse elsewhere, neither half is lit.
    Skinned<StepGate> b (60, 41, "ignored");
    b.colours (0xffff0000, selected, 0xff9a9a9a, 0xff121212);
    // The lower segment is the one to look at: with the toggle off the upper one is selected, and
    // its colour would not change under the mouse.
    EXPECT_EQ (pixel (b.image(), 3, 23).getARGB(), idle);
}

TEST_F (SwitchButtonSkins, OnePixelStepGateHasTwoEmptySegments)
{
    // With height 1 the middle is row 0. The upper segment gets a height of 0, and the lower one
    // would start at row 1, where the button has already ended.
    Skinned<StepGate> b (60, 1);
    b.colours (0xffff0000, 0xff737fbc, 0xff9a9a9a, 0xff121212);
    for (const auto& op : paths (b.record()))
        EXPECT_TRUE (op.bounds.isEmpty()) << op.bounds.toString();
}
