// Pattern slots: a body with the pattern number's label outline.

#include "gui/skins/ZyButtonPaint.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"
#include "gui/skins/ZySkinPaint.h"
#include "gui/skins/numbTxts.h"

namespace
{
    constexpr float slotCorner = 2.5f;
    constexpr float numberHeight = 13.0f;
    // Used for each number whose slot is not on, whatever colours the button carries.
    const juce::Colour offNumberColour { 0xb2ffffff };

    // Reads the button once per paint, so that the body and the number are drawn from the same
    // state.
    struct Slot
    {
        explicit Slot (const juce::Button& b)
            : w ((float) b.getWidth()),
              h ((float) b.getHeight()),
              on (ZyButtonPaint::isOnOrPressed (b)),
              lit (on && b.isEnabled()),
              n (ZyButtonPaint::textAsInteger (b))
        {
        }

        // The painters return early on this, before any path is built from a side of 0.
        bool isEmpty() const noexcept  { return w <= 0.0f || h <= 0.0f; }

        // The numbers 1 and 11 are centred a unit left of the others.
        juce::Rectangle<float> narrowedForOne (juce::Rectangle<float> box) const
        {
            // Taking 2 from the right edge while the left one stays moves the centre by 1. A box
            // narrower than 2 ends at width 0.
            return (n == 1 || n == 11) ? box.withTrimmedRight (juce::jmin (box.getWidth(), 2.0f)) : box;
        }

        const float w, h;
        // The order matters: members are initialised as declared, and lit is computed from on.
        const bool on, lit;
        const int n;
    };

    // Goes by lit, so a disabled slot has the off body even when it is toggled. The highlight is a
    // little weaker on a lit body.
    juce::Colour bodyColour (const juce::Button& button, const Slot& slot, bool highlighted)
    {
        const auto colour = button.findColour (slot.lit ? juce::TextButton::buttonOnColourId
                                                        : juce::TextButton::buttonColourId);
        return highlighted ? colour.brighter (slot.lit ? 0.05f : 0.08f) : colour;
    }

    // The number shown is 0 to 12: anything below shows 0, anything above 12.
    void paintSlot (juce::Graphics& g, const juce::Button& button, const Slot& slot, bool highlighted,
                    const juce::Path& body, juce::Rectangle<float> numberBox)
    {
        ZySkinPaint::fillPath (g, body, bodyColour (button, slot, highlighted));

        // The limit keeps the index inside the table, as the text can hold any integer: -3 shows 0
        // and 15 shows 12.
        const auto outline = numbTxts[(size_t) juce::jlimit (0, 12, slot.n)];
        // The number goes by on and not by lit, so a toggled slot that is disabled keeps the on
        // text colour over the off body.
        ZySkinPaint::fillPath (g, ZySkinPaint::labelOutline (outline, numberBox),
                               slot.on ? button.findColour (juce::TextButton::textColourOnId) : offNumberColour);
    }
}

void ZyCLAF_PatternButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool shouldDrawButtonAsHighlighted, bool)
{
    const Slot slot (button);
    if (slot.isEmpty())
        return;

    // A corner is square where the slot joins a neighbour on either of its edges.
    const auto left = button.isConnectedOnLeft();
    const auto right = button.isConnectedOnRight();
    const auto top = button.isConnectedOnTop();
    const auto bottom = button.isConnectedOnBottom();

    juce::Path body;
    // The flags run top left, top right, bottom left, bottom right. A slot joined only on its left
    // has two square corners there and two round ones on the right.
    body.addRoundedRectangle (0.0f, 0.0f, slot.w, slot.h, slotCorner, slotCorner,
                              ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));

    // The number strip is 13 high and centred: in a slot 40 high it runs from 13.5 to 26.5.
    paintSlot (g, button, slot, shouldDrawButtonAsHighlighted, body,
               slot.narrowedForOne ({ 0.0f, slot.h / 2.0f - numberHeight / 2.0f, slot.w, numberHeight }));
}

void ZyCLAF_PatternButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool shouldDrawButtonAsHighlighted, bool)
{
    const Slot slot (button);
    if (slot.isEmpty())
        return;

    juce::Path body;
    // Follows both sides of the button, so the body is a circle only when they are equal.
    body.addEllipse (0.0f, 0.0f, slot.w, slot.h);

    // The wide numbers 10 and 12 get a unit more on every side.
    const auto d = (slot.n == 10 || slot.n == 12) ? 11.0f : 12.0f;
    // The inset is the same on all sides: in a slot of 36 x 36 most numbers get a box of 12 x 12,
    // while 10 and 12 get 14 x 14.
    const juce::Rectangle<float> box (d, d, juce::jmax (slot.w - 2.0f * d, 0.0f), juce::jmax (slot.h - 2.0f * d, 0.0f));

    paintSlot (g, button, slot, shouldDrawButtonAsHighlighted, body, slot.narrowedForOne (box));
}
