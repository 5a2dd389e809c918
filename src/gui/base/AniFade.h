#pragma once

#include "gui/base/VeskSeq_ColorTheme.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The hover fade of the animated controls: on each tick of a timer at the theme's rate
// (22 ms) the position advances by 0.1, and the tick after it passes 1 stops the timer.
// Every enter or leave restarts the fade from its beginning in the new direction.
class AniFade : public juce::Timer
{
public:
    juce::SharedResourcePointer<VeskSeq_ColorTheme> theme;
    int fadeDir = 0;        // 0 fading in (the mouse entered), 1 fading out
    float fadeVal = 0.0f;   // progress, 0 at the start of a fade

    // JUCE 7's Colour::brighter asserts on negative amounts.
    static juce::Colour brightened (juce::Colour colour, float amount) noexcept
    {
        return colour.brighter (juce::jmax (0.0f, amount));
    }

protected:
    AniFade() = default;

    // Starts a fade unless the control or one of its parents is disabled.
    void startFade (const juce::Component& control, int direction)
    {
        if (! control.isEnabled())
            return;

        restartFade (direction);
    }

    void restartFade (int direction)
    {
        fadeDir = direction;
        fadeVal = 0.0f;
        startTimerHz (theme->aniFps);
    }

    // One tick. False once the fade has ended (the timer is then stopped); otherwise
    // value is the position to publish: 0.1 ... 0.9, then just below 1 when fading in,
    // and the complement when fading out.
    bool advanceFade (float& value)
    {
        if (fadeVal >= 1.0f)
        {
            stopTimer();
            return false;
        }

        fadeVal += 0.1f;
        const auto t = juce::jlimit (0.0f, 0.9999999f, fadeVal);
        value = fadeDir == 0 ? t : 1.0f - t;
        return true;
    }

    static void setFade (juce::Component& control, float value)
    {
        control.getProperties().set ("fade", static_cast<double> (value));
    }

    JUCE_DECLARE_NON_COPYABLE (AniFade)
};
