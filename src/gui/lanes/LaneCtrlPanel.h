#pragma once

#include "gui/base/AniControls.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

class GlobalData;
class LaneBasePanel;
class RightCtrlPanel;
class ZyParamAttacher;
class ZyCLAF_IconButton;
class ZyCLAF_NudgeButton;
class ZyCLAF_Numbox2;
class ZyCLAF_RndRstButton;
class ZyCLAF_RstLocksButton;

// The lane menu: nudge, randomise with its density and range, reset to the lane default,
// Reset Locks, and on the velocity and CC lanes the lane's limits. The strip that opens
// it shows it in a call-out on the editor, which owns it; it reaches its lane through
// that strip, which it holds by a safe pointer, since the call-out can outlive the lanes
// (the editor closing with the menu open). Once the strip is gone its actions and its
// timer do nothing.
class LaneCtrlPanel : public juce::Component,
                      public juce::MultiTimer
{
public:
    enum ValueBox
    {
        densityBox,
        highBox,
        lowBox,
        defaultBox,
        maximumBox,
        minimumBox,
        numValueBoxes
    };

    static constexpr int defaultChangeTimer = 0;
    static constexpr int defaultChangeMs = 50;
    static constexpr juce::uint32 panelColour = 0xff40434a;
    static constexpr juce::uint32 buttonColour = 0xff4d5159;
    static constexpr juce::uint32 textColour = 0xb2ffffff;

    // lockMode enables Reset Locks; neither it nor the colour is kept.
    LaneCtrlPanel (RightCtrlPanel& strip, GlobalData& globalData, juce::Colour laneColour, int laneKind, bool lockMode);
    ~LaneCtrlPanel() override;

    // Binds the value boxes of the lane with this letter: density, the lane default and,
    // on the value lanes, the randomise range through the processor's binder; on the
    // velocity and CC lanes the limits to the host parameters. Called once, before the
    // menu is sized.
    void setAttachment (juce::AudioProcessorValueTreeState& params, juce::ValueTree& tree, juce::String letter);

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback (int timerId) override;

    // The lane of the strip that opened the menu, or null once that is gone.
    LaneBasePanel* findLane() const;

    juce::SharedResourcePointer<VeskSeq_ColorTheme> colorTheme;
    juce::SharedResourcePointer<ZyCLAF_NudgeButton> nudgeLaf;
    juce::SharedResourcePointer<ZyCLAF_RndRstButton> rndRstLaf;
    juce::SharedResourcePointer<ZyCLAF_IconButton> iconLaf;
    juce::SharedResourcePointer<ZyCLAF_Numbox2> numboxLaf;
    juce::SharedResourcePointer<ZyCLAF_RstLocksButton> rstLocksLaf;
    ZyParamAttacher* paramAttacher = nullptr;
    int laneKind = 0;
    AniButton nudgeLeftButton;
    AniButton nudgeRightButton;
    AniButton randomizeButton;
    AniButton resetButton;
    AniButton resetLocksButton;
    juce::TextButton closeButton;
    std::array<AniSlider, numValueBoxes> valueBoxes;
    juce::DrawablePath headingPath;
    juce::DrawablePath captionPath;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>, numValueBoxes> attachments;
    juce::Component::SafePointer<RightCtrlPanel> rightCtrlPanel;
    GlobalData& globalData;

private:
    void shift (int direction);
    void randomizeOrReset (int mode);
    void resetLocks();
    void close();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaneCtrlPanel)
};
