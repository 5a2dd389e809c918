/*
 * Checks how the shared base look-and-feel draws and measures pop-up menu items, and how it paints
 * menu backgrounds, call-outs, bubbles and lassos. The tests call its drawing methods directly,
 * without opening a menu. Where positions, colours or glyphs matter, the calls are recorded as
 * operations; where the blended result matters, they are painted into an image and its pixels are
 * read. The look-and-feel comes from the fixture.
 */
#include "gui/GuiTestSupport.h"

namespace
{
    using Popup = gui_test::GuiTest;
    using gui_test::DrawOp;

    // Active and inactive text differ only in alpha. The highlight is not pure white, so a search
    // by colour keeps it apart from text, tick and chevron.
    const juce::Colour activeText { 0xb2ffffff };
    const juce::Colour inactiveText { 0x40ffffff };
    const juce::Colour highlight { 0x14dce8ff };

    // Draws one ordinary item, not a separator, with no shortcut text and no icon. The null text
    // colour leaves the choice of colour to the look-and-feel.
    gui_test::Recording recordItem (ZyCLAF_Base& lf, juce::Rectangle<int> area, bool active, bool highlighted,
                                    bool ticked, bool subMenu, const juce::String& text = "Item")
    {
        return gui_test::record ([&] (juce::Graphics& g)
        {
            lf.drawPopupMenuItem (g, area, false, active, highlighted, ticked, subMenu, text, {}, nullptr, nullptr);
        });
    }
}

TEST_F (Popup, SeparatorIsADarkAndALightLineAcrossTheInsetWidth)
{
    const auto image = gui_test::paint (100, 10, [&] (juce::Graphics& g)
    {
        baseLookAndFeel.get().drawPopupMenuItem (g, { 0, 0, 100, 10 }, true, true, false, false, false, {}, {},
                                                 nullptr, nullptr);
    });
    const gui_test::ImageOnFailure keep (image, "separator");

    // The lines are inset by 5 on each side, 100 - 10 = 90 wide, and take rows 4 and 5, the middle
    // of the 10 rows.
    EXPECT_EQ (gui_test::boundsOfPixels (image, gui_test::notTransparent()), juce::Rectangle<int> (5, 4, 90, 2));
    EXPECT_EQ (gui_test::countPixels (image, { 5, 4, 90, 1 }, gui_test::near (juce::Colour (0x33000000))), 90);
    EXPECT_EQ (gui_test::countPixels (image, { 5, 5, 90, 1 }, gui_test::near (juce::Colour (0x40ffffff))), 90);
}

TEST_F (Popup, TickedHighlightedItemLayout)
{
    const auto rec = recordItem (baseLookAndFeel.get(), { 0, 0, 200, 35 }, true, true, true, false);

    const auto fills = rec.inColour (highlight);
    ASSERT_EQ (fills.size(), 1u);
    EXPECT_EQ (fills[0].bounds, juce::Rectangle<float> (0, 0, 200, 35));

    // The check mark (14.1 x 10 units) fitted into (168, 4, 12, 27): 12 x 8.5 about (174, 17.5).
    const auto tick = rec.inColour (activeText);
    // Tick and text share a colour, so the first match being a path also shows that the tick is
    // drawn before the text.
    ASSERT_FALSE (tick.empty());
    ASSERT_EQ (tick[0].kind, DrawOp::Kind::path);
    // The width limits the scale: 12 / 14.1 = 0.85, which makes the height 10 x 0.85 = 8.5, far
    // less than the 27 available.
    EXPECT_NEAR (tick[0].bounds.getWidth(), 12.0f, 0.05f);
    EXPECT_NEAR (tick[0].bounds.getHeight(), 8.5f, 0.1f);
    EXPECT_NEAR (tick[0].bounds.getCentreX(), 174.0f, 0.05f);
    EXPECT_NEAR (tick[0].bounds.getCentreY(), 17.5f, 0.05f);

    const auto glyphs = rec.glyphs();
    ASSERT_EQ (glyphs.size(), 4u);
    // The text stays between 16 and 164. The tick's slot fits a 20-wide area that starts at 164,
    // inset by 4: 168 to 180. The submenu chevron's slot is the same area inset by 8, so both
    // marks centre on 174.
    EXPECT_GE (glyphs.front().origin.x, 16.0f);
    EXPECT_LT (glyphs.back().origin.x, 164.0f);
    EXPECT_EQ (glyphs.front().colour, activeText);
    EXPECT_FLOAT_EQ (glyphs.front().font.getHeight(), 13.0f * 2384.0f / 2048.0f);
}

TEST_F (Popup, SubMenuChevronIsFittedIntoTheSlotInsetByEight)
{
    const auto rec = recordItem (baseLookAndFeel.get(), { 0, 0, 200, 35 }, true, false, false, true);

    // svgRight (6 x 14) into (172, 8, 4, 19): 4 x 9.33 about (174, 17.5), stroked 1 wide.
    const auto chevron = rec.ofKind (DrawOp::Kind::path);
    ASSERT_EQ (chevron.size(), 1u);
    EXPECT_EQ (chevron[0].colour, activeText);
    // Here too the width limits the scale: 4 / 6 = 0.67 and 14 x 0.67 = 9.33. The tolerances are
    // wider than for the tick because the stroke reaches beyond the fitted shape.
    EXPECT_NEAR (chevron[0].bounds.getCentreX(), 174.0f, 0.6f);
    EXPECT_NEAR (chevron[0].bounds.getCentreY(), 17.5f, 0.1f);
    EXPECT_NEAR (chevron[0].bounds.getHeight(), 9.33f + 1.0f, 0.8f);
    EXPECT_TRUE (rec.inColour (highlight).empty());
}

TEST_F (Popup, HighlightFollowsTheFlagAloneAndInactiveTextIsDim)
{
    // Inactive but highlighted: the highlight is still drawn, and only the text shows that the
    // item is inactive.
    const auto rec = recordItem (baseLookAndFeel.get(), { 0, 0, 200, 35 }, false, true, false, false);
    EXPECT_EQ (rec.inColour (highlight).size(), 1u);
    ASSERT_FALSE (rec.glyphs().empty());
    EXPECT_EQ (rec.glyphs().front().colour, inactiveText);
}

TEST_F (Popup, IdealItemSizes)
{
    auto& lf = baseLookAndFeel.get();
    // A separator is 50 wide and half the standard height, 25 / 2 = 12 in whole numbers, or 10 if
    // that height is 0. Text items stay 35 high whatever the standard height is, and long text is
    // cut off at a width of 180.
    const struct { juce::String text; bool separator; int standardHeight; int width; int height; } cases[] = {
        { {}, true, 25, 50, 12 },
        { {}, true, 0, 50, 10 },
        { {}, false, 0, 70, 35 },  // no text: twice the item height
        { "A very long preset name that never fits in a menu", false, 0, 180, 35 },
        { "A very long preset name that never fits in a menu", false, 24, 180, 35 },
    };

    for (const auto& c : cases)
    {
        // Starting at -1 makes a size that was not written fail the checks.
        int w = -1, h = -1;
        lf.getIdealPopupMenuItemSize (c.text, c.separator, c.standardHeight, w, h);
        EXPECT_EQ (w, c.width) << c.text << " " << c.standardHeight;
        EXPECT_EQ (h, c.height) << c.text << " " << c.standardHeight;
    }

    // Text adds to the 70 an empty item gets. A standard height of 0 sets no limit on the font,
    // while 13 shrinks it and with it the width.
    int wide = 0, narrow = 0, h = 0;
    lf.getIdealPopupMenuItemSize ("Save", false, 0, wide, h);
    lf.getIdealPopupMenuItemSize ("Save", false, 13, narrow, h);  // a 10-unit font: 13 / 1.3
    EXPECT_GT (wide, 70);
    EXPECT_LT (narrow, wide);
}

TEST_F (Popup, MenuBackgroundIsARoundedPanel)
{
    const juce::PopupMenu::Options options;
    const auto image = gui_test::paint (120, 80, [&] (juce::Graphics& g)
    {
        baseLookAndFeel.get().drawPopupMenuBackgroundWithOptions (g, 120, 80, options);
    });

    EXPECT_EQ (gui_test::pixel (image, 60, 40), juce::Colour (0xff40434a));
    // The panel reaches the image's edge at mid-height; only the rounded corner pixel below is
    // left mostly uncovered.
    EXPECT_EQ (gui_test::pixel (image, 0, 40), juce::Colour (0xff40434a));
    EXPECT_LT (gui_test::pixel (image, 0, 0).getAlpha(), 0x80);
}

TEST_F (Popup, CallOutShadowImageIsMadeOnceFourPixelsSmaller)
{
    juce::Component parent, content;
    parent.setBounds (0, 0, 800, 600);
    content.setSize (100, 50);
    // Passing a parent keeps the call-out off the desktop. The constructor positions and sizes the
    // box itself, so the size the test needs is set afterwards.
    juce::CallOutBox box (content, { 300, 300, 20, 20 }, &parent);
    box.setSize (300, 200);

    juce::Path outline;
    outline.addRoundedRectangle (10.0f, 10.0f, 280.0f, 170.0f, 3.0f);
    // Starts as a null image; the first draw has to fill it, at 300 - 4 by 200 - 4.
    juce::Image cached;

    auto& lf = baseLookAndFeel.get();
    const auto first = gui_test::paint (300, 200, [&] (juce::Graphics& g) { lf.drawCallOutBoxBackground (box, g, outline, cached); });
    ASSERT_EQ (cached.getBounds(), juce::Rectangle<int> (296, 196));
    // Equal pixel data after the second draw proves that the shadow was reused; an image made anew
    // would have the same size but other data.
    const auto* pixels = cached.getPixelData();
    gui_test::paint (300, 200, [&] (juce::Graphics& g) { lf.drawCallOutBoxBackground (box, g, outline, cached); });
    EXPECT_EQ (cached.getPixelData(), pixels);

    EXPECT_EQ (gui_test::pixel (first, 150, 100), juce::Colour (0xff40434a));
    // The outline ends at 10 + 170 = 180, so row 181 is just below the panel.
    EXPECT_GT (gui_test::pixel (first, 150, 181).getAlpha(), 0);  // the shadow, offset 2 down
    EXPECT_EQ (lf.getCallOutBoxBorderSize (box), 0);
    EXPECT_EQ (lf.getCallOutBoxCornerSize (box), 3.0f);
    parent.removeChildComponent (&box);
}

TEST_F (Popup, BubbleAndLassoUseTheirComponentsColours)
{
    auto& lf = baseLookAndFeel.get();

    juce::Component lasso;
    lasso.setSize (40, 30);
    lasso.setColour (0x1000441, juce::Colours::red);
    const auto lassoImage = gui_test::paint (40, 30, [&] (juce::Graphics& g) { lf.drawLasso (g, lasso); });
    // Only the outline colour is set on the lasso, so the fill in the middle is the
    // look-and-feel's own colour.
    EXPECT_EQ (gui_test::pixel (lassoImage, 20, 15), juce::Colour (0xff9acd32));
    EXPECT_EQ (gui_test::pixel (lassoImage, 0, 15), juce::Colours::red);

    // BubbleComponent is abstract, so both methods need a body; their results do not matter
    // because drawBubble() is given the body rectangle directly.
    struct Bubble : juce::BubbleComponent { void getContentSize (int& w, int& h) override { w = h = 10; } void paintContent (juce::Graphics&, int, int) override {} };
    Bubble bubble;
    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::blue);
    bubble.setColour (juce::BubbleComponent::outlineColourId, juce::Colours::green);
    const auto rec = gui_test::record ([&] (juce::Graphics& g)
    {
        lf.drawBubble (g, bubble, { 40.0f, 55.0f }, { 10.0f, 10.0f, 60.0f, 30.0f });
    });
    // The fill comes first and the outline second, so the outline lies on top.
    ASSERT_EQ (rec.ops.size(), 2u);
    EXPECT_EQ (rec.ops[0].colour, juce::Colours::blue);
    EXPECT_EQ (rec.ops[1].colour, juce::Colours::green);
    // The body ends at 10 + 30 = 40, so a point at y 50 can lie only in the arrow, whose tip is at
    // 55.
    EXPECT_TRUE (rec.ops[0].path.contains (40.0f, 50.0f));  // the arrow reaches the tip
    EXPECT_NEAR (rec.ops[0].bounds.getBottom(), 55.0f, 0.01f);
    EXPECT_NEAR (rec.ops[1].bounds.getX(), 9.5f, 0.01f);    // a 1-pixel outline
}

TEST_F (Popup, CornerResizerDrawsNothing)
{
    // Both flags, mouse over and dragging, are on, and still no pixel may be touched.
    const auto image = gui_test::paint (20, 20, [&] (juce::Graphics& g) { baseLookAndFeel.get().drawCornerResizer (g, 20, 20, true, true); });
    EXPECT_EQ (gui_test::countPixels (image, image.getBounds(), gui_test::notTransparent()), 0);
}
