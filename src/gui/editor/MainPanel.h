#pragma once

#include "gui/base/GlbSizeKnob.h"
#include "gui/base/ZyMessageWindow.h"
#include "gui/editor/BottomPanel.h"
#include "gui/editor/MenuPanel.h"
#include "gui/editor/TooltipPanel.h"
#include "gui/editor/UndoButtonsFollower.h"
#include "gui/lanes/CcLanePanel.h"
#include "gui/lanes/LaneHost.h"
#include "gui/lanes/PitchLanePanel.h"
#include "gui/lanes/SlideLanePanel.h"
#include "gui/lanes/StepOnOffLanePanel.h"
#include "gui/lanes/VeloLanePanel.h"

#include <array>
#include <memory>
#include <vector>

class GlobalData;
class ZyParamAttacher;

// The editor's content at its base size of 1205 x 413 units (574 while the bottom area is
// open), which the editor scales as a whole to the window: the header with the wordmark,
// the preset bar, the general lane-length knob, the two shift buttons and the maker's
// logo; the five lanes; the foldable bottom area; and the status bar.
//
// Panels below it find it with findParentComponentOfClass<MainPanel>(): the pattern slots
// and the lanes restart its lane-length check (timer 1), the global controls enable and
// disable gateLane, the status bar folds the bottom area with bottomFoldBtnClicked(), and
// the editor reaches bottomPanel, menuPanel and glbSizeKnob through it.
class MainPanel : public juce::Component,
                  public juce::MultiTimer,
                  public LaneViewHost
{
public:
    MainPanel (juce::AudioProcessorValueTreeState& apvts, GlobalData& globalData, juce::ValueTree mainTree,
               juce::UndoManager& undoManager);
    ~MainPanel() override;

    // A press on the wordmark toggles the about overlay; in Pro Tools a press on the
    // maker's logo opens the product page.
    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;
    void timerCallback (int timerId) override;

    // Builds or deletes the bottom area to match the fold button ("A_z"), has the editor
    // recompute its height and hands the area the active lanes.
    void bottomFoldBtnClicked();

    // Sets every lane whose length differs to lastStep (0 to 15), in the order B, C, J, F, K.
    void glbSize (int lastStep) override;

    // Refreshes the active lanes from the processor, the editor's height and the bottom
    // area's greying. The five lanes are fixed: no lane is removed, whatever the id.
    void delRowPanel (int rowId);

    void restartLaneLengthCheck() override;
    CcSecTopPanel* getCcSectionHeader() override  { return nullptr; }

    // The five lanes in the order every operation on all of them takes: B, C, J, F, K.
    std::array<LaneBasePanel*, 5> lanesInOrder() noexcept override;

    // A lane's length control: the index of its last step, 0 to 15.
    static juce::Slider& lengthSlider (LaneBasePanel& lane) noexcept;

    // Timer 1 compares the lane lengths and raises or lowers the knob's needConfirm;
    // timer 2 applies the knob's value to every lane; 3 and 4 run once after construction:
    // the bottom area's start-up sync and the knob's hook-up.
    static constexpr int laneLengthCheckTimer = 1;
    static constexpr int glbSizeApplyTimer = 2;
    static constexpr int bottomSyncTimer = 3;
    static constexpr int knobHookupTimer = 4;
    static constexpr int laneLengthCheckMs = 500;
    static constexpr int glbSizeApplyMs = 30;
    static constexpr int bottomSyncDelayMs = 100;
    static constexpr int knobHookupDelayMs = 2000;

    static constexpr int baseWidth = 1205;
    static constexpr int foldedHeight = 413;
    static constexpr int openHeight = 574;
    static constexpr int headerHeight = 48;
    static constexpr int statusBarHeight = 32;
    static constexpr int bottomAreaHeight = 153;

    // The press area of the about overlay (both bounds inclusive).
    static constexpr int aboutLeft = 19;
    static constexpr int aboutRight = 191;
    static constexpr int aboutBottom = 99;

    static constexpr const char* shiftLeftTooltip = "Shift the all active lanes values to the left.";
    static constexpr const char* shiftRightTooltip = "Shift the all active lanes values to the right.";
    static constexpr const char* knobTooltip = "General lane length";

    juce::SharedResourcePointer<ZyCLAF_StepSizebox3> stepSizeboxLaf;
    juce::SharedResourcePointer<ZyCLAF_NudgeButton3> nudgeLaf;
    ZyParamAttacher& paramAttacher;
    bool isProTools = false;
    juce::Rectangle<int> makerLogoArea;
    juce::HyperlinkButton shopLink;
    std::unique_ptr<juce::Drawable> wordmark;
    std::unique_ptr<juce::Drawable> makerLogo;
    StepOnOffLanePanel gateLane;
    PitchLanePanel pitchLane;
    SlideLanePanel holdLane;
    VeloLanePanel veloLane;
    CcLanePanel ccLane;
    TooltipPanel tooltipPanel;
    MenuPanel menuPanel;
    AniButton shiftLeftButton;
    AniButton shiftRightButton;
    GlbSizeKnob glbSizeKnob;
    std::unique_ptr<BottomPanel> bottomPanel;
    std::vector<int> activeRows;
    GlobalData& globalData;
    juce::ValueTree mainTree;
    juce::UndoManager& undoManager;

    // Greys the gate lane while the advance mode "A_g" is "Midi Trig" (2), also while the
    // bottom area with its menu is folded away.
    std::unique_ptr<juce::ParameterAttachment> advanceModeFollower;

    // The preset bar's undo and redo buttons follow the undo history as it changes.
    std::unique_ptr<UndoButtonsFollower> undoButtonsFollower;

private:
    void setUpLanes (juce::AudioProcessorValueTreeState& apvts);
    void setUpHeaderControls();
    void compareLaneLengths();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPanel)
};
