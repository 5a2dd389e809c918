// Icon buttons: the text names the icon and is never shown.

#include "gui/skins/ZyCLAF_VeskSeq.h"
#include "gui/skins/ZyButtonPaint.h"
#include "resources/SkinIcons.h"

namespace
{
    using namespace ZyButtonPaint;
    using Box = juce::Rectangle<float>;

    // A box of the given size centred on the button.
    Box centredBox (float w, float h, float bw, float bh)
    {
        // No clamping happens here: a 14 x 16 box on a 30 x 20 button starts at (8, 2), while a
        // box larger than the button gets a negative corner and spills over the edges evenly.
        return { w / 2.0f - bw / 2.0f, h / 2.0f - bh / 2.0f, bw, bh };
    }

    // The path comes in by value, so the transform touches only this copy. The pivot is the
    // button's centre, which keeps an icon that is already centred in place while its size
    // changes.
    juce::Path scaledAboutCentre (juce::Path p, float k, float w, float h)
    {
        p.applyTransform (juce::AffineTransform::scale (k, k, w / 2.0f, h / 2.0f));
        return p;
    }

    // The menu dots keep no proportions of their own: stretched to 3 x 14, then 0.9 of that.
    juce::Path menuDots (float w, float h)
    {
        // The two steps give dots 2.7 wide and 12.6 high, since the 0.9 applies to both sides of
        // the 3 x 14 box.
        return scaledAboutCentre (stretched (Icon (ZyIcons::svgMenu).load(), centredBox (w, h, 3.0f, 14.0f)), 0.9f, w, h);
    }

    // Turns the button text into a finished path in button coordinates. The match is exact, and a
    // text that names no icon gives an empty path, which the caller takes as a sign to stop.
    juce::Path iconButtonIcon (const juce::String& key, float w, float h)
    {
        // The size is the side of a square box in pixels, and it stays the same however large the
        // button is.
        const struct { const char* key; Icon icon; float size; } fitted[] = {
            { "dice", ZyIcons::svgDice, 13.0f },
            { "pen", ZyIcons::svgPen, 16.0f },
            { "close", ZyIcons::svgClose, 12.0f },
            { "lock", ZyIcons::svgLock, 16.0f },
        };

        // The dots are handled before the table because they need a tall, narrow box, while each
        // table entry uses a square one.
        if (key == "menu")
            return menuDots (w, h);

        for (const auto& entry : fitted)
            if (key == entry.key)
                return ZyIconPath::fitted (entry.icon.load(), centredBox (w, h, entry.size, entry.size));

        return {};
    }

    // The play-direction icon of d in the box B, and whether it is stroked.
    struct DirectionIcon
    {
        Icon icon;
        // Taken off each side of the box, so a dx of 1.1 makes it 2.2 narrower.
        float dx, dy;
        bool stroked;
    };

    // The row number is the integer in the button text, so the order of rows must not change. The
    // bounds check follows the length of this table, but the rounded right end of the strip is
    // tied to index 5 separately.
    const DirectionIcon directionIcons[] = {
        { ZyIcons::svgDir2, 1.1f, 1.0f, true },  // forward: the right arrow
        { ZyIcons::svgDir1, 1.1f, 1.0f, true },  // backward: the left arrow
        { ZyIcons::svgDir3, 0.0f, 0.0f, true },
        { ZyIcons::svgDir4, 0.0f, 0.0f, true },
        { ZyIcons::svgDir5, 1.5f, 1.5f, false },
        { ZyIcons::svgDir6, 1.5f, 1.5f, false },
    };

    // The two shift buttons: the arrow of the text 0 (left) or 1 (right) in a box of the given size.
    void drawNudge (juce::Graphics& g, juce::Button& button, float boxWidth, float boxHeight)
    {
        const auto w = (float) button.getWidth(), h = (float) button.getHeight();
        // The numbering runs the other way from directionIcons: here 0 is the left arrow, there
        // row 0 is the right arrow.
        const auto d = textAsInteger (button);
        const auto active = isOnOrPressed (button);

        g.setColour (colour (button, active ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
        // Inset by half a pixel on every side; the lower limit of 0 keeps a button under one pixel
        // from giving a negative size.
        g.fillRoundedRectangle ({ 0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f) }, 2.0f);

        // A running hover fade overrides the state colours.
        const auto offInk = colour (button, juce::TextButton::textColourOffId);
        // Hovering is enough for the on ink, but the body above changes only when the button is on
        // or pressed. The false leaves child components out of the hover test.
        auto ink = active || button.isMouseOver (false) ? colour (button, juce::TextButton::textColourOnId) : offInk;
        // The fade starts from the off ink even on an active button: a fade of 0.5 brightens it by
        // 0.55. At 0 the ink chosen above stays.
        if (const auto fade = ZySkinProperty::number (button, "fade", 0.0); fade > 0.0)
            ink = offInk.brighter (1.1f * (float) fade);

        // With any other number in the text the body is already painted and stays without an
        // arrow.
        if (d != 0 && d != 1)
            return;

        const auto arrow = Icon (d == 0 ? ZyIcons::svgDir1 : ZyIcons::svgDir2).load();
        g.setColour (ink);
        g.strokePath (ZyIconPath::fitted (arrow, centredBox (w, h, boxWidth, boxHeight)), thinStroke());
    }
}

//==============================================================================
void ZyCLAF_IconButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto key = button.getButtonText();
    const auto on = button.getToggleState();

    // Only these two keys get a plate behind the icon. It must be filled before the icon, which
    // would otherwise be covered.
    if (key == "dice" || key == "menu")
    {
        // The toggled plate is a fixed opaque grey and does not react to hovering.
        g.setColour (on ? juce::Colour (0xff3b3f45) : hoverWhite (button));
        g.fillRoundedRectangle (centredSquare (w, h), 2.0f);
    }

    const auto icon = iconButtonIcon (key, w, h);
    if (icon.isEmpty())
        return;

    // Pressing shows the on colour at once, before the toggle state has changed; the plate above
    // follows the toggle alone.
    g.setColour (colour (button, on || isPressed (button) ? juce::TextButton::buttonOnColourId
                                                          : juce::TextButton::buttonColourId));
    g.fillPath (icon);
}

// Paints in layers: a base square that is there for every key, the hover square for some keys,
// then the icon.
void ZyCLAF_IconMenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto key = button.getButtonText();
    const auto square = centredSquare (w, h);

    g.setColour (colour (button, juce::TextButton::buttonColourId));
    g.fillRoundedRectangle (square, 2.0f);

    if (key == "dice" || key == "menu" || key == "pen")
    {
        g.setColour (hoverWhite (button));
        g.fillRoundedRectangle (square, 2.0f);
    }

    // Stays empty for a text without a branch below, and filling an empty path draws nothing.
    juce::Path icon;
    if (key == "menu")
        icon = menuDots (w, h);
    else if (key == "pen")
        icon = scaledAboutCentre (stretched (Icon (ZyIcons::svgPen).load(), centredBox (w, h, 16.0f, 16.0f)), 0.9f, w, h);

    // Pressing does not count: the icon follows the toggle.
    g.setColour (colour (button, button.getToggleState() ? juce::TextButton::textColourOnId
                                                         : juce::TextButton::textColourOffId));
    g.fillPath (icon);
}

// Draws one segment of a strip. The text selects the direction icon, while the index property
// gives the place in the strip and affects only the corners.
void ZyCLAF_DirSvgButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto d = textAsInteger (button);
    const auto index = ZySkinProperty::integer (button, "index", 0);

    // Only the outer sides of the first and the last segment are rounded.
    juce::Path segment;
    // The four flags run top left, top right, bottom left, bottom right. A button without the
    // index property counts as 0 and gets the rounded left side.
    segment.addRoundedRectangle (0.0f, 0.0f, w, h, 4.0f, 4.0f, index == 0, index == 5, index == 0, index == 5);
    g.setColour (colour (button, juce::TextButton::buttonColourId));
    g.fillPath (segment);

    if (d >= 0 && d < (int) std::size (directionIcons))
    {
        const auto& entry = directionIcons[d];
        // Leaves 0.28 of the height free on each side: a 40 x 20 segment gives a box of 28.8 x
        // 8.8, which a row with 1.1 and 1.0 then reduces to 26.6 x 6.8.
        const auto bw = juce::jmax (0.0f, w - 0.56f * h), bh = juce::jmax (0.0f, h - 0.56f * h);
        const auto box = centredBox (w, h, bw, bh).reduced (entry.dx, entry.dy);
        const auto icon = ZyIconPath::fitted (entry.icon.load(), box);

        g.setColour (colour (button, juce::TextButton::buttonOnColourId));
        // The flag belongs to the artwork: an icon drawn as open lines would lose its look if
        // filled.
        if (entry.stroked)
            g.strokePath (icon, thinStroke());
        else
            g.fillPath (icon);
    }

    // The veil is about 15 percent white and goes on last, so it lightens the icon together with
    // the segment and keeps the same rounded corners.
    if (isOnOrPressed (button))
    {
        g.setColour (juce::Colour (0x26ffffff));
        g.fillPath (segment);
    }
}

void ZyCLAF_NudgeButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    drawNudge (g, button, 14.0f, 16.0f);
}

void ZyCLAF_NudgeButton3::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    drawNudge (g, button, 18.0f, 18.0f);
}

void ZyCLAF_GenButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // Pressing replaces the skin colour with half-transparent white; the toggle state plays no
    // part.
    g.setColour (isPressed (button) ? juce::Colour (0x80ffffff) : colour (button, juce::TextButton::buttonColourId));
    g.fillPath (ZyIconPath::fitted (Icon (ZyIcons::svgGen).load(), centredBox (w, h, 15.0f, 15.0f)));
}

void ZyCLAF_PowerButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    // Fills the whole rectangle before anything else, so the background also shows when the text
    // is not "power" and no icon is loaded.
    g.fillAll (colour (button, juce::TextButton::buttonColourId));

    const auto box = inset (w, h, 0.01f * h);
    juce::Path icon;
    if (button.getButtonText() == "power")
        icon = ZyIconPath::fitted (Icon (ZyIcons::svgPower).load(), box);

    const auto scale = (float) ZySkinProperty::number (button, "scale", 1.0);
    // Scaling about the centre of the box keeps the icon in the middle. A scale above 1 can push
    // it past the box, as nothing fits it again afterwards.
    icon.applyTransform (juce::AffineTransform::scale (scale, scale, box.getCentreX(), box.getCentreY()));

    // A disabled button looks off even while its toggle is on.
    const auto lit = button.getToggleState() && button.isEnabled();
    g.setColour (colour (button, lit ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    g.fillPath (icon);

    // The frame comes last so that it lies over an icon reaching the edge.
    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (juce::Colour (0xffaaaaaa));
        g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w, h), 1.0f);
    }
}
