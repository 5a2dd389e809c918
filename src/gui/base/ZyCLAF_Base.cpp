/*
 * Answers JUCE's typeface requests from the embedded font and lays out, fits and draws single
 * lines of text. Once makeDefault has installed this look-and-feel, JUCE's font lookups reach
 * getTypefaceForFont, which turns a face name into a slot. drawText and drawText3 both go through
 * layoutText and differ in how the font height is given, while pointHeightToFit finds a height
 * that drawText3 can fit.
 */
#include "gui/base/ZyCLAF_Base.h"
#include "gui/base/ZyFonts.h"

// Six typeface slots for eight face names, all made from the one embedded font, so a
// face name selects a slot, not a weight. Each is made on its first request and kept for
// the life of the process.
static juce::Typeface::Ptr makeSlot()
{
    return ZyFonts::createCheckedTypeface (ZyFonts::getEmbeddedFontData(), ZyFonts::getEmbeddedFontSize());
}

static juce::Typeface::Ptr getLightFont()     { static const auto slot = makeSlot(); return slot; }
static juce::Typeface::Ptr getRegFont()       { static const auto slot = makeSlot(); return slot; }
static juce::Typeface::Ptr getMedFont()       { static const auto slot = makeSlot(); return slot; }
static juce::Typeface::Ptr getSemiBoldFont()  { static const auto slot = makeSlot(); return slot; }
static juce::Typeface::Ptr getBoldFont()      { static const auto slot = makeSlot(); return slot; }
static juce::Typeface::Ptr getNumbFont()      { static const auto slot = makeSlot(); return slot; }

void ZyCLAF_Base::makeDefault()
{
    // Set before the cache is cleared, so that later lookups ask this object instead of finding
    // typefaces cached earlier.
    juce::LookAndFeel::setDefaultLookAndFeel (this);
    juce::Typeface::clearTypefaceCache();
}

juce::Typeface::Ptr ZyCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // Must come before the slots: they are built inside static initialisers, and a lookup that
    // re-entered the one still running would be undefined behaviour.
    if (ZyFonts::isCheckingTypeface())
        return juce::LookAndFeel_V4::getTypefaceForFont (font);

    const auto& name = font.getTypefaceName();

    if (name == "Thin" || name == "Light")  return getLightFont();
    if (name == "Regular")                  return getRegFont();
    if (name == "Medium")                   return getMedFont();
    if (name == "SemiBold")                 return getSemiBoldFont();
    if (name == "Bold" || name == "Black")  return getBoldFont();
    if (name == "Numb")                     return getNumbFont();

    // An unlisted name gets the regular slot, so a lookup does not fail on it.
    return getRegFont();
}

juce::GlyphArrangement ZyCLAF_Base::layoutText (const juce::String& text, const juce::Font& font,
                                                juce::Rectangle<float> box, juce::Justification justification,
                                                float minimumHorizontalScale)
{
    juce::GlyphArrangement glyphs;
    // One line only: text that is too wide is squeezed down to the minimum scale, then shortened
    // with an ellipsis.
    glyphs.addFittedText (font, text, box.getX(), box.getY(), box.getWidth(), juce::jmax (0.0f, box.getHeight()),
                          justification, 1, minimumHorizontalScale);
    return glyphs;
}

static void drawLayout (juce::Graphics& g, const juce::GlyphArrangement& glyphs, juce::Colour colour)
{
    g.setColour (colour);
    glyphs.draw (g, juce::AffineTransform());
}

void ZyCLAF_Base::drawText (juce::Graphics& g, juce::String text, juce::String faceName, juce::Rectangle<float> box,
                            float heightFraction, juce::Colour colour, juce::Justification justification)
{
    const auto font = ZyFonts::withPointHeight (faceName, heightFraction * juce::jmax (0.0f, box.getHeight()));
    drawLayout (g, layoutText (text, font, box, justification, drawTextMinimumScale), colour);
}

float ZyCLAF_Base::pointHeightToFit (const juce::String& text, const juce::String& faceName, float width,
                                     float pointHeight)
{
    const auto natural = ZyFonts::withPointHeight (faceName, pointHeight).getStringWidthFloat (text);
    const auto widest = width / drawText3MinimumScale;
    // Empty text returns here too, which keeps a zero width out of the division below. Otherwise
    // the height shrinks in proportion: text 125 wide at height 10, with widest at 100, gives 10 *
    // 100 / 125 * 0.999 = 7.992.
    if (natural <= widest || natural <= 0.0f)
        return pointHeight;

    // Just inside the squeeze the fitted layout allows.
    return pointHeight * widest / natural * 0.999f;
}

void ZyCLAF_Base::drawText3 (juce::Graphics& g, juce::String text, juce::String faceName, juce::Rectangle<float> box,
                             float pointHeight, juce::Colour colour, juce::Justification justification)
{
    const auto font = ZyFonts::withPointHeight (faceName, pointHeight);
    drawLayout (g, layoutText (text, font, box, justification, drawText3MinimumScale), colour);
}

// The combo box takes ownership of the returned label.
juce::Label* ZyCLAF_Base::createComboBoxTextBox (juce::ComboBox&)
{
    // Clicks on the text go to the combo box itself.
    auto* label = new juce::Label();
    label->setInterceptsMouseClicks (false, false);
    return label;
}

void ZyCLAF_Base::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // Reads the editor's own colour, so each field can choose its fill, as RenameWindow does for
    // nameField.
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height), 2.0f);
}
