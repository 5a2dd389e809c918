/*
 * Checks what the value box skins of sliders paint: a number, a text or an icon, mostly with a
 * pair of arrows that appears on hover. ValueBox ties a slider to one skin; a test sets its value
 * and properties such as "prmid" and "fade" and then paints it. Shapes are compared with a
 * reference image painted here from the same outline, texts with the glyphs that drawText3 gives
 * for the expected area, and colours and bounds are read from the recorded operations. The order
 * of those operations matters: backgrounds and highlights come first, arrows last.
 */
#include "gui/base/ZyFonts.h"
#include "gui/skins/SkinTestSupport.h"
#include "gui/skins/clkTxts.h"
#include "gui/skins/numbTxts.h"
#include "gui/skins/swgTxts.h"
#include "resources/SkinIcons.h"

namespace
{
    using gui_test::DrawOp;

    const juce::Colour grey { 0xffcccccc };
    // No test hands this colour to a widget, so a match shows that the skin supplies it itself for
    // the disabled state.
    const juce::Colour disabledGrey { 0xff464646 };

    using ValueBoxes = gui_test::GuiTest;

    // A slider with the given skin, ready to be painted. The range from -200 to 200 is wider than
    // the tables, so values such as 30 or -3 reach the skin without being limited by the slider,
    // and the skin's own limits are what gets tested.
    template <typename Skin>
    struct ValueBox : skin_test::SkinnedSlider<Skin>
    {
        ValueBox (int w, int h, double value)
            : skin_test::SkinnedSlider<Skin> (w, h, juce::Slider::RotaryHorizontalVerticalDrag, -200.0, 200.0, value)
        {
            // The members come from a base class that depends on Skin, so they are found only
            // through this->.
            this->widget.setColour (juce::Slider::textBoxTextColourId, grey);
            this->widget.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff3d4147));
            // Gives whole numbers, so 42.0 is shown as "42" whatever decimals the slider would
            // add.
            this->widget.textFromValueFunction = [] (double v) { return juce::String (juce::roundToInt (v)); };
        }

        void set (const char* name, const juce::var& v)  { this->properties().set (name, v); }
        gui_test::Recording record()  { return gui_test::record (this->widget); }
    };

    // Paints the reference for a stored outline: one scale for both directions, centred in the
    // box, then filled. It works on a path of its own, so the result depends on the skin only
    // through the outline, box and colour a test expects.
    juce::Image fillOutline (int w, int h, const juce::String& outline, juce::Rectangle<float> box, juce::Colour colour)
    {
        return gui_test::paint (w, h, [&] (juce::Graphics& g)
        {
            juce::Path p;
            p.restoreFromString (outline);
            p.applyTransform (p.getTransformToScaleToFit (box, true, juce::Justification::centred));
            g.setColour (colour);
            g.fillPath (p);
        });
    }

    // The parts of a recorded glyph that the layout decides. Colour and typeface are left out, so
    // tests that care about them check them separately.
    struct Glyph
    {
        int glyph;
        float x, y, height;
        bool operator== (const Glyph& o) const
        {
            // Positions are floats from two separate layouts, hence the tolerance of 0.01 instead
            // of exact equality.
            return glyph == o.glyph && std::abs (x - o.x) < 0.01f && std::abs (y - o.y) < 0.01f
                && std::abs (height - o.height) < 0.01f;
        }
    };

    std::vector<Glyph> glyphsOf (const gui_test::Recording& r)
    {
        std::vector<Glyph> out;
        for (auto& op : r.glyphs())
            out.push_back ({ op.glyph, op.origin.x, op.origin.y, op.font.getHeight() });
        return out;
    }

    // Lays the expected text out with the skins' own drawText3. A match therefore shows that the
    // skin passed the same text, face, area, height and justification; it does not test the layout
    // itself.
    std::vector<Glyph> drawText3Glyphs (const juce::String& text, const char* face, juce::Rectangle<float> area,
                                        float height, juce::Justification j)
    {
        return glyphsOf (gui_test::record ([&] (juce::Graphics& g)
                                           { ZyCLAF_Base::drawText3 (g, text, face, area, height, grey, j); }));
    }

    // svgUpDown (10 x 14) fitted into the arrow box.
    juce::Rectangle<float> upDownIn (juce::Rectangle<float> box)
    {
        // The tighter direction decides. For the box (81, 0, 9.5, 40) that is the width, 9.5 / 10
        // = 0.95, which gives 9.5 x 13.3 around the centre (85.75, 20).
        const auto scale = juce::jmin (box.getWidth() / 10.0f, box.getHeight() / 14.0f);
        return juce::Rectangle<float> (10.0f * scale, 14.0f * scale).withCentre (box.getCentre());
    }
}

TEST_F (ValueBoxes, CtrlBoxShowsTheTableEntryOfItsSettingAtTheEdges)
{
    // 100 x 40: value width 80, the clock box (0, 5, 80, 29), the others (0, 6.5, 80, 26).
    // Entries by hand: swgTxts[i] is i - 100, numbTxts[i] is i, clkTxts[13] is 1/128.
    const juce::Rectangle<float> clockBox (0, 5, 80, 29), numberBox (0, 6.5f, 80, 26);
    // "prmid" picks the table and how the value becomes an index, which is then kept inside the
    // table's used part. For 1 the value times 100 is truncated towards zero before 100 is added:
    // 0.257 gives 25 and entry 125, and -0.005 gives entry 100, where adding first would end at
    // 99. For 4 the entries run from 98 to 102, so 7.0 stops at "+2"; for 5 from 88 to 112. "abc"
    // reads as 0 and so picks the clock table.
    const struct { juce::var prmid; double value; const juce::String& outline; bool clock; const char* shows; } cases[] = {
        { 1, -0.005, swgTxts[100], false, "0" },    { 1, -1.5, swgTxts[0], false, "-100" },
        { 1, 1.5, swgTxts[200], false, "+100" },    { 1, 0.257, swgTxts[125], false, "+25" },
        { 2, 0.999, numbTxts[99], false, "99" },    { 2, 1.7, numbTxts[100], false, "100" },
        { 3, 0.0, numbTxts[1], false, "1" },        { 3, 1.0, numbTxts[127], false, "127" },
        { 3, -1.0, numbTxts[0], false, "0" },       { 4, 2.0, swgTxts[100], false, "0" },
        { 4, 7.0, swgTxts[102], false, "+2" },      { 4, -1.0, swgTxts[98], false, "-2" },
        { 5, 0.0, swgTxts[88], false, "-12" },      { 5, 12.0, swgTxts[100], false, "0" },
        { 5, 30.0, swgTxts[112], false, "+12" },    { 0, 20.0, clkTxts[13], true, "1/128" },
        { 0, -3.0, clkTxts[0], true, "1/1" },       { 0, 7.9, clkTxts[7], true, "1/16" },
        { "abc", 4.0, clkTxts[4], true, "1/6" },    { 1.0, 0.5, swgTxts[150], false, "+50" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.prmid.toString() + " at " + juce::String (c.value) + " shows " + c.shows);
        ValueBox<ZyCLAF_CtrlBox> box (100, 40, c.value);
        box.set ("prmid", c.prmid);
        const auto image = box.render();
        const gui_test::ImageOnFailure keep (image, "ctrl-box");
        // Compares whole images, so an arrow visible without a "fade" would fail here as well.
        EXPECT_TRUE (gui_test::sameImage (image, fillOutline (100, 40, c.outline, c.clock ? clockBox : numberBox, grey)));
    }
}

TEST_F (ValueBoxes, CtrlBoxWithoutATableShowsTheValueTextInLightAt36)
{
    // -1 and 6 lie just outside the settings 0 to 5 that have a table; the void entry stands for a
    // box without the property.
    for (const auto& prmid : { juce::var(), juce::var (-1), juce::var (6) })
    {
        ValueBox<ZyCLAF_CtrlBox> box (100, 40, 42.0);
        // Leaves the property out entirely instead of storing a void value.
        if (! prmid.isVoid())
            box.set ("prmid", prmid);
        const auto glyphs = glyphsOf (box.record());
        // Two empty lists would compare equal, so the text must first be shown to exist.
        EXPECT_FALSE (glyphs.empty());
        EXPECT_EQ (glyphs, drawText3Glyphs ("42", "Light", { 0, 0, 80, 40 }, 36.0f, juce::Justification::centred))
            << prmid.toString();
    }
}

// At 100 wide the value gets 80, so the arrow column takes 20 and a box of 18 leaves no room to
// fit the outline into. The expected bounds are in the outline's own coordinates, which is why x
// 31.456 lies beyond the box's right edge.
TEST_F (ValueBoxes, CtrlBoxNarrowerThanItsArrowColumnDrawsTheOutlineUnscaled)
{
    ValueBox<ZyCLAF_CtrlBox> box (18, 40, 0.0);
    box.set ("prmid", 3);
    // The label is painted before the arrows, so it is the first path.
    const auto label = box.record().ofKind (DrawOp::Kind::path);
    ASSERT_FALSE (label.empty());
    skin_test::expectBounds (label.front().bounds, { 31.456f, -1.264f, 8.208f, 25.2f }, 0.01f);
}

TEST_F (ValueBoxes, ArrowsSitInTheRightColumnWithTheirHoverAlpha)
{
    // Alpha bytes: fade x 255 (CtrlBox, CtrlBoxCc), 0.8 fade (Barbox), 0.3 + 0.63 fade
    // (Numbox2: 76.5 rounds to the even 76 at rest, 237 at full hover).
    struct Case
    {
        const char* skin;
        // Hides the skin type: each skin makes a different ValueBox, and this lets them share one
        // table.
        std::function<gui_test::Recording (double fade)> record;
        juce::Rectangle<float> arrowBox;
        juce::uint8 rest, hover;
    };

    // The pointer carries nothing but the skin's type and is never dereferenced, so the table can
    // pass null. Width and height are captured by value because the returned function outlives
    // this call.
    auto recorder = [] (auto* tag, int w, int h)
    {
        using Skin = std::remove_pointer_t<decltype (tag)>;
        return [w, h] (double fade)
        {
            ValueBox<Skin> box (w, h, 5.0);
            box.set ("prmid", 2);
            box.set ("fade", fade);
            return box.record();
        };
    };

    const Case cases[] = {
        { "CtrlBox", recorder ((ZyCLAF_CtrlBox*) nullptr, 100, 40), { 81, 0, 9.5f, 40 }, 0, 255 },
        { "CtrlBoxCc", recorder ((ZyCLAF_CtrlBoxCc*) nullptr, 60, 30), { 43, 0, 7.5f, 30 }, 0, 255 },
        { "Numbox2", recorder ((ZyCLAF_Numbox2*) nullptr, 60, 30), { 47.5f, 6.5f, 12, 14 }, 76, 237 },
        { "Barbox", recorder ((ZyCLAF_Barbox*) nullptr, 120, 24), { 103, 5, 14, 14 }, 0, 204 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.skin);
        for (const auto fade : { 0.0, 1.0 })
        {
            // The arrows are recorded even at alpha 0, so the list is not empty at rest. They are
            // the last path; in CtrlBox the value's outline comes before them.
            const auto paths = c.record (fade).ofKind (DrawOp::Kind::path);
            ASSERT_FALSE (paths.empty());
            const auto& arrows = paths.back();
            // Both choices are juce::uint8, which selects the withAlpha overload that takes a
            // byte. A float would be read as a fraction from 0 to 1.
            EXPECT_EQ (arrows.colour, grey.withAlpha (fade == 0.0 ? c.rest : c.hover)) << fade;

            const auto outline = upDownIn (c.arrowBox);
            // The two checks hold the bounds from both sides: they must cover the fitted outline,
            // less 0.5 at the left and right, and must not reach more than 0.8 beyond it.
            EXPECT_TRUE (arrows.bounds.expanded (0.01f).contains (outline.reduced (0.5f, 0.0f)))
                << arrows.bounds.toString() << " " << outline.toString();
            EXPECT_TRUE (outline.expanded (0.8f).contains (arrows.bounds))
                << arrows.bounds.toString() << " " << outline.toString();
        }
    }
}

TEST_F (ValueBoxes, TextBoxesLayTheirValueOutInTheirAreas)
{
    ValueBox<ZyCLAF_Numbox2> numbox (60, 30, 64.0);
    EXPECT_EQ (glyphsOf (numbox.record()),
               drawText3Glyphs ("64", "Regular", { 2.5f, 4.5f, 41, 21 }, 20.0f, juce::Justification::centredBottom));

    ValueBox<ZyCLAF_CtrlBoxCc> cc (60, 30, 74.0);
    EXPECT_EQ (glyphsOf (cc.record()), drawText3Glyphs ("74", "Light", { 0, 0, 42, 30 }, 18.0f, juce::Justification::centred));

    ValueBox<ZyCLAF_Barbox> bar (120, 24, 4.0);
    // Replaces the whole-number text set by the constructor, so the box has to show what the
    // slider's function returns.
    bar->textFromValueFunction = [] (double v) { return juce::String ((int) v) + " Bars"; };
    const auto recording = bar.record();
    EXPECT_EQ (glyphsOf (recording), drawText3Glyphs ("4 Bars", "Regular", { 24, 2, 72, 20 }, 13.0f, juce::Justification::centred));
    ASSERT_FALSE (recording.ops.empty());
    // The background is the first operation and fills the whole box; painted later it would cover
    // the text.
    EXPECT_EQ (recording.ops.front().colour.getARGB(), 0xff3d4147u);
    skin_test::expectBounds (recording.ops.front().bounds, { 0, 0, 120, 24 }, 0.0f);
}

// The lane menu's boxes are 52 wide: a value area of 33. Three wide characters at 20
// points do not fit there even squeezed to 0.9; the text is made smaller, never cut.
TEST_F (ValueBoxes, Numbox2ShowsAWholeValueThatIsTooWideForItsArea)
{
    // The same margins as at 60 x 30 above: 52 - 19 = 33 wide and 28 - 9 = 19 high.
    const juce::Rectangle<float> area { 2.5f, 4.5f, 33, 19 };
    for (const juce::String text : { "100", "OFF", "127" })
    {
        SCOPED_TRACE (text);
        ValueBox<ZyCLAF_Numbox2> box (52, 28, 0.0);
        box->textFromValueFunction = [text] (double) { return text; };

        const auto glyphs = box.record().glyphs();
        // Three glyphs, one per character: nothing was dropped. The next check compares glyph
        // numbers, so an ellipsis in place of a character would fail too.
        ASSERT_EQ (glyphs.size(), 3u);
        const auto font = glyphs[0].font;
        EXPECT_EQ (gui_test::glyphNumbers (font, text), (std::vector<int> { glyphs[0].glyph, glyphs[1].glyph, glyphs[2].glyph }));
        // Below 20 shows that the text really was shrunk, above 16 that it was not shrunk much
        // further than needed.
        EXPECT_LT (ZyFonts::getPointHeight (font), 20.0f);
        EXPECT_GT (ZyFonts::getPointHeight (font), 16.0f);
        EXPECT_TRUE (area.expanded (0.5f).contains (gui_test::Recording::unionOf (glyphs)))
            << gui_test::Recording::unionOf (glyphs).toString();
    }

    // What fits keeps its 20 points.
    ValueBox<ZyCLAF_Numbox2> narrow (52, 28, 64.0);
    EXPECT_EQ (glyphsOf (narrow.record()), drawText3Glyphs ("64", "Regular", area, 20.0f, juce::Justification::centredBottom));
}

// "fade" is set to full hover where arrows could appear, so their absence is due to the disabled
// state and not to a missing hover. What remains differs by skin: the value in grey for CtrlBox
// and CtrlBoxCc, nothing for Numbox2, a single operation for Barbox, and the highlight without its
// icon for Dirbox.
TEST_F (ValueBoxes, DisabledBoxesKeepOnlyWhatTheyShowWhenDisabled)
{
    ValueBox<ZyCLAF_CtrlBox> ctrl (100, 40, 0.0);
    ctrl.set ("prmid", 3);
    ctrl.set ("fade", 1.0);
    ctrl->setEnabled (false);
    const auto ctrlOps = ctrl.record().ofKind (DrawOp::Kind::path);
    ASSERT_EQ (ctrlOps.size(), 1u);
    EXPECT_EQ (ctrlOps[0].colour, disabledGrey);

    ValueBox<ZyCLAF_CtrlBoxCc> cc (60, 30, 3.0);
    cc.set ("fade", 1.0);
    cc->setEnabled (false);
    const auto ccOps = cc.record();
    EXPECT_TRUE (ccOps.ofKind (DrawOp::Kind::path).empty());
    ASSERT_FALSE (ccOps.glyphs().empty());
    EXPECT_EQ (ccOps.glyphs().front().colour, disabledGrey);

    ValueBox<ZyCLAF_Numbox2> numbox (60, 30, 3.0);
    numbox->setEnabled (false);
    EXPECT_TRUE (numbox.record().ops.empty());

    ValueBox<ZyCLAF_Barbox> bar (120, 24, 3.0);
    bar.set ("fade", 1.0);
    bar->setEnabled (false);
    EXPECT_EQ (bar.record().ops.size(), 1u);

    ValueBox<ZyCLAF_Dirbox> dir (40, 30, 1.0);
    dir.set ("fade", 0.5);
    dir->setEnabled (false);
    const auto dirOps = dir.record();
    // Direction 1 has an icon when enabled, so a single operation means that the icon was left
    // out.
    ASSERT_EQ (dirOps.ops.size(), 1u);
    EXPECT_EQ (dirOps.ops[0].colour, juce::Colour (0x0affffff));  // 0.04 x 255 = 10.2
}

TEST_F (ValueBoxes, DirboxShowsTheIconOfTheTruncatedDirection)
{
    // Icon box (W/2 - 10, H/2 - 8, 20, 16); arrows stroked with rounded ends, the random
    // modes filled.
    struct Icon { const unsigned char* data; size_t size; bool stroked; };
    // The position in this list is the direction, and it does not follow the names: direction 0
    // shows svgDir2 and direction 1 svgDir1. The sizes come from sizeof, which works because the
    // icons are arrays and not pointers.
    const Icon icons[] = {
        { ZyIcons::svgDir2, sizeof (ZyIcons::svgDir2), true },  { ZyIcons::svgDir1, sizeof (ZyIcons::svgDir1), true },
        { ZyIcons::svgDir3, sizeof (ZyIcons::svgDir3), true },  { ZyIcons::svgDir4, sizeof (ZyIcons::svgDir4), true },
        { ZyIcons::svgDir5, sizeof (ZyIcons::svgDir5), false }, { ZyIcons::svgDir6, sizeof (ZyIcons::svgDir6), false },
    };
    // The fraction is cut off, so 2.9 still shows direction 2. Values outside 0 to 5 have no icon,
    // marked by -1.
    const struct { double value; int icon; } cases[] = { { 0.0, 0 }, { 1.0, 1 }, { 2.9, 2 }, { 3.0, 3 }, { 4.5, 4 },
                                                        { 5.0, 5 }, { 6.0, -1 }, { -1.0, -1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        ValueBox<ZyCLAF_Dirbox> dir (40, 30, c.value);
        const auto image = dir.render();
        const gui_test::ImageOnFailure keep (image, "dirbox");

        const auto expected = gui_test::paint (40, 30, [&] (juce::Graphics& g)
        {
            // The reference stays fully transparent, so the box must show neither an icon nor,
            // without a "fade", a highlight.
            if (c.icon < 0)
                return;
            const auto& icon = icons[c.icon];
            juce::Path p;
            p.loadPathFromData (icon.data, icon.size);
            p.applyTransform (p.getTransformToScaleToFit ({ 10, 7, 20, 16 }, true, juce::Justification::centred));
            g.setColour (grey);
            if (icon.stroked)
                g.strokePath (p, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            else
                g.fillPath (p);
        });
        EXPECT_TRUE (gui_test::sameImage (image, expected));
    }

    // the highlight reaches 0x14ffffff at full hover
    ValueBox<ZyCLAF_Dirbox> hovered (40, 30, 0.0);
    hovered.set ("fade", 1.0);
    const auto ops = hovered.record();
    ASSERT_FALSE (ops.ops.empty());
    // 0x14 is 20, from 0.08 x 255 = 20.4: twice the strength that half a fade gives in the
    // disabled test. It comes first, so the icon is drawn on top of it.
    EXPECT_EQ (ops.ops.front().colour, juce::Colour (0x14ffffff));
    skin_test::expectBounds (ops.ops.front().bounds, { 0, 0, 40, 30 }, 0.0f);
}
