/*
 * Checks how the shared look-and-feel picks typefaces, lays out and draws text, and paints a few
 * widgets. Text is examined in three ways: by the typeface pointer a font resolves to, by the
 * glyphs layoutText returns, and by recorded or painted output of drawText and drawText3. Most
 * tests borrow the fixture's look-and-feel; the last one has no fixture, because it changes the
 * global default and the typeface cache itself and has to put both back.
 */
#include "gui/GuiTestSupport.h"
#include "gui/base/ZyFonts.h"

namespace
{
    using Base = gui_test::GuiTest;

    juce::Typeface* typefaceOf (ZyCLAF_Base& lf, const juce::String& name, int style = juce::Font::plain,
                                float height = 14.0f)
    {
        // The reference returned by the call ends here, so the raw pointer is good for comparing
        // identity and may be read only while something else keeps the typeface alive.
        return lf.getTypefaceForFont (juce::Font (name, height, style)).get();
    }

    float natural (const juce::Font& font, const juce::String& text)
    {
        return font.getStringWidthFloat (text);
    }

    // The distance between the first two glyphs relative to the font's own spacing: the
    // horizontal scale the layout applied.
    float horizontalScaleOf (juce::GlyphArrangement glyphs, const juce::Font& font, const juce::String& text)
    {
        // The box is far wider than the text, so this layout is unscaled. Dividing the two gaps
        // cancels the starting position: a gap of 6 against an unscaled 9 gives 0.667. Both
        // layouts need at least two glyphs.
        auto unscaled = ZyCLAF_Base::layoutText (text, font, { 0, 0, 10000, 100 }, juce::Justification::left, 1.0f);
        return (glyphs.getGlyph (1).getLeft() - glyphs.getGlyph (0).getLeft())
             / (unscaled.getGlyph (1).getLeft() - unscaled.getGlyph (0).getLeft());
    }

    juce::String charactersOf (juce::GlyphArrangement glyphs)
    {
        // The arrangement comes in by value because JUCE's getGlyph is not const, which lets
        // callers pass a const layout.
        juce::String s;
        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
            s += juce::String::charToString (glyphs.getGlyph (i).getCharacter());
        return s;
    }
}

TEST_F (Base, FaceNamesMapToSixTypefaceSlots)
{
    auto& lf = baseLookAndFeel.get();
    auto* light = typefaceOf (lf, "Light");
    auto* regular = typefaceOf (lf, "Regular");
    auto* medium = typefaceOf (lf, "Medium");
    auto* semiBold = typefaceOf (lf, "SemiBold");
    auto* bold = typefaceOf (lf, "Bold");
    auto* numb = typefaceOf (lf, "Numb");

    // A set drops duplicates, so a size of 6 proves that no two names share a typeface object.
    const std::set<juce::Typeface*> slots { light, regular, medium, semiBold, bold, numb };
    EXPECT_EQ (slots.size(), 6u);
    EXPECT_EQ (slots.count (nullptr), 0u);

    // Thin and Black borrow the nearest slot. Matching is exact, so a lower-case "bold" or a
    // trailing blank falls through to Regular, as do unknown and empty names.
    const struct { const char* name; juce::Typeface* slot; } cases[] = {
        { "Thin", light }, { "Black", bold }, { "Regular", regular },
        { "bold", regular }, { "Bold ", regular }, { "", regular }, { "Helvetica", regular },
        { "<Sans-Serif>", regular }
    };

    for (const auto& c : cases)
        EXPECT_EQ (typefaceOf (lf, c.name), c.slot) << "\"" << c.name << "\"";

    // Only the name selects the slot; style flags and height must not lead to another typeface.
    EXPECT_EQ (typefaceOf (lf, "Light", juce::Font::bold | juce::Font::italic, 40.0f), light);
    EXPECT_EQ (light->getName(), "DejaVu Sans");
}

TEST_F (Base, AllFacesDrawTheSameGlyphs)
{
    const auto drawIn = [] (const char* face)
    {
        return gui_test::paint (120, 30, [face] (juce::Graphics& g)
        {
            ZyCLAF_Base::drawText3 (g, "Step 16", face, { 0, 0, 120, 30 }, 13.0f, juce::Colours::white,
                                    juce::Justification::centred);
        });
    };

    const auto regular = drawIn ("Regular");
    const gui_test::ImageOnFailure keep (regular, "regular");
    // Without this check two blank images would pass as equal below.
    EXPECT_GT (gui_test::countPixels (regular, regular.getBounds(), gui_test::notTransparent()), 50);
    EXPECT_TRUE (gui_test::sameImage (regular, drawIn ("Bold")));
    EXPECT_TRUE (gui_test::sameImage (regular, drawIn ("Thin")));
}

TEST_F (Base, DrawTextScalesWithTheBoxAndDrawText3UsesAnAbsoluteHeight)
{
    // For drawText the height is a fraction of the box, so 0.5 of 24 gives 12 points. For
    // drawText3 it is the point size itself, which stays 13 even in a box only 5 high.
    const struct { const char* what; bool fraction; float height; float boxHeight; float points; } cases[] = {
        { "drawText 0.5 of 24", true, 0.5f, 24.0f, 12.0f },
        { "drawText 0.6 of 20", true, 0.6f, 20.0f, 12.0f },
        { "drawText3 13 in 24", false, 13.0f, 24.0f, 13.0f },
        { "drawText3 13 in 5", false, 13.0f, 5.0f, 13.0f },
    };

    for (const auto& c : cases)
    {
        const auto rec = gui_test::record ([&] (juce::Graphics& g)
        {
            const juce::Rectangle<float> box (0, 0, 200, c.boxHeight);
            if (c.fraction)
                ZyCLAF_Base::drawText (g, "Abc", "Regular", box, c.height, juce::Colours::red, juce::Justification::centred);
            else
                ZyCLAF_Base::drawText3 (g, "Abc", "Regular", box, c.height, juce::Colours::red, juce::Justification::centred);
        });

        const auto glyphs = rec.glyphs();
        ASSERT_EQ (glyphs.size(), 3u) << c.what;
        // JUCE font heights are larger than the point size by 2384 / 2048, about 1.164, so 12
        // points are expected as 13.97.
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), c.points * 2384.0f / 2048.0f) << c.what;
        EXPECT_EQ (glyphs[0].colour, juce::Colours::red);
    }
}

TEST_F (Base, TooWideTextIsSqueezedByDrawTextAndShortenedByDrawText3)
{
    const auto font = ZyFonts::withPointHeight ("Regular", 12.0f);
    const juce::String text ("Randomize Density");
    // The box holds two thirds of the natural width, a squeeze that drawText's minimum scale still
    // permits and drawText3's does not.
    const auto width = natural (font, text) / 1.5f;
    const juce::Rectangle<float> box (10, 0, width, 20);

    auto squeezed = ZyCLAF_Base::layoutText (text, font, box, juce::Justification::centredLeft,
                                                   ZyCLAF_Base::drawTextMinimumScale);
    EXPECT_EQ (charactersOf (squeezed), text);
    // 1 / 1.5 = 0.667: the whole text is kept and compressed just enough to fit.
    EXPECT_NEAR (horizontalScaleOf (squeezed, font, text), 2.0f / 3.0f, 0.01f);
    EXPECT_LE (squeezed.getBoundingBox (0, -1, true).getRight(), box.getRight() + 0.5f);

    const auto shortened = ZyCLAF_Base::layoutText (text, font, box, juce::Justification::centredLeft,
                                                    ZyCLAF_Base::drawText3MinimumScale);
    const auto chars = charactersOf (shortened);
    EXPECT_TRUE (chars.endsWith ("...")) << chars;
    EXPECT_LT (chars.length(), text.length());
    // The squeeze stops at 0.9, and the characters that still do not fit give way to the dots.
    EXPECT_NEAR (horizontalScaleOf (shortened, font, text), 0.9f, 0.01f);

    auto fits = ZyCLAF_Base::layoutText ("Rnd", font, box, juce::Justification::centred,
                                               ZyCLAF_Base::drawText3MinimumScale);
    EXPECT_EQ (charactersOf (fits), "Rnd");
    EXPECT_NEAR (fits.getBoundingBox (0, -1, true).getCentreX(), box.getCentreX(), 0.5f);
}

TEST_F (Base, ANegativeBoxHeightCountsAsZero)
{
    const auto font = ZyFonts::withPointHeight ("Regular", 13.0f);
    auto atZero = ZyCLAF_Base::layoutText ("Pitch", font, { 0, 40, 100, 0 }, juce::Justification::centred, 0.9f);
    // Centring in the raw height of -30 would put the middle at 40 - 15 = 25 rather than 40,
    // moving every baseline up by 15.
    auto negative = ZyCLAF_Base::layoutText ("Pitch", font, { 0, 40, 100, -30 }, juce::Justification::centred, 0.9f);

    ASSERT_EQ (negative.getNumGlyphs(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (negative.getGlyph (i).getBaselineY(), atZero.getGlyph (i).getBaselineY());
}

TEST_F (Base, ComboBoxTextLetsClicksThroughToTheBox)
{
    juce::ComboBox box;
    box.setLookAndFeel (&baseLookAndFeel.get());
    box.setBounds (0, 0, 120, 24);
    box.setVisible (true);
    box.addItem ("One", 1);
    box.setSelectedId (1);

    auto* label = dynamic_cast<juce::Label*> (box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // The label must really cover the point tested next; otherwise the box would be found there
    // whether or not the label lets clicks through.
    ASSERT_TRUE (label->getBounds().contains (20, 12));
    EXPECT_EQ (box.getComponentAt (20, 12), &box);
    box.setLookAndFeel (nullptr);
}

TEST_F (Base, TextEditorBackgroundIsARoundedFillInTheEditorsColour)
{
    juce::TextEditor editor;
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff303030));
    const auto image = gui_test::paint (40, 20, [&] (juce::Graphics& g)
    {
        baseLookAndFeel.get().fillTextEditorBackground (g, 40, 20, editor);
    });

    EXPECT_EQ (gui_test::pixel (image, 20, 10), juce::Colour (0xff303030));
    // Halfway down the left edge the fill is solid, so only the corners are cut.
    EXPECT_EQ (gui_test::pixel (image, 0, 10), juce::Colour (0xff303030));
    EXPECT_LT (gui_test::pixel (image, 0, 0).getAlpha(), 0xff);  // corner size 2
}

// JUCE 7 keeps a typeface it resolved under another default look-and-feel until the cache
// is cleared.
TEST (BaseDefault, MakingItTheDefaultResolvesFontsCachedBefore)
{
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
    // Holding the reference keeps the old typeface alive, so a new one cannot reuse its address
    // and make the inequality check below meaningless.
    const auto before = juce::Font ("Regular", 12.0f, juce::Font::plain).getTypefacePtr();

    juce::SharedResourcePointer<ZyCLAF_Base> lf;
    lf->makeDefault();
    const auto after = juce::Font ("Regular", 12.0f, juce::Font::plain).getTypefacePtr();
    EXPECT_EQ (after.get(), lf->getTypefaceForFont (juce::Font ("Regular", 12.0f, juce::Font::plain)).get());
    EXPECT_NE (after.get(), before.get());
    EXPECT_EQ (after->getName(), "DejaVu Sans");

    // The default and the cache are global to the process; resetting both keeps later tests from
    // resolving fonts through this look-and-feel.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}
