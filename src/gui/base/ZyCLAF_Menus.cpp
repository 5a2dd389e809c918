/*
 * Combo box skins and the options of their pop-up menus. JUCE places the text label through
 * positionComboBoxText, then passes drawComboBox the strip right of that label as the button area,
 * so the flat selectors' label width also decides where their double arrow goes. The other skins
 * ignore that strip and work out their own chevron position. The label is a child component and
 * paints itself after the box, through drawLabel.
 */
#include "gui/base/ZyCLAF_Menus.h"
#include "gui/base/ZyFonts.h"
#include "gui/base/ZyIconPath.h"
#include "gui/base/ZySkinProperty.h"
#include "resources/BaseIcons.h"

namespace
{
    constexpr float chevronSize = 8.5f;

    int fontPointHeight (juce::ComboBox& box, double defaultFraction)
    {
        // The limit keeps the product within what roundToInt can return. A box 24 high at 0.58
        // gives 13.92, rounded to 14.
        const auto fraction = static_cast<float> (juce::jlimit (-1000.0, 1000.0,
                                                                ZySkinProperty::number (box, "fontsize", defaultFraction)));
        return juce::roundToInt (static_cast<float> (box.getHeight()) * fraction);
    }

    // The label of a flat selector: from x 2, the width less a fifth, centred.
    void positionFlatText (juce::ComboBox& box, juce::Label& label, const juce::Font& font)
    {
        // In a box 100 wide the label runs from 2 to 82, which leaves the arrow a strip 18 wide.
        // Changing these numbers moves the arrow too.
        const auto w = box.getWidth();
        label.setBounds (2, 0, w - juce::roundToInt (0.2f * static_cast<float> (w)), box.getHeight());
        label.setFont (font);
        label.setJustificationType (juce::Justification::centred);
        label.setMinimumHorizontalScale (0.1f);
    }

    void drawDoubleArrowOf (juce::Graphics& g, juce::ComboBox& box, int x, int y, int w, int h)
    {
        // The arrow shows unless the property is set to 0 or less.
        if (ZySkinProperty::integer (box, "arrowflag", 1) <= 0)
            return;

        g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (box.isEnabled() ? 0.6f : 0.3f));
        g.fillPath (ZyCLAF_Menu::makeDoubleArrow (juce::Rectangle<int> (x, y, w, h).toFloat()));
    }
}

void drawMenuChevron (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour)
{
    const auto chevron = ZyIconPath::load (ZyIcons::svgMenuArrow);
    const auto square = juce::Rectangle<float> (chevronSize, chevronSize).withCentre (centre);
    g.setColour (colour);
    // The path is fitted before it is stroked, so the line stays 1 thick however much the icon is
    // scaled.
    g.strokePath (chevron, juce::PathStrokeType (1.0f), ZyIconPath::fitInto (chevron, square));
}

//==============================================================================
juce::Path ZyCLAF_Menu::makeDoubleArrow (juce::Rectangle<float> area)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // Fractions of the area, mirrored about its middle. In a 20 by 20 area the upper triangle has
    // its apex at y 5 and its base at y 9, the lower one its base at y 11 and its apex at y 15,
    // both from x 6.6 to 13.4.
    const auto apexUp = 0.45f - 0.2f, baseUp = 0.45f, baseDown = 0.55f, apexDown = 0.55f + 0.2f;
    const auto right = 1.0f - 0.33f, left = 0.33f;

    juce::Path p;
    p.addTriangle (x + 0.5f * w, y + apexUp * h, x + right * w, y + baseUp * h, x + left * w, y + baseUp * h);
    p.addTriangle (x + 0.5f * w, y + apexDown * h, x + right * w, y + baseDown * h, x + left * w, y + baseDown * h);
    return p;
}

void ZyCLAF_Menu::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY,
                                int buttonW, int buttonH, juce::ComboBox& box)
{
    // Only the outline is drawn, so whatever lies behind the box shows through.
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (juce::Rectangle<int> (width, height).toFloat(), 1.0f);
    drawDoubleArrowOf (g, box, buttonX, buttonY, buttonW, buttonH);
}

juce::Font ZyCLAF_Menu::getComboBoxFont (juce::ComboBox& box)
{
    return ZyFonts::withPointHeight ("SemiBold", static_cast<float> (fontPointHeight (box, 0.58)), juce::Font::bold);
}

void ZyCLAF_Menu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    positionFlatText (box, label, getComboBoxFont (box));
}

//==============================================================================
void ZyCLAF_NoteMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY,
                                    int buttonW, int buttonH, juce::ComboBox& box)
{
    // Fill and outline share one rectangle, so the background does not spill past the border.
    const juce::Rectangle<float> r (0.5f, 0.5f, static_cast<float> (width) - 1.0f, static_cast<float> (height) - 1.0f);
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (r);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (r, 1.0f);
    drawDoubleArrowOf (g, box, buttonX, buttonY, buttonW, buttonH);
}

juce::Font ZyCLAF_NoteMenu::getComboBoxFont (juce::ComboBox& box)
{
    return ZyFonts::withPointHeight ("Regular", static_cast<float> (fontPointHeight (box, 0.4)), juce::Font::bold);
}

void ZyCLAF_NoteMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    positionFlatText (box, label, getComboBoxFont (box));
}

// Starts from V4's options, which tie the menu to the box and its selected item. Whole-number
// division gives one column plus one for each full twelve items: 11 items make 1 column, 12 make 2
// and 128 make 11.
juce::PopupMenu::Options ZyCLAF_NoteMenu::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // With at most one column allowed as well, JUCE uses exactly this many.
    return juce::LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label)
        .withMinimumNumColumns (box.getNumItems() / 12 + 1);
}

//==============================================================================
void ZyCLAF_MenuBox::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                   juce::ComboBox& box)
{
    g.setColour (box.isMouseButtonDown() ? juce::Colour (0xff27282c) : box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (juce::Rectangle<int> (width, height).toFloat(), 2.0f);

    // The chevron is centred in the last 20 pixels, at x 90 in a box 100 wide, or in the whole box
    // when that is narrower.
    const auto s = static_cast<float> (juce::jmin (width, 20));
    const auto w = static_cast<float> (width);
    drawMenuChevron (g, { w - s + s / 2.0f, static_cast<float> (height) / 2.0f },
                     box.findColour (juce::ComboBox::arrowColourId));
}

juce::Font ZyCLAF_MenuBox::getComboBoxFont (juce::ComboBox&)
{
    return ZyFonts::withPointHeight ("Regular", 12.0f);
}

void ZyCLAF_MenuBox::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Ends 20 pixels before the right edge, where drawComboBox centres its chevron: in a box 100
    // wide the label covers 8 to 80.
    label.setBounds (8, 0, box.getWidth() - 28, box.getHeight());
}

void ZyCLAF_MenuBox::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto w = static_cast<float> (label.getWidth());
    const auto h = static_cast<float> (label.getHeight());
    // Long text is lowered from height 13 until it fits, as drawText3 alone would cut it with an
    // ellipsis. The label's own justification is not used.
    drawText3 (g, label.getText(), "Regular", { 0.0f, h / 2.0f - 6.0f, w, 12.0f },
               pointHeightToFit (label.getText(), "Regular", w, 13.0f),
               label.findColour (juce::Label::textColourId), juce::Justification::centred);
}

//==============================================================================
void ZyCLAF_CcMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                  juce::ComboBox& box)
{
    if (box.isMouseOver (false))
    {
        g.setColour (juce::Colour (0x14ffffff));
        g.fillRoundedRectangle (juce::Rectangle<int> (width, height).toFloat(), 2.0f);
    }

    // Items from 101 on have their arrow 4 pixels further right.
    auto area = juce::Rectangle<int> (width, height).reduced (8, 4);
    // The index counts from 0 and is -1 with nothing selected, which also takes this branch. In a
    // box 100 wide the chevron's centre is at x 78 here and at 82 from index 101 on.
    if (box.getSelectedItemIndex() < 101)
        area.removeFromRight (juce::jmin (4, area.getWidth()));

    const auto arrowBox = area.removeFromRight (juce::jmin (20, area.getWidth()));
    drawMenuChevron (g, arrowBox.toFloat().getCentre(), juce::Colour (accentColour));
}

juce::Font ZyCLAF_CcMenu::getComboBoxFont (juce::ComboBox&)
{
    return ZyFonts::withPointHeight ("Regular", 18.0f, juce::Font::bold);
}

juce::PopupMenu::Options ZyCLAF_CcMenu::getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&)
{
    // Fresh options, unlike V4's, name no target component, so JUCE opens the menu at the mouse
    // pointer instead of at the box.
    return juce::PopupMenu::Options().withMinimumNumColumns (8);
}

void ZyCLAF_CcMenu::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The prefix is added only while painting, so the label's text stays without it: "74" shows as
    // "CC 74". A label 30 high leaves a box of 18, the height of the text.
    drawText3 (g, "CC " + label.getText(), "Regular", label.getLocalBounds().reduced (1, 6).toFloat(), 18.0f,
               juce::Colour (accentColour), juce::Justification::centred);
}

//==============================================================================
void ZyCLAF_SelMenu::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                         const juce::PopupMenu::Options&)
{
    // The panel keeps 2 pixels clear on each side; a window under 4 pixels wide or high gives an
    // empty panel, not a negative size.
    g.setColour (juce::Colour (0xff40434a));
    g.fillRoundedRectangle (2.0f, 2.0f, static_cast<float> (juce::jmax (0, width - 4)),
                            static_cast<float> (juce::jmax (0, height - 4)), 4.0f);
}

// With no border and no separator, items start at the window's edge and columns touch.
int ZyCLAF_SelMenu::getPopupMenuBorderSizeWithOptions (const juce::PopupMenu::Options&)           { return 0; }
int ZyCLAF_SelMenu::getPopupMenuColumnSeparatorWidthWithOptions (const juce::PopupMenu::Options&) { return 0; }

// The box paints nothing of its own but still opens its menu when clicked.
void ZyCLAF_SelMenu::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}

void ZyCLAF_SelMenu::drawResizableFrame (juce::Graphics& g, int width, int height, const juce::BorderSize<int>& border)
{
    if (border.isEmpty())
        return;

    const juce::Rectangle<int> whole (width, height);
    // Restores the clip region on return; otherwise the area excluded below would stay closed to
    // later drawing in the same context.
    const juce::Graphics::ScopedSaveState state (g);
    g.excludeClipRegion (border.subtractedFrom (whole));
    // With zero alpha both rectangles leave the pixels as they are, so no frame is visible where
    // JUCE would draw one.
    g.setColour (juce::Colours::transparentBlack);
    g.drawRect (whole, 1);
    g.drawRect (whole.reduced (1), 1);
}
