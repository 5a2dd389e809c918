/*
 * Paints labels through each label skin and checks the glyphs, paths and colours that come out.
 * Skinned ties a skin, a panel and a label together; a test sets text, colour or properties on the
 * label, disables the panel if needed, then takes either a recording of the drawing calls or a
 * rendered image. Sizes are compared in points, converted back from JUCE's font height. The final
 * test puts all the skins on one sheet.
 */
#include "gui/GuiTestSupport.h"
#include "gui/base/ZyCLAF_Labels.h"
#include "gui/base/ZyFonts.h"

namespace
{
    using gui_test::DrawOp;

    // Font height in JUCE units for each point of size: 12 points become 13.97. Dividing by it
    // recovers the point size a skin asked for.
    constexpr float heightPerPoint = 2384.0f / 2048.0f;

    // A label painted by a skin, inside a panel that can be disabled.
    template <typename Skin>
    struct Skinned
    {
        Skinned (int w, int h, const juce::String& text, juce::Colour colour = juce::Colours::white)
        {
            label.setLookAndFeel (&skin.get());
            label.setText (text, juce::dontSendNotification);
            label.setColour (juce::Label::textColourId, colour);
            panel.setBounds (0, 0, w, h);
            label.setBounds (0, 0, w, h);
            panel.addAndMakeVisible (label);
        }

        // Runs before any member is destroyed, so the label lets go of the skin while both still
        // exist.
        ~Skinned()  { label.setLookAndFeel (nullptr); }

        gui_test::Recording record()  { return gui_test::record (label); }
        juce::Image image()           { return gui_test::render (label, juce::Colours::black); }

        // Declared ahead of the label, hence destroyed after it.
        juce::SharedResourcePointer<Skin> skin;
        juce::Component panel;
        // As a child of the panel the label counts as disabled whenever the panel is, so tests
        // switch the panel and never the label's own flag.
        juce::Label label;
    };

    struct Labels : gui_test::GuiTest {};

    float pointsOf (const DrawOp& glyph)  { return glyph.font.getHeight() / heightPerPoint; }
}

TEST_F (Labels, LabelDrawsAtSixTenthsOfItsHeightInRegularByDefault)
{
    Skinned<ZyCLAF_Label> s (100, 20, "Midi File");
    const auto glyphs = s.record().glyphs();
    ASSERT_EQ (glyphs.size(), 8u);  // the blank is not drawn
    // 0.6 x 20 = 12.
    EXPECT_FLOAT_EQ (pointsOf (glyphs[0]), 12.0f);
    EXPECT_EQ (glyphs[0].font.getTypefacePtr().get(),
               s.skin->getTypefaceForFont (juce::Font ("Regular", 10.0f, juce::Font::plain)).get());
}

TEST_F (Labels, FontSizeReadsNumbersAndNumericTextAlike)
{
    // Each value is a fraction of the label's height of 20, so 0.5 gives 10 points. Text is read
    // as a number even after a leading blank, and true counts as 1. Text that is no number, or one
    // too large to represent, gives 0 instead of an endless height.
    const struct { juce::var value; float points; } cases[] = {
        { 0.5, 10.0f }, { "0.5", 10.0f }, { " 0.25", 5.0f }, { 1, 20.0f }, { true, 20.0f },
        { "abc", 0.0f }, { "1e9999", 0.0f }
    };

    for (const auto& c : cases)
    {
        Skinned<ZyCLAF_Label> s (100, 20, "Midi");
        s.label.getProperties().set ("fontsize", c.value);
        const auto glyphs = s.record().glyphs();
        ASSERT_FALSE (glyphs.empty()) << c.value.toString();
        // JUCE keeps a font at least 0.1 high.
        EXPECT_NEAR (glyphs[0].font.getHeight(), juce::jmax (0.1f, c.points * heightPerPoint), 1e-4f) << c.value.toString();
    }
}

TEST_F (Labels, EnabledStateSetsTheAlphaOfLabelAndNameLabel)
{
    // 0.38 x 255 = 96.9, rounded 97 (0x61). The name label darkens white by 0.05 first:
    // 255 / 1.05 = 242.9, truncated 242 (0xf2).
    const struct { bool enabled; juce::uint32 label; juce::uint32 name; } cases[] = {
        { true, 0xffffffff, 0xfff2f2f2 },
        { false, 0x61ffffff, 0x61f2f2f2 },
    };

    for (const auto& c : cases)
    {
        // The half-transparent 0x80 shows whether a skin replaces the colour's alpha or keeps it.
        // ZyCLAF_Label replaces it, with 0xff when enabled and 0x61 when disabled.
        Skinned<ZyCLAF_Label> label (100, 20, "Text", juce::Colour (0x80ffffff));
        Skinned<ZyCLAF_NameLabel> name (100, 40, "Pitch", juce::Colours::white);
        Skinned<ZyCLAF_Label2> label2 (100, 20, "Swing", juce::Colour (0x80ffffff));
        Skinned<ZyCLAF_TooltipLabel> tooltip (100, 20, "Tip", juce::Colour (0x80ffffff));
        for (auto* panel : { &label.panel, &name.panel, &label2.panel, &tooltip.panel })
            panel->setEnabled (c.enabled);

        EXPECT_EQ (label.record().glyphs().at (0).colour.getARGB(), c.label);
        EXPECT_EQ (name.record().glyphs().at (0).colour.getARGB(), c.name);
        // These two skins pass the label's colour through untouched, in both states.
        EXPECT_EQ (label2.record().glyphs().at (0).colour.getARGB(), 0x80ffffffu);
        EXPECT_EQ (tooltip.record().glyphs().at (0).colour.getARGB(), 0x80ffffffu);
    }
}

TEST_F (Labels, Label2KeepsItsFontAndCentreLineWhateverTheSize)
{
    std::vector<float> baselines;
    // The void entry stands for a label without the property and sets the reference baseline;
    // zero, negative, huge and textual sizes must all give the same drawing.
    for (const auto& size : { juce::var(), juce::var (0), juce::var (-5), juce::var (500), juce::var ("30") })
    {
        Skinned<ZyCLAF_Label2> s (120, 30, "PATTERN", juce::Colour (0x99cccccc));
        s.label.setJustificationType (juce::Justification::centred);
        if (! size.isVoid())
            s.label.getProperties().set ("size", size);

        const auto glyphs = s.record().glyphs();
        ASSERT_EQ (glyphs.size(), 7u);
        EXPECT_FLOAT_EQ (pointsOf (glyphs[0]), 13.0f);
        baselines.push_back (glyphs[0].origin.y);
    }

    for (auto y : baselines)
        EXPECT_NEAR (y, baselines.front(), 1e-3f);
}

TEST_F (Labels, NameLabelDrawsAt18InAnEighteenPixelStripOnTheCentre)
{
    Skinned<ZyCLAF_NameLabel> s (160, 41, "Velocity");
    s.label.setJustificationType (juce::Justification::centredLeft);
    const auto glyphs = s.record().glyphs();
    ASSERT_FALSE (glyphs.empty());
    // The size is fixed and does not follow the label's height, which is 41 here.
    EXPECT_FLOAT_EQ (pointsOf (glyphs[0]), 18.0f);

    // Vertically centred in (0, 41 / 2 - 9, 160, 18) = (0, 11, 160, 18).
    const auto& f = glyphs[0].font;
    // 41 / 2 is an integer division, 20, which puts the strip's top at 11. The font is about 20.95
    // high, more than the strip, so the centring term is negative, about -1.48, and the text
    // overlaps the strip equally above and below.
    EXPECT_NEAR (glyphs[0].origin.y, 11.0f + (18.0f - f.getHeight()) / 2.0f + f.getAscent(), 1e-3f);
}

TEST_F (Labels, TooltipShowsOneRunOrANameAndADescription)
{
    // One underscore separates name and description. Two underscores make three parts and draw
    // nothing, like an empty text. An underscore between quotation marks does not separate.
    const struct { const char* text; int runs; } cases[] = {
        { "Just a hint", 1 },
        { "Step Size_Sets the lane length", 2 },
        { "a_b_c", 0 },
        { "", 0 },
        { "\"x_y\" quoted", 1 },
    };

    for (const auto& c : cases)
    {
        // A width of 1000 leaves room for every text, so no glyph is lost to shortening and the
        // indices below hold.
        Skinned<ZyCLAF_TooltipLabel> s (1000, 16, c.text, juce::Colour (0x99ffffff));
        s.label.setJustificationType (juce::Justification::centredLeft);
        const auto glyphs = s.record().glyphs();

        if (c.runs == 0)
        {
            EXPECT_TRUE (glyphs.empty()) << c.text;
            continue;
        }

        ASSERT_FALSE (glyphs.empty()) << c.text;
        EXPECT_FLOAT_EQ (pointsOf (glyphs[0]), 13.0f);
        EXPECT_LT (glyphs[0].origin.x, 2.0f);

        if (c.runs == 2)
        {
            // "Step Size" ends in the 138-pixel column; the description starts at 154.
            const auto nameEnd = glyphs[7].origin.x;
            // The blank in "Step Size" is not drawn, so the name takes glyphs 0 to 7 and glyph 8
            // is the first of the description.
            const auto descriptionStart = glyphs[8].origin.x;
            EXPECT_LT (nameEnd, 138.0f);
            EXPECT_GE (descriptionStart, 154.0f);
            EXPECT_LT (descriptionStart, 156.0f);
        }
    }

    Skinned<ZyCLAF_TooltipLabel> quoted (1000, 16, "\"x_y\"");
    // Five glyphs: two quotation marks, x, the underscore and y.
    EXPECT_EQ (quoted.record().glyphs().size(), 5u);  // the quotes stay

    Skinned<ZyCLAF_TooltipLabel> underscore (1000, 16, "_");
    // A lone underscore splits into two empty parts, which leaves nothing to draw.
    EXPECT_TRUE (underscore.record().glyphs().empty());

    juce::Font font ("Any", 12.0f, juce::Font::bold);
    // The skin reports the label's own font here, not the 13-point one it paints with.
    EXPECT_EQ (quoted.skin->getLabelFont (quoted.label), quoted.label.getFont());
}

TEST_F (Labels, MidiMapLabelHasSideLinesAndUndimmedText)
{
    Skinned<ZyCLAF_MidiMapLabel> s (60, 20, "Map", juce::Colour (0xffffb532));
    // Disabled on purpose: a skin that dimmed its text would fail the colour check below.
    s.panel.setEnabled (false);
    const auto rec = s.record();

    const auto lines = rec.inColour (juce::Colour (0xffd0d0d0));
    // Both side lines belong to one path, so its bounds run from the left line's 0.5 to the right
    // line's end at 60, a width of 59.5. The points tested below show that the space between them
    // is not filled.
    ASSERT_EQ (lines.size(), 1u);
    // (0.5, 0.5, 1, 19) and (w - 1, 0.5, 1, 19).
    EXPECT_EQ (lines[0].bounds, juce::Rectangle<float> (0.5f, 0.5f, 59.5f, 19.0f));
    EXPECT_TRUE (lines[0].path.contains (1.0f, 10.0f));
    EXPECT_TRUE (lines[0].path.contains (59.5f, 10.0f));
    EXPECT_FALSE (lines[0].path.contains (30.0f, 10.0f));
    EXPECT_EQ (rec.glyphs().at (0).colour, juce::Colour (0xffffb532));
    // The fraction applies to the lines' height of 19, not the label's 20, so the text is 11.4
    // points.
    EXPECT_FLOAT_EQ (pointsOf (rec.glyphs()[0]), 0.6f * 19.0f);
}

TEST_F (Labels, InfoLabelDrawsOnlyTheIconFittedInsideAOnePixelInset)
{
    Skinned<ZyCLAF_InfoSvgLabel> s (30, 20, "never shown", juce::Colour (0xffc0c0c0));
    const auto rec = s.record();
    EXPECT_TRUE (rec.glyphs().empty());

    // 924 x 922.7 fitted into (1, 1, 28, 18): scale 18 / 922.7, centred on (15, 10).
    const auto icon = rec.ofKind (DrawOp::Kind::path);
    ASSERT_EQ (icon.size(), 1u);
    EXPECT_EQ (icon[0].colour.getARGB(), 0xe6c0c0c0u);  // alpha 0.9 x 255 = 229.5, to the even 230
    // Height is the tighter limit, as 18 / 922.7 is less than 28 / 924. The icon fills it and
    // comes out about 18.03 wide.
    EXPECT_NEAR (icon[0].bounds.getHeight(), 18.0f, 1e-3f);
    EXPECT_NEAR (icon[0].bounds.getWidth(), 924.0f * 18.0f / 922.7f, 1e-3f);
    EXPECT_NEAR (icon[0].bounds.getCentreX(), 15.0f, 1e-3f);

    // On a 200 x 200 label (scale 198 / 924): the disc is filled, 0xc0 x 0.9 over black,
    // while the dot (522, 262) and the stem (457, 500) of the i are holes.
    Skinned<ZyCLAF_InfoSvgLabel> big (200, 200, "", juce::Colour (0xffc0c0c0));
    const auto image = big.image();
    const gui_test::ImageOnFailure keep (image, "info");
    EXPECT_TRUE (gui_test::nearColour (gui_test::pixel (image, 65, 108), juce::Colour (0xffadadad), 2));
    // The dot's 522 x 198 / 924 + 1 is about 112.9 across, and its 262 lands near 57.3 down, hence
    // pixel (112, 57). The stem's point maps to (98, 108) in the same way.
    EXPECT_EQ (gui_test::pixel (image, 112, 57), juce::Colours::black);
    EXPECT_EQ (gui_test::pixel (image, 98, 108), juce::Colours::black);

    // The one-pixel inset on both sides leaves a width of 0, so there is nothing to fit into and
    // the path is drawn unscaled.
    Skinned<ZyCLAF_InfoSvgLabel> tiny (2, 20, "");
    const auto raw = tiny.record().ofKind (DrawOp::Kind::path);
    ASSERT_EQ (raw.size(), 1u);
    EXPECT_NEAR (raw[0].bounds.getWidth(), 924.0f, 0.01f);  // own coordinates
}

TEST_F (Labels, SnapshotOfTheLabelSkins)
{
    // Declared before the skinned labels, so it outlives them; it does not own the panels added to
    // it.
    juce::Component sheet;
    sheet.setSize (420, 140);
    Skinned<ZyCLAF_Label> a (200, 24, "Midi File", juce::Colour (0xffffb532));
    Skinned<ZyCLAF_Label2> b (200, 24, "PATTERN", juce::Colour (0x99cccccc));
    Skinned<ZyCLAF_NameLabel> c (200, 40, "Velocity");
    Skinned<ZyCLAF_TooltipLabel> d (400, 16, "Step Size_Sets the length of every lane", juce::Colour (0x99ffffff));
    Skinned<ZyCLAF_InfoSvgLabel> e (20, 20, "", juce::Colour (0xffc0c0c0));
    Skinned<ZyCLAF_MidiMapLabel> f (200, 24, "Pattern Keys", juce::Colour (0xffffb532));

    const std::pair<juce::Component*, juce::Rectangle<int>> placed[] = {
        { &a.panel, { 0, 0, 200, 24 } }, { &b.panel, { 210, 0, 200, 24 } }, { &c.panel, { 0, 30, 200, 40 } },
        { &d.panel, { 0, 76, 400, 16 } }, { &e.panel, { 0, 100, 20, 20 } }, { &f.panel, { 210, 30, 200, 24 } }
    };
    for (auto& [panel, bounds] : placed)
    {
        sheet.addAndMakeVisible (panel);
        // Only the panel moves. Each label keeps its place at the panel's origin, and the sizes
        // repeat those given above.
        panel->setBounds (bounds);
    }
    c.label.setJustificationType (juce::Justification::centredLeft);
    d.label.setJustificationType (juce::Justification::centredLeft);

    const auto image = gui_test::render (sheet, juce::Colour (0xff0d0d0d));
    const gui_test::ImageOnFailure keep (image, "label-skins");
    // Low thresholds that only prove that text appeared in the first and the tooltip label; exact
    // shapes are left to the tests above.
    EXPECT_GT (gui_test::countPixels (image, { 0, 0, 200, 24 }, gui_test::differsFrom (juce::Colour (0xff0d0d0d))), 40);
    EXPECT_GT (gui_test::countPixels (image, { 0, 76, 400, 16 }, gui_test::differsFrom (juce::Colour (0xff0d0d0d))), 80);
}
