// Value boxes: a slider's value as text, a label outline or an icon, with hover arrows.

#include "gui/base/ZyFonts.h"
#include "gui/base/ZySkinProperty.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"
#include "gui/skins/ZySkinPaint.h"
#include "gui/skins/clkTxts.h"
#include "gui/skins/numbTxts.h"
#include "gui/skins/swgTxts.h"
#include "resources/SkinIcons.h"

#include <cmath>

namespace
{
    // Replaces the slider's own text colour in valueColour() while the slider is disabled.
    const juce::Colour disabledValueColour { 0xff464646 };
    // White with zero alpha: it is invisible as it stands, and the alpha is supplied where it is
    // drawn.
    const juce::Colour hoverWash { 0x00ffffff };
    constexpr float boxCorner = 2.0f;
    constexpr float hoverWashAlpha = 0.08f;

    // A snapshot of what the boxes need from the slider, taken at the start of each draw call. The
    // members are const, so one paint works with the same values throughout.
    struct Box
    {
        explicit Box (const juce::Slider& s)
            : w ((float) s.getWidth()),
              h ((float) s.getHeight()),
              enabled (s.isEnabled()),
              text (s.findColour (juce::Slider::textBoxTextColourId)),
              fade (ZySkinProperty::number (s, "fade", 0.0))
        {
        }

        // The value colour of the boxes that stay readable while disabled.
        juce::Colour valueColour() const  { return enabled ? text : disabledValueColour; }

        const float w, h;
        const bool enabled;
        const juce::Colour text;
        // Scales the hover parts, arrows or wash. A slider without the property reads as 0.
        const double fade;
    };

    void strokeUpDown (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
    {
        ZySkinPaint::strokeArrows (g, ZyIconPath::fitted (ZyIconPath::load (ZyIcons::svgUpDown), box), colour);
    }

    // The arrow box in a right column of width c: a unit off its left, then at most 9.5
    // off its right.
    juce::Rectangle<float> columnArrowBox (float w, float h, float c)
    {
        // With w = 80 and c = 20 the box starts at x = 61 and is 19 - 9.5 = 9.5 wide. In a column
        // of 10.5 or less the right margin takes everything and the width is 0.
        const auto a = juce::jmin (c, 1.0f);
        return { (w - c) + a, 0.0f, (c - a) - juce::jmin (c - a, 9.5f), h };
    }

    // The label outline of a global setting: which table entry its value shows, in which box.
    struct Label
    {
        // Points at an entry in one of the label tables and does not own it. Null means that the
        // setting has no label and the value is drawn as text.
        const juce::String* outline = nullptr;
        juce::Rectangle<float> box;
    };

    // prmid picks the table and how the value becomes an index; truncIn's last two arguments are
    // the range that the table lookup may use. The signed table has its zero at index 100: for
    // prmid 1, v = -0.25 gives -25 and so entry 75. Widen a range only together with its table.
    Label labelFor (int prmid, double v, float w, float h)
    {
        // The box is 26 high and starts 13.5 above the middle, so its centre is half a unit above
        // the slider's. The 29 high box of case 0 has the same centre.
        const juce::Rectangle<float> numberBox (0.0f, h / 2.0f - 13.5f, w, 26.0f);

        switch (prmid)
        {
            case 0:  return { &clkTxts[(size_t) ZySkinPaint::truncIn (v, 0, 13)], { 0.0f, h / 2.0f - 15.0f, w, 29.0f } };
            case 1:  return { &swgTxts[(size_t) (ZySkinPaint::truncIn (v * 100.0, -100, 100) + 100)], numberBox };
            case 2:  return { &numbTxts[(size_t) ZySkinPaint::truncIn (v * 100.0, 0, 100)], numberBox };
            // Counts from 1: v = 0 gives entry 1, v = 0.5 gives 64 and v = 1 gives 127.
            case 3:  return { &numbTxts[(size_t) ZySkinPaint::truncIn (std::floor (v * 126.0 + 1.0), 0, 127)], numberBox };
            // Values 0 to 4 use entries 98 to 102, which are the ones case 1 uses for -2 to 2; a
            // value of 2 is the zero entry.
            case 4:  return { &swgTxts[(size_t) (98 + ZySkinPaint::truncIn (v, 0, 4))], numberBox };
            // Values 0 to 24 use entries 88 to 112, the -12 to 12 of case 1, so a value of 12 is
            // the zero entry.
            case 5:  return { &swgTxts[(size_t) (88 + ZySkinPaint::truncIn (v, 0, 24))], numberBox };
            default: return {};
        }
    }
}

void ZyCLAF_CtrlBox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const Box box (slider);
    // The arrow column takes up to 20 on the right and the value gets the rest, so a box narrower
    // than 20 has no room for the value.
    const auto c = juce::jmin (box.w, 20.0f);
    const auto valueWidth = box.w - c;
    const auto colour = box.valueColour();

    // A slider without "prmid" reads as -1, which labelFor answers with a null outline, so its
    // value is drawn as text.
    const auto label = labelFor (ZySkinProperty::integer (slider, "prmid", -1), slider.getValue(), valueWidth, box.h);
    if (label.outline != nullptr)
        ZySkinPaint::fillPath (g, ZySkinPaint::labelOutline (*label.outline, label.box), colour);
    else
        drawText3 (g, ZySkinPaint::valueText (slider), "Light", { 0.0f, 0.0f, valueWidth, box.h }, 36.0f, colour,
                   juce::Justification::centred);

    // A disabled box keeps its value in grey but loses its arrows, which show that it can be
    // changed.
    if (box.enabled)
        strokeUpDown (g, columnArrowBox (box.w, box.h, c), ZySkinPaint::withAlpha (colour, box.fade));
}

// Works like CtrlBox but draws the value as text in every case, at half the height and beside a
// column of at most 18.
void ZyCLAF_CtrlBoxCc::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const Box box (slider);
    const auto c = juce::jmin (box.w, 18.0f);
    const auto colour = box.valueColour();

    drawText3 (g, ZySkinPaint::valueText (slider), "Light", { 0.0f, 0.0f, box.w - c, box.h }, 18.0f, colour,
               juce::Justification::centred);

    if (box.enabled)
        strokeUpDown (g, columnArrowBox (box.w, box.h, c), ZySkinPaint::withAlpha (colour, box.fade));
}

void ZyCLAF_Numbox2::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const Box box (slider);
    if (! box.enabled)
        return;

    // Inside a half-unit inset: 2 off the left, then a right column of at most 16.
    const auto a = juce::jmin (box.w - 1.0f, 2.0f);
    const auto x0 = 0.5f + a;
    const auto rw = box.w - 1.0f - a;
    const auto b = juce::jmin (rw, 16.0f);
    const auto innerHeight = box.h - 1.0f;

    const auto valueArea = juce::Rectangle<float> (x0, 0.5f, rw - b, innerHeight).reduced (0.0f, 4.0f);
    // Kept in a variable because the same string is measured for its height and then drawn.
    const auto text = ZySkinPaint::valueText (slider);
    drawText3 (g, text, "Regular", valueArea, ZyCLAF_Base::pointHeightToFit (text, "Regular", valueArea.getWidth(), 20.0f),
               box.text.withAlpha ((juce::uint8) 0xcc), juce::Justification::centredBottom);

    const auto left = juce::jmin (b, 4.0f);
    // On the same 60 x 30 slider the arrows get x = 47.5, a width of 12, and a height of 29 - 3 -
    // 12 = 14.
    const juce::Rectangle<float> arrows (x0 + rw - b + left, 6.5f, b - left,
                                         juce::jmax (innerHeight - juce::jmin (innerHeight, 3.0f) - 12.0f, 0.0f));
    // The alpha runs from 0.3 to 0.93, so these arrows stay visible without a hover.
    strokeUpDown (g, arrows, ZySkinPaint::withAlpha (box.text, 0.3f + 0.63f * (float) box.fade));
}

void ZyCLAF_Barbox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const Box box (slider);
    // The background is painted before the enabled test, so a disabled box still shows as an empty
    // bar.
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRoundedRectangle (ZySkinPaint::localBounds (slider), boxCorner);

    if (! box.enabled)
        return;

    // Inside (0, 2, W, H - 4): a right column of at most 24 for the arrows, and the value
    // text in what is left, less at most 24 on its left.
    const auto areaHeight = juce::jmax (box.h - 4.0f, 0.0f);
    const auto c = juce::jmin (box.w, 24.0f);
    const auto a = juce::jmin (c, 4.0f);
    // The left margin mirrors the arrow column, which keeps the value centred on the whole box. At
    // w = 100 both are 24 and the text spans 24 to 76. At w = 40 the margin gets the remaining 16
    // and the text has no width.
    const auto d = juce::jmin (box.w - c, 24.0f);

    drawText3 (g, ZySkinPaint::valueText (slider), "Regular", { d, 2.0f, juce::jmax (box.w - c - d, 0.0f), areaHeight }, 13.0f,
               box.text, juce::Justification::centred);

    // At w = 100 the arrows start at x = 83 and are 14 wide, ending 3 short of the right edge.
    const juce::Rectangle<float> arrows (box.w - c + a + 3.0f, 5.0f, juce::jmax (c - a - 6.0f, 0.0f),
                                         juce::jmax (areaHeight - 6.0f, 0.0f));
    strokeUpDown (g, arrows, ZySkinPaint::withAlpha (box.text, 0.8f * (float) box.fade));
}

void ZyCLAF_Dirbox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider& slider)
{
    const Box box (slider);
    // Drawn before the enabled test, so a disabled slider can show the wash too. It reaches an
    // alpha of 0.08 at fade 1.
    g.setColour (ZySkinPaint::withAlpha (hoverWash, hoverWashAlpha * box.fade));
    g.fillRoundedRectangle (ZySkinPaint::localBounds (slider), boxCorner);

    if (! box.enabled)
        return;

    // The play direction: forward, backward, two pendulums (arrows, stroked) and two
    // random modes (question marks, filled).
    const struct { ZyIconPath::Icon icon; bool stroked; } icons[] = {
        { ZyIcons::svgDir2, true },  { ZyIcons::svgDir1, true },
        { ZyIcons::svgDir3, true },  { ZyIcons::svgDir4, true },
        { ZyIcons::svgDir5, false }, { ZyIcons::svgDir6, false },
    };

    // The slider's value is the index into the table above, so the order of its entries must match
    // the values. The range reaches one step past the table at both ends: a value of 6 or -1 fails
    // the test below and draws nothing, instead of showing a neighbouring icon.
    const auto k = ZySkinPaint::truncIn (slider.getValue(), -1, 6);
    if (k < 0 || k >= (int) std::size (icons))
        return;

    const auto& icon = icons[k];
    // The icon keeps a 20 x 16 box around the slider's centre whatever the slider's size; at 60 x
    // 30 it starts at (20, 7).
    const auto path = ZyIconPath::fitted (icon.icon.load(), { box.w / 2.0f - 10.0f, box.h / 2.0f - 8.0f, 20.0f, 16.0f });

    if (icon.stroked)
        ZySkinPaint::strokePath (g, path, box.text, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    else
        ZySkinPaint::fillPath (g, path, box.text);
}
