#pragma once

#include "gui/base/AniControls.h"

// The look of the small dialogs' buttons ("OK", "Cancel", "Yes", "No"): painted by the
// dialog-button skin with one fill whether held down or not and one text colour.
namespace DialogButtons
{
    inline void style (juce::Component& dialog, juce::TextButton& button, const juce::String& text,
                       juce::LookAndFeel& skin, juce::Colour fill, juce::Colour textColour)
    {
        dialog.addAndMakeVisible (button);
        button.setButtonText (text);
        button.setLookAndFeel (&skin);
        button.setColour (juce::TextButton::buttonOnColourId, fill);
        button.setColour (juce::TextButton::buttonColourId, fill);
        button.setColour (juce::TextButton::textColourOffId, textColour);
        button.setColour (juce::TextButton::textColourOnId, textColour);
    }

    // The same with a hover fade that brightens the fill by offBright at its end.
    inline void style (juce::Component& dialog, AniButton& button, const juce::String& text,
                       juce::LookAndFeel& skin, juce::Colour fill, juce::Colour textColour, float offBright)
    {
        style (dialog, static_cast<juce::TextButton&> (button), text, skin, fill, textColour);
        button.onColour = button.offColour = fill;
        button.onBright = 0.0f;
        button.offBright = offBright;
    }
}
