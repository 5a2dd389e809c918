/*
 * Converts em sizes to JUCE font heights and back with one ratio taken from the embedded font's
 * tables, and turns raw font data into a typeface that can draw text. Data passes two gates in
 * order: its bytes are checked before JUCE sees them, then the finished typeface has to produce a
 * trial glyph. Failing either gives the default sans-serif. While the trial glyph is fetched, a
 * per-thread flag is up, which isCheckingTypeface reports.
 */
#include "gui/base/ZyFonts.h"

#include "BinaryData.h"

#include <cstring>

namespace
{
    thread_local bool checkingTypeface = false;

    // Raises the flag for one scope, so that it drops again on every way out of drawsGlyphs.
    struct TypefaceCheck
    {
        TypefaceCheck()   { checkingTypeface = true; }
        ~TypefaceCheck()  { checkingTypeface = false; }
    };

    // Succeeds only if "H" maps to exactly one glyph whose outline covers some area; a typeface
    // that reports a glyph but has an empty outline for it is rejected too.
    bool drawsGlyphs (juce::Typeface& typeface)
    {
        const TypefaceCheck check;
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface.getGlyphPositions ("H", glyphs, offsets);

        juce::Path outline;
        return glyphs.size() == 1
            && typeface.getOutlineForGlyph (glyphs.getFirst(), outline)
            && ! outline.getBounds().isEmpty();
    }

    int readU16 (const juce::uint8* p) noexcept  { return (p[0] << 8) | p[1]; }
    // The cast to 16 bits restores the sign: bytes FE 0C read 65036 unsigned and become -500.
    int readS16 (const juce::uint8* p) noexcept  { return static_cast<juce::int16> (readU16 (p)); }

    juce::uint32 readU32 (const juce::uint8* p) noexcept
    {
        // The upper bytes are widened to unsigned before the shift, since a top byte of 0x80 or
        // more would reach the sign bit of an int.
        return (static_cast<juce::uint32> (p[0]) << 24) | (static_cast<juce::uint32> (p[1]) << 16)
             | (static_cast<juce::uint32> (p[2]) << 8) | p[3];
    }

    // JUCE 7 on Linux dereferences a null face when FreeType cannot open the data, so data
    // goes to JUCE only with a whole table directory and the tables a TrueType or CFF
    // face cannot open without.
    bool looksLikeFontFile (const juce::uint8* data, size_t size) noexcept
    {
        if (data == nullptr || size < 12)
            return false;

        const auto version = readU32 (data);
        if (version != 0x00010000 && version != 0x74727565 /* true */ && version != 0x4f54544f /* OTTO */)
            return false;

        const auto numTables = static_cast<size_t> (readU16 (data + 4));
        // The header takes 12 bytes and each directory entry 16, so 10 tables need at least 172
        // bytes. Past this test the loops below can read every entry without further bounds
        // checks.
        if (numTables == 0 || 12 + 16 * numTables > size)
            return false;

        for (size_t i = 0; i < numTables; ++i)
        {
            const auto* entry = data + 12 + 16 * i;
            const auto offset = static_cast<juce::uint64> (readU32 (entry + 8));
            const auto length = static_cast<juce::uint64> (readU32 (entry + 12));
            // The sum is made in 64 bits: in 32 bits, offset 0xfffffff0 plus length 0x20 would
            // wrap to 0x10 and pass.
            if (offset + length > size)
                return false;
        }

        const auto has = [&] (const char* tag)
        {
            for (size_t i = 0; i < numTables; ++i)
                if (std::memcmp (data + 12 + 16 * i, tag, 4) == 0)
                    return true;
            return false;
        };

        for (const auto* tag : { "head", "hhea", "hmtx", "maxp", "cmap" })
            if (! has (tag))
                return false;

        // TrueType outlines need both the glyph data and its index, CFF outlines a single table.
        // Tags are four bytes long, hence the space in "CFF ".
        return (has ("glyf") && has ("loca")) || has ("CFF ");
    }

    // The table's bytes, or nullptr when the table directory does not hold it whole.
    const juce::uint8* findTable (const juce::uint8* data, size_t size, const char* tag, size_t minLength) noexcept
    {
        if (size < 12)
            return nullptr;

        const auto numTables = static_cast<size_t> (readU16 (data + 4));
        for (size_t i = 0; i < numTables; ++i)
        {
            const auto entry = 12 + 16 * i;
            if (entry + 16 > size)
                return nullptr;

            if (std::memcmp (data + entry, tag, 4) != 0)
                continue;

            const auto offset = static_cast<size_t> (readU32 (data + entry + 8));
            const auto length = static_cast<size_t> (readU32 (data + entry + 12));
            // The offset is compared with the size before the subtraction, which is unsigned and
            // would otherwise wrap to a huge remainder.
            if (length < minLength || offset > size || size - offset < minLength)
                return nullptr;

            return data + offset;
        }

        return nullptr;
    }
}

namespace ZyFonts
{
    float FaceMetrics::heightPerPoint() const noexcept
    {
        // With 2048 units per em, ascender 1900 and descender -500, the ratio is 2400 / 2048,
        // about 1.17, so a point height of 13 becomes a font height of about 15.2.
        return isValid() ? static_cast<float> (ascender - descender) / static_cast<float> (unitsPerEm) : 1.0f;
    }

    FaceMetrics readFaceMetrics (const void* fontData, size_t size) noexcept
    {
        FaceMetrics m;
        if (fontData == nullptr)
            return m;

        const auto* data = static_cast<const juce::uint8*> (fontData);
        // The minimum lengths are the full sizes of the two tables and cover every field read
        // below. If either table is missing, the metrics stay zero, which isValid rejects.
        const auto* head = findTable (data, size, "head", 54);
        const auto* hhea = findTable (data, size, "hhea", 36);
        if (head == nullptr || hhea == nullptr)
            return m;

        m.unitsPerEm = readU16 (head + 18);
        m.ascender = readS16 (hhea + 4);
        m.descender = readS16 (hhea + 6);
        return m;
    }

    const void* getEmbeddedFontData() noexcept  { return BinaryData::DejaVuSans_ttf; }
    size_t getEmbeddedFontSize() noexcept       { return static_cast<size_t> (BinaryData::DejaVuSans_ttfSize); }

    const FaceMetrics& getEmbeddedMetrics() noexcept
    {
        // Parsed on the first call and kept for the life of the program; later calls return the
        // same object.
        static const auto metrics = readFaceMetrics (getEmbeddedFontData(), getEmbeddedFontSize());
        return metrics;
    }

    float heightForPointHeight (float pointHeight) noexcept
    {
        return pointHeight * getEmbeddedMetrics().heightPerPoint();
    }

    float getPointHeight (const juce::Font& font) noexcept
    {
        // Divides by the embedded font's ratio whatever face the font names, so it undoes
        // heightForPointHeight exactly up to rounding.
        return font.getHeight() / getEmbeddedMetrics().heightPerPoint();
    }

    juce::Font withPointHeight (const juce::String& faceName, float pointHeight, int styleFlags)
    {
        return juce::Font (faceName, heightForPointHeight (pointHeight), styleFlags);
    }

    juce::Font withPointHeight (juce::Font font, float pointHeight)
    {
        font.setHeight (heightForPointHeight (pointHeight));
        return font;
    }

    juce::Font withHeight (const juce::String& faceName, float height, int styleFlags)
    {
        return juce::Font (faceName, height, styleFlags);
    }

    bool isCheckingTypeface() noexcept
    {
        return checkingTypeface;
    }

    juce::Typeface::Ptr getDefaultSansTypeface()
    {
        return juce::Font::getDefaultTypefaceForFont (juce::Font (juce::Font::getDefaultSansSerifFontName(),
                                                                  juce::Font::getDefaultStyle(), 12.0f));
    }

    juce::Typeface::Ptr createCheckedTypeface (const void* fontData, size_t size)
    {
        if (looksLikeFontFile (static_cast<const juce::uint8*> (fontData), size))
            if (auto typeface = juce::Typeface::createSystemTypefaceFor (fontData, size))
                if (drawsGlyphs (*typeface))
                    return typeface;

        return getDefaultSansTypeface();
    }
}
