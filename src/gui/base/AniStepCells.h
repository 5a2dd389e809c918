#pragma once

#include "gui/base/AniFade.h"

// What the two step cells share: the hover fade of the animated controls, and a trigger
// flash while the playhead is on the cell's step that decays over the same ten ticks
// once it moves on. A cell publishes its fill as the property "bgc" (lowercase ARGB hex,
// "ff27282c" at rest) together with "fade".
class AniStepCell : public AniFade
{
public:
    juce::Colour stepColour { 0xff27282c };
    float bright = 0.045f;  // brighten amount of the fill; 0.048 from the first flash on
    bool isOver = false;
    bool isTrig = false;

    static constexpr float flashBright = 0.133f;
    static constexpr float heldBright = 0.048f;

protected:
    AniStepCell() = default;

    enum class TrigLook
    {
        lit,        // the playhead is on the step
        held,       // the flash ended under the mouse: the steady hover look
        decaying    // the flash ended away from the mouse: fading out from the next tick
    };

    // True when the mouse was over the cell already (an enabled cell only).
    bool enterCell (juce::Component& cell);
    void exitCell (juce::Component& cell);
    TrigLook switchTrig (juce::Component& cell, bool on);

    // One fade tick; false once the fade has ended. Writes "fade" and "bgc".
    bool tickCell (juce::Component& cell, float& value);

    void publish (juce::Component& cell, double fade, float amount) const;
};

// The cell of the on/off lanes.
class AniStepButton : public juce::TextButton,
                      public AniStepCell
{
public:
    AniStepButton();
    ~AniStepButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback() override;

    void setTrigState (bool on);

    // The cell's flag, not juce::Button::isOver() (reach that through a juce::Button&).
    using AniStepCell::isOver;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniStepButton)
};

// The cell of the value lanes, drawn as a step bar; the thumb colour carries the bar's
// alpha: 0x80 at rest (as the step editor sets it), up to 0xb2 under the mouse, full
// while lit.
class AniStepSlider : public juce::Slider,
                      public AniStepCell
{
public:
    AniStepSlider();
    ~AniStepSlider() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void timerCallback() override;

    void setTrigState (bool on);

    juce::Colour barColour;  // the lane colour, set by the step editor

    static constexpr juce::uint8 heldThumbAlpha = 0xb2;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AniStepSlider)
};
