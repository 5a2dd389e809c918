/*
 * Binds the menu's value boxes to the lane's properties and places the rows that its lane kind
 * needs. The two halves choose differently: setAttachment() goes by the lane letter and decides
 * range, default and text of each box, while resized() goes by the lane kind and decides which
 * rows appear. One table lists the rows of the largest menu from top to bottom, and smaller menus
 * skip entries of it. Headings and captions are collected during the layout and become two paths,
 * so painting needs no text layout.
 */
#include "gui/lanes/LaneCtrlPanel.h"
#include "gui/base/ZyFonts.h"
#include "gui/base/ZyParamAttacher.h"
#include "model/GlobalData.h"
#include "model/MidiValues.h"
#include "model/TextNumber.h"

#include <cmath>

namespace
{
    // Which rows a lane kind's menu has: the randomise range on the value lanes, the
    // limits as well on the velocity-like and CC lanes. By lane kind 0 to 13, the same
    // groups as the menu heights of the right strip.
    enum MenuRows
    {
        // The order of these values matters: resized() compares them to decide whether a row
        // appears, and uses them as the column index of boxWidths.
        basicRows,
        rangeRows,
        limitRows
    };

    constexpr MenuRows menuRowsByKind[] = { rangeRows, rangeRows, rangeRows, basicRows, limitRows, limitRows, basicRows,
                                            rangeRows, basicRows, limitRows, limitRows, limitRows, rangeRows, basicRows };

    MenuRows menuRowsOf (int laneKind)
    {
        constexpr auto n = (int) std::size (menuRowsByKind);
        // The clamp keeps an unexpected kind inside the table: -1 is treated as kind 0 and 20 as
        // kind 13.
        return menuRowsByKind[juce::jlimit (0, n - 1, laneKind)];
    }

    enum class RowKind
    {
        heading,
        gap,
        nudge,
        button,
        value
    };

    // One line of the menu. With the margin of 8 above and below, the rows add up to a height of
    // 272 for the basic group, 340 with the range rows and 452 with the limits; changing a height
    // here changes what the menu needs to show all its rows.
    struct Row
    {
        int height;
        RowKind kind;
        MenuRows from;      // the row is there for this group and the larger ones
        const char* text;   // heading or caption
        int item;           // button (0 Randomize, 1 Reset, 2 Reset Locks) or value box
    };

    using LCP = LaneCtrlPanel;

    // Top to bottom.
    constexpr Row rows[] = {
        { 16, RowKind::heading, basicRows, "NUDGE STEPS", 0 },
        { 8, RowKind::gap, basicRows, nullptr, 0 },
        { 24, RowKind::nudge, basicRows, nullptr, 0 },
        { 24, RowKind::gap, basicRows, nullptr, 0 },
        { 24, RowKind::button, basicRows, nullptr, 0 },
        { 4, RowKind::gap, basicRows, nullptr, 0 },
        { 28, RowKind::value, basicRows, "Density", LCP::densityBox },
        { 4, RowKind::gap, rangeRows, nullptr, 0 },
        { 28, RowKind::value, rangeRows, "High Value", LCP::highBox },
        { 8, RowKind::gap, rangeRows, nullptr, 0 },
        { 28, RowKind::value, rangeRows, "Low Value", LCP::lowBox },
        { 24, RowKind::gap, limitRows, nullptr, 0 },
        { 16, RowKind::heading, limitRows, "RANGE", 0 },
        { 8, RowKind::gap, limitRows, nullptr, 0 },
        { 28, RowKind::value, limitRows, "Maximum", LCP::maximumBox },
        { 8, RowKind::gap, limitRows, nullptr, 0 },
        { 28, RowKind::value, limitRows, "Minimum", LCP::minimumBox },
        { 24, RowKind::gap, basicRows, nullptr, 0 },
        { 24, RowKind::button, basicRows, nullptr, 1 },
        { 4, RowKind::gap, basicRows, nullptr, 0 },
        { 28, RowKind::value, basicRows, "Default Value", LCP::defaultBox },
        { 24, RowKind::gap, basicRows, nullptr, 0 },
        { 24, RowKind::button, basicRows, nullptr, 2 },
    };

    // Value box widths by menu group (basic, range, limits); 0 where the box has no row.
    constexpr int boxWidths[LCP::numValueBoxes][3] = {
        { 52, 52, 52 },  // density
        { 0, 56, 52 },   // high
        { 0, 56, 52 },   // low
        { 53, 56, 52 },  // default
        { 0, 0, 52 },    // maximum
        { 0, 0, 52 },    // minimum
    };

    constexpr int margin = 8;
    constexpr int captionWidth = 80;
    constexpr int defaultCaptionWidth = 84;
    constexpr float headingPointHeight = 12.0f;
    constexpr float captionPointHeight = 13.0f;
    constexpr float kerning = 0.01f;
    // A caption too wide for its box may be narrowed to 90 % of its width, but no further.
    constexpr float minimumTextScale = 0.9f;

    void addText (juce::GlyphArrangement& glyphs, const juce::Font& font, const char* text, juce::Rectangle<int> box)
    {
        const auto b = box.toFloat();
        glyphs.addFittedText (font, text, b.getX(), b.getY(), b.getWidth(), b.getHeight(),
                              juce::Justification::centredLeft, 1, minimumTextScale);
    }

    void setOutline (juce::DrawablePath& drawable, const juce::GlyphArrangement& glyphs)
    {
        juce::Path path;
        glyphs.createPath (path);
        drawable.setPath (path);
    }

    // The value times the factor, rounded down, as a whole number.
    std::function<juce::String (double)> wholeTimes (double factor)
    {
        // Rounding down means the top number appears only at the full value: with a factor of 100,
        // 0.999 shows as 99 and 1.0 as 100.
        return [factor] (double v) { return juce::String (text_number::truncToInt (std::floor (v * factor))); };
    }

    // Values that become MIDI bytes show the byte the engine sends for them: a velocity,
    // a CC step, and a fraction of the CC range as the step that randomising gives.
    juce::String velocityText (double v)      { return juce::String (midi_values::velocity ((float) v)); }
    juce::String ccStepText (double v)        { return juce::String (midi_values::controller (0.0f, 1.0f, (float) v)); }
    juce::String ccFractionText (double v)    { return juce::String (midi_values::controllerStep ((float) v)); }
}

//==============================================================================
void LaneCtrlPanel::setAttachment (juce::AudioProcessorValueTreeState& params, juce::ValueTree& tree, juce::String letter)
{
    // No interval is given, so these values are continuous and the whole numbers on screen are
    // only their text.
    const juce::NormalisableRange<double> unit (0.0, 1.0);
    const auto bind = [&] (ValueBox box, const char* suffix, float defaultValue, juce::NormalisableRange<double> range)
    {
        // Without a binder the box keeps the range from the constructor and is tied to no
        // property; the text functions below are set all the same.
        if (paramAttacher != nullptr)
            paramAttacher->attachToSlider (tree, letter + suffix, defaultValue, range, valueBoxes[(size_t) box]);
    };

    const auto isOnOffLane = letter == "B" || letter == "J";
    const auto hasLimits = letter == "F" || letter == "K";
    const auto isCc = letter == "K";

    bind (densityBox, "_d", 1.0f, unit);
    valueBoxes[densityBox].textFromValueFunction = wholeTimes (100.0);

    const auto laneDefault = letter == "C" ? 0.26f : letter == "F" ? 0.79f : 0.0f;
    // On lane K the default is a step value, whole from 0 to 127, while its high and low boxes
    // hold fractions from 0 to 1. This is why the two need different text functions, ccStepText
    // here and ccFractionText below.
    bind (defaultBox, "_e", laneDefault, isCc ? juce::NormalisableRange<double> (0.0, 127.0, 1.0) : unit);

    auto& defaultText = valueBoxes[defaultBox].textFromValueFunction;
    // The comparison is strict: 0.5 itself reads OFF.
    if (isOnOffLane)
        defaultText = [] (double v) { return juce::String (v > 0.5 ? "ON" : "OFF"); };
    else if (letter == "F")
        defaultText = velocityText;
    else if (isCc)
        defaultText = ccStepText;

    // A step that is either on or off has no span of values to draw from, so these two boxes stay
    // unbound.
    if (! isOnOffLane)
    {
        bind (highBox, "_g", 1.0f, unit);
        bind (lowBox, "_f", 0.0f, unit);
    }

    if (hasLimits)
    {
        // Only for parameters the state holds: JUCE's attachment asserts on a missing id.
        for (const auto& [box, suffix] : { std::pair { maximumBox, "_i" }, std::pair { minimumBox, "_h" } })
        {
            const auto id = letter + suffix;
            // Dropping the old attachment first means that two never drive the same box, and that
            // a missing parameter leaves none behind.
            attachments[(size_t) box].reset();
            if (params.getParameter (id) != nullptr)
                attachments[(size_t) box] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
                    params, id, valueBoxes[(size_t) box]);
        }
    }

    if (letter == "C")
    {
        // As the pitch lane's steps show their values.
        for (auto box : { defaultBox, highBox, lowBox })
            valueBoxes[(size_t) box].textFromValueFunction = [this] (double v)
            {
                // Going through float cuts the slider's double to single precision before the
                // pitch is looked up. The lambda may capture this, as the boxes holding it are
                // members of the panel.
                return globalData.scaleData.getScaledPitch ((double) (float) v);
            };
    }
    else if (hasLimits)
    {
        for (auto box : { highBox, lowBox })
            valueBoxes[(size_t) box].textFromValueFunction = isCc ? ccFractionText : velocityText;
    }

    // Assigned after the bindings, so a value that bind() sets with an immediate notification
    // finds no handler yet and does not start the timer.
    valueBoxes[defaultBox].onValueChange = [this] { startTimer (defaultChangeTimer, defaultChangeMs); };
}

//==============================================================================
void LaneCtrlPanel::resized()
{
    const auto group = menuRowsOf (laneKind);
    // The inner area never gets a negative size: a width of 200 leaves 184, a width of 10 leaves
    // 0.
    auto area = juce::Rectangle<int> (margin, margin, juce::jmax (getWidth(), 2 * margin) - 2 * margin,
                                      juce::jmax (getHeight(), 2 * margin) - 2 * margin);

    const auto headingFont = ZyFonts::withPointHeight ("Regular", headingPointHeight).withExtraKerningFactor (kerning);
    const auto captionFont = ZyFonts::withPointHeight ("Regular", captionPointHeight).withExtraKerningFactor (kerning);
    juce::GlyphArrangement headings, captions;

    // The order has to match the item numbers in the row table, which index this array directly.
    juce::TextButton* const buttons[] = { &randomizeButton, &resetButton, &resetLocksButton };

    for (const auto& row : rows)
    {
        // A skipped row takes no height, so what follows moves up: Reset starts at y = 160 in the
        // basic menu and at 228 with the range rows. The boxes of skipped rows get no bounds here
        // and so keep their initial empty size.
        if (row.from > group)
            continue;

        // In a menu that is too short, the upper rows keep their height and the last ones shrink,
        // down to 0.
        const auto r = area.removeFromTop (juce::jmin (row.height, area.getHeight()));

        switch (row.kind)
        {
            case RowKind::heading:
                addText (headings, headingFont, row.text, r);
                break;

            case RowKind::nudge:
            {
                auto rest = r;
                // The left button gets the rounded-down half and the right one the rest, so an odd
                // width leaves no gap: 185 splits into 92 and 93.
                const auto half = juce::jmin ((int) ((float) r.getWidth() * 0.5f), r.getWidth());
                nudgeLeftButton.setBounds (rest.removeFromLeft (half));
                nudgeRightButton.setBounds (rest);
                break;
            }

            case RowKind::button:
                buttons[row.item]->setBounds (r);
                break;

            case RowKind::value:
            {
                // Caption and box are cut from opposite ends. In a row 184 wide with limits, the
                // caption "Maximum" takes the left 80, the box the right 52, and the 52 between
                // them stay empty.
                auto rest = r;
                const auto captionBox = rest.removeFromLeft (juce::jmin (row.item == defaultBox ? defaultCaptionWidth
                                                                                                 : captionWidth,
                                                                         rest.getWidth()));
                addText (captions, captionFont, row.text, captionBox);
                // The width column is the menu group, so a row added to a group also needs a width
                // other than 0 there, or its box is invisible.
                valueBoxes[(size_t) row.item].setBounds (
                    rest.removeFromRight (juce::jmin (boxWidths[row.item][group], rest.getWidth())));
                break;
            }

            case RowKind::gap:
                break;
        }
    }

    // Set after the loop, since each path holds the text of all its rows; every new layout
    // replaces both as a whole.
    setOutline (headingPath, headings);
    setOutline (captionPath, captions);
}
