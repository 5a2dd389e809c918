#include "gui/base/ZyCLAF_Base.h"

// The message and question windows (juce::AlertWindow): LookAndFeel_V4's box, with its icon
// wholly inside the window. V4 places the icon a tenth of its size above and left of the
// window's corner, which cuts off the top of the warning triangle and its left corner.
namespace
{
    // AlertWindow's layout leaves this column left of the text for the icon; V4 starts the
    // text 30 below the window's top.
    constexpr int iconColumnWidth = 80;
    constexpr int textTop = 30;

    constexpr int iconMarginX = 12;
    constexpr int iconTop = 20;
    constexpr int iconSize = iconColumnWidth - 2 * iconMarginX;

    constexpr float cornerSize = 4.0f;
}

void ZyCLAF_Base::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                                juce::TextLayout& textLayout)
{
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), cornerSize, 2.0f);

    const auto bounds = alert.getLocalBounds().reduced (1);
    g.reduceClipRegion (bounds);

    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), cornerSize);

    auto iconSpaceUsed = 0;

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // As large as the column allows, but never past the window's foot.
        const auto size = (float) juce::jmax (0, juce::jmin (iconSize, bounds.getHeight() - 2 * iconTop));
        const juce::Rectangle<float> area ((float) (bounds.getX() + iconMarginX), (float) (bounds.getY() + iconTop), size, size);

        juce::Path icon;
        char character;
        juce::Colour colour;

        // V4's shapes and colours.
        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            character = '!';
            icon.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(), area.getBottom());
            icon = icon.createPathWithRoundedCorners (5.0f);
            colour = juce::Colour (0x66ff2a00);
        }
        else
        {
            character = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
            icon.addEllipse (area);
            colour = juce::Colour (0xff00b0b9).withAlpha (0.4f);
        }

        // The sign is cut out of the shape.
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText ({ area.getHeight() * 0.9f, juce::Font::bold }, juce::String::charToString ((juce::juce_wchar) character),
                              area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Justification::centred, false);
        glyphs.createPath (icon);
        icon.setUsingNonZeroWinding (false);

        g.setColour (colour);
        g.fillPath (icon);

        iconSpaceUsed = iconColumnWidth;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    const juce::Rectangle<int> textBounds (bounds.getX() + iconSpaceUsed, textTop, bounds.getWidth(),
                                           bounds.getHeight() - getAlertWindowButtonHeight() - 20);
    textLayout.draw (g, textBounds.toFloat());
}
