/*
 * Prepares the vector shapes that the skin classes keep as members, so that painting need not load
 * or assemble them again. The helpers put a shape together from rectangles or load it from icon
 * data, and the constructors store the result in iconPath or numGlyphs. Classes that show step
 * numbers hold their own set of outlines.
 */
#include "gui/skins/ZyCLAF_VeskSeq.h"
#include "gui/base/ZyIconPath.h"
#include "resources/SkinIcons.h"

namespace
{
    juce::Path makeKeyboardGlyph()
    {
        // Even-odd: each rectangle cuts what lies beneath it, so the inner rectangle empties
        // the frame, the keys and separators fill again, and the two 1 x 1 cells open the
        // bottom edge under the separators.
        juce::Path p;
        p.setUsingNonZeroWinding (false);
        p.addRoundedRectangle (0.0f, 0.0f, 14.0f, 14.0f, 1.0f);

        // The point (4.5, 5) lies in the frame, the inner rectangle and a key, three shapes, so it
        // is filled; (4.5, 13.5) lies in two and stays empty. The order does not matter, but the
        // overlaps do.
        const juce::Rectangle<float> cuts[] = { { 1, 1, 12, 12 }, { 3, 1, 3, 8 }, { 4, 9, 1, 4 }, { 8, 1, 3, 8 },
                                                { 9, 9, 1, 4 },   { 4, 13, 1, 1 }, { 9, 13, 1, 1 } };
        for (const auto& r : cuts)
            p.addRectangle (r);
        return p;
    }

    juce::Path makeOctaveGrid()
    {
        juce::Path p;
        // Five bars 12 high at a step of 13, which leaves a gap of one unit between them; the last
        // runs from y = 54 to 66.
        for (int row = 0; row < 5; ++row)
            p.addRectangle (2.0f, 2.0f + 13.0f * (float) row, 52.0f, 12.0f);
        return p;
    }

    // The outlines of the numbers 1 to 16, as loaded.
    std::array<juce::Path, 16> loadNumGlyphs()
    {
        // Entry i holds the number i + 1, so the order must not change.
        return { ZyIconPath::load (ZyIcons::svgNum1),  ZyIconPath::load (ZyIcons::svgNum2),
                 ZyIconPath::load (ZyIcons::svgNum3),  ZyIconPath::load (ZyIcons::svgNum4),
                 ZyIconPath::load (ZyIcons::svgNum5),  ZyIconPath::load (ZyIcons::svgNum6),
                 ZyIconPath::load (ZyIcons::svgNum7),  ZyIconPath::load (ZyIcons::svgNum8),
                 ZyIconPath::load (ZyIcons::svgNum9),  ZyIconPath::load (ZyIcons::svgNum10),
                 ZyIconPath::load (ZyIcons::svgNum11), ZyIconPath::load (ZyIcons::svgNum12),
                 ZyIconPath::load (ZyIcons::svgNum13), ZyIconPath::load (ZyIcons::svgNum14),
                 ZyIconPath::load (ZyIcons::svgNum15), ZyIconPath::load (ZyIcons::svgNum16) };
    }
}

ZyCLAF_MidiKeyButton::ZyCLAF_MidiKeyButton()
    : iconPath (makeKeyboardGlyph())
{
}

// The arrow is fitted once to a fixed box, so it does not follow the button's size.
ZyCLAF_StepGateButton2::ZyCLAF_StepGateButton2()
    : iconPath (ZyIconPath::fitted (ZyIconPath::load (ZyIcons::svgDir2), { 18.0f, 18.0f, 20.0f, 16.0f })),
      numGlyphs (loadNumGlyphs())
{
}

ZyCLAF_MSliderOct::ZyCLAF_MSliderOct()
    : iconPath (makeOctaveGrid())
{
}

ZyCLAF_StepSizebox::ZyCLAF_StepSizebox()
    : numGlyphs (loadNumGlyphs())
{
}

ZyCLAF_StepSizebox2::ZyCLAF_StepSizebox2()
    : numGlyphs (loadNumGlyphs())
{
}

ZyCLAF_StepSizebox3::ZyCLAF_StepSizebox3()
    : numGlyphs (loadNumGlyphs())
{
}
