/*
 * Edits a row of sixteen on/off steps. The toggles let the mouse through, so this component
 * receives presses and drags itself, finds the toggle under the pointer and changes its state with
 * a notification, which is how the binding gets to know of it. currentStep, paintState and
 * painting carry a stroke from the press through its drags. Hover, cell placement, locks,
 * randomising and shifting go through the step_editing helpers. Set the attacher before
 * setAttachment, which also stores the tree that trigRndRst needs.
 */
#include "gui/lanes/Mbutton.h"
#include "gui/base/ZyParamAttacher.h"
#include "gui/lanes/LaneBasePanel.h"
#include "gui/lanes/StepEditing.h"
#include "gui/skins/ZyCLAF_VeskSeq.h"

namespace
{
    constexpr juce::uint32 cellColour = 0xffffafe4;
    constexpr juce::uint32 cellTextOn = 0xff202121;
    constexpr juce::uint32 lockFill = 0xff37393c;
    constexpr juce::uint32 lockTextOff = 0xff909090;
    constexpr juce::uint32 lockTextOn = 0xff1a1c1f;
    constexpr int gateLaneKind = 3;
}

Mbutton::Mbutton()
{
    random.setSeedRandomly();

    for (int i = 0; i < numCells; ++i)
    {
        auto& s = steps[(size_t) i];
        s.setButtonText (juce::String (i + 1));
        addAndMakeVisible (s);
        // Without this a toggle would take the press itself, and no drag could run across several
        // steps.
        s.setInterceptsMouseClicks (false, false);
        s.setClickingTogglesState (true);
        s.setLookAndFeel (stepSkin);
        s.getProperties().set ("bgc", "ff27282c");
        s.setColour (juce::TextButton::buttonColourId, juce::Colour (cellColour));
        s.setColour (juce::TextButton::buttonOnColourId, juce::Colour (cellColour));
        s.setColour (juce::TextButton::textColourOffId, juce::Colour (cellColour));
        s.setColour (juce::TextButton::textColourOnId, juce::Colour (cellTextOn));
    }

    // Added after the toggles: each lock lies on its toggle and takes the clicks there.
    for (auto& lock : locks)
    {
        addAndMakeVisible (lock);
        lock.setClickingTogglesState (true);
        lock.setLookAndFeel (lockSkin);
        lock.setColour (juce::TextButton::buttonColourId, juce::Colour (lockFill));
        lock.setColour (juce::TextButton::textColourOffId, juce::Colour (lockTextOff));
        lock.setColour (juce::TextButton::textColourOnId, juce::Colour (lockTextOn));
        lock.setTooltip ("Step Lock");
    }
}

Mbutton::~Mbutton() = default;

void Mbutton::resized()
{
    const auto h = getHeight();

    stepRects.clear();
    // Cells have a fixed width and do not stretch: cell 3 starts at 171, and the sixteen end at
    // 912.
    for (int i = 0; i < numCells; ++i)
        stepRects.add ({ cellWidth * i, 0, cellWidth, h });

    for (int i = 0; i < numCells; ++i)
    {
        // A RectangleList drops empty rectangles, so at height 0 it has no entries and each cell
        // falls back to an empty one instead of an invalid index.
        const auto cell = i < stepRects.getNumRectangles() ? stepRects.getRectangle (i) : juce::Rectangle<int>();
        step_editing::placeCell (cell, steps[(size_t) i], locks[(size_t) i]);
    }

    // Drags are tested at this height, so a stroke goes on when the pointer strays above or below
    // the row.
    dragRowY = h / 2;
}

AniStepButton* Mbutton::getButtonAtLocation (const juce::Point<int>& position)
{
    for (auto& s : steps)
        if (s.getBounds().contains (position))
            return s.isEnabled() && s.isVisible() ? &s : nullptr;

    return nullptr;
}

//==============================================================================
void Mbutton::mouseMove (const juce::MouseEvent& e)
{
    currentStep = getButtonAtLocation (e.getPosition());
    step_editing::moveHover (hoverStep, currentStep, e);
}

void Mbutton::mouseEnter (const juce::MouseEvent& e)
{
    currentStep = getButtonAtLocation (e.getPosition());
    step_editing::moveHover (hoverStep, currentStep, e);

    if (auto* lane = findParentComponentOfClass<LaneBasePanel>())
        lane->postCommandMessage (1000 + lastStep);
}

void Mbutton::mouseExit (const juce::MouseEvent& e)
{
    currentStep = nullptr;
    step_editing::moveHover (hoverStep, nullptr, e);
}

void Mbutton::mouseDown (const juce::MouseEvent& e)
{
    currentStep = getButtonAtLocation (e.getPosition());
    step_editing::moveHover (hoverStep, currentStep, e);

    // Only a plain press that flips a step starts a painting drag; after any other
    // press, paintState is stale.
    painting = false;
    if (currentStep == nullptr)
        return;

    // The event's modifiers, not the realtime ones, which query the display server.
    if (e.mods.isPopupMenu())
    {
        // A popup press always switches the step off. painting stays false, so dragging on from
        // here changes nothing.
        currentStep->setToggleState (false, juce::sendNotification);
        return;
    }

    currentStep->setToggleState (! currentStep->getToggleState(), juce::sendNotification);
    // Read back after the flip, so the stroke spreads the state the step really has: a press on an
    // off step paints on.
    paintState = currentStep->getToggleState();
    painting = true;
}

void Mbutton::mouseDrag (const juce::MouseEvent& e)
{
    auto* s = getButtonAtLocation ({ e.x, dragRowY });

    // The comparison with currentStep writes a step once on entry and not again for each movement
    // inside it.
    if (painting && s != nullptr && s != currentStep)
        s->setToggleState (paintState, juce::sendNotification);

    step_editing::moveHover (hoverStep, s, e);
    currentStep = s;
}

void Mbutton::mouseUp (const juce::MouseEvent&)
{
    // The hover stays on the released step until the pointer moves on or leaves.
    currentStep = nullptr;
}

//==============================================================================
void Mbutton::setAttachment (juce::ValueTree& modelTree, juce::String prefix, int kind)
{
    // Kept for trigRndRst, which passes the tree to the helper that picks the changeable steps.
    tree = modelTree;
    laneKind = kind;

    for (int i = 0; i < numCells; ++i)
    {
        auto& s = steps[(size_t) i];
        if (attacher != nullptr)
            attacher->attachToButton (tree, step_editing::stepId (prefix, i), false, s);
        s.setLookAndFeel (stepSkin);
        if (laneKind == gateLaneKind)
            s.getProperties().set ("isgate", 1);
    }

    for (int i = 0; i < numCells; ++i)
    {
        auto& lock = locks[(size_t) i];
        if (attacher != nullptr)
            attacher->attachToButton (tree, step_editing::lockId (prefix, i), false, lock);
        step_editing::styleLock (lock, juce::Colour (cellColour), theme->colours[10]);
    }
}

void Mbutton::setStepSize (int newLastStep)
{
    // An inclusive index, so 7 means eight steps. Randomising, shifting and the message sent on
    // mouse enter all read it.
    lastStep = newLastStep;
    step_editing::enableUpTo (steps, locks, lastStep);
}

void Mbutton::showHideLockBtns (bool show)
{
    step_editing::showLocks (locks, show);
}

//==============================================================================
void Mbutton::trigRndRst (int mode, float value)
{
    if (mode != 0)
    {
        step_editing::forEachChangeableStep (tree, locks, lastStep, [&] (int i)
        {
            // The comparison is strict: a value of exactly 0.5 switches the steps off.
            steps[(size_t) i].setToggleState (value > 0.5f, juce::sendNotification);
        });
        return;
    }

    random.setSeedRandomly();
    step_editing::forEachChangeableStep (tree, locks, lastStep, [&] (int i)
    {
        // value is the chance that a step is redrawn at all; the rest keep their state. At 0.5
        // about half are redrawn, and of these steps 0, 4, 8 and 12 come out on in about 60
        // percent of cases, the others in 50.
        if (random.nextFloat() > value)
            return;

        // The first step of each beat comes out on a little more often.
        const auto on = i % 4 == 0 ? random.nextFloat() > 0.4f : random.nextBool();
        steps[(size_t) i].setToggleState (on, juce::sendNotification);
    });
}

void Mbutton::shiftStepValues (int direction)
{
    // The helper handles the order of the moves and sees toggles only through these two functions;
    // the second notifies, so the shifted states reach the binding as a click's would.
    step_editing::shiftSteps<bool> (steps, locks, lastStep, direction,
                                    [] (AniStepButton& s) { return s.getToggleState(); },
                                    [] (AniStepButton& s, bool on) { s.setToggleState (on, juce::sendNotification); });
}
