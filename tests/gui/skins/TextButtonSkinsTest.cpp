/*
 * Checks what the skins of text buttons paint, using fixed sizes and numbers worked out by hand. A
 * test wraps a widget and its skin in Skinned, sets text, colours, properties and mouse or toggle
 * state, and then paints in one of two ways: image() gives pixels for fills and edges, record()
 * gives the draw operations for paths, glyphs, bounds and inks. The tests read recorded paths by
 * position, the background first and the icon after it, so a change in paint order shows up as
 * wrong bounds or colours. State has to be set before painting, since a result is a snapshot.
 */
#include "gui/skins/SkinnedButton.h"

#include <optional>

namespace
{
    using namespace skin_test;

    struct TextButtonSkins : gui_test::GuiTest {};

    // Four different opaque colours, so an exact ARGB match tells which role was painted, and an
    // edge pixel blended with the transparent image matches none of them.
    constexpr juce::uint32 offFill = 0xff404448, onFill = 0xff80a0c0, offText = 0xffc0c0c0, onText = 0xff101010;

    using DirButton = Skinned<ZyCLAF_DirButton>;
    using PresetButton = Skinned<ZyCLAF_PresetButton>;
    using StpLockButton = Skinned<ZyCLAF_StpLockButton>;

    // The icon a DirButton draws for a key, as recorded: the one path after the background.
    std::optional<DrawOp> dirIcon (const juce::String& key, int w, int h)
    {
        // The button text doubles as the icon key once "svg" is 1. The button is left untoggled,
        // so the icon comes out in offText.
        DirButton b (w, h, key);
        b.colours (offFill, onFill, offText, onText).set ("svg", 1);
        const auto ops = paths (b.record());
        // A single path is the background alone, so an unknown key gives nullopt instead of a read
        // past the end at ops[1].
        if (ops.size() < 2)
            return std::nullopt;
        return ops[1];
    }
}

// True in the table means that the sampled pixel has the plain fill. A corner is rounded when
// neither of its two sides is connected: with ConnectedOnLeft both left corners stay filled and
// the top right one is cut. With radii 15 x 10 the top left curve is centred on (15.5, 10.5); the
// middle of pixel (3, 3) lies 12 / 15 and 7 / 10 away from it, and 0.64 + 0.49 is more than 1, so
// it falls outside.
TEST_F (TextButtonSkins, DirButtonRoundsOnlyTheCornersWhoseSidesAreFree)
{
    // 31 x 21: the rectangle (0.5, 0.5, 30, 20); "cornerfactor" 100 is limited to 15 x 10,
    // so a free corner leaves (3, 3) outside the curve while the default corner 2 covers it.
    const struct { juce::var corner; int connected; bool topLeft, topRight, bottomLeft; } cases[] = {
        { {}, 0, true, true, true },
        { 100, 0, false, false, false },
        { 100, juce::Button::ConnectedOnLeft, true, false, true },
        { 100, juce::Button::ConnectedOnTop, true, true, false },
        { 100, juce::Button::ConnectedOnRight | juce::Button::ConnectedOnBottom, false, true, true },
    };

    for (const auto& c : cases)
    {
        DirButton b (31, 21);
        b.colours (offFill, onFill);
        // The void var of the first row counts as no setting and gives the default corner.
        b.set ("cornerfactor", c.corner);
        b.widget.setConnectedEdges (c.connected);
        const auto image = b.image();
        // Named, so that it lives until the end of this pass and is still there when a check below
        // fails; an unnamed temporary would be destroyed at once.
        ImageOnFailure keep (image, "corners");
        SCOPED_TRACE (c.corner.toString() + " " + juce::String (c.connected));

        // The samples mirror each other: the centres of columns 3 and 27 lie 3 px inside the edges
        // at 0.5 and 30.5, and those of rows 3 and 17 lie 3 px inside 0.5 and 20.5.
        EXPECT_EQ (pixel (image, 3, 3).getARGB() == offFill, c.topLeft);
        EXPECT_EQ (pixel (image, 27, 3).getARGB() == offFill, c.topRight);
        EXPECT_EQ (pixel (image, 3, 17).getARGB() == offFill, c.bottomLeft);
        EXPECT_EQ (pixel (image, 15, 10).getARGB(), offFill);
        // Even a fully rounded corner of 15 x 10 still reaches the middle of each side.
        EXPECT_EQ (pixel (image, 15, 1).getARGB(), offFill);
        EXPECT_EQ (pixel (image, 1, 10).getARGB(), offFill);
    }
}

// The background rectangle loses half a pixel on every side, so a size of 1 leaves 0 in that
// direction and no path, while 2 x 2 still leaves 1 x 1.
TEST_F (TextButtonSkins, DirButtonTooSmallToHaveAnInsidePaintsNoBackground)
{
    for (const auto& size : { juce::Point<int> (1, 20), juce::Point<int> (20, 1) })
    {
        DirButton b (size.x, size.y);
        b.colours (offFill, onFill);
        EXPECT_TRUE (paths (b.record()).empty());
    }

    DirButton tiny (2, 2);
    tiny.colours (offFill, onFill);
    const auto ops = paths (tiny.record());
    ASSERT_EQ (ops.size(), 1u);
    expectBounds (ops[0].bounds, { 0.5f, 0.5f, 1.0f, 1.0f }, 1e-4f);
}

TEST_F (TextButtonSkins, DirButtonFillOutlineAndInkFollowEnablementPressAndToggle)
{
    // The hover outline is the on colour brighter by 0.1: 255 - 255 / 1.1 = 23.2, 0x17.
    constexpr juce::uint32 black = 0xff000000, outline = 0xff171717;
    // Pressing and toggling both switch to the on fill and on ink, but the outline comes from
    // pressing or hovering, not from being toggled. Disabled wins over toggled: the off fill
    // returns and the text is gone, which the table marks with ink 0.
    const struct { const char* name; bool enabled, toggled, pressed, hovered; juce::uint32 fill; bool outlined; juce::uint32 ink; } cases[] = {
        { "off", true, false, false, false, offFill, false, offText },
        { "on", true, true, false, false, black, false, onText },
        { "pressed while off", true, false, true, false, black, true, onText },
        { "hovered while off", true, false, false, true, offFill, true, offText },
        { "hovered while on", true, true, false, true, black, true, onText },
        { "disabled and toggled", false, true, false, false, offFill, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DirButton b (60, 21, "Ok");
        // Black stands in for onFill because the outline is derived from the on colour; from black
        // it becomes a grey that differs from both fills.
        b.colours (offFill, black, offText, onText).toggled (c.toggled).press (c.pressed).hover (c.hovered).disabled (! c.enabled);

        const auto image = b.image();
        ImageOnFailure keep (image, c.name);
        // Column 5 is left of the centred text, so no glyph covers the fill.
        EXPECT_EQ (pixel (image, 5, 10).getARGB(), c.fill);
        // The outline's 1 px stroke on x = 0.5 covers the left pixel column whole.
        EXPECT_EQ (pixel (image, 0, 10).getARGB() == outline, c.outlined);

        const auto glyphs = b.record().glyphs();
        if (c.ink == 0)
        {
            EXPECT_TRUE (glyphs.empty());
            continue;
        }
        ASSERT_EQ (glyphs.size(), 2u);
        EXPECT_EQ (glyphs[0].colour.getARGB(), c.ink);
    }
}

// The margin of 2 is 8 percent of the height 25 and is used at the left and right too, where 8
// percent of the width would be 8.
TEST_F (TextButtonSkins, DirButtonTextUsesTheFontPropertiesInsideAnEightPercentMargin)
{
    // 100 x 25: the area (2, 2, 96, 21); "fontsize" 0.65 of 21 by default.
    const struct { juce::var face, size; const char* expectedFace; float points; } cases[] = {
        { {}, {}, "Regular", 0.65f * 21.0f },
        { "Light", 0.5, "Light", 10.5f },
        { "Bold", "0.4", "Bold", 8.4f },
    };

    // A void face or size gives the defaults of the first row. The size is a fraction of the
    // area's height: 0.5 x 21 = 10.5, and the string "0.4" is read as a number, 0.4 x 21 = 8.4.
    for (const auto& c : cases)
    {
        DirButton b (100, 25, "Midi");
        b.colours (offFill, onFill, offText, onText);
        b.set ("fontface", c.face);
        b.set ("fontsize", c.size);

        const auto r = b.record();
        expectTextIn (r, "Midi", c.expectedFace, c.points, { 2.0f, 2.0f, 96.0f, 21.0f }, juce::Justification::centred,
                      ZyCLAF_Base::drawTextMinimumScale);
        ASSERT_FALSE (r.glyphs().empty());
        EXPECT_NEAR (pointsOf (r.glyphs()[0]), c.points, 1e-3f);
        // Compares pointers, so the skin has to hand out one shared typeface per face name. The
        // size 10 is arbitrary, as a typeface does not depend on it.
        EXPECT_EQ (r.glyphs()[0].font.getTypefacePtr().get(),
                   b.skin->getTypefaceForFont (juce::Font (c.expectedFace, 10.0f, juce::Font::plain)).get());
    }
}

TEST_F (TextButtonSkins, SvgSelectsTheIconFormFromOneUpForDirButtonAndOnlyAtOneForTheBar)
{
    // As numbers, "abc" reads as 0 and "1" as 1. The value 2 is what separates the two rules:
    // DirButton still draws its icon, the bar buttons go back to text.
    const struct { juce::var svg; bool dirIcon, barIcon; } cases[] = {
        { {}, false, false }, { 0, false, false }, { -1, false, false }, { "abc", false, false },
        { 0.9, false, false }, { 1, true, true }, { 1.0, true, true }, { "1", true, true }, { 2, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.svg.toString());
        DirButton dir (40, 20, "<");
        dir.colours (offFill, onFill, offText, onText).set ("svg", c.svg);
        PresetButton preset (40, 48, "<");
        StpLockButton lock (40, 48, "lock");
        preset.set ("svg", c.svg);
        lock.set ("svg", c.svg);

        // The text form draws glyphs and no path beyond the background.
        const auto d = dir.record();
        EXPECT_EQ (d.glyphs().empty(), c.dirIcon);
        EXPECT_EQ (paths (d).size(), c.dirIcon ? 2u : 1u);

        // Both bar skins must agree for every value, so they share one expectation although their
        // keys differ.
        for (const auto& bar : { preset.record(), lock.record() })
        {
            EXPECT_EQ (bar.glyphs().empty(), c.barIcon);
            EXPECT_EQ (paths (bar).size(), c.barIcon ? 2u : 1u);
        }
    }
}

TEST_F (TextButtonSkins, DirButtonKeysMatchExactlyAndOthersDrawOnlyTheBackground)
{
    for (const auto* key : { "<", ">", "?", "x", "?1", "?2", "><1", "><2", "slide", "key" })
        EXPECT_TRUE (dirIcon (key, 40, 20).has_value()) << key;

    // Near misses: other case, a doubled or padded key, no text, and a digit without an icon. In
    // the icon form the text is not drawn as a fallback, hence no glyphs either.
    for (const auto* key : { "X", "<<", "", "Key", "slide ", "?3" })
    {
        DirButton b (40, 20, key);
        b.colours (offFill, onFill, offText, onText).set ("svg", 1);
        const auto r = b.record();
        EXPECT_EQ (paths (r).size(), 1u) << key;
        EXPECT_TRUE (r.glyphs().empty()) << key;
    }
}

TEST_F (TextButtonSkins, DirButtonIconsAreFittedIntoTheirBoxes)
{
    // 40 x 20: the icon box is (4, 4, 32, 12). One scale keeps the proportions:
    // "<" 7.41 x 12 fits at scale 1, centred: x 4 + (32 - 7.41) / 2 = 16.30.
    // "?1" fits its 11.34 x 19 question mark into (4, 4, 25.6, 12): scale 12 / 19,
    // 7.16 wide, x 4 + (25.6 - 7.16) / 2 = 13.22.
    // "key" 28.34 square fits into (1.8, 1.8, 36.4, 16.4): 16.4 square at x 11.8.
    // "x" 14 square fits 12 x 12 at x 14.
    const struct { const char* key; juce::Rectangle<float> bounds; } cases[] = {
        { "<", { 16.295f, 4.0f, 7.41f, 12.0f } },
        { ">", { 16.295f, 4.0f, 7.41f, 12.0f } },
        { "?1", { 13.219f, 4.0f, 7.162f, 12.0f } },
        { "key", { 11.8f, 1.8f, 16.4f, 16.4f } },
        { "x", { 14.0f, 4.0f, 12.0f, 12.0f } },
    };

    // The smaller of the two possible scales is used. For "?1" the width would allow 25.6 / 11.34
    // = 2.26 and the height 12 / 19 = 0.63, so the height decides. The tolerance of 0.02 absorbs
    // the rounding of the hand-worked bounds.
    for (const auto& c : cases)
    {
        const auto icon = dirIcon (c.key, 40, 20);
        ASSERT_TRUE (icon.has_value()) << c.key;
        SCOPED_TRACE (c.key);
        expectBounds (icon->bounds, c.bounds, 0.02f);
        EXPECT_EQ (argb (*icon), offText);
    }
}

TEST_F (TextButtonSkins, DirButtonRightArrowIsTheLeftOneMirroredInTheSameBox)
{
    const auto left = dirIcon ("<", 40, 20), right = dirIcon (">", 40, 20);
    ASSERT_TRUE (left && right);

    // The left arrow is centred on x 20, so the mirror takes x to 40 - x: a point inside it at
    // 17.5 must be found in the right arrow at 22.5.
    const auto centreX = left->bounds.getCentreX();
    const auto mirror = juce::AffineTransform::scale (-1.0f, 1.0f, centreX, 0.0f);
    int inside = 0;
    for (float y = 4.25f; y < 16.0f; y += 0.5f)
        for (float x = 16.0f; x < 24.0f; x += 0.5f)
        {
            if (! left->path.contains (x, y))
                continue;
            ++inside;
            auto p = juce::Point<float> (x, y).transformedBy (mirror);
            EXPECT_TRUE (right->path.contains (p)) << x << ", " << y;
        }
    // Without this count the test would also pass if no grid point hit the left arrow, since the
    // check inside the loops would not run.
    EXPECT_GT (inside, 20);
}

TEST_F (TextButtonSkins, DirButtonQuestionKeysAddTheirDigitInTheBottomRightQuarter)
{
    for (const auto* key : { "?1", "?2" })
    {
        DirButton b (40, 20, key);
        // Toggled, so that the digit has to take onText; the icon tests above cover the off ink.
        b.colours (offFill, onFill, offText, onText).set ("svg", 1).toggled();
        // 0.99 of the height of the quarter (20, 10, 20, 10), at its bottom, in the on ink.
        const auto r = b.record();
        expectTextIn (r, juce::String (key).substring (1), "Regular", 9.9f, { 20.0f, 10.0f, 20.0f, 10.0f },
                      juce::Justification::centredBottom, ZyCLAF_Base::drawTextMinimumScale);
        // Just the digit is text. The question mark is part of the icon path, so a second glyph
        // would mean that the key itself was drawn.
        ASSERT_EQ (r.glyphs().size(), 1u);
        EXPECT_EQ (argb (r.glyphs()[0]), onText);
    }
}

TEST_F (TextButtonSkins, BarBandIs32HighAndCentredWhateverTheButtonHeight)
{
    constexpr juce::uint32 band = 0xff202226;
    // 48 high: rows 8 to 39; 20 high: from 6 above to 6 below, so every row.
    const struct { int h; int firstRow, lastRow; } cases[] = { { 48, 8, 39 }, { 20, 0, 19 } };

    for (const auto& c : cases)
    {
        // The samples use column 3 because the text starts 12 px in and cannot cover it.
        PresetButton b (60, c.h, "Preset");
        b.widget.setColour (juce::TextButton::buttonColourId, juce::Colour (band));
        const auto image = b.image();
        ImageOnFailure keep (image, "band" + juce::String (c.h));

        EXPECT_EQ (pixel (image, 3, c.firstRow).getARGB(), band) << c.h;
        EXPECT_EQ (pixel (image, 3, c.lastRow).getARGB(), band) << c.h;
        if (c.firstRow > 0)
        {
            // The button paints nothing above or below the band, so the neighbouring rows 7 and 40
            // stay transparent.
            EXPECT_EQ (pixel (image, 3, c.firstRow - 1).getAlpha(), 0);
            EXPECT_EQ (pixel (image, 3, c.lastRow + 1).getAlpha(), 0);
        }
        else
        {
            // The band's rounding lies outside the button: its corners are filled too.
            EXPECT_EQ (pixel (image, 0, 0).getARGB(), band);
        }
    }

    PresetButton pressed (60, 48, "Preset");
    pressed.widget.setColour (juce::TextButton::buttonColourId, juce::Colour (band));
    pressed.press();
    // The pressed colour replaces the band instead of lying over it: on top of the opaque band the
    // alpha would be 255, not 0x26. The tolerance of 2 allows for rounding in a translucent pixel.
    EXPECT_TRUE (nearColour (pixel (pressed.image(), 3, 20), juce::Colour (0x26ffffff), 2));

    PresetButton disabled (60, 48, "<");
    disabled.widget.setColour (juce::TextButton::buttonColourId, juce::Colour (band));
    disabled.disabled();
    // A disabled button has no band at all, not a dimmed one.
    EXPECT_EQ (pixel (disabled.image(), 3, 20).getAlpha(), 0);

    StpLockButton lock (60, 20, "lock");
    lock.widget.setColour (juce::TextButton::buttonColourId, juce::Colour (band));
    EXPECT_EQ (pixel (lock.image(), 3, 0).getARGB(), band);
}

TEST_F (TextButtonSkins, BarIconColourFollowsToggleAndEnablement)
{
    // Being disabled dims the icon from alpha 0xb2 to 0x33 while off, but makes no difference
    // while on. A void "svgoncolor" leaves the built-in on colour 0xff616263; a given one is a hex
    // string with its alpha in front.
    const struct { const char* name; bool toggled, enabled; juce::var onColour; juce::uint32 ink; } cases[] = {
        { "off", false, true, {}, 0xb2ffffff },
        { "off and disabled", false, false, {}, 0x33ffffff },
        { "on without svgoncolor", true, true, {}, 0xff616263 },
        { "on and disabled", true, false, {}, 0xff616263 },
        { "on with svgoncolor", true, true, "0xff33cc66", 0xff33cc66 },
    };

    for (const auto& c : cases)
    {
        PresetButton b (40, 48, "heart");
        b.set ("svg", 1).toggled (c.toggled);
        b.set ("svgoncolor", c.onColour).disabled (! c.enabled);

        const auto ops = paths (b.record());
        ASSERT_FALSE (ops.empty()) << c.name;
        // Takes the last path, not the second: a disabled button draws no band, so there the icon
        // is the first path too.
        EXPECT_EQ (argb (ops.back()), c.ink) << c.name;
    }

    // Pressing is not toggling.
    PresetButton pressed (40, 48, "heart");
    pressed.set ("svg", 1).press();
    EXPECT_EQ (argb (paths (pressed.record()).back()), 0xb2ffffffu);

    // The text form stays 0xb2ffffff while disabled.
    PresetButton name (200, 48, "Preset Sequence");
    name.disabled();
    const auto glyphs = name.record().glyphs();
    ASSERT_FALSE (glyphs.empty());
    EXPECT_EQ (argb (glyphs[0]), 0xb2ffffffu);
}

// The truncated k is taken off the top and the bottom. For "save" 48 - 2 x 9 = 30; with the
// untruncated 9.6 the box and the icon would be 28.8 high. "menu" and "undo" are limited by their
// width instead and centred in height: 17.7 is 16 + (16 - 12.6) / 2.
TEST_F (TextButtonSkins, BarIconsTakeTheirBoxesFromTheButton)
{
    // 40 x 48. "save": k = 9 (9.6 truncated), box (0, 9, 40, 30); the 32 square fits 30.
    // "lock": k = 14 (14.88), box (0, 14, 40, 20); 14 x 16 scales by 1.25 to 17.5 x 20.
    // "menu": 2 x 12 into (18.95, 16, 2.1, 16): scale 1.05, 2.1 x 12.6.
    // "undo": 18.19 x 14.89 into (10, 14, 20, 20): scale 1.0995, 20 x 16.37.
    const struct { const char* key; juce::Rectangle<float> bounds; } cases[] = {
        { "save", { 5.0f, 9.0f, 30.0f, 30.0f } },
        { "lock", { 11.25f, 14.0f, 17.5f, 20.0f } },
        { "menu", { 18.95f, 17.7f, 2.1f, 12.6f } },
        { "undo", { 10.0f, 15.815f, 20.0f, 16.37f } },
    };

    for (const auto& c : cases)
    {
        PresetButton b (40, 48, c.key);
        b.set ("svg", 1);
        const auto ops = paths (b.record());
        ASSERT_EQ (ops.size(), 2u) << c.key;
        SCOPED_TRACE (c.key);
        expectBounds (ops[1].bounds, c.bounds, 0.02f);
    }
}

TEST_F (TextButtonSkins, BarArrowsAreStrokedAndTheOtherIconsFilled)
{
    // "<" 6 x 14 at scale 1 in (17, 17, 6, 14); filled, its closed chevron would hold the
    // middle of its box.
    for (const auto* key : { "<", ">" })
    {
        PresetButton b (40, 48, key);
        b.set ("svg", 1);
        const auto ops = paths (b.record());
        ASSERT_EQ (ops.size(), 2u);
        EXPECT_FALSE (ops[1].path.contains (20.0f, 24.0f)) << key;
        // The stroke's own width adds to the 14 px of the line, which the tolerance of 1.5 allows
        // for.
        EXPECT_NEAR (ops[1].bounds.getHeight(), 14.0f, 1.5f) << key;
    }

    // The middle one of the three dots sits on the centre.
    PresetButton menu (40, 48, "menu");
    menu.set ("svg", 1);
    EXPECT_TRUE (paths (menu.record())[1].path.contains (20.0f, 24.0f));
}

TEST_F (TextButtonSkins, BarTextStartsTwelvePixelsInAtSixteenPoints)
{
    // The 12 px come off both sides, 200 - 24 = 176, and the 16 points do not depend on the
    // button's height.
    PresetButton b (200, 48, "Preset Sequence");
    expectTextIn (b.record(), "Preset Sequence", "Regular", 16.0f, { 12.0f, 0.0f, 176.0f, 48.0f },
                  juce::Justification::centredLeft);

    // 24 wide: the area (12, 0, 0, 48); whatever the fitted layout keeps starts there.
    PresetButton narrow (24, 48, "Preset");
    expectTextIn (narrow.record(), "Preset", "Regular", 16.0f, { 12.0f, 0.0f, 0.0f, 48.0f }, juce::Justification::centredLeft);
}

TEST_F (TextButtonSkins, StepLockSwitchDrawsTheLockWhateverItsText)
{
    // Unlike the preset button, this one needs no key: any text, even none, gives the lock. The on
    // ink is the on text colour passed in below, while the off ink 0xff505050 is expected although
    // the off text colour is 0xff777777. Disabling removes the band and keeps the ink.
    const struct { const char* text; bool toggled, enabled; juce::uint32 ink; bool band; } cases[] = {
        { "lock", true, true, 0xffb0b0b0, true },
        { "lock", false, true, 0xff505050, true },
        { "anything", false, false, 0xff505050, false },
        { "", true, false, 0xffb0b0b0, false },
    };

    for (const auto& c : cases)
    {
        StpLockButton b (40, 30, c.text);
        b.colours (0xff1a1a1a, 0xff1a1a1a, 0xff777777, 0xffb0b0b0).set ("svg", 1).toggled (c.toggled).disabled (! c.enabled);

        const auto ops = paths (b.record());
        // Without the band the lock is the sole path, so the checks below use back().
        ASSERT_EQ (ops.size(), c.band ? 2u : 1u) << c.text;
        EXPECT_EQ (argb (ops.back()), c.ink) << c.text;
        // 14 x 16 exactly fills (13, 7, 14, 16).
        expectBounds (ops.back().bounds, { 13.0f, 7.0f, 14.0f, 16.0f }, 0.02f);
    }
}
