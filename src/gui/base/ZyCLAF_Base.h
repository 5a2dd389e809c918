#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's base look-and-feel and the base of every skin. As JUCE's default
// look-and-feel it resolves the typeface of every font in the editor: the face names
// "Thin", "Light", "Regular", "Medium", "SemiBold", "Bold", "Black" and "Numb" map to
// typefaces made from the one embedded font. It also draws the pop-up menus, bubbles,
// call-out boxes and message windows that no skin overrides. Held through
// juce::SharedResourcePointer.
class ZyCLAF_Base : public juce::LookAndFeel_V4
{
public:
    ZyCLAF_Base() = default;
    ~ZyCLAF_Base() override = default;

    // Makes this JUCE's default look-and-feel, as the editor does. JUCE 7 caches
    // typefaces by name and keeps that cache when the default changes: it is cleared here,
    // so that fonts resolved before resolve again through this look-and-feel.
    void makeDefault();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    void drawLasso (juce::Graphics&, juce::Component& lasso) override;
    void drawPopupMenuBackgroundWithOptions (juce::Graphics&, int width, int height,
                                             const juce::PopupMenu::Options&) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    void drawCornerResizer (juce::Graphics&, int width, int height, bool isMouseOver, bool isMouseDragging) override;
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path& outline,
                                   juce::Image& cachedImage) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override;
    float getCallOutBoxCornerSize (const juce::CallOutBox&) override;

    // The call-out background for a box of the given size: a soft shadow of the outline,
    // rendered once into cachedImage while it is null, under the outline filled in the
    // panel colour. Shared by juce::CallOutBox and the editor's own MyCallout.
    static void drawCallOutBackground (juce::Graphics&, int width, int height, const juce::Path& outline,
                                       juce::Image& cachedImage);

    // One line of text in a named face whose point height is heightFraction times the
    // box height, squeezed to no less than 0.6 of its width when it does not fit.
    static void drawText (juce::Graphics&, juce::String text, juce::String faceName, juce::Rectangle<float> box,
                          float heightFraction, juce::Colour colour, juce::Justification justification);

    // One line of text in a named face at an absolute point height, squeezed to no less
    // than 0.9 of its width and then shortened with an ellipsis when it does not fit.
    static void drawText3 (juce::Graphics&, juce::String text, juce::String faceName, juce::Rectangle<float> box,
                           float pointHeight, juce::Colour colour, juce::Justification justification);

    // The point height at which drawText3 shows the whole text in the width: the embedded
    // face is wider than the one the boxes were sized for, so where the text would not fit
    // even squeezed to 0.9 ("100" in a lane menu's value box, "Before Scale" in a 100-wide
    // menu box) the height gives way instead of the text being cut.
    static float pointHeightToFit (const juce::String& text, const juce::String& faceName, float width,
                                   float pointHeight);

    // The one-line fitted layout that drawText and drawText3 draw (a negative box height
    // counts as 0).
    static juce::GlyphArrangement layoutText (const juce::String& text, const juce::Font& font,
                                              juce::Rectangle<float> box, juce::Justification justification,
                                              float minimumHorizontalScale);

    static constexpr float drawTextMinimumScale = 0.6f;
    static constexpr float drawText3MinimumScale = 0.9f;

    // Read by the step-bar and step-count skins; nothing here changes them.
    juce::Colour stepBgColours[3] = { juce::Colour (0xff27282c), juce::Colour (0xff2c2e33), juce::Colour (0xff3b3f45) };
    float numGlyphHeight = 13.0f;
    float numGlyphHeight2 = 12.5f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZyCLAF_Base)
};
