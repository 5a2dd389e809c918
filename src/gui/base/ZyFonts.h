#pragma once

#include <juce_graphics/juce_graphics.h>

// Fonts by face name and point height. In JUCE 8 a point height is the typeface's em
// size (juce::FontOptions::withPointHeight). JUCE 7 has no FontOptions, and its
// Font::withPointHeight divides by the ascent fraction, which makes text too tall; every
// point height of the editor is turned into a JUCE 7 font height here, from the embedded
// font's own metrics, and nowhere else.
namespace ZyFonts
{
    // A font of a face name ("Regular", "Light", ...) whose em size is pointHeight.
    juce::Font withPointHeight (const juce::String& faceName, float pointHeight,
                                int styleFlags = juce::Font::plain);

    // The font with its em size set to pointHeight; name, style and scale are kept.
    juce::Font withPointHeight (juce::Font font, float pointHeight);

    // A font of a face name at a plain JUCE height (a FontOptions height, not a point height).
    juce::Font withHeight (const juce::String& faceName, float height, int styleFlags = juce::Font::plain);

    // JUCE 7 font height (ascender to descender) for an em size, and the em size of a font.
    float heightForPointHeight (float pointHeight) noexcept;
    float getPointHeight (const juce::Font& font) noexcept;

    // A face's metrics in font units, from its "head" and "hhea" tables.
    struct FaceMetrics
    {
        int unitsPerEm = 0;
        int ascender = 0;
        int descender = 0;  // negative below the baseline

        bool isValid() const noexcept { return unitsPerEm > 0 && ascender > 0 && descender <= 0; }

        // Font height per unit of em size; 1 when the metrics are not valid.
        float heightPerPoint() const noexcept;
    };

    FaceMetrics readFaceMetrics (const void* fontData, size_t size) noexcept;

    // The embedded font file (DejaVu Sans) and its metrics.
    const void* getEmbeddedFontData() noexcept;
    size_t getEmbeddedFontSize() noexcept;
    const FaceMetrics& getEmbeddedMetrics() noexcept;

    // A typeface made from font data, checked once: JUCE 7 makes a typeface without
    // glyphs from data it cannot read, and all text drawn with it is invisible. Such a
    // typeface is replaced by the default sans-serif typeface.
    juce::Typeface::Ptr createCheckedTypeface (const void* fontData, size_t size);

    // True while createCheckedTypeface looks for glyphs: JUCE's glyph fallback resolves
    // a font through the default look-and-feel, which must then not ask for the typeface
    // being checked.
    bool isCheckingTypeface() noexcept;

    // The typeface the look-and-feel falls back to: the system's default sans-serif.
    juce::Typeface::Ptr getDefaultSansTypeface();
}
