#pragma once

#include "gui/base/AniControls.h"
#include "gui/lanes/MsliderSlider.h"

#include <array>

class GlobalData;
class ZyParamAttacher;
class ZyCLAF_MSlider;
class ZyCLAF_StpLckButton;

// The step editor of the value lanes (pitch, velocity, CC): 16 step bars, each with a
// step lock in its lower right corner, bound to the model tree. The bars take no mouse
// input; the editor hit-tests every event over its row and hands it to the bar under the
// pointer, so a press sets that step and a drag draws values column by column.
class Mslider : public juce::Component,
                public juce::SettableTooltipClient
{
public:
    static constexpr int numCells = 16;
    static constexpr int cellWidth = 57;

    explicit Mslider (GlobalData& data);
    ~Mslider() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void resized() override;
    void setTooltip (const juce::String& text) override;
    juce::String getTooltip() override;

    // Binds step i to prefix + i and lock i to the lane letter, "_d" and i through
    // `attacher`, which the holder sets first; the lane default is the lane letter
    // followed by "_e". Called again, it binds anew.
    void setAttachment (juce::ValueTree& tree, juce::String prefix, int laneKind, float defaultValue,
                        juce::NormalisableRange<double> range);

    void setStepSize (int lastStep);
    void showHideLockBtns (bool show);

    // Mode 0 randomises the active steps (value = probability, drawn in range); any
    // other mode resets them to value. Locked steps are skipped in step-lock mode.
    void trigRndRst (int mode, float value, juce::Range<double> range);

    // Rotates the values and locks of steps 0 to lastStep by one: direction 0 towards
    // the first step, any other towards the last.
    void shiftStepValues (int direction);

    // Re-reads the lane default into every step's double-click value.
    void initValChanged();

    // The step bar at a point of the editor, or null.
    MsliderSlider* getSliderAtLocation (const juce::Point<int>& position);

    // The colour of a lane kind's steps.
    static juce::Colour laneColourOf (int laneKind);

    juce::SharedResourcePointer<VeskSeq_ColorTheme> theme;
    juce::SharedResourcePointer<ZyCLAF_MSlider> stepSkin;
    juce::SharedResourcePointer<ZyCLAF_StpLckButton> lockSkin;
    ZyParamAttacher* attacher = nullptr;
    juce::RectangleList<int> stepRects;
    int numSteps = numCells;
    std::array<MsliderSlider, numCells> steps;
    std::array<AniButton, numCells> locks;
    MsliderSlider* currentStep = nullptr;

    // The one bar shown hovered, moved by step_editing::moveHover only.
    MsliderSlider* hoverStep = nullptr;
    double laneDefault = 0.0;
    int lastStep = 15;
    int dragRowY = 0;
    juce::Identifier laneDefaultId;
    int dragMinX = 0, dragMaxX = 0;
    juce::Random random;
    juce::Colour laneColour { 0xffffffff };
    juce::Colour laneThumbColour;
    juce::ValueTree tree;
    std::vector<int> cellSteps;
    bool randomToMidiRange = false;
    int playingStep = -1;
    juce::String tooltipName;
    juce::String tooltipText;

private:
    juce::Point<int> dragRowPoint (const juce::MouseEvent& e) const;
    double readLaneDefault() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mslider)
};
