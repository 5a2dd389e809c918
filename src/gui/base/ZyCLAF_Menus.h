#pragma once

#include "gui/base/ZyCLAF_Base.h"

// Combo-box and menu skins. Fonts are point heights in a face name; pop-ups opened from
// these boxes use the skin, so they get the base's panel and items (35 high) unless the
// skin says otherwise.

// A flat selector: a 1-pixel frame in the outline colour, the text centred in
// "SemiBold" at "fontsize" (default 0.58) of the height, a double arrow at the right
// end unless "arrowflag" is 0 or less.
class ZyCLAF_Menu : public ZyCLAF_Base
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // The up and down triangles in the area right of the text, as one path.
    static juce::Path makeDoubleArrow (juce::Rectangle<float> buttonArea);
};

// ZyCLAF_Menu with a filled background, "Regular" at "fontsize" (default 0.4) and a
// pop-up of one column per dozen items and one more (128 notes: 11 columns of 12).
class ZyCLAF_NoteMenu : public ZyCLAF_Base
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
};

// A filled rounded box (0xff27282c while pressed) with a chevron in the rightmost 20
// pixels and the text centred at point height 13.
class ZyCLAF_MenuBox : public ZyCLAF_Base
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
};

// "CC " and the item text in 0xff8dd0d8 with a chevron of that colour, a faint
// highlight under the mouse and a pop-up of at least eight columns at the mouse.
class ZyCLAF_CcMenu : public ZyCLAF_Base
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

    static constexpr juce::uint32 accentColour = 0xff8dd0d8;
};

// Pop-up styling only: an inset rounded background, no border, no column separator, an
// invisible resizable frame; the combo box itself is not painted.
class ZyCLAF_SelMenu : public ZyCLAF_Base
{
public:
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height,
                                             const juce::PopupMenu::Options&) override;
    int getPopupMenuBorderSizeWithOptions (const juce::PopupMenu::Options&) override;
    int getPopupMenuColumnSeparatorWidthWithOptions (const juce::PopupMenu::Options&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void drawResizableFrame (juce::Graphics&, int width, int height, const juce::BorderSize<int>&) override;
};

// The downward chevron of the menu boxes: 8.5 pixels wide, centred on a point, stroked
// 1 pixel wide.
void drawMenuChevron (juce::Graphics&, juce::Point<float> centre, juce::Colour colour);
