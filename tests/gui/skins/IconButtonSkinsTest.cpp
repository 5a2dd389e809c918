/*
 * Checks how the icon button skins paint a small symbol, often chosen by the button's text, over a
 * fill, square or wash. A test wraps a skin in Skinned with a size and text, sets colours, state
 * and properties such as "fade", "scale" or "index", then paints it. image() and scaled() give
 * pixels, for colours and corners; record() gives the drawing operations, for their number, order,
 * bounds and ink. Operations are listed in painting order, so an icon comes after its backdrop.
 * One test drives a real AniButton through a mouse enter instead.
 */
#include "gui/skins/SkinnedButton.h"
#include "gui/base/AniControls.h"

namespace
{
    using namespace skin_test;

    struct IconButtonSkins : gui_test::GuiTest {};

    // All four differ, so the colour found in a drawing tells which argument of colours() it came
    // from.
    constexpr juce::uint32 offColour = 0xff9a9a9a, onColour = 0xffffffff, textOff = 0xff5c5c5c, textOn = 0xffd0d0d0;

    // Where a k-times render has ink: the columns of its left and right thirds, by how many
    // pixels they hold. An arrow's barbs make its head end the taller one.
    struct InkEnds { int left = 0, right = 0; };

    // The thirds are of the ink's own width, not the image's, so the place of the arrow in the
    // button does not matter. The integer division leaves its remainder in the middle: ink 100
    // columns wide is counted in two ends of 33, and 34 columns between them are ignored.
    InkEnds inkAtEnds (const juce::Image& image)
    {
        const auto ink = gui_test::boundsOfPixels (image, gui_test::notTransparent());
        const auto third = ink.getWidth() / 3;
        const auto count = [&] (int x0) { return gui_test::countPixels (image, { x0, ink.getY(), third, ink.getHeight() },
                                                                        gui_test::notTransparent()); };
        return { count (ink.getX()), count (ink.getRight() - third) };
    }
}

// The fade sets the alpha of a white wash only while the button is off. A void fade counts as 0
// and the string "1" as the number 1. Once toggled, the backdrop is the solid colour even at a
// fade of 0.
TEST_F (IconButtonSkins, DiceBackdropIsTheHoverWashOrSolidWhenToggled)
{
    // 0.08 x fade as alpha: 20.4 -> 0x14 at 1, 10.2 -> 0x0a at 0.5.
    const struct { juce::var fade; bool on; juce::uint32 backdrop; } cases[] = {
        { 1.0, false, 0x14ffffff }, { 0.5, false, 0x0affffff }, { {}, false, 0x00000000 },
        { "1", false, 0x14ffffff }, { 1.0, true, 0xff3b3f45 }, { 0.0, true, 0xff3b3f45 },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_IconButton> b (24, 24, "dice");
        b.colours (offColour, onColour).toggled (c.on);
        b.set ("fade", c.fade);

        const auto image = b.image();
        ImageOnFailure keep (image, "dice");
        // (2, 12): inside the square, left of the 13 x 13 icon at (5.5, 5.5).
        const auto p = pixel (image, 2, 12);
        // A pixel without alpha carries no meaningful colour, so for an invisible backdrop only
        // the alpha is compared.
        if (juce::Colour (c.backdrop).getAlpha() == 0)
            EXPECT_EQ (p.getAlpha(), 0);
        else
            EXPECT_TRUE (nearColour (p, juce::Colour (c.backdrop), 2)) << c.fade.toString() << " " << c.on << " "
                                                                         << p.toDisplayString (true);
    }
}

// The side of the backdrop square is the button's width, and the square is centred vertically, so
// it overflows a wide button and leaves bands free in a tall one.
TEST_F (IconButtonSkins, DiceBackdropIsAsHighAsTheButtonIsWideAndCentred)
{
    constexpr auto solid = 0xff3b3f45u;

    // 30 x 20: the square (0, -5, 30, 30) covers the whole button.
    Skinned<ZyCLAF_IconButton> wide (30, 20, "menu");
    wide.toggled();
    const auto w = wide.image();
    ImageOnFailure keepWide (w, "wide");
    // A square with the height as its side would span x 5 to 25 here and miss all four corner
    // pixels, so these points tell the two rules apart.
    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (29, 0), juce::Point<int> (0, 19), juce::Point<int> (29, 19) })
        EXPECT_TRUE (nearColour (pixel (w, p.x, p.y), juce::Colour (solid), 2)) << p.toString();

    // 20 x 30: the square (0, 5, 20, 20).
    Skinned<ZyCLAF_IconButton> tall (20, 30, "dice");
    tall.toggled();
    const auto t = tall.image();
    ImageOnFailure keepTall (t, "tall");
    // The square covers rows 5 to 24. Rows 3 and 26 lie just outside it and must stay empty; rows
    // 7 and 22 lie just inside.
    EXPECT_EQ (pixel (t, 2, 3).getAlpha(), 0);
    EXPECT_EQ (pixel (t, 2, 7).getARGB(), solid);
    EXPECT_EQ (pixel (t, 2, 22).getARGB(), solid);
    EXPECT_EQ (pixel (t, 2, 26).getAlpha(), 0);
}

// Two operations are the backdrop and the icon, one is the icon alone, and none means the word is
// unknown. The match is case sensitive: "Dice" and "Menu" draw nothing at all, not even a
// backdrop.
TEST_F (IconButtonSkins, IconButtonDrawsOnlyItsFiveWordsAndBackdropsOnlyTwo)
{
    const struct { const char* text; size_t ops; } cases[] = {
        { "dice", 2 }, { "menu", 2 }, { "pen", 1 }, { "close", 1 }, { "lock", 1 },
        { "Dice", 0 }, { "x", 0 }, { "", 0 }, { "Menu", 0 },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_IconButton> b (24, 24, c.text);
        // Toggled, so that a word with a backdrop shows it solid without needing a fade.
        b.colours (offColour, onColour).toggled();
        EXPECT_EQ (b.record().ops.size(), c.ops) << c.text;
    }
}

// Either state alone is enough for the on colour. "close" has no backdrop, so the single path
// recorded is the icon itself.
TEST_F (IconButtonSkins, IconButtonIconIsTheOnColourWhilePressedOrOn)
{
    const struct { const char* name; bool on, pressed; juce::uint32 ink; } cases[] = {
        { "off", false, false, offColour }, { "on", true, false, onColour }, { "pressed", false, true, onColour },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_IconButton> b (24, 24, "close");
        b.colours (offColour, onColour).toggled (c.on).press (c.pressed);
        const auto ops = paths (b.record());
        ASSERT_EQ (ops.size(), 1u);
        EXPECT_EQ (argb (ops[0]), c.ink) << c.name;
    }
}

// The expected bounds follow from fitting the symbol into its box with its proportions kept. For
// "close" the scale is 12 / 10.18 = 1.179, which makes it 11.965 wide, and half of the 0.035 left
// over moves it to x 6.017. For "menu" 0.9 of 3 x 14 is 2.7 x 12.6, so it spans 10.65 to 13.35 and
// 5.7 to 18.3.
TEST_F (IconButtonSkins, IconButtonPlacesEachIcon)
{
    // 24 x 24. "menu" is stretched to (10.5, 5, 3, 14) and then 0.9 of it about (12, 12).
    // "dice" 14 square fits 13; "close" 10.15 x 10.18 fits (6, 6, 12, 12) by its height;
    // "lock" 14 x 16 fits (4, 4, 16, 16) as 14 x 16.
    const struct { const char* key; juce::Rectangle<float> bounds; } cases[] = {
        { "menu", corners (10.65f, 5.7f, 13.35f, 18.3f) },
        { "dice", { 5.5f, 5.5f, 13.0f, 13.0f } },
        { "close", { 6.017f, 6.0f, 11.965f, 12.0f } },
        { "lock", { 5.0f, 4.0f, 14.0f, 16.0f } },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_IconButton> b (24, 24, c.key);
        b.colours (offColour, onColour);
        const auto ops = paths (b.record());
        ASSERT_FALSE (ops.empty());
        SCOPED_TRACE (c.key);
        // The icon is painted last, so back() finds it whether or not a backdrop was recorded
        // before it.
        expectBounds (ops.back().bounds, c.bounds, 0.02f);
    }
}

// Covers the link the other tests bypass by setting "fade" by hand: here the button's own timer
// has to produce the fade that the skin paints.
TEST_F (IconButtonSkins, AnimatedDiceButtonLightsUpAsItsHoverFadeRuns)
{
    // Declared before the button so that it is destroyed after it, even when an ASSERT returns
    // early. setLookAndFeel does not take ownership, so the skin has to outlive its use by the
    // button.
    juce::SharedResourcePointer<ZyCLAF_IconButton> skin;
    juce::Component panel;
    AniButton button;
    button.setButtonText ("dice");
    button.setLookAndFeel (&skin.get());
    panel.setBounds (0, 0, 24, 24);
    button.setBounds (0, 0, 24, 24);
    panel.addAndMakeVisible (button);

    // Before the mouse enters there is no wash, so the colour found later can only come from the
    // fade.
    EXPECT_EQ (pixel (gui_test::render (button), 2, 12).getAlpha(), 0);

    gui_test::enter (button);
    // The timer stops when the fade has reached its end. Rendering earlier would catch some value
    // in between.
    ASSERT_TRUE (gui_test::pumpUntil ([&] { return ! button.isTimerRunning(); }));
    // The fade stops just below 1: 0.08 x 255 x 0.9999999 still rounds to 0x14.
    const auto lit = gui_test::render (button);
    ImageOnFailure keep (lit, "lit");
    EXPECT_TRUE (nearColour (pixel (lit, 2, 12), juce::Colour (0x14ffffff), 2));
    button.setLookAndFeel (nullptr);
}

// This skin paints a square first, then the hover wash, then the icon. "dice" is not among its
// icons, so the list ends after the wash. The first two colours are given the same value, so the
// square looks the same whether off or on.
TEST_F (IconButtonSkins, IconMenuButtonShowsItsSquareAndWashButNoDice)
{
    constexpr juce::uint32 square = 0xff2c2e33;

    Skinned<ZyCLAF_IconMenuButton> dice (24, 24, "dice");
    dice.colours (square, square, textOff, textOn).set ("fade", 1.0);
    const auto ops = dice.record().ops;
    ASSERT_EQ (ops.size(), 2u);
    EXPECT_EQ (ops[0].colour.getARGB(), square);
    EXPECT_EQ (ops[1].colour.getARGB(), 0x14ffffffu);

    // Pressing leaves the icon off; the toggle lights it.
    const struct { const char* key; bool on, pressed; juce::uint32 ink; } cases[] = {
        { "menu", false, true, textOff }, { "pen", false, true, textOff }, { "pen", true, false, textOn },
    };
    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_IconMenuButton> b (24, 24, c.key);
        b.colours (square, square, textOff, textOn).toggled (c.on).press (c.pressed);
        const auto drawn = paths (b.record());
        // Square, wash and icon: the icon is expected as the third path even though no fade is set
        // here.
        ASSERT_EQ (drawn.size(), 3u) << c.key;
        EXPECT_EQ (argb (drawn[2]), c.ink) << c.key;
    }

    // The pen is stretched to 16 x 16, then 0.9 of it about the centre: (4.8, 4.8, 14.4, 14.4).
    Skinned<ZyCLAF_IconMenuButton> pen (24, 24, "pen");
    expectBounds (paths (pen.record())[2].bounds, { 4.8f, 4.8f, 14.4f, 14.4f }, 0.02f);
}

// The "index" property is the place in a row whose ends are 0 and 5. The first segment rounds its
// two left corners and the last its two right ones. A middle index such as 3, or 6 beyond the end,
// rounds none.
TEST_F (IconButtonSkins, DirectionSegmentRoundsOnlyTheOuterCornersOfTheRow)
{
    constexpr juce::uint32 fill = 0xff2c2e33;
    const struct { int index; bool leftRound, rightRound; } cases[] = {
        { 0, true, false }, { 3, false, false }, { 5, false, true }, { 6, false, false },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_DirSvgButton> b (40, 25, "0");
        b.colours (fill, 0xfff6c481).set ("index", c.index);
        const auto image = b.image();
        ImageOnFailure keep (image, "segment" + juce::String (c.index));
        // A corner of 4 leaves its corner pixel empty; a square one fills it (the renderer
        // leaves the last column a shade short of opaque).
        const auto rounded = [&] (int x, int y) { return pixel (image, x, y).getAlpha() == 0; };
        // Row 2 is well above the icon, which starts near y 7.5, so this pixel shows the plain
        // fill and must match it exactly.
        EXPECT_TRUE (nearColour (pixel (image, 20, 2), juce::Colour (fill), 0));
        EXPECT_EQ (rounded (0, 0), c.leftRound) << c.index;
        EXPECT_EQ (rounded (0, 24), c.leftRound) << c.index;
        EXPECT_EQ (rounded (39, 0), c.rightRound) << c.index;
        EXPECT_EQ (rounded (39, 24), c.rightRound) << c.index;
    }
}

// The first path is the fill and the second the icon. Text that is not a number, such as "abc",
// still gets an arrow with the same bounds as "0". The arrows need a tolerance of 0.6 for the half
// pixel their stroke adds; "4" has to match within 0.02.
TEST_F (IconButtonSkins, DirectionSegmentFitsTheIconOfItsTextIntoAHeightBasedBox)
{
    // 40 x 25: B = (7, 7, 26, 11). The arrows go into B reduced by 1.1 and 1.0, (8.1, 8, 23.8, 9):
    // 20 x 16 at scale 9 / 16 is 11.25 x 9 at x 14.375. The stroke adds half a pixel round it.
    // "4" goes into B reduced by 1.5, (8.5, 8.5, 23, 8): 11.65 x 15 at 8 / 15, 6.21 x 8.
    const struct { const char* text; juce::Rectangle<float> icon; float tolerance; } cases[] = {
        { "0", { 14.375f, 8.0f, 11.25f, 9.0f }, 0.6f },
        { "1", { 14.375f, 8.0f, 11.25f, 9.0f }, 0.6f },
        { "abc", { 14.375f, 8.0f, 11.25f, 9.0f }, 0.6f },
        { "4", { 16.893f, 8.5f, 6.213f, 8.0f }, 0.02f },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_DirSvgButton> b (40, 25, c.text);
        b.colours (0xff2c2e33, 0xfff6c481);
        const auto ops = paths (b.record());
        ASSERT_EQ (ops.size(), 2u) << c.text;
        SCOPED_TRACE (c.text);
        expectBounds (ops[1].bounds, c.icon, c.tolerance);
        EXPECT_EQ (argb (ops[1]), 0xfff6c481u);
    }

    // Numbers outside the known icons, on either side, leave the fill as the only path.
    for (const auto* text : { "7", "-1", "6" })
    {
        Skinned<ZyCLAF_DirSvgButton> b (40, 25, text);
        EXPECT_EQ (paths (b.record()).size(), 1u) << text;
    }

    // Narrower than 0.56 x its height: no box, the icon at its own coordinates, (1, 1)-(21, 17).
    Skinned<ZyCLAF_DirSvgButton> narrow (10, 25, "0");
    expectBounds (paths (narrow.record())[1].bounds, corners (1.0f, 1.0f, 21.0f, 17.0f), 0.6f);
}

// Toggled and pressed are tried one at a time, since either must bring the wash. It is the last of
// three paths, so it lies over the icon as well as the fill, and it spans the whole button.
TEST_F (IconButtonSkins, ActiveDirectionSegmentIsWashedOverItsIcon)
{
    for (const auto pressed : { false, true })
    {
        Skinned<ZyCLAF_DirSvgButton> b (40, 25, "2");
        b.colours (0xff2c2e33, 0xfff6c481).toggled (! pressed);
        if (pressed)
            b.press();
        const auto ops = paths (b.record());
        ASSERT_EQ (ops.size(), 3u);
        EXPECT_EQ (argb (ops.back()), 0x26ffffffu);
        EXPECT_EQ (ops.back().bounds, juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 25.0f));
    }
}

// A fade above 0 takes precedence: the arrow is then the off colour brightened, even while on or
// pressed. Only without a fade do those two states switch it to the on colour.
TEST_F (IconButtonSkins, NudgeArrowBrightensWithTheFadeInEveryState)
{
    // 0xff5c5c5c brighter by 1.1 x fade: 255 - 163 / 1.55 = 149.8 (0x95); 255 - 163 / 2.1 = 177.4 (0xb1).
    const struct { const char* name; juce::var fade; bool on, pressed; juce::uint32 ink; } cases[] = {
        { "half fade", 0.5, false, false, 0xff959595 },
        { "full fade", 1.0, false, false, 0xffb1b1b1 },
        { "full fade, on", 1.0, true, false, 0xffb1b1b1 },
        { "half fade, pressed", 0.5, false, true, 0xff959595 },
        { "no fade, pressed", 0.0, false, true, textOn },
        { "no fade, on", {}, true, false, textOn },
        { "no fade", 0.0, false, false, textOff },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_NudgeButton> b (30, 30, "0");
        b.colours (0xff2c2e33, 0xff3b3f45, textOff, textOn).toggled (c.on);
        b.set ("fade", c.fade).press (c.pressed);

        // At 8x the 1 px stroke is 8 px wide: its middle takes the ink exactly.
        const auto image = b.scaled (8.0f);
        ImageOnFailure keep (image, c.name);
        // Exact matches only, so the blended edge pixels of the stroke do not count. Neither fill
        // colour equals an expected ink, so the pixels found belong to the arrow.
        EXPECT_GT (gui_test::countPixels (image, image.getBounds(), gui_test::near (juce::Colour (c.ink), 0)), 100) << c.name;
    }
}

// The direction is read from the shape itself: the end with the barbs holds more ink than the end
// of the shaft.
TEST_F (IconButtonSkins, NudgeTextZeroIsTheLeftArrowAndOneTheRight)
{
    for (const auto* text : { "0", "1" })
    {
        Skinned<ZyCLAF_NudgeButton> b (30, 30, text);
        // Both fills are fully transparent. An opaque one would count as ink, and inkAtEnds would
        // measure the button instead of the arrow.
        b.colours (0x00000000, 0x00000000, textOff, textOn);
        const auto ends = inkAtEnds (b.scaled (8.0f));
        if (juce::String (text) == "0")
            EXPECT_GT (ends.left, ends.right);
        else
            EXPECT_GT (ends.right, ends.left);
    }

    // Any path beyond the fill would be an arrow, so a count of one shows that "2" has none.
    Skinned<ZyCLAF_NudgeButton> none (30, 30, "2");
    EXPECT_EQ (paths (none.record()).size(), 1u);
}

// Both skins fit the same arrow by the width of their box: 14 / 20 = 0.7 gives a height of 11.2,
// and 18 / 20 = 0.9 gives 14.4. The 1 px stroke adds half a pixel on each side, hence the + 1.0 in
// the expected sizes.
TEST_F (IconButtonSkins, NudgeButtonsFillInsetByHalfAPixelAndFitTheirArrowBoxes)
{
    // The arrows are 20 x 16: 14 x 11.2 in (8, 7, 14, 16) and 18 x 14.4 in (6, 6, 18, 18).
    Skinned<ZyCLAF_NudgeButton> small (30, 30, "1");
    Skinned<ZyCLAF_NudgeButton3> large (30, 30, "1");
    for (auto* b : { &small.widget, &large.widget })
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff2c2e33));

    const auto s = paths (small.record()), l = paths (large.record());
    ASSERT_EQ (s.size(), 2u);
    ASSERT_EQ (l.size(), 2u);
    expectBounds (s[0].bounds, { 0.5f, 0.5f, 29.0f, 29.0f }, 1e-4f);
    EXPECT_NEAR (s[1].bounds.getWidth(), 14.0f + 1.0f, 0.6f);
    // The box (8, 7, 14, 16) has its middle at y 15, and the arrow is centred in it.
    EXPECT_NEAR (s[1].bounds.getCentreY(), 15.0f, 0.3f);
    EXPECT_NEAR (l[1].bounds.getWidth(), 18.0f + 1.0f, 0.6f);
    EXPECT_NEAR (l[1].bounds.getHeight(), 14.4f + 1.0f, 0.6f);
}

// The icon takes the first of the four colours, or half-transparent white while pressed. The text
// differs between the two rounds, yet the bounds must not. With one operation in the whole record
// there is no room for a background.
TEST_F (IconButtonSkins, GenerateIconIsHalfWhiteWhilePressedAndHasNoBackground)
{
    for (const auto pressed : { false, true })
    {
        Skinned<ZyCLAF_GenButton> b (30, 30, pressed ? "x" : "");
        b.colours (0xff123456, 0xff654321, 0xff111111, 0xff222222);
        if (pressed)
            b.press();
        const auto ops = b.record().ops;
        ASSERT_EQ (ops.size(), 1u);
        EXPECT_EQ (argb (ops[0]), pressed ? 0x80ffffffu : 0xff123456u);
        // 16 x 17 fitted into (7.5, 7.5, 15, 15): 14.12 x 15.
        expectBounds (ops[0].bounds, { 7.941f, 7.5f, 14.118f, 15.0f }, 0.02f);
    }
}

// The scale is 39.2 / 18.15 = 2.16, which gives a width of 39.18. A void "scale" counts as 1. At
// 0.5 both sides halve about (20, 20), so the left edge moves to 20 - 19.59 / 2 = 10.205.
TEST_F (IconButtonSkins, PowerIconFitsItsBoxScalesAboutItsCentreAndFollowsEnablement)
{
    // 40 x 40: box (0.4, 0.4, 39.2, 39.2); the 18.14 x 18.15 symbol fits by its height.
    const struct { juce::var scale; juce::Rectangle<float> bounds; } cases[] = {
        { {}, { 0.41f, 0.4f, 39.18f, 39.2f } },
        { 0.5, { 10.205f, 10.2f, 19.59f, 19.6f } },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_PowerButton> b (40, 40, "power");
        b.colours (0xff27282c, 0xff27282c, textOff, 0xfff6c481);
        b.set ("scale", c.scale);
        const auto ops = paths (b.record());
        // The background does not show up among the paths, so the symbol is the first and only
        // one.
        ASSERT_EQ (ops.size(), 1u);
        expectBounds (ops[0].bounds, c.bounds, 0.03f);
    }

    Skinned<ZyCLAF_PowerButton> vanished (40, 40, "power");
    vanished.colours (0xff27282c, 0xff27282c, textOff, 0xfff6c481).set ("scale", 0);
    const auto empty = vanished.image();
    // At scale 0 the symbol covers nothing: all 40 x 40 = 1600 pixels keep the exact fill colour.
    EXPECT_EQ (gui_test::countPixels (empty, empty.getBounds(), gui_test::near (juce::Colour (0xff27282c), 0)), 1600);

    Skinned<ZyCLAF_PowerButton> capital (40, 40, "Power");
    EXPECT_TRUE (paths (capital.record()).empty());

    // The on colour needs the button to be both on and enabled; a disabled button that is on looks
    // off.
    const struct { bool on, enabled; juce::uint32 ink; } states[] = {
        { true, true, 0xfff6c481 }, { false, true, textOff }, { true, false, textOff },
    };
    for (const auto& c : states)
    {
        Skinned<ZyCLAF_PowerButton> b (40, 40, "power");
        b.colours (0xff27282c, 0xff27282c, textOff, 0xfff6c481).toggled (c.on).disabled (! c.enabled);
        EXPECT_EQ (argb (paths (b.record()).at (0)), c.ink) << c.on << c.enabled;
    }
}

TEST_F (IconButtonSkins, PowerFrameLinesTheInsideEdgeWhileHoveredOrPressed)
{
    constexpr juce::uint32 fill = 0xff27282c, frame = 0xffaaaaaa;
    const struct { const char* name; bool hovered, pressed; } cases[] = {
        { "normal", false, false }, { "hovered", true, false }, { "pressed", false, true },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_PowerButton> b (40, 40, "power");
        // At half scale the symbol spans about 10.2 to 29.8 and stays clear of the edges. At full
        // scale it would reach to 0.4 from them and could cover the pixels probed below.
        b.colours (fill, fill, textOff, 0xfff6c481).set ("scale", 0.5).hover (c.hovered).press (c.pressed);

        const auto image = b.image();
        ImageOnFailure keep (image, c.name);
        const auto framed = c.hovered || c.pressed;
        for (const auto& p : { juce::Point<int> (0, 20), juce::Point<int> (39, 20), juce::Point<int> (20, 0), juce::Point<int> (20, 39) })
            EXPECT_EQ (pixel (image, p.x, p.y).getARGB(), framed ? frame : fill) << c.name << " " << p.toString();
        // Two pixels in, the fill is back, so the frame is a thin line and not a wider band.
        EXPECT_EQ (pixel (image, 2, 20).getARGB(), fill) << c.name;
    }
}
