// Step cells of the on/off lanes and the step-lock toggles.

#include "gui/base/ZySkinProperty.h"
#include "gui/skins/ZyButtonPaint.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"
#include "gui/skins/ZySkinPaint.h"

namespace
{
    // Fixed pixel sizes: the circle and the icon do not grow with the cell, they only stay centred
    // in it.
    constexpr float cellCircleDiameter = 32.0f;
    constexpr float cellIconWidth = 20.0f;
    constexpr float cellIconHeight = 16.0f;
}

// Draws a circle, filled when on and outlined when off, with either a number or the icon over it.
void ZyCLAF_StepGateButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool, bool)
{
    const auto on = ZyButtonPaint::isOnOrPressed (button);
    const auto enabled = button.isEnabled();
    const auto fade = ZySkinProperty::number (button, "fade", 0.0);
    const auto cx = (float) button.getWidth() / 2.0f;
    const auto cy = (float) button.getHeight() / 2.0f;

    g.setColour (ZySkinProperty::colour (button, "bgc", juce::Colours::transparentBlack));
    g.fillRect (ZySkinPaint::localBounds (button));

    // The alpha runs from 0.65 at rest to 1 at full fade, so a fade of 0.5 gives 0.825. A disabled
    // cell ignores the fade.
    const auto ring = enabled ? ZySkinPaint::withAlpha (button.findColour (juce::TextButton::buttonColourId),
                                                        0.65 + 0.35 * fade)
                              : juce::Colour (0xff383b41);
    const auto circle = juce::Rectangle<float> (cellCircleDiameter, cellCircleDiameter).withCentre ({ cx, cy });

    g.setColour (ring);
    juce::Colour glyphColour;
    if (on)
    {
        // The disc takes the ring's colour, so the glyph needs a different one to stand out. In
        // the off state it shares the ring's colour and fades with it.
        g.fillEllipse (circle);
        glyphColour = enabled ? button.findColour (juce::TextButton::textColourOnId) : juce::Colour (0xff1f2024);
    }
    else
    {
        g.drawEllipse (circle, 1.0f);
        glyphColour = enabled ? ring : juce::Colour (0xff373a40);
    }

    // Without the property the cell shows the icon.
    if (ZySkinProperty::integer (button, "isgate", 0) == 1)
    {
        // The outlines of 1 and 11 sit half a unit left of the others' centre.
        const auto n = ZyButtonPaint::textAsInteger (button);
        const auto gh = juce::jmax (numGlyphHeight, 0.0f);
        // The left edge stays at cx - 15, so the narrower box has its centre at cx - 0.5.
        const auto bw = (n == 1 || n == 11) ? 29.0f : 30.0f;
        const auto glyph = ZyIconPath::fitted (ZySkinPaint::numberGlyph (numGlyphs, n), { cx - 15.0f, cy - gh / 2.0f, bw, gh });
        ZySkinPaint::fillPath (g, glyph, glyphColour);
    }
    else
    {
        const auto icon = ZyIconPath::fitted (iconPath, { cx - cellIconWidth / 2.0f, cy - cellIconHeight / 2.0f,
                                                          cellIconWidth, cellIconHeight });
        // Unlike the number, the icon is stroked, with sharp corners and line ends that stop at
        // the path's end points.
        ZySkinPaint::strokePath (g, icon, glyphColour, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    }
}

void ZyCLAF_StpLckButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool shouldDrawButtonAsHighlighted, bool)
{
    // A disabled toggle draws nothing at all, so whatever lies behind it shows.
    if (! button.isEnabled())
        return;

    const auto on = ZyButtonPaint::isOnOrPressed (button);
    auto colour = button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    // The highlight is stronger on a button that is on: 0.2 against 0.08.
    if (shouldDrawButtonAsHighlighted)
        colour = colour.brighter (on ? 0.2f : 0.08f);

    g.setColour (colour);
    // The dot fills the button's bounds, so it is round only when they are square.
    g.fillEllipse (ZySkinPaint::localBounds (button));
}
