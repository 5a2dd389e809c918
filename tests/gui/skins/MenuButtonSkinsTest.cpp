#include "gui/skins/SkinnedButton.h"

namespace
{
    using namespace skin_test;

    struct MenuButtonSkins : gui_test::GuiTest {};

    constexpr juce::uint32 offFill = 0xff27282c, onFill = 0xff737fbc, textOff = 0xffa0a0a0, textOn = 0xff121212;

    using MidiKey = Skinned<ZyCLAF_MidiKeyButton>;

    // A 14 x 6 chevron fitted into the square box and stroked 1 px with mitered joints: its
    // 1 px outline reaches half a pixel past the arm ends, the miter further past the tip.
    void expectChevronIn (const DrawOp& stroke, juce::Rectangle<float> box, bool pointingDown)
    {
        const auto height = box.getWidth() * 6.0f / 14.0f;
        const auto top = box.getCentreY() - height / 2.0f, bottom = top + height;
        const auto& b = stroke.bounds;
        EXPECT_NEAR (b.getCentreX(), box.getCentreX(), 0.01f);
        EXPECT_NEAR (b.getX(), box.getX(), 0.6f);
        EXPECT_NEAR (b.getRight(), box.getRight(), 0.6f);
        EXPECT_NEAR (pointingDown ? b.getY() : b.getBottom(), pointingDown ? top : bottom, 0.6f);
        EXPECT_TRUE (stroke.path.contains (box.getCentreX(), pointingDown ? bottom - 0.2f : top + 0.2f));
    }

    // The mean row of the ink in a column band of an image.
    float inkRow (const juce::Image& image, int x0, int x1)
    {
        double sum = 0, n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = x0; x < x1; ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0x80)
                {
                    sum += y;
                    ++n;
                }
        return n > 0 ? (float) (sum / n) : -1.0f;
    }
}

TEST_F (MenuButtonSkins, MidiKeyGlyphIsDrawnAtItsOwnSizeInItsColumn)
{
    // 60 x 24: the column is 24 wide, the glyph box (5, 5, 14, 14), so glyph unit (u, v) is
    // pixel (5 + u, 5 + v).
    MidiKey b (60, 24, "");
    b.colours (offFill, onFill, textOff, textOn);
    const auto image = b.image();
    ImageOnFailure keep (image, "glyph");

    const struct { int u, v; bool ink; const char* what; } probes[] = {
        { 0, 7, true, "left frame" },        { 13, 7, true, "right frame" },       { 7, 0, true, "top frame" },
        { 1, 13, true, "bottom frame" },     { 4, 13, false, "gap under the first separator" },
        { 9, 13, false, "gap under the second separator" },
        { 4, 4, true, "first key" },         { 9, 8, true, "second key" },          { 4, 11, true, "first separator" },
        { 1, 4, false, "left of the keys" }, { 7, 4, false, "between the keys" },   { 12, 12, false, "right of the keys" },
    };
    for (const auto& p : probes)
        EXPECT_EQ (pixel (image, 5 + p.u, 5 + p.v).getARGB(), p.ink ? textOff : offFill) << p.what;
}

TEST_F (MenuButtonSkins, MidiKeyTextIsCentredRightOfTheColumn)
{
    MidiKey b (60, 24, "C1~B1");
    b.colours (offFill, onFill, textOff, textOn);
    expectTextIn (b.record(), "C1~B1", "Regular", 13.0f, { 24.0f, 0.0f, 36.0f, 24.0f }, juce::Justification::centred);

    // 20 wide: the column takes all of it; the glyph box (5, 5, 10, 14) holds a 10 x 10 glyph.
    MidiKey narrow (20, 24, "");
    narrow.colours (offFill, onFill, textOff, textOn);
    const auto ops = paths (narrow.record());
    ASSERT_EQ (ops.size(), 2u);
    expectBounds (ops[1].bounds, { 5.0f, 7.0f, 10.0f, 10.0f }, 1e-3f);
}

TEST_F (MenuButtonSkins, MidiKeyBackgroundAndInkFollowStateHighlightAndEnablement)
{
    // Brighter by 0.06, each channel 255 - (255 - c) / 1.06 truncated: 0xff27282c gives
    // 0xff333437; pressing also highlights, and 0xff737fbc gives 0xff7a86bf.
    const struct { const char* name; bool on, hovered, pressed, enabled; juce::uint32 fill, ink; } cases[] = {
        { "off", false, false, false, true, offFill, textOff },
        { "off, highlighted", false, true, false, true, 0xff333437, textOff },
        { "on", true, false, false, true, onFill, textOn },
        { "pressed", false, false, true, true, 0xff7a86bf, textOn },
        { "disabled and on", true, false, false, false, 0x0affffff, 0x4cffffff },
    };

    for (const auto& c : cases)
    {
        MidiKey b (60, 24, "C1~B1");
        b.colours (offFill, onFill, textOff, textOn).toggled (c.on).hover (c.hovered).press (c.pressed).disabled (! c.enabled);

        const auto r = b.record();
        const auto ops = paths (r);
        ASSERT_EQ (ops.size(), 2u) << c.name;
        EXPECT_EQ (argb (ops[0]), c.fill) << c.name;
        EXPECT_EQ (argb (ops[1]), c.ink) << c.name;
        EXPECT_EQ (argb (r.glyphs().at (0)), c.ink) << c.name;
        expectBounds (ops[0].bounds, { 0.0f, 0.0f, 60.0f, 24.0f }, 1e-4f);
    }

    // The highlight of a disabled button changes nothing.
    MidiKey a (60, 24, "x"), b (60, 24, "x");
    for (auto* k : { &a, &b })
        k->colours (offFill, onFill, textOff, textOn).toggled().disabled();
    b.hover();
    EXPECT_TRUE (gui_test::sameImage (a.image(), b.image()));
}

TEST_F (MenuButtonSkins, ScalePresetArrowAndTextAreaAndPressedLook)
{
    // 120 x 24: the arrow box (105.75, 7.75, 8.5, 8.5); the 14 x 6 chevron fits 8.5 x 3.64,
    // centred on y 12, and the 1 px stroke adds about half a pixel round it.
    Skinned<ZyCLAF_ScalePresetButton> b (120, 24, "Major");
    b.colours (0xff2c2e33, 0xffff0000, textOff, 0xffffffff);
    const auto ops = paths (b.record());
    ASSERT_EQ (ops.size(), 2u);
    EXPECT_EQ (argb (ops[0]), 0xff2c2e33u);
    expectChevronIn (ops[1], { 105.75f, 7.75f, 8.5f, 8.5f }, true);

    const auto r = b.record();
    expectTextIn (r, "Major", "Regular", 13.0f, { 8.0f, 0.0f, 92.0f, 24.0f }, juce::Justification::centred);
    EXPECT_EQ (argb (r.glyphs().at (0)), textOff);

    // Hovering changes nothing; pressing gives the faint fill and the on text colour.
    Skinned<ZyCLAF_ScalePresetButton> hovered (120, 24, "Major");
    hovered.colours (0xff2c2e33, 0xffff0000, textOff, 0xffffffff).hover();
    EXPECT_TRUE (gui_test::sameImage (b.image(), hovered.image()));

    Skinned<ZyCLAF_ScalePresetButton> pressed (120, 24, "Major");
    pressed.colours (0xff2c2e33, 0xffff0000, textOff, 0xffffffff).toggled().press();
    const auto p = pressed.record();
    EXPECT_EQ (argb (paths (p)[0]), 0x14ffffffu);
    EXPECT_EQ (argb (paths (p)[1]), 0xffffffffu);
    EXPECT_EQ (argb (p.glyphs().at (0)), 0xffffffffu);
}

TEST_F (MenuButtonSkins, GlobalSettingChevronTurnsUpWhileToggled)
{
    // 140 x 32: the arrow box (123, 11, 10, 10). At 8x, the chevron's left arm (x 123 to 125)
    // lies above its middle while it points down and below it while it points up.
    for (const auto toggled : { false, true })
    {
        Skinned<ZyCLAF_GlobalSettingButton> b (140, 32, "ignored");
        b.colours (0xffbbbbbb, 0xffbbbbbb, 0, 0).toggled (toggled);
        const auto image = b.scaled (8.0f);
        ImageOnFailure keep (image, toggled ? "up" : "down");
        const auto arm = inkRow (image, 123 * 8, 125 * 8), tip = inkRow (image, 127 * 8, 129 * 8);
        ASSERT_GT (arm, 0.0f);
        if (toggled)
            EXPECT_GT (arm, tip);
        else
            EXPECT_LT (arm, tip);

        const auto ops = paths (b.record());
        ASSERT_EQ (ops.size(), 1u);
        expectChevronIn (ops[0], { 123.0f, 11.0f, 10.0f, 10.0f }, ! toggled);
    }
}

TEST_F (MenuButtonSkins, GlobalSettingDrawsItsOwnCaptionAndNoFill)
{
    const struct { const char* name; bool toggled, pressed; juce::uint32 ink; } cases[] = {
        { "off", false, false, 0xff505050 },
        { "on", true, false, 0xffbbbbbb },
        { "pressed", false, true, 0xb2ffffff },
        { "pressed while on", true, true, 0xb2ffffff },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_GlobalSettingButton> b (140, 32, "Preset");
        b.colours (0xff505050, 0xffbbbbbb, 0xff111111, 0xff222222).toggled (c.toggled).press (c.pressed);

        const auto r = b.record();
        EXPECT_EQ (r.ofKind (DrawOp::Kind::rect).size(), 0u);
        const auto ops = paths (r);
        ASSERT_EQ (ops.size(), 1u) << c.name;
        EXPECT_EQ (argb (ops[0]), c.ink) << c.name;

        // Whatever the button's text, "Global Settings" left-aligned in (4, 0, 112, 32).
        expectTextIn (r, "Global Settings", "Regular", 13.0f, { 4.0f, 0.0f, 112.0f, 32.0f }, juce::Justification::centredLeft);
        EXPECT_EQ (argb (r.glyphs().at (0)), c.ink) << c.name;
    }
}

TEST_F (MenuButtonSkins, SectionHeaderShowsTheOpenEyeOnlyWhileOnAndEnabled)
{
    // 80 x 20: the icon box (0, 1, 13, 18). The open eye, 13.5 x 10.5, fits 13 x 10.11 from
    // y 4.94; the struck-through one, 15.16 x 12.07, fits 13 x 10.35 from y 4.82.
    const juce::Rectangle<float> openEye { 0.0f, 4.944f, 13.0f, 10.111f }, shutEye { 0.0f, 4.824f, 13.0f, 10.351f };
    const struct { const char* name; bool on, pressed, enabled; bool open; juce::uint32 ink; } cases[] = {
        { "on", true, false, true, true, 0xffd0d0d0 },
        { "off", false, false, true, false, 0xff6a6a6a },
        { "pressed", false, true, true, true, 0xffd0d0d0 },
        { "on but disabled", true, false, false, false, 0xff6a6a6a },
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_SecTopButton> b (80, 20, "Length");
        b.colours (0xff6a6a6a, 0xffd0d0d0, 0xff111111, 0xff222222).toggled (c.on).press (c.pressed).disabled (! c.enabled);

        const auto r = b.record();
        const auto ops = paths (r);
        ASSERT_EQ (ops.size(), 1u) << c.name;
        SCOPED_TRACE (c.name);
        expectBounds (ops[0].bounds, c.open ? openEye : shutEye, 0.01f);
        EXPECT_EQ (argb (ops[0]), c.ink);

        expectTextIn (r, "Length", "Regular", 13.0f, { 21.0f, 1.0f, 59.0f, 18.0f }, juce::Justification::centredLeft);
        EXPECT_EQ (argb (r.glyphs().at (0)), c.ink);
    }

    // Two pixels high or less: no box height, the eye at its own coordinates.
    Skinned<ZyCLAF_SecTopButton> flat (80, 2, "Length");
    flat.toggled();
    expectBounds (paths (flat.record()).at (0).bounds, corners (0.25f, 0.75f, 13.75f, 11.25f), 0.01f);
}
