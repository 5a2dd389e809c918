/*
 * Checks three tables of glyph outlines, stored as JUCE path strings, against the label text each
 * entry stands for. allLabels() pairs every outline with its text and squeeze, and most tests walk
 * that list. pathOf() turns a string into a path for bounds and hit tests; contoursOf() splits it
 * into contours so that glyphs can be compared point by point. The position of an entry in its
 * table decides its label, so reordering a table breaks these tests even if every outline stays
 * intact.
 */
#include <gtest/gtest.h>

#include "gui/GuiTestSupport.h"
#include "gui/skins/clkTxts.h"
#include "gui/skins/numbTxts.h"
#include "gui/skins/swgTxts.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <vector>

namespace
{
    // In the order of clkTxts, which allLabels() walks with the same index; a longer table needs
    // more names here.
    const char* const clockLabels[] = { "1/1", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12", "1/16",
                                        "1/24", "1/32", "1/48", "1/64", "1/96", "1/128" };

    // Index 0 to 200 stands for -100 to +100. Positive values carry a plus sign and the middle one
    // is a bare 0: 99 gives "-1", 100 gives "0", 101 gives "+1".
    juce::String swingLabel (int i)
    {
        const auto v = i - 100;
        return v > 0 ? "+" + juce::String (v) : juce::String (v);
    }

    struct Label
    {
        juce::String text, outline;
        float squeeze; // horizontal compression of the glyphs
        juce::String where;
    };

    // The squeezed entries are picked by index: 0 and 200 of the swing table are "-100" and
    // "+100", and 13 of the clock table is "1/128".
    std::vector<Label> allLabels()
    {
        std::vector<Label> out;
        for (int i = 0; i < (int) swgTxts.size(); ++i)
            out.push_back ({ swingLabel (i), swgTxts[(size_t) i], i == 0 || i == 200 ? 0.9494f : 1.0f, "swgTxts[" + juce::String (i) + "]" });
        for (int i = 0; i < (int) clkTxts.size(); ++i)
            out.push_back ({ clockLabels[i], clkTxts[(size_t) i], i == 13 ? 0.9848f : 1.0f, "clkTxts[" + juce::String (i) + "]" });
        for (int i = 0; i < (int) numbTxts.size(); ++i)
            out.push_back ({ juce::String (i), numbTxts[(size_t) i], 1.0f, "numbTxts[" + juce::String (i) + "]" });
        return out;
    }

    juce::Path pathOf (const juce::String& outline)
    {
        juce::Path p;
        p.restoreFromString (outline);
        // Adds nothing when the string already ends in z. If the z were missing, the path would
        // still be closed, and the comparison with toString() would then show the difference.
        p.closeSubPath();
        return p;
    }

    struct Element
    {
        juce::Path::Iterator::PathElementType type;
        std::vector<juce::Point<float>> points;
    };

    using Contour = std::vector<Element>;

    // A contour starts at each move and keeps its closing element, which has no points. A move or
    // line has one point, a quadratic two and a cubic three, with the end point last. out.back()
    // relies on the outline beginning with a move.
    std::vector<Contour> contoursOf (const juce::String& outline)
    {
        std::vector<Contour> out;
        const auto p = pathOf (outline);
        for (juce::Path::Iterator it (p); it.next();)
        {
            using It = juce::Path::Iterator;
            if (it.elementType == It::startNewSubPath)
                out.emplace_back();
            Element e { it.elementType, {} };
            if (it.elementType != It::closePath)
                e.points.push_back ({ it.x1, it.y1 });
            if (it.elementType == It::quadraticTo || it.elementType == It::cubicTo)
                e.points.push_back ({ it.x2, it.y2 });
            if (it.elementType == It::cubicTo)
                e.points.push_back ({ it.x3, it.y3 });
            out.back().push_back (e);
        }
        return out;
    }

    // One outline per character, taken from labels that hold it alone or beside a "1".
    std::map<juce::juce_wchar, std::vector<Contour>> referenceGlyphs()
    {
        std::map<juce::juce_wchar, std::vector<Contour>> refs;
        // The numbers 0 to 9 are the first ten entries, each holding its digit alone.
        for (int d = 0; d <= 9; ++d)
            refs['0' + d] = contoursOf (numbTxts[(size_t) d]);
        // These entries are "+1", "-1" and "1/1". The signs come first, and the slash is the
        // second contour because the 1 before it is a single one.
        refs['+'] = { contoursOf (swgTxts[101]).front() };
        refs['-'] = { contoursOf (swgTxts[99]).front() };
        refs['/'] = { contoursOf (clkTxts[0])[1] };
        return refs;
    }

    // The glyph's contours are the reference's, moved, and squeezed about their first point.
    bool sameShape (const std::vector<Contour>& glyph, const std::vector<Contour>& ref, float squeeze, float tolerance)
    {
        if (glyph.size() != ref.size())
            return false;
        const auto g0 = glyph.front().front().points.front();
        const auto r0 = ref.front().front().points.front();
        for (size_t c = 0; c < ref.size(); ++c)
        {
            if (glyph[c].size() != ref[c].size())
                return false;
            for (size_t e = 0; e < ref[c].size(); ++e)
            {
                if (glyph[c][e].type != ref[c][e].type || glyph[c][e].points.size() != ref[c][e].points.size())
                    return false;
                for (size_t k = 0; k < ref[c][e].points.size(); ++k)
                {
                    const auto g = glyph[c][e].points[k] - g0;
                    const auto r = ref[c][e].points[k] - r0;
                    if (std::abs (g.x - r.x * squeeze) > tolerance || std::abs (g.y - r.y) > tolerance)
                        return false;
                }
            }
        }
        return true;
    }

    // A slash sets the height whatever the digits are. Otherwise each of the two digit groups adds
    // 0.396 once, however many of its digits occur: 17 has none and stays at 25.2, 9 is in one
    // group and gives 25.596, 10 has a 0, which is in both, and gives 25.992.
    float labelHeight (const juce::String& text)
    {
        if (text.containsChar ('/'))
            return 32.4f;
        auto h = 25.2f;
        if (text.containsAnyOf ("0289"))
            h += 0.396f;
        if (text.containsAnyOf ("03568"))
            h += 0.396f;
        return h;
    }

    juce::Rectangle<float> fitted (const juce::String& outline, juce::Rectangle<float> box)
    {
        auto p = pathOf (outline);
        // The proportions are kept, so the tighter side of the box sets the scale and the other
        // side is left with room.
        p.applyTransform (p.getTransformToScaleToFit (box, true, juce::Justification::centred));
        return p.getBounds();
    }
}

TEST (LabelOutlines, TablesHoldTheirLabelsAndTheFixedOne)
{
    EXPECT_EQ (swgTxts.size(), 201u);
    EXPECT_EQ (clkTxts.size(), 14u);
    EXPECT_EQ (numbTxts.size(), 128u);
    EXPECT_EQ (numbTxts[1], "m 38.044 -1.264 l 39.664 -1.264 39.664 23.936 37.756 23.936 37.756 0.824 31.924 2.66 31.456 1.004 z");
    // The middle swing entry is the label "0" and must be the same text as the number's, character
    // for character.
    EXPECT_EQ (swgTxts[100], numbTxts[0]);
}

TEST (LabelOutlines, EveryEntryIsPathStringTextOfClosedLinesAndQuadratics)
{
    for (auto& label : allLabels())
    {
        SCOPED_TRACE (label.where);
        // Path::toString writes the same text back: command letters only where they change,
        // at most three decimals, no trailing zeros
        EXPECT_EQ (pathOf (label.outline).toString(), label.outline);

        const auto tokens = juce::StringArray::fromTokens (label.outline, " ", "");
        // Stops the test here if there are too few tokens, before the first and last are read.
        ASSERT_GT (tokens.size(), 2);
        EXPECT_EQ (tokens[0], "m");
        EXPECT_EQ (tokens[tokens.size() - 1], "z");
        for (int i = 0; i < tokens.size(); ++i)
        {
            const auto& t = tokens[i];
            // Coordinates are skipped, so what remains must be a command. A cubic, written as c,
            // would fail the next check.
            if (t.containsOnly ("-0123456789."))
                continue;
            EXPECT_TRUE (t == "m" || t == "l" || t == "q" || t == "z") << t;
            if (t == "m" && i > 0)
            {
                // A contour may start only after the one before it was closed, so none inside the
                // string is left open.
                EXPECT_EQ (tokens[i - 1], "z");
            }
        }
    }
}

TEST (LabelOutlines, HeightIsTheLabelsOwnHeightClass)
{
    for (auto& label : allLabels())
    {
        SCOPED_TRACE (label.where);
        EXPECT_NEAR (pathOf (label.outline).getBounds().getHeight(), labelHeight (label.text), 0.0015f) << label.text;
    }
    EXPECT_NEAR (pathOf (numbTxts[17]).getBounds().getHeight(), 25.2f, 0.0015f);
    EXPECT_NEAR (pathOf (numbTxts[9]).getBounds().getHeight(), 25.596f, 0.0015f);
    EXPECT_NEAR (pathOf (numbTxts[10]).getBounds().getHeight(), 25.992f, 0.0015f);
    EXPECT_NEAR (pathOf (clkTxts[3]).getBounds().getHeight(), 32.4f, 0.0015f);
}

// Walks the text and the contours side by side: each character uses up as many contours as its
// reference has. For "+1" the plus takes contour 0 and the 1 takes contour 1.
TEST (LabelOutlines, EveryCharacterHasOneShapeSqueezedOnlyInTheThreeWidestLabels)
{
    const auto refs = referenceGlyphs();
    for (auto& label : allLabels())
    {
        SCOPED_TRACE (label.where + " " + label.text);
        const auto contours = contoursOf (label.outline);
        size_t next = 0;
        for (auto ch : label.text)
        {
            const auto& ref = refs.at (ch);
            // Guards the range built below, which would otherwise run past the end of the
            // contours.
            ASSERT_LE (next + ref.size(), contours.size());
            const std::vector<Contour> glyph (contours.begin() + (long) next, contours.begin() + (long) (next + ref.size()));
            EXPECT_TRUE (sameShape (glyph, ref, label.squeeze, 0.0015f)) << "glyph " << juce::String::charToString (ch);
            next += ref.size();
        }
        // Contours left over would be shapes that no character of the text accounts for.
        EXPECT_EQ (next, contours.size());
    }
}

TEST (LabelOutlines, LabelsSitInTheBoxAtTheStatedPlaces)
{
    const auto one = pathOf (numbTxts[1]).getBounds();
    EXPECT_NEAR (one.getX(), 31.456f, 0.0005f);
    EXPECT_NEAR (one.getRight(), 39.664f, 0.0005f);
    EXPECT_NEAR (one.getY(), -1.264f, 0.0005f);
    EXPECT_NEAR (one.getBottom(), 23.936f, 0.0005f);

    const auto zero = pathOf (numbTxts[0]).getBounds();
    EXPECT_NEAR (zero.getX(), 27.388f, 0.0005f);
    EXPECT_NEAR (zero.getRight(), 46.252f, 0.0005f);

    EXPECT_NEAR (pathOf (numbTxts[10]).getBounds().getWidth(), 32.472f, 0.0015f);

    // the 1 of 1/1 is the outline of 1, moved
    const auto clockOne = contoursOf (clkTxts[0]).front();
    const auto numbOne = contoursOf (numbTxts[1]).front();
    ASSERT_EQ (clockOne.size(), numbOne.size());
    // Stops before the last element, the closing one, which has no points to read. One point per
    // element is enough because the 1 consists of straight lines.
    for (size_t e = 0; e + 1 < numbOne.size(); ++e)
        EXPECT_NEAR (clockOne[e].points[0].x, numbOne[e].points[0].x - 15.822f, 0.0015f);

    const auto minus100 = pathOf (swgTxts[0]).getBounds();
    const auto plus100 = pathOf (swgTxts[200]).getBounds();
    EXPECT_NEAR (minus100.getX(), 2.974f, 0.01f);
    EXPECT_NEAR (plus100.getX(), 2.153f, 0.01f);
    EXPECT_NEAR (minus100.getRight(), 71.847f, 0.01f);
    // The left and right margins of "+100" are equal in a width of 74: 74 - 71.847 = 2.153. "-100"
    // ends at the same right edge but starts further in.
    EXPECT_NEAR (plus100.getRight(), 71.847f, 0.01f);

    const auto clock128 = pathOf (clkTxts[13]).getBounds();
    EXPECT_NEAR (clock128.getX(), 0.603f, 0.01f);
    EXPECT_NEAR (clock128.getRight(), 80.121f, 0.01f);

    for (auto& label : allLabels())
    {
        // This label reaches to 80.121, past the width of 74 that holds for the others.
        if (label.text == "1/128")
            continue;
        SCOPED_TRACE (label.where);
        const auto b = pathOf (label.outline).getBounds();
        EXPECT_GE (b.getX(), 0.0f);
        EXPECT_LE (b.getRight(), 74.0f);
    }
}

TEST (LabelOutlines, FittedIntoABoxTheyTakeItsHeightUnlessTooWide)
{
    const auto one = fitted (numbTxts[1], { 0, 0, 50, 13 });
    EXPECT_NEAR (one.getHeight(), 13.0f, 0.001f);
    EXPECT_NEAR (one.getWidth(), 4.23f, 0.01f);

    const auto ten = fitted (numbTxts[10], { 0, 0, 12, 12 });
    EXPECT_NEAR (ten.getWidth(), 12.0f, 0.001f);
    EXPECT_NEAR (ten.getHeight(), 9.6f, 0.01f);
}

// Under this rule a counter is empty only if its contour runs against the outer one, so that the
// windings cancel. If it ran the same way, the digit would fill up solid while its bounds stayed
// the same.
TEST (LabelOutlines, CountersStayEmptyUnderTheNonZeroRule)
{
    // a point in a counter and one in the stroke left of it, as fractions of the bounds
    struct Case { int number; float counterX, y, strokeX; };
    const Case counters[] = { { 0, 0.5f, 0.5f, 0.05f }, { 6, 0.5f, 0.7f, 0.06f }, { 8, 0.5f, 0.25f, 0.11f },
                              { 8, 0.5f, 0.72f, 0.06f }, { 9, 0.5f, 0.3f, 0.06f } };
    for (auto& c : counters)
    {
        SCOPED_TRACE (c.number);
        const auto p = pathOf (numbTxts[(size_t) c.number]);
        const auto b = p.getBounds();
        // Fractions are scaled by the bounds and moved to their corner. For the 0, x 0.5 is 27.388
        // + 0.5 x 18.864 = 36.82. The 8 is listed twice because it has two counters, one above the
        // other.
        const auto y = b.getY() + c.y * b.getHeight();
        EXPECT_FALSE (p.contains (b.getX() + c.counterX * b.getWidth(), y));
        EXPECT_TRUE (p.contains (b.getX() + c.strokeX * b.getWidth(), y));
    }

    // as a painter fills it: the 0 in a 40 x 40 box
    juce::Image image (juce::Image::ARGB, 40, 40, true);
    {
        juce::Graphics g (image);
        auto p = pathOf (numbTxts[0]);
        p.applyTransform (p.getTransformToScaleToFit ({ 0, 0, 40, 40 }, true, juce::Justification::centred));
        g.setColour (juce::Colours::white);
        g.fillPath (p);
    }
    gui_test::ImageOnFailure keep (image, "zero");
    // The 0 fills the height of the box, so its counter lies in the middle and its top stroke
    // covers row 1.
    EXPECT_EQ (image.getPixelAt (20, 20).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (20, 1).getAlpha(), 255);
}
