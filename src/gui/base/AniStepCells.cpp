/*
 * Drives a step cell's look from the mouse and the playhead, with one timer for both. enterCell,
 * exitCell and switchTrig keep isOver and isTrig and start or stop the fade; each tick goes
 * through tickCell, which publishes the fill as component properties. A lit step outranks the
 * hover: the mouse then changes only isOver, which decides the look once the flash ends.
 */
#include "gui/base/AniStepCells.h"

bool AniStepCell::enterCell (juce::Component& cell)
{
    if (! cell.isEnabled())
        return false;

    if (isOver)
        return true;

    isOver = true;
    // A fade started now would overwrite the flash.
    if (! isTrig)
        restartFade (0);
    return false;
}

void AniStepCell::exitCell (juce::Component& cell)
{
    if (! cell.isEnabled() || ! isOver)
        return;

    isOver = false;
    if (! isTrig)
        restartFade (1);
}

// Each call with on false and the mouse away restarts the decay, so repeated calls would keep it
// from finishing.
AniStepCell::TrigLook AniStepCell::switchTrig (juce::Component& cell, bool on)
{
    isTrig = on;
    bright = on ? flashBright : heldBright;

    if (on || isOver)
    {
        stopTimer();
        publish (cell, 1.0, bright);
        return on ? TrigLook::lit : TrigLook::held;
    }

    // The decay does not start from the flash's brightness: its first tick shows 0.9
    // of the held amount.
    restartFade (1);
    return TrigLook::decaying;
}

bool AniStepCell::tickCell (juce::Component& cell, float& value)
{
    if (! advanceFade (value))
        return false;

    publish (cell, static_cast<double> (value), value * bright);
    return true;
}

void AniStepCell::publish (juce::Component& cell, double fade, float amount) const
{
    auto& props = cell.getProperties();
    props.set ("fade", fade);
    // Brightened from stepColour each time, so the ticks do not add up.
    props.set ("bgc", brightened (stepColour, amount).toString());
}

//==============================================================================
AniStepButton::AniStepButton()
{
    getProperties().set ("fade", 0.0);
    getProperties().set ("bgc", stepColour.toString());
}

AniStepButton::~AniStepButton()
{
    stopTimer();
}

void AniStepButton::mouseEnter (const juce::MouseEvent&)  { enterCell (*this); }
void AniStepButton::mouseExit (const juce::MouseEvent&)   { exitCell (*this); }

void AniStepButton::timerCallback()
{
    auto v = 0.0f;
    if (tickCell (*this, v))
        repaint();
}

void AniStepButton::setTrigState (bool on)
{
    // A decay is repainted by its own ticks.
    if (switchTrig (*this, on) != TrigLook::decaying)
        repaint();
}

//==============================================================================
AniStepSlider::AniStepSlider()
{
    getProperties().set ("bgc", stepColour.toString());
}

AniStepSlider::~AniStepSlider()
{
    stopTimer();
}

void AniStepSlider::mouseEnter (const juce::MouseEvent&)
{
    if (enterCell (*this))
        repaint();
}

void AniStepSlider::mouseExit (const juce::MouseEvent&)  { exitCell (*this); }

void AniStepSlider::timerCallback()
{
    auto v = 0.0f;
    // The alpha is 0.6 at v = 0.5 and ends near 0.7, about heldThumbAlpha (178 / 255).
    if (tickCell (*this, v))
        setColour (thumbColourId, barColour.withAlpha (0.5f + 0.2f * v));
}

void AniStepSlider::setTrigState (bool on)
{
    switch (switchTrig (*this, on))
    {
        case TrigLook::lit:       setColour (thumbColourId, barColour); break;
        case TrigLook::held:      setColour (thumbColourId, barColour.withAlpha (heldThumbAlpha)); break;
        // A lit thumb keeps its full alpha until the first tick sets 0.5 + 0.2 * 0.9 = 0.68.
        case TrigLook::decaying:  break;
    }
}
