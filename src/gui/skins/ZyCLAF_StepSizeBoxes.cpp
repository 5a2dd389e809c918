// Step-count boxes: the number of steps as a number outline between two arrows.

#include "gui/base/ZySkinProperty.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"
#include "gui/skins/ZySkinPaint.h"
#include "model/TextNumber.h"
#include "resources/SkinIcons.h"

namespace
{
    // The value text's leading integer: the number of steps.
    int stepCountOf (juce::Slider& slider)
    {
        // The count is parsed from the value text rather than taken from getValue(), so the text
        // must start with the number for the right outline to be chosen.
        return text_number::leadingInt (ZySkinPaint::valueText (slider));
    }

    // The outlines of 1 and 11 get the narrow box, so they sit left of the others' centre.
    float glyphBoxWidth (int n, float wide, float narrow)
    {
        return (n == 1 || n == 11) ? narrow : wide;
    }

    // Both icons must be arrays of exactly 63 bytes, because the parameters are references to
    // arrays of that size; icon data of another length does not compile here.
    juce::Path arrowPair (const unsigned char (&first)[63], juce::Rectangle<float> firstBox,
                          const unsigned char (&second)[63], juce::Rectangle<float> secondBox)
    {
        // The icons are fitted one by one before they are joined, since each has its own box.
        // Fitting the joined path would scale the two as one shape. The single result lets the
        // caller stroke both arrows in one go.
        auto arrows = ZyIconPath::fitted (ZyIconPath::load (first), firstBox);
        arrows.addPath (ZyIconPath::fitted (ZyIconPath::load (second), secondBox));
        return arrows;
    }

    // The horizontal boxes: the number between a left and a right column of at most 12,
    // inside the bounds less `side` at left and right; arrows in the columns less
    // `arrowInset` at top and bottom.
    struct HorizontalLayout
    {
        // The left column takes its width first and the right one gets what remains. With w = 60
        // and side = 2 the area is 56, both columns are 12 and midX is 2 + 12 + 32 / 2 = 30. With
        // w = 20 the area is 16, so left is 12, right is 4 and no middle remains. The jmax calls
        // keep a tiny slider from giving negative sizes.
        HorizontalLayout (float w, float h, float side, float arrowInset, float glyphHeight, int n)
        {
            const auto area = juce::jmax (w - 2.0f * side, 0.0f);
            const auto left = juce::jmin (area, 12.0f);
            const auto right = juce::jmin (area - left, 12.0f);
            const auto midX = side + left + (area - left - right) / 2.0f;
            const auto arrowHeight = juce::jmax (h - 2.0f * arrowInset, 0.0f);

            leftArrow = { side, arrowInset, left, arrowHeight };
            rightArrow = { side + area - right, arrowInset, right, arrowHeight };
            // The 30.5 box is centred on midX. The narrow 28.5 box keeps the same left edge, which
            // puts its centre one unit further left. Its width depends on n alone, not on the
            // space between the columns.
            glyph = { midX - 15.25f, h / 2.0f - glyphHeight / 2.0f, glyphBoxWidth (n, 30.5f, 28.5f), glyphHeight };
        }

        juce::Rectangle<float> leftArrow, rightArrow, glyph;
    };

    // Number and arrows share one colour, so a caller that wants a hover fade has to work it into
    // the colour before the call.
    void paintHorizontal (juce::Graphics& g, const std::array<juce::Path, 16>& glyphs, int n,
                          const HorizontalLayout& layout, juce::Colour colour)
    {
        ZySkinPaint::fillPath (g, ZyIconPath::fitted (ZySkinPaint::numberGlyph (glyphs, n), layout.glyph), colour);
        ZySkinPaint::strokeArrows (g, arrowPair (ZyIcons::svgLftArw, layout.leftArrow, ZyIcons::svgRhtArw, layout.rightArrow),
                                   colour);
    }
}

// The position, size and angles passed in are ignored; the layout comes from the slider's own
// width and height. The number keeps a constant strength while the arrows follow the "fade"
// property, which counts as 0 when it is not set.
void ZyCLAF_StepSizebox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                           juce::Slider& slider)
{
    if (! slider.isEnabled())
        return;

    const auto w = (float) slider.getWidth();
    const auto h = (float) slider.getHeight();
    const auto n = stepCountOf (slider);
    const auto colour = slider.findColour (juce::Slider::textBoxTextColourId);
    const auto fade = ZySkinProperty::number (slider, "fade", 0.0);

    // The top band is served first, then the bottom one, and midY is the centre of what is left.
    // At h = 40 both are 10 and midY is 20; at h = 15 they are 10 and 5 and midY is 10.
    const auto top = juce::jmin (h, 10.0f);
    const auto bottom = juce::jmin (h - top, 10.0f);
    const auto midY = top + (h - top - bottom) / 2.0f;
    const auto gh = juce::jmax (numGlyphHeight, 0.0f);
    // The 30 wide box is centred on w / 2; the 28 wide one starts at the same x, so its centre is
    // one unit to the left.
    const juce::Rectangle<float> glyphBox (w / 2.0f - 15.0f, midY - gh / 2.0f, glyphBoxWidth (n, 30.0f, 28.0f), gh);
    // The cast picks the withAlpha overload that takes 0 to 255, so 0xcc means 80 percent. It
    // replaces whatever alpha the text colour had.
    ZySkinPaint::fillPath (g, ZyIconPath::fitted (ZySkinPaint::numberGlyph (numGlyphs, n), glyphBox),
                           colour.withAlpha ((juce::uint8) 0xcc));

    // Up to 5 units at the outer edge of each band stay free. At h = 40 the up arrow's box runs
    // from y = 5 to 10 and the down arrow's from 30 to 35.
    const auto t5 = juce::jmin (top, 5.0f);
    const auto b5 = juce::jmin (bottom, 5.0f);
    ZySkinPaint::strokeArrows (g, arrowPair (ZyIcons::svgArwUp, { 0.0f, t5, w, top - t5 },
                                             ZyIcons::svgArwDwn, { 0.0f, h - bottom, w, bottom - b5 }),
                               ZySkinPaint::withAlpha (colour, fade));
}

void ZyCLAF_StepSizebox2::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                            juce::Slider& slider)
{
    if (! slider.isEnabled())
        return;

    const auto n = stepCountOf (slider);
    const auto gh = juce::jmax (numGlyphHeight2, 0.0f);
    const HorizontalLayout layout ((float) slider.getWidth(), (float) slider.getHeight(), 2.0f, 7.0f, gh, n);
    const auto fade = ZySkinProperty::number (slider, "fade", 0.0);
    // The alpha runs from 0.25 at fade 0 to 1.0 at fade 1, for example 0.625 at 0.5, so number and
    // arrows stay faintly visible at rest and brighten together.
    const auto colour = ZySkinPaint::withAlpha (slider.findColour (juce::Slider::textBoxTextColourId), 0.25 + 0.75 * fade);
    paintHorizontal (g, numGlyphs, n, layout, colour);
}

void ZyCLAF_StepSizebox3::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                            juce::Slider& slider)
{
    if (! slider.isEnabled())
        return;

    const auto fade = ZySkinProperty::number (slider, "fade", 0.0);
    // The wash goes down first so that the number and arrows lie on top of it. Its alpha is 0 at
    // fade 0 and 0.09 at fade 1.
    g.setColour (ZySkinPaint::withAlpha (slider.findColour (juce::Slider::textBoxTextColourId), 0.09 * fade));
    g.fillRoundedRectangle (ZySkinPaint::localBounds (slider), 2.0f);

    const auto n = stepCountOf (slider);
    const auto gh = juce::jmax (numGlyphHeight2, 0.0f);
    const HorizontalLayout layout ((float) slider.getWidth(), (float) slider.getHeight(), 4.0f, 8.0f, gh, n);
    // A fixed grey: here the fade and the slider's text colour act on the wash alone.
    paintHorizontal (g, numGlyphs, n, layout, juce::Colour (0xffcccccc));
}
