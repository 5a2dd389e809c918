/*
 * Checks the combo-box skins at fixed box sizes: label bounds, fonts, arrows, frames and pop-up
 * layout. SkinnedBox joins a skin, a panel and a filled box; recordBox() paints the box alone into
 * a list of drawing operations, which the tests search by colour, so the constructor gives each
 * part a colour of its own. The label is a child component, so its text is recorded separately.
 * popupColumns() opens the real menu inside a parent component and reads the layout back from the
 * positions of the items.
 */
#include "gui/GuiTestSupport.h"
#include "gui/base/ZyCLAF_Menus.h"
#include "gui/base/ZyFonts.h"

namespace
{
    using gui_test::DrawOp;

    // JUCE font height per point, 1.1640625: 13 points are a height of 15.13 and 14 points one of
    // 16.30.
    constexpr float heightPerPoint = 2384.0f / 2048.0f;

    // Members are destroyed in reverse order, so the box goes first and the skin outlives both
    // components. The panel is the box's parent, which lets a test disable the box through
    // inheritance.
    template <typename Skin>
    struct SkinnedBox
    {
        // Item ids start at 1 because JUCE reserves 0 for "nothing selected"; the id is therefore
        // the index plus one. An empty prefix leaves bare numbers as the item texts.
        SkinnedBox (int w, int h, int numItems = 4, const juce::String& itemPrefix = "Item ")
        {
            for (int i = 1; i <= numItems; ++i)
                box.addItem (itemPrefix + juce::String (i), i);
            box.setColour (juce::ComboBox::textColourId, juce::Colours::white);
            box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xffc48b26));
            box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff121212));
            box.setColour (juce::ComboBox::arrowColourId, juce::Colour (0xb2ffffff));
            // Changing the look-and-feel makes the ComboBox rebuild its label through the skin, so
            // a reference taken from label() before this would dangle. The bounds set below then
            // lay that label out.
            box.setLookAndFeel (&skin);
            panel.setBounds (0, 0, w, h);
            box.setBounds (0, 0, w, h);
            panel.addAndMakeVisible (box);
        }

        // JUCE wants a look-and-feel released by its components before it is destroyed.
        ~SkinnedBox()  { box.setLookAndFeel (nullptr); }

        // Relies on the label being the box's first child; the cast is not checked.
        juce::Label& label()  { return *dynamic_cast<juce::Label*> (box.getChildComponent (0)); }

        // Calls paint() directly, which leaves out child components: no label text gets into the
        // recording.
        gui_test::Recording recordBox()
        {
            return gui_test::record ([this] (juce::Graphics& g) { box.paint (g); }, box.getLocalBounds());
        }

        Skin skin;
        juce::Component panel;
        juce::ComboBox box;
    };

    // Opens the box's pop-up inside a parent component (no desktop window), with the
    // options its skin gives, and counts the items of each column.
    template <typename Skin>
    std::vector<int> popupColumns (SkinnedBox<Skin>& s)
    {
        juce::Component parent;
        parent.setBounds (0, 0, 4000, 3000);
        parent.setVisible (true);

        auto* menu = s.box.getRootMenu();
        // The menu is opened here without ComboBox::showPopup(), which would otherwise hand it the
        // box's look-and-feel. Without this line the default one would measure the items.
        menu->setLookAndFeel (&s.skin);
        // withParentComponent() makes the menu window a child of parent, which is why it can be
        // fetched as child 0 below.
        menu->showMenuAsync (s.skin.getOptionsForComboBoxPopupMenu (s.box, s.label()).withParentComponent (&parent));

        // Items of one column share their x, and the map sorts by x, so the counts come out from
        // left to right. Children that are not 35 high, the item height of these skins, are not
        // counted.
        std::map<int, int> columns;
        if (auto* window = parent.getChildComponent (0))
            for (auto* item : window->getChildren())
                if (item->getHeight() == 35)
                    ++columns[item->getX()];

        // Closes the menu and lets pending messages run while parent and the skin still exist.
        juce::PopupMenu::dismissAllActiveMenus();
        gui_test::pump (20);

        std::vector<int> counts;
        for (const auto& [x, n] : columns)
            counts.push_back (n);
        return counts;
    }

    struct Menus : gui_test::GuiTest {};

    // Finds strokes as well as fills: the chevron tests use it for a stroked arrow.
    std::vector<DrawOp> fills (const gui_test::Recording& rec, juce::Colour c)  { return rec.inColour (c); }

    // svgMenuArrow (14 x 6) scaled by 8.5 / 14 about p: 8.5 x 3.64, its ends 1.82 above p;
    // the 1-pixel stroke adds 0.5 above the butt ends and the mitre below the point.
    void expectChevronAbout (const DrawOp& stroke, juce::Point<float> p)
    {
        // For p = (90, 10) the top must be at 10 - 1.82 - 0.5 = 7.68 and the bottom below 11.82.
        // The bottom has no upper limit, as the length of the mitre is not worked out here.
        EXPECT_NEAR (stroke.bounds.getCentreX(), p.x, 0.01f);
        EXPECT_NEAR (stroke.bounds.getY(), p.y - 3.0f * 8.5f / 14.0f - 0.5f, 0.05f);
        EXPECT_GE (stroke.bounds.getWidth(), 8.5f);
        EXPECT_LT (stroke.bounds.getWidth(), 9.0f);
        EXPECT_GT (stroke.bounds.getBottom(), p.y + 3.0f * 8.5f / 14.0f);
    }
}

TEST_F (Menus, MenuGeometryAt60By24)
{
    SkinnedBox<ZyCLAF_Menu> s (60, 24);
    // Set to something other than centred on purpose: resized() lets the skin place the label
    // again, and that step has to restore the centring.
    s.label().setJustificationType (juce::Justification::centredLeft);
    s.box.resized();

    // The label ends at 2 + 48 = 50, where the button area starts.
    EXPECT_EQ (s.label().getBounds(), juce::Rectangle<int> (2, 0, 48, 24));
    EXPECT_EQ (s.label().getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (s.label().getMinimumHorizontalScale(), 0.1f);

    // 24 x 0.58 = 13.92, rounded 14.
    const auto font = s.label().getFont();
    EXPECT_EQ (font.getTypefaceName(), "SemiBold");
    EXPECT_TRUE (font.isBold());
    EXPECT_FLOAT_EQ (font.getHeight(), 14.0f * heightPerPoint);

    const auto rec = s.recordBox();
    EXPECT_EQ (gui_test::Recording::unionOf (fills (rec, juce::Colour (0xffc48b26))), juce::Rectangle<float> (0, 0, 60, 24));

    // Button area (50, 0, 10, 24): apexes (55, 6) and (55, 18), bases from x 53.3 to 56.7
    // at y 10.8 and 13.2.
    const auto arrow = fills (rec, juce::Colours::white.withAlpha (static_cast<juce::uint8> (153)));
    // The arrow is the text colour at 0.6 of its alpha, not arrowColourId, whose alpha is 0xb2.
    // One operation means that both triangles are in a single path.
    ASSERT_EQ (arrow.size(), 1u);
    const auto& p = arrow[0].path;
    // As fractions of the 10 x 24 button area: 0.33 and 0.67 across give 53.3 and 56.7, 0.25 and
    // 0.75 down give 6 and 18.
    EXPECT_NEAR (arrow[0].bounds.getX(), 53.3f, 1e-4f);
    EXPECT_NEAR (arrow[0].bounds.getRight(), 56.7f, 1e-4f);
    EXPECT_NEAR (arrow[0].bounds.getY(), 6.0f, 1e-4f);
    EXPECT_NEAR (arrow[0].bounds.getBottom(), 18.0f, 1e-4f);
    EXPECT_TRUE (p.contains (55.0f, 10.0f));
    EXPECT_TRUE (p.contains (55.0f, 14.0f));
    EXPECT_FALSE (p.contains (55.0f, 12.0f));  // the gap between the triangles
}

TEST_F (Menus, ArrowFlagAndEnablementRules)
{
    // An opaque text colour: alpha 255 x 0.6 = 153 enabled, 255 x 0.3 = 76.5 (to the even 76) disabled.
    const struct { juce::var flag; bool enabled; int arrowAlpha; } cases[] = {
        { {}, true, 153 }, { 2, true, 153 }, { "1.0", true, 153 },
        { 0, true, 0 }, { -1, true, 0 }, { 0.9, true, 0 },
        { {}, false, 76 },
    };

    // No flag, 2 and the text "1.0" show the arrow, while 0.9 hides it: text is read as a number,
    // and a value below 1 counts as off.
    for (const auto& c : cases)
    {
        SkinnedBox<ZyCLAF_Menu> menu (60, 24);
        SkinnedBox<ZyCLAF_NoteMenu> notes (60, 24);
        // A void flag is not stored at all, so those cases test a box without the property.
        for (auto* box : { &menu.box, &notes.box })
            if (! c.flag.isVoid())
                box->getProperties().set ("arrowflag", c.flag);
        // The panel is disabled, not the box: a JUCE component counts as disabled when its parent
        // is, and the arrow has to follow that.
        menu.panel.setEnabled (c.enabled);
        notes.panel.setEnabled (c.enabled);

        for (const auto& rec : { menu.recordBox(), notes.recordBox() })
        {
            int arrows = 0;
            // White is recognised without its alpha, so an arrow of the wrong strength fails the
            // check below instead of being missed. The frame and background colours have less red
            // and green.
            for (const auto& op : rec.ops)
                if (op.kind == DrawOp::Kind::path && op.colour.getRed() == 255 && op.colour.getGreen() == 255)
                {
                    ++arrows;
                    EXPECT_EQ (op.colour.getAlpha(), c.arrowAlpha) << c.flag.toString();
                }
            // An expected alpha of 0 stands for no arrow operation at all, not for a transparent
            // one.
            EXPECT_EQ (arrows, c.arrowAlpha > 0 ? 1 : 0) << c.flag.toString();
        }
    }
}

TEST_F (Menus, FontSizeSetsThePointHeight)
{
    SkinnedBox<ZyCLAF_Menu> menu (60, 24);
    // A fraction of the box height in place of the usual 0.58: 24 x 0.5 = 12 points instead of 14.
    menu.box.getProperties().set ("fontsize", 0.5);
    EXPECT_FLOAT_EQ (ZyFonts::getPointHeight (menu.skin.getComboBoxFont (menu.box)), 12.0f);

    SkinnedBox<ZyCLAF_NoteMenu> notes (60, 24);  // 24 x 0.4 = 9.6, rounded 10
    const auto font = notes.skin.getComboBoxFont (notes.box);
    EXPECT_FLOAT_EQ (ZyFonts::getPointHeight (font), 10.0f);
    EXPECT_EQ (font.getTypefaceName(), "Regular");
    EXPECT_TRUE (font.isBold());
}

TEST_F (Menus, NoteMenuIsFilledAndFramed)
{
    SkinnedBox<ZyCLAF_NoteMenu> s (60, 24);
    const auto rec = s.recordBox();
    EXPECT_EQ (gui_test::Recording::unionOf (fills (rec, juce::Colour (0xff121212))),
               juce::Rectangle<float> (0.5f, 0.5f, 59.0f, 23.0f));
    EXPECT_EQ (gui_test::Recording::unionOf (fills (rec, juce::Colour (0xffc48b26))),
               juce::Rectangle<float> (0.5f, 0.5f, 59.0f, 23.0f));
}

TEST_F (Menus, NoteMenuPopUpHasAColumnPerDozenAndOneMore)
{
    // Columns are items / 12 + 1 in whole numbers: 11 gives 1, 12 gives 2, 128 gives 11. Each
    // column takes the item count divided by the columns, rounded up: 128 / 11 makes 12, which
    // leaves 8 for the last.
    const struct { int items; std::vector<int> columns; } cases[] = {
        { 11, { 11 } },
        { 12, { 6, 6 } },
        { 128, { 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 8 } },  // one octave a column
    };

    for (const auto& c : cases)
    {
        // Short texts, so that 11 columns fit the test screen's width; on a narrower
        // screen JUCE takes one column fewer.
        SkinnedBox<ZyCLAF_NoteMenu> s (60, 24, c.items, {});
        const auto options = s.skin.getOptionsForComboBoxPopupMenu (s.box, s.label());
        // The maximum stays 1 even where the menu has 11 columns, so the split has to be read from
        // the opened window.
        EXPECT_EQ (options.getMaximumNumColumns(), 1);
        EXPECT_EQ (options.getTargetComponent(), &s.box);
        EXPECT_EQ (popupColumns (s), c.columns) << c.items << " items";
    }
}

TEST_F (Menus, MenuBoxGeometryAt100By20)
{
    SkinnedBox<ZyCLAF_MenuBox> s (100, 20);
    s.box.setSelectedId (2);
    // The chevron has this same colour, but the two cannot be confused because recordBox() leaves
    // the label out.
    s.label().setColour (juce::Label::textColourId, juce::Colour (0xb2ffffff));
    EXPECT_EQ (s.label().getBounds(), juce::Rectangle<int> (8, 0, 72, 20));

    const auto rec = s.recordBox();
    const auto fill = fills (rec, juce::Colour (0xff121212));
    ASSERT_EQ (fill.size(), 1u);
    EXPECT_EQ (fill[0].bounds, juce::Rectangle<float> (0, 0, 100, 20));
    // The corner's centre is (2, 2), and (0.2, 0.2) lies 2.55 from it, outside the radius of 2.
    EXPECT_FALSE (fill[0].path.contains (0.2f, 0.2f));  // corner 2

    const auto chevron = fills (rec, juce::Colour (0xb2ffffff));
    ASSERT_EQ (chevron.size(), 1u);
    // The label ends at 8 + 72 = 80, and 90 is the middle of the remaining 20.
    expectChevronAbout (chevron[0], { 90.0f, 10.0f });

    // The label's text: "Regular" 13 in the strip (0, 4, 72, 12), centred.
    const auto text = gui_test::record (s.label()).glyphs();
    ASSERT_EQ (text.size(), 5u);  // "Item 2" without the blank
    EXPECT_FLOAT_EQ (text[0].font.getHeight(), 13.0f * heightPerPoint);
    EXPECT_EQ (text[0].colour, juce::Colour (0xb2ffffff));
    const auto& f = text[0].font;
    // The font is higher than the strip: (12 - 15.13) / 2 = -1.57 puts the top of the text at
    // 2.43, and the ascent leads from there to the baseline.
    EXPECT_NEAR (text[0].origin.y, 4.0f + (12.0f - f.getHeight()) / 2.0f + f.getAscent(), 1e-3f);
}

// "Before Scale" is wider than the 72-unit label of a 100-wide box even squeezed to 0.9:
// it is drawn whole at a smaller height, while text that fits keeps its 13 points.
TEST_F (Menus, MenuBoxShowsTextTooWideForItsLabelWholeAtASmallerHeight)
{
    SkinnedBox<ZyCLAF_MenuBox> s (100, 24, 2, "Before Scale ");
    s.box.setSelectedId (1);

    const auto text = gui_test::record (s.label()).glyphs();
    // Shortened text or an ellipsis would change this count.
    ASSERT_EQ (text.size(), 12u);  // "Before Scale 1" without the blanks
    const auto points = ZyFonts::getPointHeight (text[0].font);
    EXPECT_LT (points, 13.0f);
    EXPECT_GT (points, 10.0f);
    EXPECT_LE (gui_test::Recording::unionOf (text).getRight(), 72.5f);

    SkinnedBox<ZyCLAF_MenuBox> fits (100, 24, 2, "Clock ");
    fits.box.setSelectedId (1);
    EXPECT_FLOAT_EQ (gui_test::record (fits.label()).glyphs()[0].font.getHeight(), 13.0f * heightPerPoint);
}

TEST_F (Menus, CcMenuArrowMovesRightFromItem101)
{
    // Indexes count from 0 and -1 is no selection, so the arrow first moves at the item with id
    // 102.
    const struct { int index; float centreX; } cases[] = { { -1, 78.0f }, { 100, 78.0f }, { 101, 82.0f } };

    for (const auto& c : cases)
    {
        // The item at index 101 must exist, or selecting it would leave the box empty.
        SkinnedBox<ZyCLAF_CcMenu> s (100, 30, 128);
        s.box.setSelectedItemIndex (c.index, juce::dontSendNotification);
        const auto rec = s.recordBox();

        const auto chevron = fills (rec, juce::Colour (ZyCLAF_CcMenu::accentColour));
        ASSERT_EQ (chevron.size(), 1u) << c.index;
        expectChevronAbout (chevron[0], { c.centreX, 15.0f });
        EXPECT_TRUE (fills (rec, juce::Colour (0x14ffffff)).empty());  // not under the mouse
    }
}

TEST_F (Menus, CcMenuLabelReadsCcAndTheItemText)
{
    // The items are bare numbers, so the "CC" in the drawn text can come only from the skin.
    SkinnedBox<ZyCLAF_CcMenu> s (100, 30, 20, {});
    s.box.setSelectedId (12);
    EXPECT_EQ (s.label().getBounds(), juce::Rectangle<int> (1, 1, 70, 28));

    const auto glyphs = gui_test::record (s.label()).glyphs();
    const auto font = ZyFonts::withPointHeight ("Regular", 18.0f);
    // A recording holds glyph numbers, not characters, so the expected text is converted with the
    // same typeface.
    auto expected = gui_test::glyphNumbers (font, "CC12");  // the blank is not drawn

    std::vector<int> drawn;
    for (const auto& g : glyphs)
        drawn.push_back (g.glyph);
    EXPECT_EQ (drawn, expected);
    EXPECT_EQ (glyphs.at (0).colour, juce::Colour (ZyCLAF_CcMenu::accentColour));
    EXPECT_FLOAT_EQ (glyphs.at (0).font.getHeight(), 18.0f * heightPerPoint);
}

TEST_F (Menus, CcMenuPopUpOpensAtTheMouseInEightColumns)
{
    SkinnedBox<ZyCLAF_CcMenu> s (100, 30, 16);
    const auto options = s.skin.getOptionsForComboBoxPopupMenu (s.box, s.label());
    // Without a target component JUCE places the menu at the mouse position held in the options.
    EXPECT_EQ (options.getTargetComponent(), nullptr);
    EXPECT_EQ (options.getMinimumNumColumns(), 8);
    // 0 leaves the item height to the skin; popupColumns() counts on the resulting 35.
    EXPECT_EQ (options.getStandardItemHeight(), 0);
    EXPECT_EQ (popupColumns (s), std::vector<int> (8, 2));
}

TEST_F (Menus, SelMenuPaintsOnlyAnInsetPopUpBackground)
{
    ZyCLAF_SelMenu skin;
    const juce::PopupMenu::Options options;
    EXPECT_EQ (skin.getPopupMenuBorderSizeWithOptions (options), 0);
    EXPECT_EQ (skin.getPopupMenuColumnSeparatorWidthWithOptions (options), 0);

    // The resizable frame is painted into the same image, so a frame along the edge would widen
    // the bounds checked below.
    const auto background = gui_test::paint (200, 100, [&] (juce::Graphics& g)
    {
        skin.drawPopupMenuBackgroundWithOptions (g, 200, 100, options);
        skin.drawResizableFrame (g, 200, 100, juce::BorderSize<int> (3));
    });
    EXPECT_EQ (gui_test::boundsOfPixels (background, gui_test::notTransparent()), juce::Rectangle<int> (2, 2, 196, 96));
    EXPECT_EQ (gui_test::pixel (background, 100, 50), juce::Colour (0xff40434a));
    EXPECT_EQ (gui_test::pixel (background, 2, 50), juce::Colour (0xff40434a));
    // The centre of this pixel is 4.95 from the corner's centre (6, 6), beyond the radius of 4.
    EXPECT_LT (gui_test::pixel (background, 2, 2).getAlpha(), 0x80);  // corner 4

    SkinnedBox<ZyCLAF_SelMenu> s (80, 24);
    EXPECT_TRUE (s.recordBox().ops.empty());
}

TEST_F (Menus, SnapshotOfTheMenuSkins)
{
    // Declared before the boxes so that it outlives the panels added to it, which the SkinnedBox
    // objects own.
    juce::Component sheet;
    sheet.setSize (320, 40);
    SkinnedBox<ZyCLAF_Menu> a (60, 24);
    SkinnedBox<ZyCLAF_NoteMenu> b (60, 24);
    SkinnedBox<ZyCLAF_MenuBox> c (100, 20);
    SkinnedBox<ZyCLAF_CcMenu> d (90, 30);
    for (auto* box : { &a.box, &b.box, &c.box, &d.box })
        box->setSelectedId (1);

    int x = 4;
    for (auto* panel : { &a.panel, &b.panel, &c.panel, &d.panel })
    {
        sheet.addAndMakeVisible (panel);
        panel->setTopLeftPosition (x, 6);
        x += panel->getWidth() + 4;
    }

    const auto image = gui_test::render (sheet, juce::Colour (0xff0d0d0d));
    const gui_test::ImageOnFailure keep (image, "menu-skins");
    // A coarse check that something was painted: it looks at the first box alone, 60 x 24 = 1440
    // pixels.
    EXPECT_GT (gui_test::countPixels (image, { 4, 6, 60, 24 }, gui_test::differsFrom (juce::Colour (0xff0d0d0d))), 100);
}
