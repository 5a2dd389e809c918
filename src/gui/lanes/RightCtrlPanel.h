#pragma once

#include "gui/base/AniControls.h"

#include <array>

class GlobalData;
class LaneEditorHost;
class ZyParamAttacher;
class ZyCLAF_IconButton;
class ZyCLAF_StepSizebox;

// The right end of a lane: the length box ("Step Size"), the dice and the lane-menu
// button, and three sliders that are never shown but carry the lane's randomise
// probability and range. It passes every length change on to its lane frame.
class RightCtrlPanel : public juce::Component,
                       public juce::Value::Listener,
                       public juce::MultiTimer
{
public:
    static constexpr int menuWidth = 191;
    static constexpr int menuFixedHeight = 39;
    static constexpr int menuButtonOffTimer = 0;
    static constexpr float foldedMenuScale = 0.86f;
    static constexpr float menuArrowSize = 12.0f;
    static constexpr float minMenuArrowSize = 10.0f;

    RightCtrlPanel (GlobalData& globalData, bool hasSliderSteps, bool);
    ~RightCtrlPanel() override;

    void mouseEnter (const juce::MouseEvent&) override {}
    void resized() override;
    void timerCallback (int timerId) override;
    void valueChanged (juce::Value&) override;

    // The strip's share of the lane binding: stores the lane, colours the buttons and the
    // length box, binds length, probability and (with value steps) the randomise range
    // through `binder`, pushes the stored length to the frame once and starts listening
    // to the length property.
    void setAttachment (juce::ValueTree& tree, juce::String letter, int kind, juce::Colour colour);

    // The lane menu's height before scaling for a lane kind (clamped to 0 to 13).
    int getMenuHeight (int kind) const noexcept;

    // Opens the lane menu in a call-out on the editor, bound to this lane and drawn at the
    // editor's scale (0.86 of it while the bottom area is folded); the menu button has
    // just been switched on. The menu hands the button back when it closes.
    void openLaneMenu (LaneEditorHost& editor);

    // Where a lane menu opens: its scale, the call-out's target (the one-pixel strip along
    // the left edge of the menu button scaled about its centre, in the editor) and the
    // call-out's arrow size.
    struct MenuPlacement
    {
        float scale;
        juce::Rectangle<int> target;
        float arrowSize;
    };

    static MenuPlacement placeMenu (juce::Rectangle<int> buttonInEditor, bool bottomAreaOpen, float editorScale);

    juce::SharedResourcePointer<ZyCLAF_IconButton> iconSkin;
    juce::SharedResourcePointer<ZyCLAF_StepSizebox> stepSizeSkin;
    juce::SharedResourcePointer<VeskSeq_ColorTheme> theme;
    ZyParamAttacher* binder = nullptr;
    bool alive = false;
    bool hasSliderSteps;
    int laneKind = 0;
    juce::Colour laneColour { 0xffffffff };
    juce::String laneLetter;
    AniButton diceButton;
    AniButton menuButton;
    juce::Slider rangeStartSlider;
    juce::Slider rangeEndSlider;
    AniSlider stepSizeBox;
    juce::Slider probSlider;
    std::array<int, 14> menuHeights { 304, 304, 304, 232, 411, 411, 232, 304, 232, 411, 411, 411, 304, 232 };
    GlobalData& globalData;
    juce::ValueTree modelTree;

private:
    void diceClicked();
    void menuClicked();
    void pushLengthToFrame();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightCtrlPanel)
};
