/*
 * Builds, binds and lays out the global sequence controls from two tables, one for the value boxes
 * and one for the captioned boxes beneath them. The constructor styles the controls and fills the
 * menus, setAttachment then ties them to the host parameters and the model tree, and resized turns
 * the box table into two paths plus the control bounds. A change of the advance mode ends in
 * advModeChanged, which updates the gate lane and the menu's tooltip; a one-shot timer makes the
 * first such call. The static text functions turn slider values into display text.
 */
#include "gui/editor/SeqCtrlPanel.h"

#include "engine/PluginProcessor.h"
#include "gui/editor/MainPanel.h"
#include "gui/scale_pattern/TitleOutline.h"

#include <cmath>

namespace
{
    // clockText clamps its index to 0..15, so the table has to keep 16 entries.
    const char* const clockDivTexts[16] = { "1/1", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12", "1/16",
                                            "1/24", "1/32", "1/48", "1/64", "1/96", "1/128", "", "" };

    // "+" in front of a positive number.
    juce::String signedText (double n, bool plus)
    {
        // The callers pass a whole number from std::floor; the cast to an integer keeps
        // juce::String from printing decimals. A minus sign comes from the number itself.
        return (plus ? "+" : "") + juce::String ((juce::int64) n);
    }

    struct ValueBoxRecipe
    {
        // A pointer to member lets the static table name a box before any panel exists; the panel
        // resolves it with this->*. The tables sit outside the class, so the boxes they name have
        // to stay public.
        AniSlider SeqCtrlPanel::* box;
        const char* name;
        const char* parameterId;
        int prmid;  // which outline table the skin draws the value from
        const char* tooltip;
        juce::String (*text) (double);
    };

    // In the order the panel sets them up.
    const ValueBoxRecipe valueBoxes[] = {
        { &SeqCtrlPanel::lengthBox, "length", "A_d", 2, "Adjust the global gate length.", SeqCtrlPanel::lengthText },
        { &SeqCtrlPanel::swingBox, "swing", "A_f", 1,
          "Adjust the swing. Functions also with negative values for a reverse swing effect.", SeqCtrlPanel::swingText },
        { &SeqCtrlPanel::octaveBox, "octave", "A_h", 4, "Adjust the global octave.", SeqCtrlPanel::octaveText },
        { &SeqCtrlPanel::transposeBox, "transpose", "A_i", 5, "Adjust the global transposition.",
          SeqCtrlPanel::transposeText },
        { &SeqCtrlPanel::clockBox, "clock", "A_b", 0, "Adjust the speed by defining the clock division. ",
          SeqCtrlPanel::clockText },
    };

    // The six boxes in two rows of three columns; the third column is the wide one.
    struct BoxRecipe
    {
        int row, column;
        bool topLeft, topRight, bottomLeft, bottomRight;
        const char* caption;
        float captionWidth;
        float captionIndent;  // one unit more in ADV.MODE
        AniSlider SeqCtrlPanel::* valueBox;
    };

    // The flags choose which corners are rounded. A null valueBox marks a box whose control
    // resized places by hand, here the advance-mode menu.
    const BoxRecipe boxes[] = {
        { 0, 0, true, false, false, false, "CLOCK", 41.0f, 0.0f, &SeqCtrlPanel::clockBox },
        { 0, 1, false, false, false, false, "SWING", 41.0f, 0.0f, &SeqCtrlPanel::swingBox },
        { 0, 2, false, true, false, true, "ADV.MODE", 63.0f, 1.0f, nullptr },
        { 1, 0, false, false, true, false, "LENGTH", 46.0f, 0.0f, &SeqCtrlPanel::lengthBox },
        { 1, 1, false, false, false, false, "OCTAVE", 47.0f, 0.0f, &SeqCtrlPanel::octaveBox },
        { 1, 2, false, false, false, true, "TRANSPOSE", 69.0f, 0.0f, &SeqCtrlPanel::transposeBox },
    };

    // Two rows and the gap give 76 + 1 + 76 = 153, the panel's full height.
    constexpr float rowHeight = 76.0f;
    constexpr float columnWidth = 113.0f;
    constexpr float boxGap = 1.0f;
    constexpr float boxCorner = 2.0f;
    constexpr float captionStrip = 21.0f;
    constexpr float captionTop = 6.0f;
    constexpr float captionHeight = 9.0f;
    constexpr float captionLeft = 8.0f;
    constexpr float valueInsetX = 4.0f;
    constexpr float valueInsetY = 6.0f;

    const juce::Colour boxColour { 0xff1a1b1e };
    // Colours are ARGB: alpha 0x99 is 153 of 255, so captions are drawn at 60 percent over the
    // box.
    const juce::Colour captionColour { 0x99cccccc };
    const juce::Colour menuColour { 0xff27282c };
    const juce::Colour menuTextColour { 0xb2ffffff };

    // Copies panel.knobColour into the box, so the panel has to set that colour first; a later
    // change of it would not reach the box.
    void setUpValueBox (SeqCtrlPanel& panel, AniSlider& box, const ValueBoxRecipe& recipe)
    {
        panel.addAndMakeVisible (box);
        box.setName (recipe.name);
        box.setLookAndFeel (panel.ctrlBoxLaf);
        box.setTooltip (recipe.tooltip);
        box.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
        box.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        box.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);

        box.setColour (juce::Slider::backgroundColourId, panel.knobColour);
        box.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff737fbc));
        box.setColour (juce::Slider::textBoxBackgroundColourId, panel.knobColour);
        // Zero alpha hides the slider's thumb and track.
        box.setColour (juce::Slider::thumbColourId, juce::Colour (0x00000000));
        box.setColour (juce::Slider::trackColourId, juce::Colour (0x00000000));
        box.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff707070));
        box.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xff909090));

        box.baseColour = panel.knobColour;
        box.bright = 0.06f;
        box.getProperties().set ("prmid", recipe.prmid);
    }

    // Uses the panel's own menuBoxLaf, not a shared one, because the constructor changes its popup
    // background. That member is declared before the menus, so it is destroyed after them and they
    // never point at a dead look.
    void setUpMenu (SeqCtrlPanel& panel, AniCombo& combo, std::initializer_list<const char*> items, const char* tooltip)
    {
        panel.addAndMakeVisible (combo);
        combo.setLookAndFeel (&panel.menuBoxLaf);
        combo.setEditableText (false);
        combo.setJustificationType (juce::Justification::centred);
        combo.setScrollWheelEnabled (true);
        combo.setColour (juce::ComboBox::backgroundColourId, menuColour);
        combo.setColour (juce::ComboBox::textColourId, menuTextColour);
        combo.setColour (juce::ComboBox::arrowColourId, menuTextColour);
        combo.baseColour = menuColour;
        combo.bright = 0.065f;

        // JUCE reserves item id 0 for "nothing selected", so ids start at 1; the rest of the panel
        // works with the zero-based index instead.
        auto id = 1;
        for (auto* item : items)
            combo.addItem (item, id++);

        combo.setTooltip (tooltip);
    }

    // Shrinks by dx and dy on each side, with width and height stopping at zero. A 113 x 55 body
    // with insets 4 and 6 becomes 105 x 43.
    juce::Rectangle<float> inset (juce::Rectangle<float> r, float dx, float dy)
    {
        return { r.getX() + dx, r.getY() + dy, juce::jmax (0.0f, r.getWidth() - 2.0f * dx),
                 juce::jmax (0.0f, r.getHeight() - 2.0f * dy) };
    }
}

SeqCtrlPanel::SeqCtrlPanel (juce::ValueTree tree)
    : mainTree (tree)
{
    // Transparent, so that JUCE opens the lists in non-opaque windows; the base skin
    // paints them.
    menuBoxLaf.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0x0040434a));

    addAndMakeVisible (boxPath);
    addAndMakeVisible (captionPath);
    boxPath.setFill (boxColour);
    captionPath.setFill (captionColour);
    // Has to precede the loop below, which hands this colour to each value box.
    knobColour = colorTheme->colours[2];

    for (const auto& recipe : valueBoxes)
        setUpValueBox (*this, this->*recipe.box, recipe);

    setUpMenu (*this, advModeCombo, { "Clock", "Gate", "Midi Trig" }, advModeStartTooltip);
    setUpMenu (*this, scaleOrderCombo, { "Before Scale", "After Scale" },
               "Define if the selected scale is forced before or after transposition of the sequence.");

    // During construction the panel has no parent yet, so the gate lane could not be found; the
    // delay gives time for the panel to be added to the main view and bound.
    advModeSync.startTimer (advModeSyncDelayMs);
    boxPath.toBack();
}

SeqCtrlPanel::~SeqCtrlPanel()
{
    advModeSync.stopTimer();
}

void SeqCtrlPanel::AdvModeSync::timerCallback()
{
    // JUCE timers repeat until stopped, so this makes the callback a one-shot.
    stopTimer();
    panel.advModeChanged();
}

void SeqCtrlPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    // The index pairs each recipe with its slot in sliderAttachments, whose fixed size of 5 has to
    // grow along with the table.
    for (size_t i = 0; i < std::size (valueBoxes); ++i)
    {
        const auto& recipe = valueBoxes[i];
        auto& box = this->*recipe.box;
        sliderAttachments[i] = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            state, recipe.parameterId, box);

        // The attachment installs the parameter's own text first.
        box.textFromValueFunction = recipe.text;
    }

    // JUCE's attachment spreads the parameter's normalised range over the items present, so the
    // constructor has to have filled the menu already: with three items, index 1 stands for 0.5.
    advModeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "A_g",
                                                                                                 advModeCombo);

    // After the binding, whose first selection is not a change of mode; the delayed sync
    // does the first one.
    advModeCombo.onChange = [this] { advModeChanged(); };

    // The cast is to a reference, so a processor of another type throws std::bad_cast instead of
    // yielding null.
    auto& binder = dynamic_cast<VeskSeqAudioProcessor&> (state.processor).paramAttacher;
    binder.attachToComboBox (mainTree, "Z_b", 1, scaleOrderCombo);
}

void SeqCtrlPanel::advModeChanged()
{
    const auto mode = advModeCombo.getSelectedItemIndex();

    // Index 2 is "Midi Trig". With nothing selected the index is -1 and the lane is enabled;
    // without a MainPanel above, the lane is left alone and the tooltip is still updated.
    if (auto* main = findParentComponentOfClass<MainPanel>())
        main->gateLane.setEnabled (mode != 2);

    updateAdvTooltip();
}

void SeqCtrlPanel::updateAdvTooltip()
{
    const auto mode = advModeCombo.getSelectedItemIndex();

    // The range check rejects -1 as well as an index beyond the three texts.
    if (juce::isPositiveAndBelow (mode, (int) std::size (advModeTooltips)))
        advModeCombo.setTooltip (advModeTooltips[mode]);
}

// Each size is capped by the space left after the previous ones, so a small panel shrinks boxes to
// zero instead of giving negative widths. At 454 x 153 the columns start at 0, 114 and 228 with
// widths 113, 113 and 226, and the rows start at 0 and 77. At width 100 the first column takes
// everything and the others get 0.
void SeqCtrlPanel::resized()
{
    const auto w = (float) juce::jmax (getWidth(), 0);
    const auto h = (float) juce::jmax (getHeight(), 0);

    const auto row1 = juce::jmin (h, rowHeight);
    const auto rowGap = juce::jmin (h - row1, boxGap);
    const float rowY[] = { 0.0f, row1 + rowGap };
    const float rowH[] = { row1, juce::jmin (h - row1 - rowGap, rowHeight) };

    const auto column1 = juce::jmin (w, columnWidth);
    const auto gap1 = juce::jmin (w - column1, boxGap);
    const auto column2 = juce::jmin (w - column1 - gap1, columnWidth);
    const auto gap2 = juce::jmin (w - column1 - gap1 - column2, boxGap);
    const float columnX[] = { 0.0f, column1 + gap1, column1 + gap1 + column2 + gap2 };
    const float columnW[] = { column1, column2, w - columnX[2] };

    juce::Path boxOutlines, captions;

    for (size_t i = 0; i < std::size (boxes); ++i)
    {
        const auto& recipe = boxes[i];
        const juce::Rectangle<float> box (columnX[recipe.column], rowY[recipe.row], columnW[recipe.column],
                                          rowH[recipe.row]);

        boxOutlines.addRoundedRectangle (box.getX(), box.getY(), box.getWidth(), box.getHeight(), boxCorner, boxCorner,
                                         recipe.topLeft, recipe.topRight, recipe.bottomLeft, recipe.bottomRight);

        const auto strip = juce::jmin (box.getHeight(), captionStrip);
        // Normally 0 + 8 = 8, or 1 + 8 = 9 for ADV.MODE. In a box of zero width the latter sum is
        // -1, which the jmax below lifts to 0.
        const auto indent = juce::jmin (box.getWidth(), recipe.captionIndent)
                            + juce::jmin (box.getWidth() - recipe.captionIndent, captionLeft);
        const juce::Rectangle<float> captionArea (box.getX() + juce::jmax (0.0f, indent),
                                                  box.getY() + juce::jmin (strip, captionTop) + 2.0f,
                                                  recipe.captionWidth, captionHeight);

        // All captions go into one path, so a single drawable paints them.
        captions.addPath (TitleOutline::make (recipe.caption, captionArea, "Regular"));

        if (recipe.valueBox != nullptr)
        {
            auto body = box.withTrimmedTop (strip);
            // Caps the value box at the normal column width, since the third column is wider. At
            // full size the transpose box spans x 232 to 337, leaving room for the scale-order
            // menu, which starts at 338.
            body.setWidth (juce::jmin (body.getWidth(), columnWidth));
            (this->*recipe.valueBox).setBounds (inset (body, valueInsetX, valueInsetY).toNearestInt());
        }
    }

    const auto width = getWidth();
    // Capping advX at width - 13 keeps the menu's width from going negative. At width 454 it
    // starts at 239 and is 202 wide.
    const auto advX = juce::jmin ((int) (columnX[2] + 11.0f), width - 13);
    advModeCombo.setBounds (advX, 34, (width - 13) - advX, 24);
    scaleOrderCombo.setBounds (width - 116, 116, 100, 24);

    boxPath.setPath (boxOutlines);
    captionPath.setPath (captions);
}

juce::String SeqCtrlPanel::clockText (double value)
{
    // A NaN would pass through jlimit, and converting it to int is undefined, so non-finite values
    // take the first entry.
    if (! std::isfinite (value))
        return clockDivTexts[0];

    // The cast truncates: 7.9 still reads entry 7, "1/16", and values above 15 stay on the last
    // entry.
    return clockDivTexts[(int) juce::jlimit (0.0, 15.0, value)];
}

juce::String SeqCtrlPanel::swingText (double value)
{
    // Floor rounds towards the lower number: 0.256 gives "+25" but -0.256 gives "-26". The sign
    // test uses the floored number, so 0.004 shows "0" without a plus.
    const auto n = std::floor (value * 100.0);
    return signedText (n, n > 0.0);
}

juce::String SeqCtrlPanel::lengthText (double value)
{
    return signedText (std::floor (value * 100.0), false);
}

juce::String SeqCtrlPanel::octaveText (double value)
{
    // The stored value 2 is the neutral octave, so 2 shows "0" and 1 shows "-1".
    return signedText (std::floor (value - 2.0), value > 2.0);
}

juce::String SeqCtrlPanel::transposeText (double value)
{
    // Here 12 is the neutral point: 12 shows "0" and 24 shows "+12".
    return signedText (std::floor (value - 12.0), value > 12.0);
}
