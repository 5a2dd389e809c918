/*
 * Overrides the JUCE hooks that paint floating panels. JUCE asks getIdealPopupMenuItemSize for the
 * size of an item, lays the menu out, then paints the background and the items, so the padding
 * added when measuring has to cover the margins taken when painting. Call-out boxes go through one
 * static function whose shadow lives in an image owned by the caller.
 */
#include "gui/base/ZyCLAF_Base.h"
#include "gui/base/ZyIconPath.h"
#include "resources/BaseIcons.h"

// Pop-up menus, bubbles, the lasso, resize corners and call-out boxes: a dark grey
// panel with 3-pixel corners, items 35 high in "Regular" 13 with a tick or sub-menu
// arrow at their right end.
namespace
{
    const juce::Colour panelColour { 0xff40434a };
    const juce::Colour highlightColour { 0x14dce8ff };
    const juce::Colour activeColour { 0xb2ffffff };
    const juce::Colour inactiveColour { 0x40ffffff };
    const juce::Colour separatorDark { 0x33000000 };
    const juce::Colour separatorLight { 0x40ffffff };

    constexpr int itemHeight = 35;
    constexpr int itemMaxWidth = 180;
    constexpr int itemMargin = 16;
    constexpr int iconSlotWidth = 20;
}

void ZyCLAF_Base::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                      const juce::PopupMenu::Options&)
{
    g.setColour (panelColour);
    g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height), 3.0f);
}

void ZyCLAF_Base::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& itemArea, bool isSeparator,
                                     bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                     const juce::String& text, const juce::String&, const juce::Drawable*,
                                     const juce::Colour*)
{
    auto area = itemArea.withSize (juce::jmax (0, itemArea.getWidth()), juce::jmax (0, itemArea.getHeight()));

    if (isSeparator)
    {
        // Two touching 1-pixel rows at the middle: in a separator 10 high they lie 4 and 5 pixels
        // below its top.
        const auto line = area.reduced (5, 0).withY (area.getY() + area.getHeight() / 2 - 1).withHeight (1);
        g.setColour (separatorDark);
        g.fillRect (line);
        g.setColour (separatorLight);
        g.fillRect (line.translated (0, 1));
        return;
    }

    if (isHighlighted)
    {
        g.setColour (highlightColour);
        g.fillRect (area);
    }

    auto textArea = area;
    textArea.removeFromLeft (itemMargin);
    textArea.removeFromRight (itemMargin);
    // The slot is taken off even when it stays empty, so ticked and plain items leave their text
    // the same width: 180 - 16 - 16 - 20 = 128 pixels in an item 180 wide.
    const auto iconSlot = textArea.removeFromRight (iconSlotWidth).toFloat();

    if (isTicked)
    {
        const auto tick = ZyIconPath::load (ZyIcons::svgTick);
        g.setColour (activeColour);
        g.fillPath (tick, ZyIconPath::fitInto (tick, iconSlot.reduced (4.0f)));
    }

    if (hasSubMenu)
    {
        const auto arrow = ZyIconPath::load (ZyIcons::svgRight);
        g.setColour (activeColour);
        g.strokePath (arrow, juce::PathStrokeType (1.0f), ZyIconPath::fitInto (arrow, iconSlot.reduced (8.0f)));
    }

    drawText3 (g, text, "Regular", textArea.toFloat(), 13.0f, isActive ? activeColour : inactiveColour,
               juce::Justification::centredLeft);
}

void ZyCLAF_Base::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                             int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = standardMenuItemHeight > 0 ? standardMenuItemHeight / 2 : 10;
        return;
    }

    auto font = getPopupMenuFont();
    // This cap affects only the measured width, as the height is fixed below: a standard height of
    // 13 limits the font to 10.
    if (standardMenuItemHeight > 0 && font.getHeight() > static_cast<float> (standardMenuItemHeight) / 1.3f)
        font.setHeight (static_cast<float> (standardMenuItemHeight) / 1.3f);

    idealHeight = itemHeight;
    // The 70 pixels added cover the 52 that drawPopupMenuItem takes off. Text measuring 60.2 gives
    // 61 + 70 = 131; text measuring 130 would give 200 and is held to 180.
    idealWidth = juce::jmin (itemMaxWidth, static_cast<int> (std::ceil (font.getStringWidthFloat (text))) + 2 * itemHeight);
}

void ZyCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                              const juce::Rectangle<float>& body)
{
    juce::Path outline;
    // addBubble draws its arrow only when the tip lies between the body and the limit area. The
    // 1-by-1 square stretches that limit to the tip; with the body alone there would be no arrow.
    outline.addBubble (body, body.getUnion (juce::Rectangle<float> (tip.x, tip.y, 1.0f, 1.0f)), tip, 2.0f, 10.0f);

    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (outline);
    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

void ZyCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lasso)
{
    g.fillAll (juce::Colour (0xff9acd32));
    g.setColour (lasso.findColour (0x1000441));  // the lasso's outline colour id
    g.drawRect (lasso.getLocalBounds(), 1);
}

// Left empty so that JUCE's grip lines are not painted; the corner can still be dragged.
void ZyCLAF_Base::drawCornerResizer (juce::Graphics&, int, int, bool, bool) {}

void ZyCLAF_Base::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& outline,
                                            juce::Image& cachedImage)
{
    drawCallOutBackground (g, box.getWidth(), box.getHeight(), outline, cachedImage);
}

void ZyCLAF_Base::drawCallOutBackground (juce::Graphics& g, int width, int height, const juce::Path& outline,
                                         juce::Image& cachedImage)
{
    // Neither size nor outline is compared with the cached shadow, so the caller has to reset the
    // image when either changes. A 100 by 60 box gets a 96 by 56 image; the minimum of 1 keeps a
    // tiny box from asking for an empty one.
    if (cachedImage.isNull())
    {
        cachedImage = juce::Image (juce::Image::ARGB, juce::jmax (1, width - 4), juce::jmax (1, height - 4), true);
        juce::Graphics shadowGraphics (cachedImage);
        juce::DropShadow (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0x33)), 1, { 0, 2 })
            .drawForPath (shadowGraphics, outline);
    }

    // Images are drawn at the current colour's opacity, so an opaque colour is set first to show
    // the shadow at full strength.
    g.setColour (juce::Colours::black);
    g.drawImageAt (cachedImage, 0, 0);
    g.setColour (panelColour);
    g.fillPath (outline);
}

// CallOutBox uses the larger of this and its arrow size as the space around its content, so 0
// leaves the arrow size to decide.
int ZyCLAF_Base::getCallOutBoxBorderSize (const juce::CallOutBox&)    { return 0; }
float ZyCLAF_Base::getCallOutBoxCornerSize (const juce::CallOutBox&)  { return 3.0f; }
