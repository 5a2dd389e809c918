// Buttons that show their text, or the icon the text names.

#include "gui/skins/ZyCLAF_VeskSeq.h"
#include "gui/skins/ZyButtonPaint.h"
#include "resources/SkinIcons.h"

namespace
{
    using namespace ZyButtonPaint;
    using Box = juce::Rectangle<float>;

    // White at about 70 percent, shared by the preset bar's text form and its enabled icons so
    // that both look alike.
    constexpr juce::uint32 presetTextColour = 0xb2ffffff;

    // DirButton's icons; every one is filled.
    struct DirIcon
    {
        // The button's whole text, compared exactly. It selects the icon and is not itself drawn.
        const char* key;
        Icon icon;
        // How the icon is placed: iconBox uses the plain inset box, mirrored flips the path first,
        // question narrows the box to make room for a digit, and large uses a smaller margin.
        enum class Place { iconBox, mirrored, question, large } place;
    };

    // Searched from the top, and the first equal key wins. Whole texts are compared, so "?" does
    // not catch "?1" or "?2". The two arrows share one icon, the right one being its mirror image.
    const DirIcon dirIcons[] = {
        { "<", ZyIcons::svgLeft, DirIcon::Place::iconBox },
        { ">", ZyIcons::svgLeft, DirIcon::Place::mirrored },
        { "?", ZyIcons::svgDice, DirIcon::Place::iconBox },
        { "x", ZyIcons::svgCross, DirIcon::Place::iconBox },
        { "?1", ZyIcons::svgQuestion, DirIcon::Place::question },
        { "?2", ZyIcons::svgQuestion, DirIcon::Place::question },
        { "><1", ZyIcons::svgForeBackArrow, DirIcon::Place::iconBox },
        { "><2", ZyIcons::svgForeBackArrow2, DirIcon::Place::iconBox },
        { "slide", ZyIcons::svgSlide, DirIcon::Place::iconBox },
        { "key", ZyIcons::svgKey, DirIcon::Place::large },
    };

    // An unknown key gives an empty path, so the caller's fill draws nothing.
    juce::Path dirButtonIcon (const juce::String& key, float w, float h)
    {
        for (const auto& entry : dirIcons)
        {
            if (key != entry.key)
                continue;

            auto path = entry.icon.load();
            // The margin is taken from the height alone: at h = 20 it is 4, or 1.8 for the large
            // icons.
            auto box = inset (w, h, 0.2f * h);

            switch (entry.place)
            {
                // Scaling x by -1 flips the path about x = 0 and leaves it on the other side of
                // the axis. It has to happen before the fit below, which then puts it in the box.
                case DirIcon::Place::mirrored:  path.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f)); break;
                // setWidth keeps the left edge, so the fifth that is cut off lies on the right,
                // where drawButtonText adds the digit.
                case DirIcon::Place::question:  box.setWidth (box.getWidth() * 0.8f); break;
                case DirIcon::Place::large:     box = inset (w, h, 0.09f * h); break;
                case DirIcon::Place::iconBox:   break;
            }

            return ZyIconPath::fitted (std::move (path), box);
        }

        return {};
    }

    // PresetButton's icons, placed in boxes from the button's size.
    struct PresetIcon
    {
        const char* key;
        Icon icon;
        // A function rather than a fixed rectangle, so the box is worked out from the button's
        // current size at each paint.
        Box (*box) (float w, float h);
        // True for shapes drawn as lines, false for shapes that are filled.
        bool stroked;
    };

    // These three boxes keep a fixed size and only move with the button's centre. A 40 x 32 button
    // puts the arrow box at (17, 9), 6 wide and 14 high.
    Box arrowBox (float w, float h)   { return { w / 2.0f - 3.0f, h / 2.0f - 7.0f, 6.0f, 14.0f }; }
    Box menuBox (float w, float h)    { return { w / 2.0f - 1.05f, h / 2.0f - 8.0f, 2.1f, 16.0f }; }
    Box historyBox (float w, float h) { return { w / 2.0f - 10.0f, h / 2.0f - 10.0f, 20.0f, 20.0f }; }

    // Full width, k = fraction x h in whole pixels off the top and the bottom.
    template <int percent>
    Box bandBox (float w, float h)
    {
        // The int cast drops the fraction. At h = 32, 20 percent gives 6.4, so k = 6 and the band
        // is 20 high; 31 percent gives 9.92, so k = 9 and the band is 14 high. As a template
        // argument the percentage still leaves a plain function pointer for the table.
        const auto k = (float) (int) ((float) percent / 100.0f * h);
        return { 0.0f, k, juce::jmax (0.0f, w), juce::jmax (0.0f, h - 2.0f * k) };
    }

    const PresetIcon presetIcons[] = {
        { "<", ZyIcons::arrowLeftSvgData, arrowBox, true },
        { ">", ZyIcons::arrowRightSvgData, arrowBox, true },
        { "menu", ZyIcons::svgMenu, menuBox, false },
        { "save", ZyIcons::saveSvgData, bandBox<20>, false },
        { "heart", ZyIcons::heartSvgData, bandBox<20>, false },
        { "undo", ZyIcons::svgUndo, historyBox, false },
        { "redo", ZyIcons::svgRedo, historyBox, false },
        { "lock", ZyIcons::svgStpLck, bandBox<31>, false },
    };

    // The preset bar's band: 32 px high across the button, centred on it whatever its height.
    void drawPresetBand (juce::Graphics& g, juce::Button& button)
    {
        // A disabled button gets no band, though its text or icon is still drawn by
        // drawButtonText.
        if (! button.isEnabled())
            return;

        const auto w = (float) button.getWidth(), h = (float) button.getHeight();
        // A press replaces the fill with a faint white; the toggle state does not change the band.
        g.setColour (isPressed (button) ? juce::Colour (0x26ffffff) : colour (button, juce::TextButton::buttonColourId));
        g.fillRoundedRectangle ({ 0.0f, h / 2.0f - 16.0f, w, 32.0f }, 2.0f);
    }

    // The preset bar's text form, unless "svg" is exactly 1 (then false: the icon is drawn).
    bool drawnAsPresetText (juce::Graphics& g, juce::TextButton& button)
    {
        // Besides choosing, this call draws the text itself. On true the caller must return, or an
        // icon would be painted over the text. A button without the property counts as 0 and shows
        // text.
        if (ZySkinProperty::integer (button, "svg", 0) == 1)
            return false;

        const auto w = (float) button.getWidth(), h = (float) button.getHeight();
        ZyCLAF_Base::drawText3 (g, button.getButtonText(), "Regular", { 12.0f, 0.0f, juce::jmax (0.0f, w - 24.0f), juce::jmax (0.0f, h) },
                                16.0f, juce::Colour (presetTextColour), juce::Justification::centredLeft);
        return true;
    }
}

//==============================================================================
void ZyCLAF_DirButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool shouldDrawButtonAsHighlighted, bool)
{
    // One less than the button's size, used with an offset of 0.5, so the outline runs half a
    // pixel inside the edge and leaves room for its hover stroke.
    const auto w = (float) button.getWidth() - 1.0f, h = (float) button.getHeight() - 1.0f;
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto corner = (float) ZySkinProperty::number (button, "cornerfactor", 2.0);
    const auto left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const auto top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();

    juce::Path outline;
    // A corner is rounded only when neither of its two sides is joined to a neighbour. A button
    // connected on the left alone has both left corners square and both right corners round, so a
    // row of joined buttons reads as one bar.
    outline.addRoundedRectangle (0.5f, 0.5f, w, h, corner, corner, ! (left || top), ! (right || top),
                                 ! (left || bottom), ! (right || bottom));

    // A disabled button always shows its off colour.
    const auto enabled = button.isEnabled();
    const auto onColour = colour (button, juce::TextButton::buttonOnColourId);
    g.setColour (enabled && isOnOrPressed (button) ? onColour : colour (button, juce::TextButton::buttonColourId));
    g.fillPath (outline);

    if (enabled && shouldDrawButtonAsHighlighted)
    {
        // The hover outline comes from the on colour even while the button is off.
        g.setColour (onColour.brighter (0.1f));
        g.strokePath (outline, lineStroke());
    }
}

void ZyCLAF_DirButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // A disabled button shows its background and nothing else.
    if (! button.isEnabled())
        return;

    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto text = button.getButtonText();
    const auto ink = colour (button, isOnOrPressed (button) ? juce::TextButton::textColourOnId
                                                           : juce::TextButton::textColourOffId);
    g.setColour (ink);

    // Any value above 0 selects the icon here, whereas the preset buttons ask for exactly 1.
    if (ZySkinProperty::integer (button, "svg", 0) <= 0)
    {
        ZyCLAF_Base::drawText (g, text, ZySkinProperty::text (button, "fontface", "Regular"), inset (w, h, 0.08f * h),
                               (float) ZySkinProperty::number (button, "fontsize", 0.65), ink, juce::Justification::centred);
        return;
    }

    g.fillPath (dirButtonIcon (text, w, h));

    // The icon is the bare question mark; substring (1) drops the "?" and leaves "1" or "2" for
    // the lower right quarter. On a 40 x 20 button that is the box (20, 10, 20, 10).
    if (text == "?1" || text == "?2")
        ZyCLAF_Base::drawText (g, text.substring (1), "Regular", { w / 2.0f, h / 2.0f, w / 2.0f, h / 2.0f }, 0.99f,
                               ink, juce::Justification::centredBottom);
}

//==============================================================================
void ZyCLAF_PresetButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    // TextButton paints its background before its text, so the band ends up beneath the icon or
    // text.
    drawPresetBand (g, button);
}

void ZyCLAF_PresetButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (drawnAsPresetText (g, button))
        return;

    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto key = button.getButtonText();

    // A text that matches no key leaves the loop without drawing, so the button shows its band
    // alone.
    for (const auto& entry : presetIcons)
    {
        if (key != entry.key)
            continue;

        // While the toggle is off, the icon is white at about 70 percent when enabled and 20
        // percent (0x33) when disabled.
        const auto path = ZyIconPath::fitted (entry.icon.load(), entry.box (w, h));

        // The on colour follows the toggle alone, enabled or not; pressing does not count.
        if (button.getToggleState())
            g.setColour (ZySkinProperty::colour (button, "svgoncolor", juce::Colour (0xff616263)));
        else
            g.setColour (juce::Colour (button.isEnabled() ? presetTextColour : 0x33ffffff));

        if (entry.stroked)
            g.strokePath (path, lineStroke());
        else
            g.fillPath (path);
        return;
    }
}

//==============================================================================
void ZyCLAF_StpLockButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    drawPresetBand (g, button);
}

void ZyCLAF_StpLockButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (drawnAsPresetText (g, button))
        return;

    // The lock whatever the text; light while locking is on, dark grey while off.
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    g.setColour (button.getToggleState() ? colour (button, juce::TextButton::textColourOnId) : juce::Colour (0xff505050));
    // The lock has a fixed 14 x 16 box centred on the button, unlike the preset "lock" icon, whose
    // box grows with the height.
    g.fillPath (ZyIconPath::fitted (Icon (ZyIcons::svgStpLck).load(), { w / 2.0f - 7.0f, h / 2.0f - 8.0f, 14.0f, 16.0f }));
}
