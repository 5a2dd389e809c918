#include "gui/GuiTestSupport.h"
#include "gui/base/ZyFonts.h"

// The embedded DejaVu Sans: head.unitsPerEm 2048, hhea ascender 1901 and descender -483,
// so one point of em size is (1901 + 483) / 2048 = 1.1640625 units of JUCE 7 font height;
// its "H" rises 1493 units above the baseline.
namespace
{
    constexpr float heightPerPoint = 2384.0f / 2048.0f;

    bool drawsH (juce::Typeface& typeface)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface.getGlyphPositions ("H", glyphs, offsets);
        juce::Path outline;
        return glyphs.size() == 1 && typeface.getOutlineForGlyph (glyphs[0], outline) && ! outline.isEmpty();
    }
}

TEST (ZyFonts, ReadsTheEmbeddedFontsMetricsFromItsTables)
{
    const auto& m = ZyFonts::getEmbeddedMetrics();
    EXPECT_EQ (m.unitsPerEm, 2048);
    EXPECT_EQ (m.ascender, 1901);
    EXPECT_EQ (m.descender, -483);
    EXPECT_FLOAT_EQ (ZyFonts::heightForPointHeight (13.0f), 13.0f * heightPerPoint);
    EXPECT_FLOAT_EQ (ZyFonts::getPointHeight (ZyFonts::withPointHeight ("Regular", 13.0f)), 13.0f);
}

TEST (ZyFonts, DataWithoutReadableTablesGivesNoMetrics)
{
    const auto* font = static_cast<const char*> (ZyFonts::getEmbeddedFontData());
    const juce::MemoryBlock garbage (std::string (300, 'x').data(), 300);

    const struct { const void* data; size_t size; } cases[] = {
        { nullptr, 0 }, { font, 11 }, { font, 100 }, { garbage.getData(), garbage.getSize() }
    };

    for (const auto& c : cases)
    {
        const auto m = ZyFonts::readFaceMetrics (c.data, c.size);
        EXPECT_FALSE (m.isValid()) << c.size;
        EXPECT_EQ (m.heightPerPoint(), 1.0f);
    }
}

// The embedded font with its "glyf" table (offset 56648, 557508 bytes) zeroed: a file
// FreeType opens whose glyphs have no outlines.
static juce::MemoryBlock fontWithoutOutlines()
{
    juce::MemoryBlock data (ZyFonts::getEmbeddedFontData(), ZyFonts::getEmbeddedFontSize());
    std::memset (static_cast<char*> (data.getData()) + 56648, 0, 557508);
    return data;
}

TEST (ZyFonts, AFontThatCannotBeReadFallsBackToTheDefaultSans)
{
    const juce::MemoryBlock garbage (std::string (4096, '\x5a').data(), 4096);
    const auto* font = static_cast<const char*> (ZyFonts::getEmbeddedFontData());
    const auto outlineless = fontWithoutOutlines();

    // JUCE 7 makes a typeface from it that draws nothing: text would be invisible.
    const auto raw = juce::Typeface::createSystemTypefaceFor (outlineless.getData(), outlineless.getSize());
    ASSERT_NE (raw, nullptr);
    EXPECT_FALSE (drawsH (*raw));

    // Data FreeType cannot open at all never reaches JUCE 7, which would crash on it.
    const std::pair<const void*, size_t> cases[] = {
        { outlineless.getData(), outlineless.getSize() },
        { garbage.getData(), garbage.getSize() },
        { font, 64 },                                   // cut inside the table directory
        { font, ZyFonts::getEmbeddedFontSize() / 2 },   // tables beyond the end
        { nullptr, 0 },
    };

    for (const auto& [data, size] : cases)
    {
        const auto typeface = ZyFonts::createCheckedTypeface (data, size);
        ASSERT_NE (typeface, nullptr) << size;
        EXPECT_TRUE (drawsH (*typeface)) << size;
        EXPECT_EQ (typeface->getName(), ZyFonts::getDefaultSansTypeface()->getName()) << size;
    }

    const auto embedded = ZyFonts::createCheckedTypeface (font, ZyFonts::getEmbeddedFontSize());
    EXPECT_EQ (embedded->getName(), "DejaVu Sans");
    EXPECT_TRUE (drawsH (*embedded));
}

// The fallback runs while JUCE's typeface cache asks the default look-and-feel, as in a
// host; it must not reenter the look-and-feel's own typeface slots.
TEST (ZyFonts, TheFallbackWorksUnderTheEditorsLookAndFeel)
{
    gui_test::ScopedBaseLookAndFeel lookAndFeel;
    const auto outlineless = fontWithoutOutlines();

    const auto typeface = ZyFonts::createCheckedTypeface (outlineless.getData(), outlineless.getSize());
    ASSERT_NE (typeface, nullptr);
    EXPECT_TRUE (drawsH (*typeface));
}

// JUCE 8's meaning of a point height: the em size. At 100 points the "H" is 1493 / 2048 of
// 100 pixels high (72.9); JUCE 7's withPointHeight would make it 78.5.
TEST (ZyFonts, APointHeightIsTheEmSize)
{
    gui_test::ScopedBaseLookAndFeel lookAndFeel;

    const auto image = gui_test::paint (200, 200, [] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::white);
        g.setFont (ZyFonts::withPointHeight ("Regular", 100.0f));
        g.drawSingleLineText ("H", 20, 150);
    });
    const gui_test::ImageOnFailure keep (image, "H-at-100pt");

    const auto ink = gui_test::boundsOfPixels (image, [] (juce::Colour c) { return c.getAlpha() >= 128; });
    EXPECT_NEAR (ink.getHeight(), 72.9, 1.5);
    EXPECT_EQ (ink.getBottom(), 150);
}
