/*
 * Lets the user pick one of 12 patterns from two rows of radio buttons, each row bound to the same
 * stored index through a hidden slider of its own. A click writes the slider, and the binding
 * carries the value to the model. A change of the slider's value starts a short timer, whose tick
 * moves the selection without a notification, so following never writes back. The base row holds
 * this traffic; the two derived rows add a skin and the slot positions. A separate component draws
 * a plain keyboard picture scaled to its own size.
 */
#include "gui/scale_pattern/PatternButton.h"

#include "gui/base/ZyParamAttacher.h"
#include "gui/scale_pattern/ButtonColours.h"
#include "gui/editor/MainPanel.h"
#include "model/TextNumber.h"

namespace
{
    using Edge = juce::Button::ConnectedEdgeFlags;

    // The grid's slots join their neighbours; the same flags go to both rows.
    constexpr int connectedEdges[12] = { Edge::ConnectedOnRight | Edge::ConnectedOnBottom,
                                         Edge::ConnectedOnLeft | Edge::ConnectedOnRight,
                                         Edge::ConnectedOnLeft | Edge::ConnectedOnRight,
                                         Edge::ConnectedOnLeft | Edge::ConnectedOnRight,
                                         Edge::ConnectedOnLeft | Edge::ConnectedOnRight,
                                         Edge::ConnectedOnLeft | Edge::ConnectedOnBottom,
                                         Edge::ConnectedOnRight | Edge::ConnectedOnTop,
                                         Edge::ConnectedOnLeft | Edge::ConnectedOnRight,
                                         Edge::ConnectedOnLeft | Edge::ConnectedOnRight,
                                         Edge::ConnectedOnLeft | Edge::ConnectedOnRight,
                                         Edge::ConnectedOnLeft | Edge::ConnectedOnRight,
                                         Edge::ConnectedOnLeft | Edge::ConnectedOnTop };

    constexpr ButtonColours slotColours { 0xff27282c, 0xff737fbc, 0xb2ffffff, 0xff1a1b1e, 0xff737fbc, 0xff27282c, 0.19f, 0.07f };

    // The steps leave a gap of one pixel. Six columns take 5 * 53 + 52 = 317 pixels and two rows
    // 33 + 32 = 65, which are the class's width and height, so these numbers change together.
    constexpr int gridSlotWidth = 52;
    constexpr int gridSlotHeight = 32;
    constexpr int gridStep = 53;
    constexpr int gridSecondRowY = 33;

    // The keyboard: slot x positions by pattern, the black-key slots in the upper row.
    constexpr int keySlotSize = 34;
    // Neighbours are 20 to 22 pixels apart, except 84 to 126, where E and F have no black key
    // between them. The last slot ends at 252 + 34 = 286, the class's width.
    constexpr int keySlotX[12] = { 0, 22, 42, 64, 84, 126, 148, 168, 190, 210, 232, 252 };
    constexpr bool keySlotUpper[12] = { false, true, false, true, false, false, true, false, true, false, true, false };
    constexpr int lowerRowY = 34;
}

PatternRow::PatternRow()
{
    hiddenSlider.setName ("ClockType");
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);

    for (auto& slot : slots)
    {
        const auto i = slot.index;
        addAndMakeVisible (slot);
        slot.setRadioGroupId (radioGroupId);
        slot.setClickingTogglesState (true);
        slotColours.applyTo (slot);
        slot.setTooltip (slotTooltip);
        slot.setButtonText (juce::String (i + 1));
        slot.getProperties().set ("index", i);
        slot.onClick = [this, &slot] { buttonClicked (&slot); };
        slot.setConnectedEdges (connectedEdges[i]);
    }
}

PatternRow::~PatternRow()
{
    stopTimer (followTimer);
}

void PatternRow::setSlotSkin (juce::LookAndFeel* skin)
{
    for (auto& slot : slots)
        slot.setLookAndFeel (skin);
}

void PatternRow::bind (juce::ValueTree modelTree, ZyParamAttacher& binder)
{
    // Bound first, because the starting slot below is read from the slider and not from the tree.
    binder.attachToSlider (modelTree, "Y_a", 0.0f, { 0.0, 11.0, 1.0 }, hiddenSlider);
    hiddenSlider.getValueObject().addListener (this);

    currentIndex = text_number::saturatingTrunc (hiddenSlider.getValue(), 0, 11);
    slots[(size_t) currentIndex].setToggleState (true, juce::dontSendNotification);
}

void PatternRow::resized()
{
    for (auto& slot : slots)
        slot.setBounds (slotBounds (slot.index));
}

void PatternRow::buttonClicked (juce::Button* button)
{
    // The radio group also reports the slot it switched off.
    if (button == nullptr || ! button->getToggleState())
        return;

    const auto index = text_number::leadingInt (button->getProperties().getWithDefault ("index", 0));
    // A click on the slot that is already selected gets this far too; it must neither write the
    // value again nor start the lane check.
    if (index < 0 || index == currentIndex)
        return;

    // Set before the slider, so that the follow tick caused by this write finds nothing to change
    // here. The other row still has its old index and moves its selection.
    currentIndex = index;
    hiddenSlider.setValue (index, juce::sendNotification);

    if (auto* view = findParentComponentOfClass<MainPanel>())
        view->startTimer (MainPanel::laneLengthCheckTimer, laneCheckMs);
}

void PatternRow::sliderValueChanged (juce::Slider*)
{
    startTimer (followTimer, followMs);
}

void PatternRow::valueChanged (juce::Value&)
{
    // A new change restarts the 100 ms, so a quick burst is followed once, at its final value.
    startTimer (followTimer, followMs);
}

void PatternRow::timerCallback (int)
{
    const auto value = hiddenSlider.getValue();
    // The limits reach one past the slots on both sides, so an out-of-range value ends as -1 or 12
    // and is dropped below, while bind pulls it to slot 0 or 11.
    const auto v = text_number::saturatingTrunc (value, -1, 12, -1);

    if (v != currentIndex && juce::isPositiveAndBelow (v, 12))
    {
        currentIndex = v;
        slots[(size_t) v].setToggleState (true, juce::dontSendNotification);
    }

    // A MultiTimer repeats until stopped; this makes the tick a single one.
    stopTimer (followTimer);
}

//==============================================================================
PatternButton::PatternButton()
{
    setSlotSkin (skin);
}

PatternButton::~PatternButton()
{
    // The skin is a member of this class and is released before the base class's slots are
    // destroyed, so they must let go of it here; the base destructor would be too late.
    setSlotSkin (nullptr);
}

juce::Rectangle<int> PatternButton::slotBounds (int slot) const
{
    const auto column = slot % 6;
    return { gridStep * column, slot < 6 ? 0 : gridSecondRowY, gridSlotWidth, gridSlotHeight };
}

PatternButton2::PatternButton2()
{
    setSlotSkin (skin);
}

PatternButton2::~PatternButton2()
{
    setSlotSkin (nullptr);
}

juce::Rectangle<int> PatternButton2::slotBounds (int slot) const
{
    const auto i = juce::jlimit (0, 11, slot);
    return { keySlotX[i], keySlotUpper[i] ? 0 : lowerRowY, keySlotSize, keySlotSize };
}

//==============================================================================
PatternKeyPanel::PatternKeyPanel()
{
    addAndMakeVisible (composite);
}

void PatternKeyPanel::resized()
{
    const auto w = (float) juce::jmax (0, getWidth() - 2);
    const auto h = (float) juce::jmax (0, getHeight() - 2);

    juce::Path outline;
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (outline, [&] { juce::Path r; r.addRectangle (1.0f, 1.0f, w, h); return r; }());
    frame.setPath (outline);
    frame.setFill (juce::Colour (0xffc48b26));

    const auto keyWidth = w * 0.0833333f;
    // Twelve columns of equal width, one per semitone; x0 centres them. At w = 240 a column is
    // about 20 wide, so the key at j = 1 starts near x = 22 and is 18 wide.
    const auto x0 = 1.0f + (w - 12.0f * keyWidth) / 2.0f;

    juce::Path blackKeys;
    // At h = 100 a black key is 98 - 30 = 68 high. The outer jmax keeps the height from going
    // negative on a tiny component, where 0.3 * h is more than h - 2.
    for (int j = 0; j < 12; ++j)
        if (j == 1 || j == 3 || j == 6 || j == 8 || j == 10)
            blackKeys.addRectangle (x0 + (float) j * keyWidth + 1.0f, 2.0f, juce::jmax (0.0f, keyWidth - 2.0f),
                                    juce::jmax (0.0f, juce::jmax (0.0f, h - 2.0f) - 0.3f * h));
    keys.setPath (blackKeys);
    keys.setFill (juce::Colour (0xffd49629));

    // Each resize takes the children out and puts them back, the keys in front of the frame. They
    // are members, and removeAllChildren does not delete them.
    composite.removeAllChildren();
    composite.addAndMakeVisible (frame);
    composite.addAndMakeVisible (keys);
}
