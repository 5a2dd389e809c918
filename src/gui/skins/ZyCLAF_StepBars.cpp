// Step bars: one step of a slider lane.

#include "gui/base/ZyFonts.h"
#include "gui/base/ZySkinProperty.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"
#include "gui/skins/ZySkinPaint.h"

namespace
{
    const juce::Colour disabledBarColour { 0xff373a40 };
    // About 80 percent opacity.
    constexpr juce::uint8 playingAlpha = 0xcc;
    constexpr float barCorner = 2.0f;
    constexpr float valueTextPointHeight = 18.0f;
    constexpr float valueTextMinimumScale = 0.8f;

    // Beyond this a value draws the same picture (the step's bounds clip it); keeps the
    // geometry in a range the rasteriser handles exactly.
    constexpr float maxGeometryValue = 1000.0f;

    // What every step-bar painter reads of its slider.
    struct Step
    {
        // Takes a snapshot of the slider for one paint. The pointer and playing flags come from
        // properties set on the slider, and a missing one counts as off.
        explicit Step (const juce::Slider& s)
            : w ((float) s.getWidth()),
              h ((float) s.getHeight()),
              enabled (s.isEnabled()),
              mouseOver (ZySkinProperty::integer (s, "mouseover", 0) == 1),
              mouseDown (ZySkinProperty::integer (s, "mousedown", 0) == 1),
              playing (ZySkinProperty::integer (s, "isplay", 0) == 1),
              thumb (s.findColour (juce::Slider::thumbColourId)),
              bar (enabled ? thumb : disabledBarColour)
        {
        }

        // 2 playing, 1 under the pointer, 0 normal.
        int state() const noexcept  { return playing ? 2 : (mouseOver && enabled ? 1 : 0); }
        // The text shows only while the mouse is held down on an enabled step, so the state used
        // for its colour is then 1 or 2, never 0.
        bool showsValueText() const noexcept  { return mouseOver && enabled && mouseDown; }
        juce::Rectangle<float> bounds() const noexcept  { return { 0.0f, 0.0f, w, h }; }

        const float w, h;
        const bool enabled, mouseOver, mouseDown, playing;
        // thumb has to be declared before bar, and enabled before both, because bar is initialised
        // from them.
        const juce::Colour thumb, bar;
    };

    // Each painter calls this first, since the rest is drawn over it. Without the "bgc" property
    // the fill is transparent.
    void fillStepBackground (juce::Graphics& g, const juce::Slider& slider)
    {
        g.setColour (ZySkinProperty::colour (slider, "bgc", juce::Colours::transparentBlack));
        g.fillRect (ZySkinPaint::localBounds (slider));
    }

    // The value measured from 0 in units of the range end (never less than 1).
    float scaledValue (const juce::Slider& slider)
    {
        const auto range = slider.getRange();
        // The limit of 1 avoids a division by 0 and leaves small ranges unscaled: with 0 to 127 a
        // value of 64 gives about 0.504, with -12 to 12 a value of -6 gives -0.5, and with 0 to
        // 0.5 the value is used as it is.
        const auto divisor = juce::jmax (range.getEnd(), range.getStart(), 1.0);
        return static_cast<float> (1.0 / divisor) * static_cast<float> (slider.getValue());
    }

    int wholeValue (const juce::Slider& slider)
    {
        // The limits keep the later n + 1 from overflowing, and whole numbers of this size convert
        // to float exactly.
        return ZySkinPaint::truncIn (slider.getValue(), -1000000, 1000000);
    }

    juce::Colour withPlayingAlpha (juce::Colour c, bool playing)
    {
        // Replaces the alpha and does not multiply it, so a playing step has the same opacity
        // whatever its colour had before.
        return playing ? c.withAlpha (playingAlpha) : c;
    }

    // Only one end is rounded: the top for a bar growing upwards, the bottom for one hanging down.
    // The other end stays square, so it sits flat on its base line.
    void fillRoundedBar (juce::Graphics& g, juce::Rectangle<float> r, bool roundTop, juce::Colour colour)
    {
        juce::Path p;
        p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), barCorner, barCorner,
                               roundTop, roundTop, ! roundTop, ! roundTop);
        ZySkinPaint::fillPath (g, p, colour);
    }

    // The value text across the step: in the state colour where it lies in `inner`, in the
    // bar colour where it lies in `outer`.
    void drawValueText (juce::Graphics& g, juce::Slider& slider, const Step& step, juce::Colour stateColour,
                        juce::Rectangle<float> inner, juce::Rectangle<float> outer)
    {
        // In a step of 60 x 40 the box starts at (5, 2) and is 33 x 22. Each limit keeps a very
        // small step from giving a negative size.
        const auto x = juce::jmin (step.w, 5.0f);
        const auto y = juce::jmin (step.h, 2.0f);
        const juce::Rectangle<float> box (x, y, (step.w - x) - juce::jmin (step.w - x, 22.0f),
                                          juce::jmin (step.h - y, 22.0f));

        const auto font = ZyFonts::withPointHeight ("Regular", valueTextPointHeight);
        const auto glyphs = ZyCLAF_Base::layoutText (ZySkinPaint::valueText (slider), font, box,
                                                     juce::Justification::centredLeft, valueTextMinimumScale);
        // The glyphs are laid out once and the same outline is filled twice, so the two colours
        // meet exactly within a letter.
        juce::Path text;
        glyphs.createPath (text);

        for (const auto& [area, colour] : { std::pair { inner, stateColour }, std::pair { outer, step.bar } })
        {
            // Restores the clip at the end of each round. Without it the second area would be cut
            // by the first, and its part of the text would vanish.
            juce::Graphics::ScopedSaveState clip (g);
            g.reduceClipRegion (ZySkinPaint::pixelRounded (area));
            ZySkinPaint::fillPath (g, text, colour);
        }
    }

    juce::Path triangle (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
    {
        juce::Path p;
        p.addTriangle (a, b, c);
        return p;
    }
}

// The bar stands on the bottom edge and its height is the scaled value's share of the step.
void ZyCLAF_MSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                       juce::Slider::SliderStyle, juce::Slider& slider)
{
    fillStepBackground (g, slider);

    const Step step (slider);
    const auto p = juce::jlimit (-maxGeometryValue, maxGeometryValue, scaledValue (slider));

    // Never shorter than the bottom pixel row.
    const auto top = juce::jmin ((1.0f - p) * step.h, step.h - 1.0f);
    // With a height of 40, 0.25 gives a bar from 30 down to 40. A value of 0 or below gives the
    // single row from 39 to 40, so the step stays visible.
    const auto height = juce::jmax (p * step.h, 1.0f);
    const juce::Rectangle<float> bar (0.0f, top, step.w, height);
    fillRoundedBar (g, bar, true, step.bar);

    // The text takes the step's background colour over the bar and the bar's colour in the area
    // above it, so it stays readable across the edge.
    if (step.showsValueText())
        drawValueText (g, slider, step, stepBgColours[step.state()], bar,
                       { 0.0f, 0.0f, step.w, juce::jmax (step.h - height, 0.0f) });
}

// The bar starts from the middle line: upwards for scaled values above 0.5, downwards for those
// below.
void ZyCLAF_MSliderTp::drawLinearSlider (juce::Graphics& g, int, int, int, int, float sliderPos, float, float,
                                         juce::Slider::SliderStyle, juce::Slider& slider)
{
    fillStepBackground (g, slider);

    const Step step (slider);
    const auto p = juce::jlimit (-maxGeometryValue, maxGeometryValue, scaledValue (slider));
    const auto half = step.h / 2.0f;
    const auto value = p * step.h;

    // At exactly 0.5 either bar would have no height, so a line one pixel thick marks the middle.
    if (p == 0.5f)
    {
        g.setColour (step.bar);
        g.fillRect (juce::Rectangle<float> (0.0f, half - 0.5f, step.w, 1.0f));
    }
    else if (p > 0.5f)
    {
        // With a height of 40, 0.75 puts the top at 10 and the height at 30 - 20 = 10, so the bar
        // ends on the middle line at 20.
        fillRoundedBar (g, { 0.0f, (1.0f - p) * step.h, step.w, value - juce::jmin (value, half) }, true, step.bar);
    }
    else if (p < 0.5f)
    {
        // The mirror case: 0.25 of 40 is 10, so the bar runs from 20 down by 20 - 10 = 10. The
        // rounded end is now the lower one.
        fillRoundedBar (g, { 0.0f, half, step.w, half - juce::jmin (half, value) }, false, step.bar);
    }

    if (step.showsValueText())
    {
        // The text colours split at the slider's own position and not at the bar's edges: the
        // state colour below it, the bar colour above.
        const auto m = juce::jlimit (0.0f, maxGeometryValue * step.h, sliderPos);
        drawValueText (g, slider, step, stepBgColours[step.state()],
                       { 0.0f, m, step.w, juce::jmax (step.h - m, 0.0f) }, { 0.0f, 0.0f, step.w, m });
    }
}

// Two triangles share the step: the upper one grows with the value, the lower one with 1 minus the
// value.
void ZyCLAF_MSliderPrb::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                          juce::Slider::SliderStyle, juce::Slider& slider)
{
    fillStepBackground (g, slider);

    const Step step (slider);
    // Read directly and not divided by the range, as the lower triangle needs the value as a share
    // of 1.
    const auto p = static_cast<float> (slider.getValue());
    const auto q = 1.0f - p;
    // Both shares are limited only after q is worked out, so the limit on one does not shift the
    // other.
    const auto up = juce::jlimit (-maxGeometryValue, maxGeometryValue, p);
    const auto down = juce::jlimit (-maxGeometryValue, maxGeometryValue, q);
    const auto cx = step.w / 2.0f;
    const auto cy = step.h / 2.0f;

    // The fixed colours borrow the thumb's alpha, so both triangles dim or brighten together; a
    // playing step uses the common playing alpha.
    const auto halfColour = accentColour.withAlpha (step.playing ? playingAlpha : step.thumb.getAlpha());
    const auto lowerColour = juce::Colour (0xffffe484).withAlpha (step.playing ? playingAlpha : step.thumb.getAlpha());

    const auto upperFill = ! step.enabled ? disabledBarColour
                                          : (p == 0.5f ? halfColour : withPlayingAlpha (step.thumb, step.playing));
    // In a step of 40 x 40, 0.7 gives an upper base from 6 to 34 with its tip at y = 6, and a
    // lower base from 14 to 26 with its tip at y = 26. The half pixels leave a gap of one pixel
    // between the bases.
    ZySkinPaint::fillPath (g, triangle ({ cx - up * cx, cy - 0.5f }, { cx + up * cx, cy - 0.5f }, { cx, cy - up * cy }),
                           upperFill);

    // At an even split both triangles take the same accent colour; the disabled colour wins over
    // either case.
    const auto lowerFill = ! step.enabled ? disabledBarColour : (q == 0.5f ? halfColour : lowerColour);
    ZySkinPaint::fillPath (g, triangle ({ cx - down * cx, cy + 0.5f }, { cx + down * cx, cy + 0.5f }, { cx, cy + down * cy }),
                           lowerFill);
}

// A value of n cuts the step into n + 1 equal cells, with one pixel between neighbours.
void ZyCLAF_MSliderRcht::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                           juce::Slider::SliderStyle, juce::Slider& slider)
{
    fillStepBackground (g, slider);

    const Step step (slider);
    const auto n = wholeValue (slider);

    // From n = W on the cells have no width: nothing to draw.
    if (n < 0 || (float) n >= step.w)
        return;

    // The n gaps come off first: a width of 43 with n = 3 leaves 40, so four cells of 10 start at
    // 0, 11, 22 and 33.
    const auto cell = (step.w - (float) n) / (float) (n + 1);
    auto remaining = step.w - (float) n;
    auto x = 0.0f;

    juce::Path cells;
    for (int i = 0; i < n; ++i)
    {
        // The limit stops rounding errors from using more width than is left.
        const auto width = juce::jmin (remaining, cell);
        cells.addRoundedRectangle (x, 0.0f, width, step.h, barCorner);
        remaining -= width;
        x += width + 1.0f;
    }
    // The last cell takes whatever remains, so the row ends at the right edge despite rounding.
    // With n = 0 the loop is skipped and this one cell fills the step.
    cells.addRoundedRectangle (x, 0.0f, remaining, step.h, barCorner);
    ZySkinPaint::fillPath (g, cells, step.bar);
}

void ZyCLAF_MSliderOct::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                          juce::Slider::SliderStyle, juce::Slider& slider)
{
    fillStepBackground (g, slider);

    const Step step (slider);
    const auto n = wholeValue (slider);

    // The thumb alpha 0xb2 is the step under the pointer.
    const auto gridColour = ! step.enabled ? juce::Colour (0x08ffffff)
                                           : juce::Colour (step.thumb.getAlpha() == 0xb2 ? 0x3390d08d : 0x1a90d08d);
    // The grid is drawn at its own coordinates, without fitting, and the marker below uses fixed
    // pixels too, so the two have to be changed together.
    ZySkinPaint::fillPath (g, iconPath, gridColour);

    g.setColour (step.enabled ? withPlayingAlpha (step.thumb, step.playing) : disabledBarColour);
    // Rows are 13 apart and the marker is 12 high, with higher values further up: 4 is at y = 2, 0
    // at y = 54 and -4 at y = 106.
    g.fillRoundedRectangle (2.0f, 2.0f + 13.0f * (float) (4 - n), 52.0f, 12.0f, 1.0f);
}
