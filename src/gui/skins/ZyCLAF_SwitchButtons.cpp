// Switches, lane-menu commands and dialog buttons.

#include "gui/base/DesktopServices.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"
#include "gui/skins/ZyButtonPaint.h"

namespace
{
    using namespace ZyButtonPaint;
    using Box = juce::Rectangle<float>;

    constexpr float textHeight = 13.0f;

    // All text in these buttons passes through here, so the font and textHeight are changed in one
    // place.
    void drawLine (juce::Graphics& g, const juce::String& text, Box area, juce::Colour ink,
                   juce::Justification justification = juce::Justification::centred)
    {
        ZyCLAF_Base::drawText3 (g, text, "Regular", area, textHeight, ink, justification);
    }

    // The skins look the fill up by id because they ignore the background colour handed to
    // drawButtonBackground. Pass the same `on` here and to textColour, or fill and text come from
    // different states.
    juce::Colour fillColour (const juce::Button& button, bool on)
    {
        return colour (button, on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    }

    juce::Colour textColour (const juce::Button& button, bool on)
    {
        return colour (button, on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    }

    // The lane-menu commands grey their off text (and dot) while disabled.
    juce::Colour commandColour (const juce::Button& button, bool on)
    {
        // The condition reads as (on || enabled). A button that is on therefore keeps its on
        // colour even while disabled, and the grey replaces the off colour alone.
        return on || button.isEnabled() ? textColour (button, on) : juce::Colour (0xff909090);
    }

    // The lane-menu commands' fill, half a pixel in.
    void fillCommand (juce::Graphics& g, const juce::Button& button, bool on)
    {
        // A button 80 wide is filled from x = 0.5 to 79.5. The jmax calls cover a button smaller
        // than one pixel.
        const auto w = (float) button.getWidth(), h = (float) button.getHeight();
        g.setColour (fillColour (button, on));
        g.fillRoundedRectangle ({ 0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f) }, 2.0f);
    }

    Box whole (const juce::Button& button)  { return button.getLocalBounds().toFloat(); }
}

//==============================================================================
void ZyCLAF_ClkGateButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    // Fixed text colours: the button's text colour ids are not read.
    const auto on = isOnOrPressed (button);
    // The fill still follows the button's colour ids. The text is near black when on and white at
    // about 65 percent (0xa6) when off, so an on colour chosen for this button has to be light
    // enough for dark text.
    g.setColour (fillColour (button, on));
    g.fillRoundedRectangle (whole (button), 2.0f);
    drawLine (g, button.getButtonText(), whole (button), juce::Colour (on ? 0xff1a1b1e : 0xa6ffffff));
}

void ZyCLAF_RndRstButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    // The state is read once and handed to both the fill and the text, so the two agree.
    const auto on = isOnOrPressed (button);
    fillCommand (g, button, on);
    drawLine (g, button.getButtonText(), whole (button), commandColour (button, on));
}

void ZyCLAF_RstLocksButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto on = isOnOrPressed (button);
    fillCommand (g, button, on);

    // A row 38 px in from both sides: the dot in its first 8 px, a gap of 8, then the text.
    const auto row = juce::jmax (w - 76.0f, 0.0f);
    // The dot and then the gap take their share of the row before the text does. With w = 120 the
    // row is 44, the dot's centre is at x = 42, and the text starts at 54 with a width of 28. With
    // w = 80 the row is 4, which the dot box uses up, leaving gap and text with no width.
    const auto dotBox = juce::jmin (8.0f, row);
    juce::Path dot;
    // A full turn from 0 to 2 pi with equal radii makes a circle; the final true starts it as a
    // new sub-path. The radius stays 4 even when dotBox is narrower than 8.
    dot.addCentredArc (38.0f + dotBox / 2.0f, h / 2.0f, 4.0f, 4.0f, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
    g.setColour (commandColour (button, on));
    g.fillPath (dot);

    // Unlike the dot, the text keeps its colour while disabled.
    const auto gap = juce::jmin (8.0f, row - dotBox);
    drawLine (g, button.getButtonText(), { 38.0f + dotBox + gap, 0.0f, row - dotBox - gap, h }, textColour (button, on));
}

void ZyCLAF_OkButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    // Only a press lights a dialog button; its toggle state is not read.
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto on = isPressed (button);
    g.setColour (fillColour (button, on));
    g.fillRoundedRectangle (whole (button), 3.0f);

    const auto text = button.getButtonText();
    // The layout is chosen by the visible text, compared exactly and with case. A translated or
    // reworded button falls into the centred branch.
    if (text == "Cancel")
    {
        // The text starts one pixel in; min keeps the remaining width from going negative when w
        // is below 1.
        const auto left = juce::jmin (w, 1.0f);
        drawLine (g, text, { left, 0.0f, w - left, h }, textColour (button, on), juce::Justification::centredLeft);
    }
    else
    {
        drawLine (g, text, whole (button), textColour (button, on));
    }
}

void ZyCLAF_ScaleNoteButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto on = isOnOrPressed (button);
    // One pixel stays free on every side, so the ellipse does not touch the button's edge.
    const Box ellipse { 1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f) };

    auto fill = fillColour (button, on);
    // The hover lightens the current fill, more strongly when the key is on (0.2) than when it is
    // off (0.08), and leaves the text colour alone.
    if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (on ? 0.2f : 0.08f);

    juce::Path key;
    key.addEllipse (ellipse);
    g.setColour (fill);
    g.fillPath (key);

    // The name is drawn only when the "istext" property is exactly 1; otherwise the key is a plain
    // ellipse. The 13 px text box is centred on the ellipse: at h = 30 the centre is 15 and the
    // box runs from 8.5 to 21.5.
    if (ZySkinProperty::integer (button, "istext", 0) == 1)
        drawLine (g, button.getButtonText(), { 1.0f, ellipse.getCentreY() - 6.5f, ellipse.getWidth(), 13.0f },
                  textColour (button, on));
}

//==============================================================================
ZyCLAF_StepGateButton::Half ZyCLAF_StepGateButton::hoveredHalf (float mouseY, int height) noexcept
{
    // The row equal to height / 2 belongs to neither half and matches the gap that drawSegments
    // leaves. At height 24 the middle is 12, so 11 is upper, 12 is none and 13 is lower. There is
    // no range check: a y above the button also counts as upper, so the caller tests for the mouse
    // first.
    const auto y = juce::roundToInt (mouseY);
    const auto middle = height / 2;
    return y < middle ? Half::upper : (y > middle ? Half::lower : Half::none);
}

void ZyCLAF_StepGateButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    auto hovered = Half::none;
    // The hover is worked out while painting. Moving the mouse from one half to the other
    // therefore shows only once the button is repainted.
    if (button.isMouseOver (false))
    {
        const auto mouse = DesktopServices::get().getMousePosition();
        // A null source component tells getLocalPoint that the point is in screen coordinates.
        hovered = hoveredHalf (button.getLocalPoint (nullptr, mouse).y, button.getHeight());
    }

    drawSegments (g, button, hovered);
}

// Toggle state off means that Clock is selected, on means Gate. The hovered half comes in as an
// argument, so this method does not read the mouse itself.
void ZyCLAF_StepGateButton::drawSegments (juce::Graphics& g, juce::Button& button, Half hovered)
{
    const auto w = button.getWidth(), h = button.getHeight();
    const auto gate = button.getToggleState();
    const auto selected = colour (button, juce::TextButton::buttonOnColourId);
    const auto textOn = colour (button, juce::TextButton::textColourOnId);
    const auto textOff = colour (button, juce::TextButton::textColourOffId);

    // The upper half, a one-pixel gap, the lower half.
    const auto h1 = juce::jmin (h, (int) (h * 0.5));
    // At h = 25 the upper half is 12 high, the gap is row 12, and the lower half takes 12 rows
    // from y = 13. At h = 1 the gap takes the single row and both halves are empty.
    const auto gap = juce::jmin (1, h - h1);
    const Box upper { 0.0f, 0.0f, (float) w, (float) h1 };
    const Box lower { 0.0f, (float) (h1 + gap), (float) w, (float) (h - h1 - gap) };

    // The selected segment ignores the hover.
    const auto unselected = [] (bool isHovered) { return juce::Colour (isHovered ? 0xff3a3b3f : 0xff27282c); };

    juce::Path segment;
    segment.addRoundedRectangle (upper, 2.0f);
    // The selected half uses the button's on colour. The other uses fixed greys, so buttonColourId
    // has no effect here.
    g.setColour (gate ? unselected (hovered == Half::upper) : selected);
    g.fillPath (segment);

    // The path is reused, so it must be emptied; otherwise the second fill would paint over the
    // upper half as well.
    segment.clear();
    segment.addRoundedRectangle (lower, 2.0f);
    g.setColour (gate ? selected : unselected (hovered == Half::lower));
    g.fillPath (segment);

    // The two words are fixed and the button's own text is not drawn.
    drawLine (g, "Clock", upper, gate ? textOff : textOn);
    drawLine (g, "Gate", lower, gate ? textOn : textOff);
}
