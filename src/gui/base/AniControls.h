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

// The combo box and the slider: one stored colour brightened into one colour id.
template <typename Control, int colourId, bool publishesFade>
class AniSingleColourControl : public Control,
                               public AniFade
{
public:
    ~AniSingleColourControl() override  { AniFade::stopTimer(); }

    void mouseEnter (const juce::MouseEvent&) override  { startFade (*this, 0); }
    void mouseExit (const juce::MouseEvent&) override   { startFade (*this, 1); }

    void timerCallback() override
    {
        auto v = 0.0f;
        if (! advanceFade (v))
            return;

        if constexpr (publishesFade)
            setFade (*this, v);
        this->setColour (colourId, brightened (baseColour, v * bright));
    }

    juce::Colour baseColour;
    float bright = 0.0f;

protected:
    using Control::Control;
};

// Its fade is not published: a combo box has no "fade" property.
class AniCombo : public AniSingleColourControl<juce::ComboBox, juce::ComboBox::backgroundColourId, false>
{
public:
    AniCombo() : AniSingleColourControl (juce::String()) {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniCombo)
};

class AniSlider : public AniSingleColourControl<juce::Slider, juce::Slider::backgroundColourId, true>
{
public:
    AniSlider()  { setFade (*this, 0.0f); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniSlider)
};
