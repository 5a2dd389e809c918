#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LaneBasePanel;

// Snaps the dragged length handle to the end of a step: a proposed left edge from 5
// pixels into a step to 5 pixels before its end puts the handle's right edge on that
// step's right edge and records the step; anywhere else the handle stays and records -1.
class MyConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

    juce::Array<juce::Rectangle<int>> snapRects;
    int minX = 0;
    int maxX = 0;
    int posY = 0;
    int hitIndex = 0;
};

// The lane length handle: a 12 x 12 triangle at the end of the lane's last active step,
// fading in and out over ten 20 ms ticks. Its presses and drags go to the lane frame,
// which moves it and commits the step it snapped to.
class StepSizeFlag : public juce::Component,
                     public juce::Timer,
                     public juce::SettableTooltipClient
{
public:
    static constexpr int size = 12;
    static constexpr int tickMs = 20;

    explicit StepSizeFlag (LaneBasePanel& frame);
    ~StepSizeFlag() override;

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;
    void timerCallback() override;

    // Starts a fade: 0 in (the handle becomes visible), 1 out (it hides at the end).
    void startFade (int fadeDirection);

    // The alpha of the current fade position, kept just inside 0 and 1.
    float fadeAlpha() const noexcept;

    // The fills while the handle is invisible, before its first fade.
    void setLaneColour (juce::Colour laneColour);

    bool pressed = false;
    int direction = 0;
    float fade = 0.0f;
    juce::Colour flagColour { 0x00000000 };
    juce::DrawablePath triangle;
    juce::DrawablePath line;
    MyConstrainer constrainer;
    LaneBasePanel* owner;

    static constexpr juce::uint32 lineColour = 0x000d0d0d;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSizeFlag)
};
