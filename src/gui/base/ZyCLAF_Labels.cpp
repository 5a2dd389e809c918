/*
 * Paints labels from settings carried by the label itself. The helpers turn its component
 * properties into a face, a size and a colour, with a default for each property, and the skins
 * pass these to drawText, which sizes text by the box height, or to drawText3, which takes an
 * absolute height. Nothing is stored, so a changed property shows at the next repaint.
 */
#include "gui/base/ZyCLAF_Labels.h"
#include "gui/base/ZyIconPath.h"
#include "gui/base/ZySkinProperty.h"
#include "resources/BaseIcons.h"

namespace
{
    constexpr float disabledAlpha = 0.38f;
    constexpr float labelTextHeight = 13.0f;

    // Far beyond any label; keeps the box arithmetic exact.
    constexpr double maxBoxSize = 100000.0;

    juce::Colour textColourOf (const juce::Label& label)
    {
        return label.findColour (juce::Label::textColourId);
    }

    juce::Colour dimmedWhenDisabled (const juce::Label& label, juce::Colour colour)
    {
        // withAlpha replaces the alpha instead of scaling it: a half-transparent text colour
        // becomes opaque on an enabled label.
        return colour.withAlpha (label.isEnabled() ? 1.0f : disabledAlpha);
    }

    juce::String faceOf (const juce::Label& label, const char* property)
    {
        return ZySkinProperty::text (label, property, "Regular");
    }

    float fontSizeOf (const juce::Label& label)
    {
        return static_cast<float> (juce::jlimit (-maxBoxSize, maxBoxSize, ZySkinProperty::number (label, "fontsize", 0.6)));
    }
}

void ZyCLAF_Label::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawText (g, label.getText(), faceOf (label, "fontface"), label.getLocalBounds().toFloat(), fontSizeOf (label),
              dimmedWhenDisabled (label, textColourOf (label)), label.getJustificationType());
}

void ZyCLAF_Label2::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // "size" sets only the height of the box, not that of the text. In a label 30 high the default
    // 12 puts the box at y 9; a size above the label's height gives a negative y and stays
    // centred.
    const auto s = static_cast<float> (juce::jlimit (0.0, maxBoxSize, ZySkinProperty::number (label, "size", 12.0)));
    const auto w = static_cast<float> (label.getWidth());
    const auto h = static_cast<float> (label.getHeight());

    drawText3 (g, label.getText(), faceOf (label, "font"), { 0.0f, (h - s) / 2.0f, w, s }, labelTextHeight,
               textColourOf (label), label.getJustificationType());
}

void ZyCLAF_MidiMapLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto w = static_cast<float> (label.getWidth());
    const auto h = static_cast<float> (label.getHeight());
    // The "fontsize" fraction applies to this inset box, not to the whole label: a label 21 high
    // gives a box of 20 and, at 0.6, text 12 high.
    const juce::Rectangle<float> box (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f));

    juce::Path sides;
    sides.addRectangle (0.5f, 0.5f, 1.0f, box.getHeight());
    sides.addRectangle (box.getRight() - 0.5f, 0.5f, 1.0f, box.getHeight());
    g.setColour (juce::Colour (0xffd0d0d0));
    g.fillPath (sides);

    drawText (g, label.getText(), faceOf (label, "fontface"), box, fontSizeOf (label), textColourOf (label),
              label.getJustificationType());
}

void ZyCLAF_InfoSvgLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto icon = ZyIconPath::load (ZyIcons::infoSvgData);
    const auto w = label.getWidth();
    const auto h = label.getHeight();

    // Too small a label leaves the icon in its own coordinates, clipped by the label.
    const auto transform = w > 2 && h > 2
                             ? ZyIconPath::fitInto (icon, juce::Rectangle<int> (1, 1, w - 2, h - 2).toFloat())
                             : juce::AffineTransform();

    // The text colour's own alpha is overridden, so even a transparent one shows the icon.
    g.setColour (textColourOf (label).withAlpha (0.9f));
    g.fillPath (icon, transform);
}

void ZyCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // An underscore inside double quotes does not split the text, and the quotes stay in the run.
    // Empty text gives no runs, so nothing is drawn.
    juce::StringArray runs;
    runs.addTokens (label.getText(), "_", "\"");

    const auto area = label.getLocalBounds().toFloat();
    const auto colour = textColourOf (label);
    const auto justification = label.getJustificationType();

    if (runs.size() == 1)
    {
        drawText3 (g, runs[0], "Regular", area, labelTextHeight, colour, justification);
    }
    else if (runs.size() == 2)
    {
        auto rest = area;
        // A label 200 wide splits into 138, 16 and 46. One 100 wide gives all its width to the
        // name and leaves the description none.
        const auto nameBox = rest.removeFromLeft (juce::jmin (area.getWidth(), nameColumnWidth));
        rest.removeFromLeft (juce::jmin (rest.getWidth(), columnGap));

        drawText3 (g, runs[0], "Regular", nameBox, labelTextHeight, colour, justification);
        drawText3 (g, runs[1], "Regular", rest, labelTextHeight, colour, justification);
    }
}

juce::Font ZyCLAF_TooltipLabel::getLabelFont (juce::Label& label)
{
    // Has no effect on drawLabel, which names its face and height itself.
    return label.getFont();
}

void ZyCLAF_NameLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // In a label lower than 18 the box starts above the top edge, so the text stays centred and is
    // clipped.
    const juce::Rectangle<int> box (0, label.getHeight() / 2 - 9, label.getWidth(), 18);
    drawText3 (g, label.getText(), "Regular", box.toFloat(), 18.0f,
               dimmedWhenDisabled (label, textColourOf (label).darker (0.05f)), label.getJustificationType());
}
