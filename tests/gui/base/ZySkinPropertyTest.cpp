/*
 * Checks that component properties are read through their text form and that the fallback serves
 * only a missing property. Thus 0.9 reads as the integer 0, and "abc" reads as 0 instead of the
 * fallback.
 */
#include "gui/base/ZySkinProperty.h"

#include <gtest/gtest.h>

TEST (ZySkinProperty, IntegersAreTheLeadingIntegerOfTheTextForm)
{
    const struct { juce::var value; int expected; } cases[] = {
        { 1, 1 }, { 1.0, 1 }, { true, 1 }, { "1", 1 }, { 0.9, 0 }, { 0.5, 0 }, { -2, -2 },
        { " -3x", -3 }, { "abc", 0 }, { "", 0 }, { false, 0 },
    };

    for (const auto& c : cases)
    {
        juce::Component comp;
        comp.getProperties().set ("p", c.value);
        // The fallback 7 differs from every expected value, so using it for a property that is
        // present would fail.
        EXPECT_EQ (ZySkinProperty::integer (comp, "p", 7), c.expected) << c.value.toString();
    }

    juce::Component none;
    EXPECT_EQ (ZySkinProperty::integer (none, "p", 7), 7);
}

TEST (ZySkinProperty, NumbersColoursAndTexts)
{
    // "1e99999" is beyond the range of a double and must read as 0, not as infinity.
    const struct { juce::var value; double expected; } numbers[] = {
        { 0.5, 0.5 }, { "0.5", 0.5 }, { 2, 2.0 }, { true, 1.0 }, { "abc", 0.0 }, { "1e99999", 0.0 },
    };

    for (const auto& c : numbers)
    {
        juce::Component comp;
        comp.getProperties().set ("p", c.value);
        EXPECT_EQ (ZySkinProperty::number (comp, "p", 9.0), c.expected) << c.value.toString();
    }

    juce::Component comp;
    EXPECT_EQ (ZySkinProperty::number (comp, "p", 9.0), 9.0);
    EXPECT_EQ (ZySkinProperty::colour (comp, "p", juce::Colours::red), juce::Colours::red);
    EXPECT_EQ (ZySkinProperty::text (comp, "p", "Regular"), "Regular");

    comp.getProperties().set ("p", "0xff616263");
    EXPECT_EQ (ZySkinProperty::colour (comp, "p", juce::Colours::red).getARGB(), 0xff616263u);
    comp.getProperties().set ("p", "0");
    // A stored "0" is a valid, fully transparent colour, so red must not replace it.
    EXPECT_EQ (ZySkinProperty::colour (comp, "p", juce::Colours::red).getARGB(), 0u);
    comp.getProperties().set ("p", 12);
    EXPECT_EQ (ZySkinProperty::text (comp, "p", "Regular"), "12");
}
