/*
 * Edits sixteen step values as a row of vertical bars. The bars let the mouse through; this
 * component finds the bar under the pointer and hands it the press, drag and release, so one
 * stroke can run across many bars, ending the edit on one before starting it on the next.
 * currentStep is the bar being edited or pointed at, and the tooltip reads its value. Value
 * changes made here are sent with notification so that the binding sees them. Set the attacher
 * before setAttachment, which also fixes the property the reset value is read from.
 */
#include "gui/lanes/Mslider.h"
#include "gui/base/ZyParamAttacher.h"
#include "gui/lanes/LaneBasePanel.h"
#include "gui/lanes/StepEditing.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"
#include "model/MidiValues.h"

namespace
{
    using step_editing::setFlag;

    const juce::Identifier mouseDownFlag ("mousedown");

    constexpr juce::uint32 lockFill = 0xff37393c;
}

juce::Colour Mslider::laneColourOf (int laneKind)
{
    // The theme's lane colours, except that lane kind 2 takes the pitch lane's.
    return VeskSeq_ColorTheme().getLaneColour (laneKind == 2 ? 0 : laneKind);
}

Mslider::Mslider (GlobalData&)
{
    random.setSeedRandomly();

    for (int i = 0; i < numCells; ++i)
    {
        auto& s = steps[(size_t) i];
        addAndMakeVisible (s);
        s.setName (juce::String (i + 1));
        s.setLookAndFeel (stepSkin);
        s.setSliderStyle (juce::Slider::LinearBarVertical);
        s.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // A bar without a text box gets a 1-pixel frame from juce::Slider itself, in this
        // colour; the step bar has none.
        s.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        // Otherwise each bar would keep the drag that began on it, and a stroke could not pass to
        // its neighbour.
        s.setInterceptsMouseClicks (false, false);
        // Holding one of these modifier keys swaps between absolute and velocity-based dragging,
        // for finer changes.
        s.setVelocityModeParameters (1.0, 1, 0.05, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    }

    // Added after the bars: each lock lies on its bar and takes the clicks in its corner.
    for (auto& lock : locks)
    {
        addAndMakeVisible (lock);
        lock.setLookAndFeel (lockSkin);
        lock.setClickingTogglesState (true);
        lock.setColour (juce::TextButton::buttonColourId, juce::Colour (lockFill));
        lock.setTooltip ("Step Lock");
    }
}

Mslider::~Mslider() = default;

//==============================================================================
void Mslider::resized()
{
    const auto h = getHeight();

    // The rectangles and cellSteps are rebuilt together because getSliderAtLocation uses a
    // rectangle's index to look up the step in cellSteps.
    stepRects.clear();
    cellSteps.clear();
    for (int i = 0; i < numCells; ++i)
        stepRects.add ({ cellWidth * i, 0, cellWidth, h });

    for (int i = 0; i < numCells; ++i)
    {
        const auto cell = i < stepRects.getNumRectangles() ? stepRects.getRectangle (i) : juce::Rectangle<int>();
        // A new layout also clears the mark of a running edit.
        setFlag (steps[(size_t) i], mouseDownFlag, 0);
        step_editing::placeCell (cell, steps[(size_t) i], locks[(size_t) i]);
        cellSteps.push_back (i);
    }

    dragRowY = h / 2;
    if (stepRects.isEmpty())
    {
        // An empty row, as at height 0, gets a reversed range; dragRowPoint then returns x = 1,
        // and with no cells there nothing is hit.
        dragMinX = 1;
        dragMaxX = -1;
    }
    else
    {
        // The limits lie just inside the outer cells. Sixteen cells of 57 give 1 to 911, so a
        // pointer at -20 still edits the first bar and one at 2000 the last.
        dragMinX = stepRects.getRectangle (0).getX() + 1;
        dragMaxX = stepRects.getRectangle (stepRects.getNumRectangles() - 1).getRight() - 1;
    }
}

MsliderSlider* Mslider::getSliderAtLocation (const juce::Point<int>& position)
{
    // The whole cell counts as a hit, not just the bar's own bounds. A disabled bar is returned as
    // well, so the reset and wheel handlers check isEnabled themselves.
    for (int c = 0; c < stepRects.getNumRectangles(); ++c)
    {
        if (stepRects.getRectangle (c).contains (position))
        {
            auto* s = &steps[(size_t) cellSteps[(size_t) c]];
            return s->isVisible() ? s : nullptr;
        }
    }

    return nullptr;
}

// Moves and drags hit-test the row's middle at the pointer's x, kept inside the row.
juce::Point<int> Mslider::dragRowPoint (const juce::MouseEvent& e) const
{
    return { juce::jmax (dragMinX, juce::jmin (dragMaxX, e.x)), dragRowY };
}

//==============================================================================
void Mslider::mouseMove (const juce::MouseEvent& e)
{
    // Set while merely hovering too, because getTooltip needs to know which bar the pointer is on.
    currentStep = getSliderAtLocation (dragRowPoint (e));
    step_editing::moveHover (hoverStep, currentStep, e);
}

void Mslider::mouseEnter (const juce::MouseEvent& e)
{
    step_editing::moveHover (hoverStep, getSliderAtLocation (e.getPosition()), e);

    if (auto* lane = findParentComponentOfClass<LaneBasePanel>())
        lane->postCommandMessage (1000 + lastStep);
}

void Mslider::mouseExit (const juce::MouseEvent& e)
{
    step_editing::moveHover (hoverStep, nullptr, e);

    // Leaving ends an edit as a release does.
    if (currentStep != nullptr)
    {
        // The release is passed on before the pointer is cleared, so the bar can finish its edit.
        currentStep->mouseUp (e);
        currentStep = nullptr;
    }
}

void Mslider::mouseDown (const juce::MouseEvent& e)
{
    // currentStep may still be set from hovering or the wheel; that bar gets its release before
    // another one is pressed.
    if (currentStep != nullptr)
        currentStep->mouseUp (e);

    auto* s = getSliderAtLocation (e.getPosition());
    step_editing::moveHover (hoverStep, s, e);
    currentStep = s;
    if (s == nullptr)
        return;

    // The event's modifiers, not the realtime ones, which query the display server.
    if (e.mods.isPopupMenu())
    {
        // The popup press resets the bar to the lane default, which setAttachment and
        // initValChanged store as its double-click value.
        if (s->isEnabled())
            s->setValue (s->getDoubleClickReturnValue(), juce::sendNotification);
        return;
    }

    s->mouseDown (e);
}

void Mslider::mouseDrag (const juce::MouseEvent& e)
{
    // A popup press has sent no mouseDown to the bar, so its drag must not be passed on either.
    if (e.mods.isPopupMenu())
        return;

    auto* s = getSliderAtLocation (dragRowPoint (e));
    if (s == nullptr)
        return;

    step_editing::moveHover (hoverStep, s, e);

    if (s == currentStep)
    {
        s->mouseDrag (e);
        return;
    }

    // Crossing into another bar closes one edit and opens the next: going from bar 3 to bar 4, bar
    // 3 gets mouseUp first, then bar 4 gets mouseDown and follows the drag from there.
    if (currentStep != nullptr)
        currentStep->mouseUp (e);

    s->mouseDown (e);
    currentStep = s;
}

void Mslider::mouseUp (const juce::MouseEvent& e)
{
    if (currentStep == nullptr)
        return;

    // The value shows on the bar only while it is edited; the hover stays on the released
    // bar until the pointer moves on or leaves.
    setFlag (*currentStep, mouseDownFlag, 0);
    currentStep->mouseUp (e);
    currentStep->repaint();
    currentStep = nullptr;
}

// Not passed to the bar, so a double-click resets nothing; the Alt-click and the popup press do
// that.
void Mslider::mouseDoubleClick (const juce::MouseEvent&) {}

void Mslider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel is ignored during a drag, so the two cannot change values at the same time.
    if (e.mouseWasDraggedSinceMouseDown())
        return;

    auto* s = getSliderAtLocation (e.getPosition());
    step_editing::moveHover (hoverStep, s, e);
    if (s == nullptr)
        return;

    // A disabled bar becomes the current one for the tooltip, although the wheel does not change
    // it.
    currentStep = s;
    if (s->isEnabled())
        s->mouseWheelMove (e, wheel);
}

//==============================================================================
void Mslider::setTooltip (const juce::String& text)
{
    tooltipText = " " + text;
}

juce::String Mslider::getTooltip()
{
    if (currentStep == nullptr)
        return {};

    // The underscore divides the live value from the fixed text: with the text "Drag" and a value
    // shown as 64, the result is the name followed by " Value: 64_ Drag".
    return tooltipName + " Value: " + currentStep->getTextFromValue (currentStep->getValue()) + "_" + tooltipText;
}

//==============================================================================
double Mslider::readLaneDefault() const
{
    // The tree's property wins over the default given at binding, which serves while the property
    // is absent. A stored value that is infinite or not a number becomes 0, so it never reaches
    // the bars.
    if (! laneDefaultId.isValid() || ! tree.hasProperty (laneDefaultId))
        return laneDefault;

    const auto d = text_number::readDouble (tree.getProperty (laneDefaultId));
    return std::isfinite (d) ? d : 0.0;
}

void Mslider::setAttachment (juce::ValueTree& modelTree, juce::String prefix, int laneKind, float defaultValue,
                             juce::NormalisableRange<double> range)
{
    tree = modelTree;
    laneColour = laneColourOf (laneKind);
    laneThumbColour = laneColour.withAlpha ((juce::uint8) 0x80);

    laneDefault = ZyParamAttacher::toDecimalDouble (defaultValue);
    // Both fields must be set before readLaneDefault is called, since it reads them.
    laneDefaultId = step_editing::defaultId (prefix);
    const auto d = readLaneDefault();

    for (int i = 0; i < numCells; ++i)
    {
        auto& s = steps[(size_t) i];
        s.setColour (juce::Slider::thumbColourId, laneThumbColour);
        s.barColour = laneColour;
        if (attacher != nullptr)
            attacher->attachToSlider (tree, step_editing::stepId (prefix, i), defaultValue, range, s);
        // Set after the binding, so the lane's current default stands even where it differs from
        // defaultValue. The modifier makes a single Alt-click reset the bar.
        s.setDoubleClickReturnValue (true, d, juce::ModifierKeys::altModifier);
    }

    for (int i = 0; i < numCells; ++i)
    {
        auto& lock = locks[(size_t) i];
        step_editing::styleLock (lock, laneColour, theme->colours[10]);
        if (attacher != nullptr)
            attacher->attachToButton (tree, step_editing::lockId (prefix, i), false, lock);
    }
}

void Mslider::initValChanged()
{
    // Changes only what a later reset returns to; the step values stay as they are.
    const auto d = readLaneDefault();
    for (auto& s : steps)
        s.setDoubleClickReturnValue (true, d, juce::ModifierKeys::altModifier);
}

void Mslider::setStepSize (int newLastStep)
{
    lastStep = newLastStep;
    step_editing::enableUpTo (steps, locks, lastStep);
}

void Mslider::showHideLockBtns (bool show)
{
    step_editing::showLocks (locks, show);
}

//==============================================================================
void Mslider::trigRndRst (int mode, float value, juce::Range<double> range)
{
    if (mode != 0)
    {
        // Every changeable step gets this same value; range plays no part in a reset.
        const auto v = ZyParamAttacher::toDecimalDouble (value);
        step_editing::forEachChangeableStep (tree, locks, lastStep, [&] (int i)
        {
            steps[(size_t) i].setValue (v, juce::sendNotification);
        });
        return;
    }

    random.setSeedRandomly();
    step_editing::forEachChangeableStep (tree, locks, lastStep, [&] (int i)
    {
        // value is the chance that a step changes: at 0.25 about a quarter of the steps get a new
        // number and the rest keep theirs.
        if (random.nextFloat() > value)
            return;

        // Spreads the draw evenly over the range: from -12 to 12, a draw of 0.75 gives -12 + 18 =
        // 6. With randomToMidiRange set, the result also goes through controllerStep before it is
        // stored.
        auto v = range.getStart() + random.nextDouble() * range.getLength();
        if (randomToMidiRange)
            v = midi_values::controllerStep ((float) v);
        steps[(size_t) i].setValue (v, juce::sendNotification);
    });
}

void Mslider::shiftStepValues (int direction)
{
    // Moves the values as double, as the sliders hold them, so shifting does not round them.
    step_editing::shiftSteps<double> (steps, locks, lastStep, direction,
                                      [] (MsliderSlider& s) { return s.getValue(); },
                                      [] (MsliderSlider& s, double v) { s.setValue (v, juce::sendNotification); });
}
