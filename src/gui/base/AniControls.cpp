#include "gui/base/AniControls.h"

// The base classes' own enter and exit handlers are not called: a button's hover state,
// for one, follows its fade, not the mouse.

AniButton::AniButton()
{
    setFade (*this, 0.0f);
}

AniButton::~AniButton()
{
    stopTimer();
}

void AniButton::mouseEnter (const juce::MouseEvent&)  { startFade (*this, 0); }
void AniButton::mouseExit (const juce::MouseEvent&)   { startFade (*this, 1); }

void AniButton::enablementChanged()
{
    stopTimer();
    fadeVal = 0.0f;
    setFade (*this, 0.0f);
    setColour (buttonOnColourId, onColour);
    setColour (buttonColourId, offColour);

    // The skins draw enablement; the colours may not have changed, and no repaint would
    // follow until the pointer passed over the button.
    repaint();
}

void AniButton::timerCallback()
{
    auto v = 0.0f;
    if (! advanceFade (v))
    {
        // Ends the hover state a click left behind.
        if (fadeDir == 1)
            setState (buttonNormal);
        return;
    }

    setFade (*this, v);
    setColour (buttonOnColourId, brightened (onColour, v * onBright));
    setColour (buttonColourId, brightened (offColour, v * offBright));
}
