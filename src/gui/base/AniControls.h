#pragma once

#include "gui/base/AniFade.h"

// The editor's button, combo box and slider with a hover fade. The creating panel fills
// the stored colours and brighten factors and sets the colour ids itself; on every tick
// of a fade the control writes its stored colours, brightened by the fade position times
// their factor, into the colour ids its skin paints with, and publishes the position as
// the property "fade" (button and slider).

class AniButton : public juce::TextButton,
                  public AniFade
{
public:
    AniButton();
    ~AniButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void enablementChanged() override;
    void timerCallback() override;

    juce::Colour onColour, offColour;
    float onBright = 0.0f, offBright = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniButton)
};

class AniCombo : public juce::ComboBox,
                 public AniFade
{
public:
    AniCombo();
    ~AniCombo() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback() override;

    juce::Colour baseColour;
    float bright = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniCombo)
};

class AniSlider : public juce::Slider,
                  public AniFade
{
public:
    AniSlider();
    ~AniSlider() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback() override;

    juce::Colour baseColour;
    float bright = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniSlider)
};
