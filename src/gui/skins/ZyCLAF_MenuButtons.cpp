// Menu toggles and section-header buttons: a small icon beside a line of text.

#include "gui/base/ZyCLAF_Menus.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"
#include "gui/skins/ZyButtonPaint.h"
#include "resources/BaseIcons.h"
#include "resources/SkinIcons.h"

namespace
{
    using namespace ZyButtonPaint;

    constexpr float textHeight = 13.0f;

    // Fixes the face and the height in one place, so the labels of all the buttons here match;
    // callers choose only area, ink and alignment.
    void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour ink,
                   juce::Justification justification)
    {
        ZyCLAF_Base::drawText3 (g, text, "Regular", area, textHeight, ink, justification);
    }

    // The menu boxes' chevron fitted into a square of the given side centred on (cx, cy).
    juce::Path menuArrow (float cx, float cy, float side)
    {
        // The box is given by its centre, so a side of 10 at (50, 12) starts at (45, 7). A caller
        // can then rotate the arrow about the same point without moving it.
        return ZyIconPath::fitted (Icon (ZyIcons::svgMenuArrow).load(), { cx - side / 2.0f, cy - side / 2.0f, side, side });
    }
}

void ZyCLAF_MidiKeyButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto on = isOnOrPressed (button);
    const auto enabled = button.isEnabled();

    // On and hover add up: the highlight brightens whichever of the two fills was chosen.
    auto fill = colour (button, on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (0.06f);
    // The disabled fill replaces the colour worked out above, including its highlight.
    g.setColour (enabled ? fill : juce::Colour (0x0affffff));
    g.fillRoundedRectangle ({ 0.0f, 0.0f, w, h }, 2.0f);

    const auto ink = ! enabled ? juce::Colour (0x4cffffff)
                               : colour (button, on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);

    // The keyboard in a column of at most 24 whole pixels at the left, 5 px in from its sides.
    const auto column = (float) juce::jmin (button.getWidth(), 24);
    g.setColour (ink);
    // In a button 24 high with a full column the keyboard gets 14 x 14. The lower limits of 0
    // matter for buttons under 10 pixels, where the two insets would meet.
    g.fillPath (ZyIconPath::fitted (iconPath, { 5.0f, 5.0f, juce::jmax (column - 10.0f, 0.0f), juce::jmax (h - 10.0f, 0.0f) }));

    // The column is never wider than the button, so the width left for the text cannot fall below
    // 0.
    drawLine (g, button.getButtonText(), { column, 0.0f, w - column, h }, ink, juce::Justification::centred);
}

// Only pressing changes the look; the toggle state is not read.
void ZyCLAF_ScalePresetButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto pressed = isPressed (button);

    g.setColour (pressed ? juce::Colour (0x14ffffff) : colour (button, juce::TextButton::buttonColourId));
    g.fillRoundedRectangle ({ 0.0f, 0.0f, w, h }, 2.0f);

    const auto ink = colour (button, pressed ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    // The chevron's column is at the right edge and has first claim on the width; the text gets
    // what remains.
    const auto column = juce::jmin (w, 20.0f);
    drawMenuChevron (g, { w - column / 2.0f, h / 2.0f }, ink);

    // The left margin gives way before the text area turns negative. At a width of 100 the text
    // has 72 from x = 8; at 24 the margin drops to 4 and the text width to 0.
    const auto margin = juce::jmin (8.0f, w - column);
    drawLine (g, button.getButtonText(), { margin, 0.0f, w - column - margin, h }, ink, juce::Justification::centred);
}

void ZyCLAF_GlobalSettingButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto toggled = button.getToggleState();

    // No fill behind it: the status bar shows through.
    const auto ink = isPressed (button) ? juce::Colour (0xb2ffffff)
                                        : colour (button, toggled ? juce::TextButton::buttonOnColourId
                                                                  : juce::TextButton::buttonColourId);

    const auto column = juce::jmin (w, 24.0f);
    const auto cx = w - column / 2.0f, cy = h / 2.0f;
    // Built pointing one way and turned by half a circle when toggled. The pivot is the arrow's
    // own centre, so it flips on the spot.
    auto arrow = menuArrow (cx, cy, 10.0f);
    if (toggled)
        arrow.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi, cx, cy));

    g.setColour (ink);
    // The arrow is stroked, so it takes its thickness from the line style and not from its box.
    g.strokePath (arrow, lineStroke());

    const auto margin = juce::jmin (4.0f, w - column);
    // The label is fixed here; the button's own text is not shown.
    drawLine (g, "Global Settings", { margin, 0.0f, w - column - margin, h }, ink, juce::Justification::centredLeft);
}

void ZyCLAF_SecTopButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();

    // A disabled header is always drawn off.
    const auto on = button.isEnabled() && isOnOrPressed (button);
    const auto ink = colour (button, on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    // The state changes the shape of the icon as well as the ink, so both must come from the same
    // flag.
    const auto eye = on ? Icon (ZyIcons::svgSmile) : Icon (ZyIcons::svgSmile2);

    // One pixel stays free above and below, for the icon and the text alike.
    const auto contentHeight = juce::jmax (h - 2.0f, 0.0f);
    const auto iconWidth = juce::jmin (13.0f, w);
    g.setColour (ink);
    g.fillPath (ZyIconPath::fitted (eye.load(), { 0.0f, 1.0f, iconWidth, contentHeight }));

    // At a width of 120 the icon takes 13 and the gap 8, so the text has 99 from x = 21. In a
    // narrower button the gap shrinks first, which keeps the text width at 0 or more.
    const auto gap = juce::jmin (8.0f, w - iconWidth);
    drawLine (g, button.getButtonText(), { iconWidth + gap, 1.0f, w - iconWidth - gap, contentHeight }, ink,
              juce::Justification::centredLeft);
}
