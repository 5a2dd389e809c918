#pragma once

#include "gui/base/AniControls.h"
#include "gui/base/AniStepCells.h"

#include <array>

class ZyParamAttacher;
class ZyCLAF_StepGateButton2;
class ZyCLAF_StpLckButton;

// The step editor of the on/off lanes (gate, slide): 16 step toggles, each with a step
// lock in its lower right corner, bound to the model tree. A press flips the step under
// the pointer and a drag from there paints that new state onto every step it enters.
class Mbutton : public juce::Component,
                public juce::SettableTooltipClient
{
public:
    static constexpr int numCells = 16;
    static constexpr int cellWidth = 57;

    Mbutton();
    ~Mbutton() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    // Binds toggle i to prefix + i and lock i to the lane letter, "_d" and i through
    // `attacher`, which the holder sets first. Called again, it binds anew.
    void setAttachment (juce::ValueTree& tree, juce::String prefix, int laneKind);

    void setStepSize (int lastStep);
    void showHideLockBtns (bool show);

    // Mode 0 randomises the active steps with value as the probability; any other mode
    // resets them to on when value > 0.5. Locked steps are skipped in step-lock mode.
    void trigRndRst (int mode, float value);

    // Rotates the states and locks of steps 0 to lastStep by one: direction 0 towards
    // the first step, any other towards the last.
    void shiftStepValues (int direction);

    // The enabled, visible toggle at a point of the editor, or null.
    AniStepButton* getButtonAtLocation (const juce::Point<int>& position);

    juce::SharedResourcePointer<VeskSeq_ColorTheme> theme;
    juce::SharedResourcePointer<ZyCLAF_StepGateButton2> stepSkin;
    juce::SharedResourcePointer<ZyCLAF_StpLckButton> lockSkin;
    ZyParamAttacher* attacher = nullptr;
    int laneKind = 0;
    int numSteps = numCells;
    int lastStep = 15;
    int playingStep = -1;
    juce::RectangleList<int> stepRects;
    juce::ValueTree tree;
    std::array<AniStepButton, numCells> steps;
    std::array<AniButton, numCells> locks;
    AniStepButton* currentStep = nullptr;

    // The one step shown hovered, moved by step_editing::moveHover only.
    AniStepButton* hoverStep = nullptr;
    bool paintState = false;
    bool painting = false;  // the drag paints: it began with a plain press that flipped a step
    int dragRowY = 0;
    juce::Random random;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mbutton)
};
